/*
 * Hosts up to two modal panels over its own view: one slid in from an edge and one popped up in
 * the centre, both above a shared black mask button. Showing a panel adds it as a child and puts
 * the mask and then the panel view on top. When the animation ends, the panel is reported to
 * QDXPage and gets viewDidAppear. Dismissing reverses this through finishSlidedDismissal or
 * finishCenterDismissal, which clear the panel's slot first. The container forwards its
 * appearance, rotation and unload callbacks to whichever panels it holds.
 */
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDOffsetAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDContainerViewController, b) {
    b.selector("_dismissModalViewControllerAction:", &QDContainerViewController::_dismissModalViewControllerAction);
    b.selector("breathControllerAction:", &QDContainerViewController::breathControllerAction);
}

namespace {

// The mask's two possible actions. Both must match the selectors registered above.
constexpr const char* kContainerDismissAction = "_dismissModalViewControllerAction:";
constexpr const char* kContainerBreathAction = "breathControllerAction:";
constexpr const char* kContainerPopAnimationKey = "PopAnimation";
// These keys name the dismissal animations, so that finishCenterDismissal can remove them once the
// panel is off screen.
constexpr const char* kContainerScaleAnimationKey = "scaleAnimation";
constexpr const char* kContainerAlphaAnimationKey = "alphaAnimation";

// How far a slid-in panel of that size travels to leave by its side.
UIOffset slideOutOffset(int position, CGSize size) {
    // Example: a bottom panel 200 high gets (0, 200) and leaves by moving down its own height. An
    // unknown position gives a zero offset, so the panel does not move.
    switch (position) {
        case QDContainerViewController::kSlidePositionTop: return UIOffsetMake(0, -size.height);
        case QDContainerViewController::kSlidePositionBottom: return UIOffsetMake(0, size.height);
        case QDContainerViewController::kSlidePositionLeft: return UIOffsetMake(-size.width, 0);
        case QDContainerViewController::kSlidePositionRight: return UIOffsetMake(size.width, 0);
        default: return UIOffsetMake(0, 0);
    }
}

// Moves only the origin; the size stays.
CGRect offsetFrame(CGRect frame, UIOffset offset) {
    frame.origin.x += offset.horizontal;
    frame.origin.y += offset.vertical;
    return frame;
}

// Null completions are allowed and are skipped.
void runContainerCompletion(const QDContainerViewController::Completion& completion) {
    if (completion) completion();
}

}  // namespace

QDContainerViewController::QDContainerViewController() = default;

QDContainerViewController::QDContainerViewController(std::string nibName, std::string bundleName)
    : UIViewController(std::move(nibName), std::move(bundleName)) {}

QDContainerViewController::~QDContainerViewController() {
    UIViewControllerQDAdditions::removeQdChildViewController(*this, slidedModalViewController_);
    UIViewControllerQDAdditions::removeQdChildViewController(*this, centerPopedModalViewController_);
}

// Animation and transaction blocks capture this, so the container lives until their completions
// have run.
std::shared_ptr<QDContainerViewController> QDContainerViewController::strongSelf() {
    return self<QDContainerViewController>();
}

// Checks without loading the view. Panels receive appearance calls only when this is true;
// otherwise the container's own appearance callbacks forward them later.
bool QDContainerViewController::isInWindow() const {
    auto view = viewIfLoaded();
    return view && view->window();
}

// ---------------------------------------------------------------- the mask

std::shared_ptr<UIButton> QDContainerViewController::makeModalBackgroundButton(double alpha) {
    // The mask is black at the given alpha and resizes with the container's view.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::blackColor());
    button->setAlpha(alpha);
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return button;
}

// Switches what a tap on the mask does: dismiss the panels or make the slid-in panel breathe.
void QDContainerViewController::setMaskAction(const char* selector) {
    modalBackgroundButton_->removeTargetActionForControlEvents(this, "", UIControlEventTouchUpInside);
    modalBackgroundButton_->addTargetActionForControlEvents(this, selector, UIControlEventTouchUpInside);
}

void QDContainerViewController::_dismissModalViewControllerAction(const std::shared_ptr<NSObject>&) {
    // keep holds the container while both dismissals start. When both panels are shown, both are
    // dismissed, each with an empty completion.
    auto keep = strongSelf();
    if (slidedModalViewController_) dismissSlidedViewControllerAnimatedCompletion(true, [] {});
    if (centerPopedModalViewController_) dismissCenterPopedModalViewControllerAnimatedCompletion(true, [] {});
}

