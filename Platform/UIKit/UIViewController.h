// A view controller: loads its view on first use, receives appearance and rotation
// calls, contains child controllers and presents controllers modally. Views are
// never unloaded under memory pressure; memory warnings still reach every
// controller (didReceiveMemoryWarning).
//
// Appearance calls come from the platform at these points only: a window showing
// or changing its root controller, modal presentation and dismissal, and the
// platform navigation controller's pushes and pops. A controller passes the calls
// it gets on to its children when
// automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() answers
// YES (the default); a container that answers NO calls its children itself.
//
// Three answers are shared by every controller whose class does not override them:
// resignFirstResponder, shouldAutorotateToInterfaceOrientation and the automatic
// forwarding. They come from one process-wide UIViewControllerBehavior, which the UI
// framework above replaces once at start-up; without one, the platform's defaults hold.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIView.h"

class UIBarButtonItem;
class UINavigationController;
class UINavigationItem;
class UITabBarController;
class UITabBarItem;
class UIWindow;

enum UIModalPresentationStyle {
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet = 1,
    UIModalPresentationFormSheet = 2,
    UIModalPresentationCurrentContext = 3,
};

enum UIModalTransitionStyle {
    UIModalTransitionStyleCoverVertical = 0,
    UIModalTransitionStyleFlipHorizontal = 1,
    UIModalTransitionStyleCrossDissolve = 2,
    UIModalTransitionStylePartialCurl = 3,
};

class UIViewController;

// What every controller does unless its class overrides it. Subclass it and install
// one with UIViewController::setSharedBehavior; each default is the platform's.
class UIViewControllerBehavior {
public:
    virtual ~UIViewControllerBehavior() = default;
    // Default: the responder's own (a plain controller is never the first responder).
    virtual bool resignFirstResponder(UIViewController& controller);
    // Default: portrait only.
    virtual bool shouldAutorotateToInterfaceOrientation(const UIViewController& controller,
                                                        UIInterfaceOrientation orientation);
    // Default: YES.
    virtual bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(
        const UIViewController& controller);
};

class UIViewController : public UIResponder {
    QD_CLASS(UIViewController, UIResponder)
public:
    static constexpr double kPresentationDuration = 0.3;
    static constexpr double kFormSheetWidth = 540, kFormSheetHeight = 620;

    UIViewController();
    // No nib is ever loaded; the names are kept.
    UIViewController(std::string nibName, std::string bundleName);
    ~UIViewController() override;

    // ---- view
    // Loads the view (loadView, then viewDidLoad) on first use.
    std::shared_ptr<UIView> view();
    std::shared_ptr<UIView> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<UIView> view);
    // Default: a plain view of the application frame, flexible width and height.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewDidUnload() {}
    virtual void didReceiveMemoryWarning() {}
    const std::string& nibName() const { return nibName_; }

    // ---- appearance
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // Will-appear (or will-disappear) now, did-appear (or did-disappear) at the end.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Default: the shared behaviour's answer (YES unless one is installed).
    virtual bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const;

    // ---- rotation
    // Default: the shared behaviour's answer (portrait only unless one is installed).
    virtual bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const;
    virtual void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {}
    UIInterfaceOrientation interfaceOrientation() const;
    // The platform's rotation sequence, passed on to children and presented controllers.
    void sendWillRotate(UIInterfaceOrientation o, double duration);
    void sendWillAnimateRotation(UIInterfaceOrientation o, double duration);
    void sendDidRotate(UIInterfaceOrientation from);

    // ---- title and navigation
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    std::shared_ptr<UINavigationItem> navigationItem();
    // The nearest platform navigation controller among the parents.
    std::shared_ptr<UINavigationController> navigationController() const;
    // The nearest tab bar controller among the parents.
    std::shared_ptr<UITabBarController> tabBarController() const;
    // The item that stands for this controller in a tab bar (made on first use with the title).
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }
    // The size a popover gives this controller's view unless told otherwise.
    CGSize contentSizeForViewInPopover() const { return contentSizeForViewInPopover_; }
    void setContentSizeForViewInPopover(CGSize s) { contentSizeForViewInPopover_ = s; }

    // ---- editing
    bool isEditing() const { return editing_; }
    void setEditing(bool e) { setEditingAnimated(e, false); }
    // Subclasses call this first; it also updates the edit button.
    virtual void setEditingAnimated(bool editing, bool animated);
    // The standard edit button (made on first use): "编辑" out of editing, the done-style
    // "完成" in it; a tap toggles editing, animated.
    std::shared_ptr<UIBarButtonItem> editButtonItem();
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool w) { wantsFullScreenLayout_ = w; }

    // ---- containment
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    // Calls willMoveToParentViewController on the child (no appearance calls).
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // Calls didMoveToParentViewController(nullptr) (no appearance calls).
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(UIViewController* parent) {}
    virtual void didMoveToParentViewController(UIViewController* parent) {}
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }

    // ---- modal presentation
    void presentModalViewControllerAnimated(const std::shared_ptr<UIViewController>& controller, bool animated);
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<UIViewController>& controller, bool animated,
                                                 std::function<void()> completion);
    // Sent to the presenting or the presented controller: dismisses what the
    // presenting controller presents (and whatever that presents in turn).
    void dismissModalViewControllerAnimated(bool animated);
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    std::shared_ptr<UIViewController> modalViewController() const { return presented_; }
    std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<UIViewController> presentingViewController() const { return presenting_.lock(); }
    UIModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle s) { presentationStyle_ = s; }
    UIModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(UIModalTransitionStyle s) { transitionStyle_ = s; }
    // Places this controller's presented view (and its dimming view) in the window.
    void placePresentedViews(UIWindow& window);

    // ---- responder chain: the view's superview
    std::shared_ptr<UIResponder> nextResponder() const override;
    // Default: the shared behaviour's answer.
    bool resignFirstResponder() override;

    // ---- the behaviour shared by every controller; nullptr puts the platform's back
    static void setSharedBehavior(std::shared_ptr<UIViewControllerBehavior> behavior);
    static UIViewControllerBehavior& sharedBehavior();

    // Every live controller gets didReceiveMemoryWarning.
    static void sendMemoryWarningToAllControllers();

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    void finishPresentation(const std::shared_ptr<UIViewController>& presented, bool presenting, std::function<void()> done);

    std::string nibName_, bundleName_;
    std::shared_ptr<UIView> view_;
    std::string title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UIBarButtonItem> editButtonItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool editing_ = false;
    CGSize contentSizeForViewInPopover_{320, 1100};
    bool wantsFullScreenLayout_ = false;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::weak_ptr<UIViewController> parent_;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    std::shared_ptr<UIView> dimmingView_;  // behind a sheet this controller presents
    bool presentingViewRemoved_ = false;   // a full-screen presentation took this view out of the window
    UIModalPresentationStyle presentationStyle_ = UIModalPresentationFullScreen;
    UIModalTransitionStyle transitionStyle_ = UIModalTransitionStyleCoverVertical;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
};
