// One main controller that fills the view, and at most one further controller, the
// panel, shown against one edge (voz, bottom, left, right) D points thick. The panel
// lies under the main view: presenting it moves the main view aside at full size
// (modal; an invisible button over the main view then dismisses the panel on a tap)
// or shrinks it to the rest (not modal). The icon split screens unfold their icons'
// screens at the left edge this way; screens reach their container with
// UIViewControllerQDExtraViewController.
//
//   detail->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
//       filter, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleUnfold, [](bool) {});
//   detail->dismissExtraViewControllerAnimated(true);  // with the style it came in with
//
// Styles: 0 none (final frames at once; dismissal: the main view grows back in 0.4 s);
// 1 the panel slides in from beyond its edge (and back out) in 0.4 s; 3 the panel
// unfolds like paper (QDExtraViewUnfoldAnimation) and folds back; any other value (2)
// leaves the panel in place while the main view uncovers it in 0.4 s.
//
// Orders of the calls (the delegate's messages only when it is set):
//   present, style 0: will-present, will-appear (in a window), page enter, did-appear,
//     did-present, completion;
//   present, style 3: will-present, will-appear, [fold] page enter, did-appear,
//     did-present, completion;
//   present, other styles: will-present, will-appear, [0.4 s] page enter, did-appear,
//     completion, did-present;
//   dismiss, animated and not style 3: will-dismiss, will-disappear, [0.4 s]
//     did-disappear, page leave, did-dismiss, completion;
//   dismiss, not animated or style 3: will-dismiss, will-disappear, [fold] did-disappear
//     (not animated), did-dismiss, page leave, completion.
// Presenting the panel already shown does nothing (no completion). A panel with the
// same distance, modal flag, style and position replaces the shown one by a 0.3 s
// cross-fade with no delegate messages and no page records; otherwise the shown one is
// first dismissed with its own style. It refuses to turn while anything animates.
//
// When the fold cannot run (another fold under way anywhere in the app, or a view
// missing), the presentation or dismissal completes at once without it: same frames,
// same calls.
//
// Made by initWithMainViewController, or plainly constructed (no main controller).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDExtraViewContainerController;
class UIButton;

// The edge the panel lies against.
using QDExtraViewPosition = int32_t;
inline constexpr QDExtraViewPosition QDExtraViewPositionVoz = 0;
inline constexpr QDExtraViewPosition QDExtraViewPositionBottom = 1;
inline constexpr QDExtraViewPosition QDExtraViewPositionLeft = 2;
inline constexpr QDExtraViewPosition QDExtraViewPositionRight = 3;

// How the panel comes in and goes out.
using QDExtraViewAnimationStyle = int32_t;
inline constexpr QDExtraViewAnimationStyle QDExtraViewAnimationStyleNone = 0;
inline constexpr QDExtraViewAnimationStyle QDExtraViewAnimationStyleSlide = 1;
inline constexpr QDExtraViewAnimationStyle QDExtraViewAnimationStyleUncover = 2;
inline constexpr QDExtraViewAnimationStyle QDExtraViewAnimationStyleUnfold = 3;

// All optional; each with the container and the panel controller.
class QDExtraViewContainerControllerDelegate {
public:
    virtual ~QDExtraViewContainerControllerDelegate() = default;
    virtual void extraViewContainerControllerWillPresentViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) {}
    virtual void extraViewContainerControllerDidPresentViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) {}
    virtual void extraViewContainerControllerWillDismissViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) {}
    virtual void extraViewContainerControllerDidDismissViewController(
        QDExtraViewContainerController* container, const std::shared_ptr<UIViewController>& viewController) {}
};

class QDExtraViewContainerController : public UIViewController {
    QD_CLASS(QDExtraViewContainerController, UIViewController)
public:
    using Completion = std::function<void(bool finished)>;

    static constexpr double kAnimationDuration = 0.4;
    static constexpr double kCrossFadeDuration = 0.3;
    // The invisible button over the main view of a modal panel.
    static constexpr int64_t kDismissButtonTag = 111;

    QDExtraViewContainerController();
    ~QDExtraViewContainerController() override;
    static std::shared_ptr<QDExtraViewContainerController> initWithMainViewController(
        const std::shared_ptr<UIViewController>& mainViewController);