void QDContainerViewController::breathControllerAction(const std::shared_ptr<NSObject>&) {
    // Only the slid-in panel breathes. Its alpha dips to kBreathAlpha and returns to 1, each half
    // taking kBreathHalfDuration, and the panel stays shown.
    if (!slidedModalViewController_) return;
    auto panelView = slidedModalViewController_->view();
    UIView::animateWithDurationAnimationsCompletion(
        kBreathHalfDuration, [panelView] { panelView->setAlpha(kBreathAlpha); },
        [panelView](bool) {
            UIView::animateWithDurationAnimations(kBreathHalfDuration, [panelView] { panelView->setAlpha(1.0); });
        });
}

// ---------------------------------------------------------------- both panels

void QDContainerViewController::addPanel(const std::shared_ptr<UIViewController>& panel, bool animated) {
    // viewWillAppear reaches the panel before its view is added.
    if (isInWindow()) panel->viewWillAppear(animated);
    UIViewControllerQDAdditions::addQdChildViewController(*this, panel);
    view()->addSubview(panel->view());
}

void QDContainerViewController::panelDidAppear(const std::shared_ptr<UIViewController>& panel, bool animated,
                                               const Completion& completion) {
    // The page is entered in QDXPage before viewDidAppear and before the caller's completion.
    QDXPage::enter(Value(panel));
    if (isInWindow()) panel->viewDidAppear(animated);
    runContainerCompletion(completion);
}

// ---------------------------------------------------------------- the slid-in panel

void QDContainerViewController::_configSlidedViewControllerWithFromPosition(UIViewController& controller,
                                                                            int position) {
    // Example: bounds 320x480 and a 320x200 bottom panel give frame (0, 280, 320, 200). The
    // flexible top margin keeps the panel on the bottom edge when the container resizes. Side
    // panels keep their own width and take the full height.
    const CGSize bounds = view()->bounds().size;
    auto panelView = controller.view();
    const CGSize own = panelView->frame().size;
    switch (position) {
        case kSlidePositionTop:
            panelView->setFrame(CGRectMake(0, 0, bounds.width, own.height));
            panelView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
            break;
        case kSlidePositionBottom:
            panelView->setFrame(CGRectMake(0, bounds.height - own.height, bounds.width, own.height));
            panelView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
            break;
        case kSlidePositionLeft:
            panelView->setFrame(CGRectMake(0, 0, own.width, bounds.height));
            panelView->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleHeight);
            break;
        case kSlidePositionRight:
            panelView->setFrame(CGRectMake(bounds.width - own.width, 0, own.width, bounds.height));
            panelView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight);
            break;
        // An unknown position leaves the panel's frame and resizing as they were.
        default: break;
    }
}

void QDContainerViewController::slideModalViewControllerFromPositionAnimatedCompletion(
    const std::shared_ptr<UIViewController>& controller, int position, bool animated, Completion completion) {
    // Type 0 means the mask dismisses when tapped.
    slideModalViewControllerTypeFromPositionAnimatedCompletion(controller, 0, position, animated, std::move(completion));
}

void QDContainerViewController::slideModalViewControllerTypeFromPositionAnimatedCompletion(
    const std::shared_ptr<UIViewController>& controller, int type, int position, bool animated, Completion completion) {
    // One slid-in panel at a time. A request while one is shown, or with a null controller, is
    // ignored, and its completion never runs.
    if (slidedModalViewController_ || !controller) return;
    auto container = view();
    // The position is kept for dismissal and for re-layout in viewWillAppear.
    slidedModalViewPosition_ = position;
    slidedModalViewController_ = controller;

    // The mask is made once and reused by both kinds of panel. Its alpha is set only when it is
    // created.
    if (!modalBackgroundButton_) {
        modalBackgroundButton_ = makeModalBackgroundButton(kSlideMaskAlpha);
    }
    setMaskAction(type == kSlideTypeBreathing ? kContainerBreathAction : kContainerDismissAction);
    modalBackgroundButton_->setFrame(container->bounds());
    // The mask is added before the panel, so it lies under the panel and over everything else.
    container->addSubview(modalBackgroundButton_);

    _configSlidedViewControllerWithFromPosition(*controller, position);
    auto panelView = controller->view();
    addPanel(controller, animated);
    if (!animated) {
        panelDidAppear(controller, false, completion);
        return;
    }
    // The panel first jumps one size out past its edge, then animates back by the opposite offset.
    // Example: a right panel 100 wide at x 220 starts at x 320 and moves by -100.
    const UIOffset out = slideOutOffset(position, panelView->frame().size);
    panelView->setFrame(offsetFrame(panelView->frame(), out));
    auto self = strongSelf();
    QDOffsetAnimations::animateForViewsWithOffsetCompletion(
        {panelView}, UIOffsetMake(-out.horizontal, -out.vertical),
        [self, controller, completion = std::move(completion)](bool) {
            // The caller's completion runs only after QDXPage enter and viewDidAppear.
            self->panelDidAppear(controller, true, completion);
        });
}

