// A stack of panels lying side by side against the right edge: the top ("voz") panel
// is right-aligned, the panel under it (the second) stays visible to its left under a
// translucent mask, and everything deeper is out of the view hierarchy. A push slides
// the new panel in from the right edge and the older ones left by its width in 0.4 s;
// a pop slides them back (QDStepNavigationAnimation, touches ignored meanwhile). A tap
// on the mask, a right swipe on it or a right swipe on the top panel goes back a step.
// The cart, the trade lists, the order form and the item detail run in such stacks;
// screens find theirs with UIViewControllerQDStepNavigationController.
//
//   auto steps = QDStepNavigationController::initWithRootViewController(cart);
//   steps->setContentInsets({50, 20, 50, 20});  // for every panel pushed later
//   auto info = QDStepNavigationContentInfo::defaultContentInfo();
//   info->setWidthForLandscape(400);
//   steps->pushViewControllerWithContentInfoAnimated(confirm, info, true);
//
// Geometry (W x H the container, w a panel info's width()): the root's outer box is W
// wide, every other panel's w; a panel's view is its box shrunk by its info's insets.
// At rest the top box is (W - w, 0, w, H) and the second box ends where the top box
// begins. The layout runs on appearance and in the rotation animation, so a panel
// takes the width of the orientation shown.
//
// A push adopts the controller (UIViewControllerQDAdditions), gives the new panel and
// the old second the appearance calls (in a window) and, once the slide has ended:
// the old second leaves the container, the new page is entered, the did- calls go
// out, the swipe moves to the new panel and the old top's page is left (QDXPage). The
// root's info takes rootContentInsets; a later info with no insets at all takes
// contentInsets. A pop brings the third panel back behind the second, tells the
// delegate (with the controller that comes back into view, nil with two controllers),
// slides, and lets the popped controller go.
//
// There is no busy flag: the slides keep hands off the screen, and programmatic pushes
// and pops during a slide are the caller's business. An empty setViewControllers
// stops the program ("[viewControllers count] >= 1").
//
// Made by initWithRootViewController (loads the view); a subclass's factory makes its
// own object and calls setUpWithRootViewController. It keeps the container protocol's
// default (what it is asked to add goes to the navigation stack around it). It passes
// appearance calls to the top and second panels and rotation calls to every
// controller itself, and turns only when all of them agree. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDStepNavigationController;
class UIColor;
class UISwipeGestureRecognizer;

// Sent only to a delegate that is set; both have empty defaults.
class QDStepNavigationControllerDelegate {
public:
    virtual ~QDStepNavigationControllerDelegate() = default;
    // Before the slide of a pop; the controller is the one that comes back into view
    // (the third panel), nil when the stack held two controllers.
    virtual void stepNavigationControllerWillPopToViewController(QDStepNavigationController* stepNavigationController,
                                                                 const std::shared_ptr<UIViewController>& viewController) {}
    // Once the slide has ended, with the same controller.
    virtual void stepNavigationControllerDidPopToViewController(QDStepNavigationController* stepNavigationController,
                                                                const std::shared_ptr<UIViewController>& viewController) {}
};

// Adopted by some step screens; the stack does not consult it.
class QDStepNavigationContent {
public:
    virtual ~QDStepNavigationContent() = default;
    virtual float contentWidth() const { return 0; }
    virtual std::shared_ptr<UIView> contentView() { return nullptr; }
};

class QDStepNavigationController : public UIViewController {
    QD_CLASS(QDStepNavigationController, UIViewController)
public:
    using ViewControllers = std::vector<std::shared_ptr<UIViewController>>;

    static constexpr double kSlideDuration = 0.4;
    // The mask over a covered panel: its tag, its opacity at rest and its colour when
    // the info gives none (RGB 38, 39, 40).
    static constexpr int64_t kPopButtonTag = 1123;
    static constexpr double kPopButtonAlpha = 0.2;
    static std::shared_ptr<UIColor> defaultMaskColor();

