// The root container: the base of the app's top-level controllers (the main screen,
// the about page). Besides its own content it shows two kinds of modal panel over
// everything, each on one shared dimming mask (a black button over the whole view):
//
// - a slid-in panel, entering from one side (confirm panels and the payment screens
//   come from the bottom) and sliding out again, 0.4 s each way (QDOffsetAnimations,
//   touches ignored meanwhile). Its view takes the container's width (top, bottom) or
//   height (left, right) and keeps its own other dimension;
// - a centred panel of a given size, popping in with a 0.3 s scale animation
//   ("PopAnimation": 0.5, 1.04, 0.98, 1.0) and shrinking and fading out in 0.2 s
//   ("scaleAnimation" to 0.3, "alphaAnimation" to 0).
//
//   container->slideModalViewControllerFromPositionAnimatedCompletion(
//       confirm, QDContainerViewController::kSlidePositionBottom, true, nullptr);
//   container->popCenterModalViewControllerWithSizeAnimatedCompletion(check, CGSizeMake(368, 463), true, nullptr);
//
// At most one panel of each kind: a second slide-in while one is slid in is ignored
// (its completion never runs); a centred panel shown while another is shown first
// takes the other away without animation. A tap on the mask dismisses both panels,
// animated; after a slide-in of type 1 it only makes the slid-in panel breathe (its
// alpha to 0.5 and back, 0.3 s each way). The mask is made once: alpha 0.5 when a
// slide-in makes it, 0.6 when a centred panel does; it keeps the alpha and the action
// it has when the other kind reuses it.
//
// Panels are adopted with addQdChildViewController (so everything inside reaches the
// container up the super-controller chain) and let go at their dismissal. Their
// pages are entered once they have appeared and left once they are gone (QDXPage).
// While the container is in a window, the slid-in panel gets the four appearance
// calls around its slides; the centred panel gets will-appear and did-appear but no
// disappear calls when it is dismissed. The container forwards its own appearance and
// rotation calls to both panels (with page enters after it appears and leaves after
// it disappears) and turns to every orientation.
//
// The popped panel's completion runs once it has appeared (after the pop-in, or at
// once when not animated); the dismissals' completions run at their end. The
// container protocol keeps its default (the navigation stack around it); the
// delegate is kept for subclasses and their owners and is sent nothing.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSObject;
class UIButton;

// Nothing is sent to it; subclasses declare what their owners hear.
class QDContainerViewControllerDelegate {
public:
    virtual ~QDContainerViewControllerDelegate() = default;
};

class QDContainerViewController : public UIViewController {
    QD_CLASS(QDContainerViewController, UIViewController)
public:
    using Completion = std::function<void()>;

    // The side a slid-in panel comes from; any other value leaves its frame as it is
    // and slides nothing.
    static constexpr int kSlidePositionTop = 0;
    static constexpr int kSlidePositionBottom = 1;
    static constexpr int kSlidePositionLeft = 2;
    static constexpr int kSlidePositionRight = 3;
    // A mask tap on a slid-in panel of this type makes it breathe instead of dismissing it.
    static constexpr int kSlideTypeBreathing = 1;

    static constexpr double kSlideMaskAlpha = 0.5;
    static constexpr double kPopMaskAlpha = 0.6;
    static constexpr double kPopDuration = 0.3;
    static constexpr double kPopDismissDuration = 0.2;
    static constexpr double kPopDismissScale = 0.3;
    static constexpr double kBreathAlpha = 0.5;
    static constexpr double kBreathHalfDuration = 0.3;

    QDContainerViewController();
    // No nib is loaded; the names are kept.
    QDContainerViewController(std::string nibName, std::string bundleName);
    ~QDContainerViewController() override;

    // ---- the slid-in panel
    void slideModalViewControllerFromPositionAnimatedCompletion(const std::shared_ptr<UIViewController>& controller,
                                                                int position, bool animated, Completion completion);
    void slideModalViewControllerTypeFromPositionAnimatedCompletion(const std::shared_ptr<UIViewController>& controller,
                                                                    int type, int position, bool animated,
                                                                    Completion completion);
    // Without a slid-in panel the completion runs at once; while the panel already slides
    // out, the completion runs when that slide ends (no second slide).
    void dismissSlidedViewControllerAnimatedCompletion(bool animated, Completion completion);
    const std::shared_ptr<UIViewController>& qdSlidedModalViewController() const { return slidedModalViewController_; }
    int slidedModalViewPosition() const { return slidedModalViewPosition_; }

    // ---- the centred panel
    void popCenterModalViewControllerWithSizeAnimatedCompletion(const std::shared_ptr<UIViewController>& controller,
                                                                CGSize size, bool animated, Completion completion);
    void dismissCenterPopedModalViewControllerAnimatedCompletion(bool animated, Completion completion);
    const std::shared_ptr<UIViewController>& centerPopedModalViewController() const {
        return centerPopedModalViewController_;
    }

    // ---- the mask (nil until a panel first needs it) and its actions
    const std::shared_ptr<UIButton>& modalBackgroundButton() const { return modalBackgroundButton_; }
    void _dismissModalViewControllerAction(const std::shared_ptr<NSObject>& sender);
    void breathControllerAction(const std::shared_ptr<NSObject>& sender);

    QDContainerViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDContainerViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- controller
    void viewDidUnload() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

private:
    // Places the slid-in panel's view along the side of the position.
    void _configSlidedViewControllerWithFromPosition(UIViewController& controller, int position);
    // A black button of that alpha (the layer's opacity), for the whole view; the caller
    // sets its frame and action.
    std::shared_ptr<UIButton> makeModalBackgroundButton(double alpha);
    void setMaskAction(const char* selector);
    bool isInWindow() const;
    // Will-appear (in a window), adoption and the view on top.
    void addPanel(const std::shared_ptr<UIViewController>& panel, bool animated);
    // The page enter, did-appear (in a window) and the caller's completion.
    void panelDidAppear(const std::shared_ptr<UIViewController>& panel, bool animated, const Completion& completion);
    // What both dismissals of a slid-in panel do once it is out of sight.
    void finishSlidedDismissal(const std::shared_ptr<UIViewController>& panel, bool animated);
    void finishCenterDismissal(const std::shared_ptr<UIViewController>& panel);
    std::shared_ptr<QDContainerViewController> strongSelf();

    std::shared_ptr<UIViewController> slidedModalViewController_;
    int slidedModalViewPosition_ = 0;
    // The slid-in panel while it slides out, and the completions of the dismissals asked
    // for meanwhile (they end with that slide).
    std::shared_ptr<UIViewController> slidingOutPanel_;
    std::vector<Completion> slideOutWaiters_;
    std::shared_ptr<UIButton> modalBackgroundButton_;
    std::shared_ptr<UIViewController> centerPopedModalViewController_;
    WeakDelegate<QDContainerViewControllerDelegate> delegate_;
};