void QDContainerViewController::dismissSlidedViewControllerAnimatedCompletion(bool animated, Completion completion) {
    // With no panel shown, the completion still runs, so the caller is called back.
    auto panel = slidedModalViewController_;
    if (!panel) {
        runContainerCompletion(completion);
        return;
    }
    // The panel is already sliding out: a second slide would cut the first one short (the
    // panel would vanish at once); the caller waits for the one under way instead.
    if (slidingOutPanel_ == panel) {
        slideOutWaiters_.push_back(std::move(completion));
        return;
    }
    auto panelView = panel->view();
    // The offset comes from the stored position, so the panel leaves by the edge it came from.
    const UIOffset out = slideOutOffset(slidedModalViewPosition_, panelView->frame().size);
    // Only the first dismissal of a panel gets this far, so viewWillDisappear is sent once per
    // panel.
    if (isInWindow()) panel->viewWillDisappear(animated);
    if (!animated) {
        // Without animation the panel is moved off at once and removed, and only then does the
        // completion run.
        panelView->setFrame(offsetFrame(panelView->frame(), out));
        finishSlidedDismissal(panel, false);
        runContainerCompletion(completion);
        return;
    }
    auto self = strongSelf();
    // Marks the slide-out as under way; dismissals of the same panel arriving later wait for it.
    slidingOutPanel_ = panel;
    QDOffsetAnimations::animateForViewsWithOffsetCompletion(
        {panelView}, out, [self, panel, completion = std::move(completion)](bool) {
            std::vector<Completion> waiters;
            // Only the dismissal still marked as under way collects the waiters. They run after
            // this call's own completion.
            if (self->slidingOutPanel_ == panel) {
                self->slidingOutPanel_.reset();
                waiters.swap(self->slideOutWaiters_);
            }
            self->finishSlidedDismissal(panel, true);
            runContainerCompletion(completion);
            for (auto& waiter : waiters) runContainerCompletion(waiter);
        });
}

void QDContainerViewController::finishSlidedDismissal(const std::shared_ptr<UIViewController>& panel, bool animated) {
    // A dismissal that another one has already finished only runs its completion. The
    // slot is cleared first, as what follows may end the other dismissal's animation.
    if (!panel || slidedModalViewController_ != panel) return;
    slidedModalViewController_.reset();
    if (modalBackgroundButton_) modalBackgroundButton_->removeFromSuperview();
    if (auto panelView = panel->viewIfLoaded()) panelView->removeFromSuperview();
    UIViewControllerQDAdditions::removeQdChildViewController(*this, panel);
    // viewDidDisappear follows removal from the view and from the children. The QDXPage leave
    // comes last, the reverse of panelDidAppear.
    if (isInWindow()) panel->viewDidDisappear(animated);
    QDXPage::leave(Value(panel));
}

// ---------------------------------------------------------------- the centred panel

