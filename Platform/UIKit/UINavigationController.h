// The platform's navigation controller: a stack of controllers under a navigation
// bar. Pushes and pops slide the views (0.35 s) and give the two controllers their
// appearance calls (will at the start, did at the end) when the stack is on screen.
//
// The will-show and did-show of every navigation controller (an image picker's
// excepted) go first to the process-wide navigation observer when one is installed
// (setNavigationObserver; the application's usage tracking), then to the
// controller's own delegate.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIViewController.h"

class UINavigationBar;
class UINavigationController;

// Optional messages.
class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                                    bool animated) {}
    virtual void navigationControllerDidShowViewControllerAnimated(UINavigationController* nav, UIViewController* vc,
                                                                   bool animated) {}
};

class UINavigationController : public UIViewController {
    QD_CLASS(UINavigationController, UIViewController)
public:
    static constexpr double kTransitionDuration = 0.35;

    UINavigationController() = default;
    ~UINavigationController() override;
    explicit UINavigationController(const std::shared_ptr<UIViewController>& root);
    static std::shared_ptr<UINavigationController> navigationControllerWithRootViewController(
        const std::shared_ptr<UIViewController>& root);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const;
    void setViewControllersAnimated(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
    std::shared_ptr<UIViewController> topViewController() const;
    std::shared_ptr<UIViewController> visibleViewController() const;
    void pushViewControllerAnimated(const std::shared_ptr<UIViewController>& controller, bool animated);
    // The popped controller, or nullptr with only the root left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToViewControllerAnimated(const std::shared_ptr<UIViewController>& c,
                                                                               bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);

    const std::shared_ptr<UINavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHiddenAnimated(hidden, false); }
    void setNavigationBarHiddenAnimated(bool hidden, bool animated);
    // Not retained; null removes it.
    static void setNavigationObserver(std::weak_ptr<UINavigationControllerDelegate> observer);
    static std::shared_ptr<UINavigationControllerDelegate> navigationObserver();

    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UINavigationControllerDelegate> d) { delegate_ = std::move(d); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const override;
    // The stack calls its children itself.
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override;

protected:
    // Whether the navigation observer hears this controller's will-show and did-show.
    virtual bool reportsToNavigationObserver() const { return true; }

private:
    void reportWillShow(UIViewController* vc, bool animated);
    void reportDidShow(UIViewController* vc, bool animated);
    // A root given to the constructor joins the stack at first use (a controller
    // cannot adopt children while it is being constructed).
    void adoptPendingRoot() const;
    void transition(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to,
                    bool push, bool animated, std::function<void()> done);
    CGRect contentFrame() const;
    // How far the status bar reaches into the view from its top: a navigation
    // controller laid out under the status bar keeps its bar below it.
    double statusBarInset() const;
    // Places the bar and the content below it (the view's layout step).
    void layoutBarAndContent();
    void refreshBar();
    bool isOnScreen() const;

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> bar_;
    std::shared_ptr<UIView> container_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    mutable std::shared_ptr<UIViewController> pendingRoot_;
    bool barHidden_ = false;
    bool transitioning_ = false;
    double barTop_ = 0;  // where the bar stands: below the status bar when the view reaches under it

    friend class UINavigationControllerView;
};