    // Use initWithRootViewController; the plain object has an empty stack.
    QDStepNavigationController();
    ~QDStepNavigationController() override;
    static std::shared_ptr<QDStepNavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& rootViewController);

    // ---- the stack (root first)
    const ViewControllers& viewControllers() const { return viewControllers_; }
    // Replaces the stack: at least one controller ("[viewControllers count] >= 1" stops
    // the program otherwise); the same list again does nothing. The old controllers'
    // views leave and the controllers are let go; the new ones are pushed with the
    // default info, only the last animated, and that only when asked.
    void setViewControllersAnimated(const ViewControllers& viewControllers, bool animated);
    void setViewControllers(const ViewControllers& viewControllers) { setViewControllersAnimated(viewControllers, false); }

    // Nothing for a nil controller; a nil info is the default info (it is kept and may
    // take the container's insets).
    void pushViewControllerWithContentInfoAnimated(const std::shared_ptr<UIViewController>& viewController,
                                                   std::shared_ptr<QDStepNavigationContentInfo> contentInfo,
                                                   bool animated);
    void pushViewControllerAnimated(const std::shared_ptr<UIViewController>& viewController, bool animated);
    // The popped controller; nil (and nothing happens) when the top is the root.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // One pop at a time down to the root, only the last animated (when asked); the
    // popped controllers, top first (empty with one controller).
    ViewControllers popToRootViewControllerAnimated(bool animated);

    // nil when the stack is shorter.
    std::shared_ptr<UIViewController> rootViewController() const;
    std::shared_ptr<UIViewController> vozViewController() const;
    std::shared_ptr<UIViewController> secondVozViewController() const;
    std::shared_ptr<UIViewController> thirdVozViewController() const;
    std::shared_ptr<QDStepNavigationContentInfo> vozContentInfo() const;
    std::shared_ptr<QDStepNavigationContentInfo> secondVozContentInfo() const;
    std::shared_ptr<QDStepNavigationContentInfo> thirdVozContentInfo() const;

    // ---- settings
    const UIEdgeInsets& rootContentInsets() const { return rootContentInsets_; }
    void setRootContentInsets(const UIEdgeInsets& insets) { rootContentInsets_ = insets; }
    const UIEdgeInsets& contentInsets() const { return contentInsets_; }
    void setContentInsets(const UIEdgeInsets& insets) { contentInsets_ = insets; }
    float rootContentCornerRadius() const { return rootContentCornerRadius_; }
    void setRootContentCornerRadius(float radius) { rootContentCornerRadius_ = radius; }
    float contentCornerRadius() const { return contentCornerRadius_; }
    void setContentCornerRadius(float radius) { contentCornerRadius_ = radius; }
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    // Also colours the view when it is loaded.
    void setBackgroundColor(std::shared_ptr<UIColor> color);
    QDStepNavigationControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDStepNavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The full-size view that holds the panels (clips to its bounds).
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    // The right swipe that goes back; the top panel's view carries it unless that is the root.
    const std::shared_ptr<UISwipeGestureRecognizer>& popGestureRecognizer() const { return popGestureRecognizer_; }

    // ---- steps of the stack, callable on their own
    // The resting layout of the top and second panels (deeper panels are not in the view).
    void layoutVisibleViews();
    // The mask over a covered panel (tag kPopButtonTag): nothing for a nil view or one
    // that already has it. A tap or a right swipe on it pops.
    void addPopButtonForViewWithBackgroundColor(const std::shared_ptr<UIView>& view,
                                                const std::shared_ptr<UIColor>& color);
    void removePopButtonForView(const std::shared_ptr<UIView>& view);
    // popViewControllerAnimated(true): the mask's tap and both swipes.
    void popAction();
    void popSwiped();

    // ---- controller
    void viewDidUnload() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

protected:
    // What initWithRootViewController does after making the object.
    void setUpWithRootViewController(const std::shared_ptr<UIViewController>& rootViewController);

private:
    using ContentInfos = std::vector<std::shared_ptr<QDStepNavigationContentInfo>>;
    // The controller or info counted from the top (0 the top), nil beyond the stack.
    std::shared_ptr<UIViewController> controllerFromVoz(size_t depth) const;
    std::shared_ptr<QDStepNavigationContentInfo> contentInfoFromVoz(size_t depth) const;
    // Gives the panel's layer its corner radius (root or not) and clips it.
    void roundPanelView(UIView& view, bool isRoot) const;
    // The right swipe that pops, for the stack's own recogniser and every mask.
    std::shared_ptr<UISwipeGestureRecognizer> makePopSwipe();
    bool isInWindow() const;

    std::shared_ptr<UIView> containerView_;
    ViewControllers viewControllers_;
    ContentInfos contentInfos_;
    UIEdgeInsets rootContentInsets_;
    UIEdgeInsets contentInsets_;
    float rootContentCornerRadius_ = 0;
    float contentCornerRadius_ = 0;
    std::shared_ptr<UIColor> backgroundColor_;
    WeakDelegate<QDStepNavigationControllerDelegate> delegate_;
    std::shared_ptr<UISwipeGestureRecognizer> popGestureRecognizer_;
};