void QDContainerViewController::popCenterModalViewControllerWithSizeAnimatedCompletion(
    const std::shared_ptr<UIViewController>& controller, CGSize size, bool animated, Completion completion) {
    // A null controller is ignored, and its completion does not run.
    if (!controller) return;
    // One centred panel at a time: the one shown goes first, so none stays on screen
    // without the container holding it.
    if (centerPopedModalViewController_) dismissCenterPopedModalViewControllerAnimatedCompletion(false, nullptr);

    auto container = view();
    auto panelView = controller->view();
    const CGRect bounds = container->bounds();
    // The panel is sized at the origin, centred, and then its origin is floored onto whole points.
    // Example: bounds 320x480 and a 301x201 panel give centre (160, 240), origin (9.5, 139.5),
    // floored to (9, 139).
    panelView->setFrame(CGRectMake(0, 0, size.width, size.height));
    panelView->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2));
    CGRect placed = panelView->frame();
    placed.origin = CGPointMake(std::floor(placed.origin.x), std::floor(placed.origin.y));
    panelView->setFrame(placed);
    centerPopedModalViewController_ = controller;

    // When the mask already exists, for example while a slid-in panel is shown, its alpha and
    // action are left as they are.
    if (!modalBackgroundButton_) {
        modalBackgroundButton_ = makeModalBackgroundButton(kPopMaskAlpha);
        setMaskAction(kContainerDismissAction);
    }
    modalBackgroundButton_->setFrame(bounds);
    container->addSubview(modalBackgroundButton_);

    // With all four margins flexible, the panel stays centred when the container resizes.
    panelView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                   UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    addPanel(controller, animated);
    if (!animated) {
        panelDidAppear(controller, false, completion);
        return;
    }
    auto self = strongSelf();
    // The transaction's completion block runs once the pop animation added inside it has ended,
    // which is when the panel is reported as shown.
    CATransaction::begin();
    CATransaction::setCompletionBlock([self, controller, completion = std::move(completion)] {
        self->panelDidAppear(controller, true, completion);
    });
    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform");
    // The scale grows from 0.5 past full size to 1.04 at 60%, eases to 0.98 at 90% and settles at
    // 1 at 100% of kPopDuration.
    pop->setValues({CATransform3DMakeScale(0.5, 0.5, 1), CATransform3DMakeScale(1.04, 1.04, 1),
                    CATransform3DMakeScale(0.98, 0.98, 1), CATransform3DMakeScale(1.0, 1.0, 1)});
    pop->setKeyTimes({0, 0.6, 0.9, 1.0});
    pop->setDuration(kPopDuration);
    pop->setFillMode(kCAFillModeForwards);
    pop->setRemovedOnCompletion(false);
    panelView->layer()->addAnimation(pop, kContainerPopAnimationKey);
    CATransaction::commit();
}

void QDContainerViewController::dismissCenterPopedModalViewControllerAnimatedCompletion(bool animated,
                                                                                       Completion completion) {
    auto panel = centerPopedModalViewController_;
    // Without animation, or with no panel, the panel is finished at once and the completion still
    // runs. The pop path depends on this to remove an old panel before placing the new one.
    if (!animated || !panel) {
        if (panel) finishCenterDismissal(panel);
        runContainerCompletion(completion);
        return;
    }
    auto self = strongSelf();
    auto layer = panel->view()->layer();
    CATransaction::begin();
    // Both animations take kPopDismissDuration from the transaction. Filling forwards without
    // removal keeps the panel shrunk and transparent until finishCenterDismissal takes it off
    // screen, so it does not flash back at full size.
    CATransaction::setAnimationDuration(kPopDismissDuration);
    CATransaction::setCompletionBlock([self, panel, completion = std::move(completion)] {
        self->finishCenterDismissal(panel);
        runContainerCompletion(completion);
    });
    auto scale = CABasicAnimation::animationWithKeyPath("transform");
    scale->setFromValue(CATransform3DIdentity);
    scale->setToValue(CATransform3DMakeScale(kPopDismissScale, kPopDismissScale, 1));
    scale->setFillMode(kCAFillModeForwards);
    scale->setRemovedOnCompletion(false);
    layer->addAnimation(scale, kContainerScaleAnimationKey);
    auto alpha = CABasicAnimation::animationWithKeyPath("opacity");
    alpha->setFromValue(1.0);
    alpha->setToValue(0.0);
    alpha->setFillMode(kCAFillModeForwards);
    alpha->setRemovedOnCompletion(false);
    layer->addAnimation(alpha, kContainerAlphaAnimationKey);
    CATransaction::commit();
}