    // ---- children
    const std::shared_ptr<UIViewController>& mainViewController() const { return mainViewController_; }
    // Replaces the main controller: the old one leaves (its view, the child link, will-
    // and did-disappear, page leave), the new one fills the view (appearance calls in a
    // window, page enter). The current one again does nothing.
    void setMainViewController(const std::shared_ptr<UIViewController>& controller);
    // The panel shown; nil when none.
    const std::shared_ptr<UIViewController>& extraViewController() const { return extraViewController_; }
    void setExtraViewController(std::shared_ptr<UIViewController> controller) {
        extraViewController_ = std::move(controller);
    }

    // ---- the panel
    // A nil completion is skipped on every path.
    void presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
        const std::shared_ptr<UIViewController>& controller, QDExtraViewPosition position, float distance, bool modal,
        QDExtraViewAnimationStyle animationStyle, Completion completion);
    void presentExtraViewControllerAtPositionWithDistanceModalAnimationStyle(
        const std::shared_ptr<UIViewController>& controller, QDExtraViewPosition position, float distance, bool modal,
        QDExtraViewAnimationStyle animationStyle) {
        presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(controller, position, distance,
                                                                                    modal, animationStyle, nullptr);
    }
    void dismissExtraViewControllerAnimatedCompletion(bool animated, Completion completion);
    void dismissExtraViewControllerAnimated(bool animated) { dismissExtraViewControllerAnimatedCompletion(animated, nullptr); }

    // The stored values of the current or last panel.
    QDExtraViewPosition position() const { return position_; }
    float distance() const { return distance_; }
    // Stores the distance and at once gives the panel and the main view their final
    // frames for it (screens fit a shown panel to a new size this way).
    void setDistance(float distance);
    bool isModal() const { return modal_; }
    QDExtraViewAnimationStyle animationStyle() const { return animationStyle_; }
    // A presentation, replacement or dismissal is under way.
    bool isAnimating() const { return isAnimating_; }

    QDExtraViewContainerControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDExtraViewContainerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- geometry for the container view's bounds (zero rectangles and no
    // autoresizing for a position outside 0...3)
    unsigned autoresizingMaskForExtraViewAtPosition(QDExtraViewPosition position) const;
    CGRect initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(QDExtraViewPosition position,
                                                                               float distance,
                                                                               QDExtraViewAnimationStyle style) const;
    CGRect finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(QDExtraViewPosition position,
                                                                             float distance,
                                                                             QDExtraViewAnimationStyle style) const;
    CGRect finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
        QDExtraViewPosition position, float distance, QDExtraViewAnimationStyle style, bool modal) const;
    // The dismiss button (tag kDismissButtonTag): added once to a view's tree; removal
    // takes the first view with the tag.
    void addDismissButtonForView(const std::shared_ptr<UIView>& view);
    void removeDismissButtonForView(const std::shared_ptr<UIView>& view);
    // dismissExtraViewControllerAnimated(true).
    void dismissAction();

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
    // What initWithMainViewController does after making the object.
    void setUpWithMainViewController(const std::shared_ptr<UIViewController>& mainViewController);

private:
    void replaceExtraViewControllerByCrossFade(const std::shared_ptr<UIViewController>& controller, Completion completion);
    void presentWithNoPanelShown(const std::shared_ptr<UIViewController>& controller, QDExtraViewPosition position,
                                 float distance, bool modal, QDExtraViewAnimationStyle animationStyle,
                                 Completion completion);
    // The steps after a fold or a slide has brought the panel in (the dismiss button,
    // page enter, did-appear; the rest is the caller's, whose order differs by style).
    void finishPresentingExtraView(const std::shared_ptr<UIViewController>& controller);
    void finishDismissingStill(const std::shared_ptr<UIViewController>& controller, Completion completion);
    CGSize containerSize() const;
    bool isInWindow() const;

    std::shared_ptr<UIViewController> mainViewController_;
    std::shared_ptr<UIViewController> extraViewController_;
    QDExtraViewPosition position_ = QDExtraViewPositionVoz;
    float distance_ = 0;
    bool modal_ = false;
    QDExtraViewAnimationStyle animationStyle_ = QDExtraViewAnimationStyleNone;
    WeakDelegate<QDExtraViewContainerControllerDelegate> delegate_;
    bool isAnimating_ = false;
};