void QDContainerViewController::finishCenterDismissal(const std::shared_ptr<UIViewController>& panel) {
    // As for the slid-in panel: the slot is cleared first.
    if (!panel || centerPopedModalViewController_ != panel) return;
    centerPopedModalViewController_.reset();
    auto panelView = panel->viewIfLoaded();
    if (panelView) panelView->removeFromSuperview();
    UIViewControllerQDAdditions::removeQdChildViewController(*this, panel);
    if (modalBackgroundButton_) modalBackgroundButton_->removeFromSuperview();
    // The page leaves QDXPage after the panel has left the screen and the children.
    QDXPage::leave(Value(panel));
    if (panelView) {
        // Off screen now: the shrunk, transparent end state goes, so that the same
        // controller shows again when it is popped up once more.
        panelView->layer()->removeAnimationForKey(kContainerScaleAnimationKey);
        panelView->layer()->removeAnimationForKey(kContainerAlphaAnimationKey);
    }
}

// ---------------------------------------------------------------- controller

void QDContainerViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // Each held panel's view is dropped along with the container's view, so it is built again on
    // the next load.
    for (auto* panel : {&slidedModalViewController_, &centerPopedModalViewController_}) {
        if (!*panel) continue;
        (*panel)->setView(nullptr);
        (*panel)->viewDidUnload();
    }
}

void QDContainerViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Only the slid-in panel is put back on the reloaded view.
    if (!slidedModalViewController_) return;
    // The view was loaded again after an unload: the slid-in panel comes back on its mask.
    auto container = view();
    if (!modalBackgroundButton_) {
        modalBackgroundButton_ = makeModalBackgroundButton(kSlideMaskAlpha);
        modalBackgroundButton_->setFrame(container->bounds());
        setMaskAction(kContainerDismissAction);
    }
    container->addSubview(modalBackgroundButton_);
    container->addSubview(slidedModalViewController_->view());
}

void QDContainerViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Re-laying out the slid-in panel first fits it to bounds that may have changed while the
    // container was off screen.
    if (slidedModalViewController_)
        _configSlidedViewControllerWithFromPosition(*slidedModalViewController_, slidedModalViewPosition_);
    if (slidedModalViewController_) slidedModalViewController_->viewWillAppear(animated);
    if (centerPopedModalViewController_) centerPopedModalViewController_->viewWillAppear(animated);
}

void QDContainerViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // As in panelDidAppear, pages are entered before viewDidAppear. viewDidDisappear leaves them
    // afterwards.
    if (slidedModalViewController_) QDXPage::enter(Value(slidedModalViewController_));
    if (centerPopedModalViewController_) QDXPage::enter(Value(centerPopedModalViewController_));
    if (slidedModalViewController_) slidedModalViewController_->viewDidAppear(animated);
    if (centerPopedModalViewController_) centerPopedModalViewController_->viewDidAppear(animated);
}

void QDContainerViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (slidedModalViewController_) slidedModalViewController_->viewWillDisappear(animated);
    if (centerPopedModalViewController_) centerPopedModalViewController_->viewWillDisappear(animated);
}

void QDContainerViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (slidedModalViewController_) slidedModalViewController_->viewDidDisappear(animated);
    if (centerPopedModalViewController_) centerPopedModalViewController_->viewDidDisappear(animated);
    if (slidedModalViewController_) QDXPage::leave(Value(slidedModalViewController_));
    if (centerPopedModalViewController_) QDXPage::leave(Value(centerPopedModalViewController_));
}

bool QDContainerViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // The panels are asked, as they expect, but the container turns in any case.
    if (slidedModalViewController_) slidedModalViewController_->shouldAutorotateToInterfaceOrientation(orientation);
    if (centerPopedModalViewController_)
        centerPopedModalViewController_->shouldAutorotateToInterfaceOrientation(orientation);
    return true;
}

void QDContainerViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                         double duration) {
    // The base class is told first and then each held panel, slid-in before centred; the other
    // rotation callbacks keep the same order.
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    if (slidedModalViewController_) slidedModalViewController_->willRotateToInterfaceOrientationDuration(orientation, duration);
    if (centerPopedModalViewController_)
        centerPopedModalViewController_->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDContainerViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    if (slidedModalViewController_) slidedModalViewController_->didRotateFromInterfaceOrientation(fromOrientation);
    if (centerPopedModalViewController_) centerPopedModalViewController_->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDContainerViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (slidedModalViewController_)
        slidedModalViewController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (centerPopedModalViewController_)
        centerPopedModalViewController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}
