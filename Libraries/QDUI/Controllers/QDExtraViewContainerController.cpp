/*
 * Hosts a main controller that fills the view and at most one extra panel along one side. The
 * panel is either modal (the main view is pushed aside at full size under a clear dismiss button)
 * or not (the main view shrinks to the rest). Presenting with no panel shown stores position,
 * distance, modality and style, inserts the panel behind the other subviews and moves both views
 * to their final frames, either directly, by a frame animation or through the unfold helper. A
 * panel with the same geometry cross-fades in; one with other geometry waits for the shown one's
 * dismissal. Both children receive the container's appearance and rotation calls.
 */
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDExtraViewUnfoldAnimation.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDExtraViewContainerController)

namespace {

// Accepts every value from Voz through Right inclusive; the main-view frame uses it to return
// CGRectZero for any other position.
bool extraPositionIsKnown(QDExtraViewPosition position) {
    return position >= QDExtraViewPositionVoz && position <= QDExtraViewPositionRight;
}

}  // namespace

QDExtraViewContainerController::QDExtraViewContainerController() = default;

QDExtraViewContainerController::~QDExtraViewContainerController() {
    UIViewControllerQDAdditions::removeQdChildViewController(*this, mainViewController_);
    UIViewControllerQDAdditions::removeQdChildViewController(*this, extraViewController_);
}

// Made by make_shared before setup because setMainViewController calls shared_from_this, which
// needs the container to be already owned by a shared_ptr.
std::shared_ptr<QDExtraViewContainerController> QDExtraViewContainerController::initWithMainViewController(
    const std::shared_ptr<UIViewController>& mainViewController) {
    auto container = std::make_shared<QDExtraViewContainerController>();
    container->setUpWithMainViewController(mainViewController);
    return container;
}

void QDExtraViewContainerController::setUpWithMainViewController(
    const std::shared_ptr<UIViewController>& mainViewController) {
    setMainViewController(mainViewController);
    isAnimating_ = false;
}

// Uses viewIfLoaded so the check never loads the view; an unloaded view counts as out of the
// window, and appearance calls are then skipped.
bool QDExtraViewContainerController::isInWindow() const {
    auto view = viewIfLoaded();
    return view && view->window();
}

// Zero until the view is loaded, so the frame helpers below then build frames from a 0 x 0
// container.
CGSize QDExtraViewContainerController::containerSize() const {
    auto view = viewIfLoaded();
    return view ? view->bounds().size : CGSize{};
}

// ---------------------------------------------------------------- children

void QDExtraViewContainerController::setMainViewController(const std::shared_ptr<UIViewController>& controller) {
    // Setting the same controller again, or null over null, does nothing.
    if (controller == mainViewController_) return;
    // Holds a strong reference to the container across the child calls below.
    auto keep = shared_from_this();
    // The old main controller is taken out before the new one goes in: view removed, adoption
    // ended, animated disappear calls (sent even outside a window), then its page left.
    if (auto old = mainViewController_) {
        if (auto oldView = old->viewIfLoaded()) oldView->removeFromSuperview();
        UIViewControllerQDAdditions::removeQdChildViewController(*this, old);
        old->viewWillDisappear(true);
        old->viewDidDisappear(true);
        QDXPage::leave(Value(old));
    }
    mainViewController_ = controller;
    // Loads the container's view if needed; because mainViewController_ is already set, a
    // viewDidLoad run here places the new main view as well.
    auto view = this->view();
    if (!controller) return;
    auto mainView = controller->view();
    // Fills the container and follows its size; appearance calls come only while in a window, the
    // page enter always.
    mainView->setFrame(view->bounds());
    mainView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    if (isInWindow()) controller->viewWillAppear(true);
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    view->addSubview(mainView);
    QDXPage::enter(Value(controller));
    if (isInWindow()) controller->viewDidAppear(true);
}

// ---------------------------------------------------------------- geometry

unsigned QDExtraViewContainerController::autoresizingMaskForExtraViewAtPosition(QDExtraViewPosition position) const {
    // Pins the panel to its edge: its thickness stays fixed and its length follows the container,
    // e.g. Bottom keeps a flexible top margin so it stays on the bottom edge.
    switch (position) {
        case QDExtraViewPositionVoz:
            return UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin;
        case QDExtraViewPositionBottom:
            return UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
        case QDExtraViewPositionLeft:
            return UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleHeight;
        case QDExtraViewPositionRight:
            return UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight;
        default:
            return UIViewAutoresizingNone;
    }
}

CGRect QDExtraViewContainerController::finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(
    QDExtraViewPosition position, float distance, QDExtraViewAnimationStyle) const {
    // A strip distance points thick along the edge; the style is ignored. Example: container 320 x
    // 480, Bottom, distance 100 gives (0, 380, 320, 100).
    const CGSize size = containerSize();
    switch (position) {
        case QDExtraViewPositionVoz:
            return CGRectMake(0, 0, size.width, distance);
        case QDExtraViewPositionBottom:
            return CGRectMake(0, size.height - distance, size.width, distance);
        case QDExtraViewPositionLeft:
            return CGRectMake(0, 0, distance, size.height);
        case QDExtraViewPositionRight:
            return CGRectMake(size.width - distance, 0, distance, size.height);
        default:
            return CGRectZero;
    }
}

CGRect QDExtraViewContainerController::initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(
    QDExtraViewPosition position, float distance, QDExtraViewAnimationStyle style) const {
    // Only Slide starts elsewhere; every other style starts where it will rest.
    CGRect frame = finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position, distance, style);
    if (style != QDExtraViewAnimationStyleSlide) return frame;
    // Beyond its edge, ready to slide in.
    const CGSize size = containerSize();
    // Continuing the 320 x 480 Bottom example: the start is (0, 480, 320, 100), just below the
    // visible area; Voz would start at y = -100.
    switch (position) {
        case QDExtraViewPositionVoz:
            frame.origin.y = -distance;
            break;
        case QDExtraViewPositionBottom:
            frame.origin.y = size.height;
            break;
        case QDExtraViewPositionLeft:
            frame.origin.x = -distance;
            break;
        case QDExtraViewPositionRight:
            frame.origin.x = size.width;
            break;
        default:
            break;
    }
    return frame;
}

CGRect QDExtraViewContainerController::finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
    QDExtraViewPosition position, float distance, QDExtraViewAnimationStyle, bool modal) const {
    // Unknown positions are rejected up front, so the default case below handles Right only.
    if (!extraPositionIsKnown(position)) return CGRectZero;
    const CGSize size = containerSize();
    // Modal: pushed aside at full size; otherwise shrunk to the rest.
    switch (position) {
        case QDExtraViewPositionVoz:
            return CGRectMake(0, distance, size.width, modal ? size.height : size.height - distance);
        // Example, 320 x 480, Bottom, distance 100: modal gives (0, -100, 320, 480), the whole
        // main view moved up; not modal gives (0, 0, 320, 380).
        case QDExtraViewPositionBottom:
            return modal ? CGRectMake(0, -distance, size.width, size.height)
                         : CGRectMake(0, 0, size.width, size.height - distance);
        case QDExtraViewPositionLeft:
            return CGRectMake(distance, 0, modal ? size.width : size.width - distance, size.height);
        default:  // right
            return modal ? CGRectMake(-distance, 0, size.width, size.height)
                         : CGRectMake(0, 0, size.width - distance, size.height);
    }
}

// Changes the thickness in place, without animation, keeping position, style and modality; only
// views already loaded are moved.
void QDExtraViewContainerController::setDistance(float distance) {
    distance_ = distance;
    if (extraViewController_)
        if (auto panelView = extraViewController_->viewIfLoaded())
            panelView->setFrame(
                finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position_, distance_, animationStyle_));
    if (mainViewController_)
        if (auto mainView = mainViewController_->viewIfLoaded())
            mainView->setFrame(finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
                position_, distance_, animationStyle_, modal_));
}

// ---------------------------------------------------------------- dismiss button

void QDExtraViewContainerController::addDismissButtonForView(const std::shared_ptr<UIView>& view) {
    // At most one button per view: a view already holding a view with the tag is left alone. A
    // null view is ignored.
    if (!view || view->viewWithTag(kDismissButtonTag)) return;
    // A clear button over the whole main view that follows its size, so any tap on the covered
    // main view dismisses the panel.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setTag(kDismissButtonTag);
    button->setFrame(view->bounds());
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    button->addActionForControlEvents(
        [weak = weakSelf<QDExtraViewContainerController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->dismissAction();
        },
        UIControlEventTouchUpInside);
    view->addSubview(button);
}

void QDExtraViewContainerController::removeDismissButtonForView(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    // viewWithTag can match the view itself; the second check keeps the view from being taken out
    // of its own superview.
    if (auto button = view->viewWithTag(kDismissButtonTag); button && button != view) button->removeFromSuperview();
}

void QDExtraViewContainerController::dismissAction() { dismissExtraViewControllerAnimated(true); }

// ---------------------------------------------------------------- presenting

void QDExtraViewContainerController::presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
    const std::shared_ptr<UIViewController>& controller, QDExtraViewPosition position, float distance, bool modal,
    QDExtraViewAnimationStyle animationStyle, Completion completion) {
    // Forces the view to load so the frames computed below use the real bounds rather than the
    // zero size of an unloaded view.
    view();
    // A null controller, or the panel already shown, is ignored and the completion never runs.
    if (!controller || controller == extraViewController_) return;
    if (!extraViewController_) {
        presentWithNoPanelShown(controller, position, distance, modal, animationStyle, std::move(completion));
        return;
    }
    // The geometry is compared exactly, the float distance included; when it matches, the new
    // panel takes the old one's place.
    if (distance == distance_ && modal == modal_ && animationStyle == animationStyle_ && position == position_) {
        replaceExtraViewControllerByCrossFade(controller, std::move(completion));
        return;
    }
    // Another panel in another place: the shown one goes out with its own style first.
    isAnimating_ = true;
    // The dismissal clears extraViewController_, so the second call takes the no-panel path; its
    // finished flag is ignored, and if the container is gone by then nothing is presented and the
    // completion never runs.
    dismissExtraViewControllerAnimatedCompletion(
        true, [weak = weakSelf<QDExtraViewContainerController>(), controller, position, distance, modal,
               animationStyle, completion = std::move(completion)](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->isAnimating_ = false;
            self->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
                controller, position, distance, modal, animationStyle, completion);
        });
}

void QDExtraViewContainerController::replaceExtraViewControllerByCrossFade(
    const std::shared_ptr<UIViewController>& controller, Completion completion) {
    auto self = std::static_pointer_cast<QDExtraViewContainerController>(shared_from_this());
    auto old = extraViewController_;
    auto oldView = old->view();
    extraViewController_ = controller;
    auto newView = controller->view();
    // The place the shown panel rests in (for a slide, its start lies beyond the edge).
    newView->setFrame(
        finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position_, distance_, animationStyle_));
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    // The new view takes the old one's resizing mask, so it stays pinned to the same edge.
    newView->setAutoresizingMask(oldView->autoresizingMask());
    // Inserted at index 0, behind the old view, which then fades out to reveal it.
    view()->insertSubviewAtIndex(newView, 0);
    // Appearance calls on this path are sent whether or not the container is in a window, and no
    // delegate call is made.
    old->viewWillDisappear(true);
    controller->viewWillAppear(true);
    isAnimating_ = true;
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kCrossFadeDuration, 0, 0, [oldView] { oldView->setAlpha(0); },
        [self, old, oldView, controller, completion = std::move(completion)](bool) {
            // Alpha is restored to 1 after the fade so the old view shows normally if it is
            // presented again.
            oldView->setAlpha(1);
            oldView->removeFromSuperview();
            UIViewControllerQDAdditions::removeQdChildViewController(*self, old);
            old->viewDidDisappear(true);
            controller->viewDidAppear(true);
            self->isAnimating_ = false;
            // Reports true whatever the animation's finished flag was.
            if (completion) completion(true);
        });
}

void QDExtraViewContainerController::presentWithNoPanelShown(const std::shared_ptr<UIViewController>& controller,
                                                             QDExtraViewPosition position, float distance, bool modal,
                                                             QDExtraViewAnimationStyle animationStyle,
                                                             Completion completion) {
    auto self = std::static_pointer_cast<QDExtraViewContainerController>(shared_from_this());
    // The delegate hears will-present before any state changes.
    if (auto delegate = delegate_.lock()) delegate->extraViewContainerControllerWillPresentViewController(this, controller);
    // This stored geometry is what later dismissals, cross-fades, setDistance and viewDidLoad lay
    // out from.
    distance_ = distance;
    modal_ = modal;
    position_ = position;
    animationStyle_ = animationStyle;
    extraViewController_ = controller;

    auto panelView = controller->view();
    // Starts at the initial frame (beyond its edge for Slide) and at index 0, behind the subviews
    // already present such as the main view.
    panelView->setFrame(initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position, distance,
                                                                                           animationStyle));
    panelView->setAutoresizingMask(autoresizingMaskForExtraViewAtPosition(position));
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    view()->insertSubviewAtIndex(panelView, 0);
    // Will-appear only in a window, animated unless the style is None.
    if (isInWindow()) controller->viewWillAppear(animationStyle != QDExtraViewAnimationStyleNone);

    // Loads the main view if needed; with no main controller only the panel moves.
    std::shared_ptr<UIView> mainView = mainViewController_ ? mainViewController_->view() : nullptr;
    const CGRect panelFinal =
        finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position, distance, animationStyle);
    const CGRect mainFinal =
        finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(position, distance,
                                                                                      animationStyle, modal);
    // Both final frames in one block, used either as the animation block or run directly.
    auto takeFinalFrames = [panelView, mainView, panelFinal, mainFinal] {
        panelView->setFrame(panelFinal);
        if (mainView) mainView->setFrame(mainFinal);
    };
    auto tellPresented = [self, controller] {
        if (auto delegate = self->delegate_.lock())
            delegate->extraViewContainerControllerDidPresentViewController(self.get(), controller);
    };

    // No animation: frames, then page enter and did-appear, delegate did-present, and the
    // completion with true.
    if (animationStyle == QDExtraViewAnimationStyleNone) {
        takeFinalFrames();
        finishPresentingExtraView(controller);
        tellPresented();
        if (completion) completion(true);
        return;
    }
    isAnimating_ = true;
    if (animationStyle == QDExtraViewAnimationStyleUnfold) {
        // A fold that cannot run reports NO at once: the panel then simply appears.
        QDExtraViewUnfoldAnimation::animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
            self, QDExtraViewUnfoldAnimation::kUnfold,
            [self, controller, takeFinalFrames, tellPresented, completion = std::move(completion)](bool) {
                // The unfold's finished flag is ignored; the final frames are set only once it
                // ends, and the completion always gets true.
                takeFinalFrames();
                self->finishPresentingExtraView(controller);
                tellPresented();
                self->isAnimating_ = false;
                if (completion) completion(true);
            });
        return;
    }
    // Slide and any other style: the frames animate over kAnimationDuration; for styles other than
    // Slide the panel already sits at its final frame, so only the main view moves.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kAnimationDuration, 0, 0, takeFinalFrames,
        [self, controller, tellPresented, completion = std::move(completion)](bool finished) {
            self->finishPresentingExtraView(controller);
            self->isAnimating_ = false;
            // Here the completion runs before the delegate hears did-present, the reverse of the
            // None and unfold paths, and it receives the animation's finished flag.
            if (completion) completion(finished);
            tellPresented();
        });
}

void QDExtraViewContainerController::finishPresentingExtraView(const std::shared_ptr<UIViewController>& controller) {
    // Modal: the main view gets the dismiss button once the panel is in place.
    if (modal_ && mainViewController_) addDismissButtonForView(mainViewController_->view());
    // The page is always entered; did-appear, reported as animated even for style None, is sent
    // only in a window.
    QDXPage::enter(Value(controller));
    if (isInWindow()) controller->viewDidAppear(true);
}

// ---------------------------------------------------------------- dismissing

void QDExtraViewContainerController::dismissExtraViewControllerAnimatedCompletion(bool animated, Completion completion) {
    auto self = std::static_pointer_cast<QDExtraViewContainerController>(shared_from_this());
    // There is no check for a shown panel: with none, the steps still run with a null panel,
    // telling the delegate and returning the main view to full bounds.
    auto panel = extraViewController_;
    std::shared_ptr<UIView> mainView = mainViewController_ ? mainViewController_->viewIfLoaded() : nullptr;
    // The dismiss button goes first, so taps during the dismissal cannot start another one.
    removeDismissButtonForView(mainView);
    if (auto delegate = delegate_.lock()) delegate->extraViewContainerControllerWillDismissViewController(this, panel);
    // Will-disappear is sent only in a window, carrying the animated flag.
    if (panel && isInWindow()) panel->viewWillDisappear(animated);

    if (!animated) {
        finishDismissingStill(panel, std::move(completion));
        return;
    }
    isAnimating_ = true;
    if (animationStyle_ == QDExtraViewAnimationStyleUnfold) {
        // A fold that cannot run reports NO at once: the panel then simply goes.
        QDExtraViewUnfoldAnimation::animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
            self, QDExtraViewUnfoldAnimation::kFold, [self, panel, completion = std::move(completion)](bool) {
                // After the fold, isAnimating_ is cleared before the snap-back, so the completion
                // runs with rotation allowed again; the fold's finished flag is ignored.
                self->isAnimating_ = false;
                self->finishDismissingStill(panel, completion);
            });
        return;
    }
    std::shared_ptr<UIView> panelView = panel ? panel->viewIfLoaded() : nullptr;
    // Slides back to the start frame, beyond the edge for Slide; for other styles the panel stays
    // put and only the main view returns to full bounds.
    const CGRect panelStart =
        initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position_, distance_, animationStyle_);
    const CGRect bounds = view()->bounds();
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kAnimationDuration, 0, 0,
        [panelView, mainView, panelStart, bounds] {
            if (panelView) panelView->setFrame(panelStart);
            if (mainView) mainView->setFrame(bounds);
        },
        [self, panel, panelView, completion = std::move(completion)](bool finished) {
            // Teardown order: view removed, adoption ended, did-disappear in a window, page left,
            // field cleared, delegate told, flag cleared, then the completion with the finished
            // flag.
            if (panelView) panelView->removeFromSuperview();
            UIViewControllerQDAdditions::removeQdChildViewController(*self, panel);
            if (panel && self->isInWindow()) panel->viewDidDisappear(true);
            QDXPage::leave(Value(panel));
            // Cleared only if it is still the same panel, so one cross-faded in during the
            // animation is kept.
            if (self->extraViewController_ == panel) self->extraViewController_.reset();
            if (auto delegate = self->delegate_.lock())
                delegate->extraViewContainerControllerDidDismissViewController(self.get(), panel);
            self->isAnimating_ = false;
            if (completion) completion(finished);
        });
}

// Used by unanimated dismissals and after the fold: frames snap to the panel's start and the full
// bounds, then the panel is taken out; did-disappear says unanimated even after a fold.
void QDExtraViewContainerController::finishDismissingStill(const std::shared_ptr<UIViewController>& panel,
                                                           Completion completion) {
    auto keep = shared_from_this();
    std::shared_ptr<UIView> panelView = panel ? panel->viewIfLoaded() : nullptr;
    if (panelView)
        panelView->setFrame(
            initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position_, distance_, animationStyle_));
    if (mainViewController_)
        if (auto mainView = mainViewController_->viewIfLoaded()) mainView->setFrame(view()->bounds());
    if (panelView) panelView->removeFromSuperview();
    UIViewControllerQDAdditions::removeQdChildViewController(*this, panel);
    if (panel && isInWindow()) panel->viewDidDisappear(false);
    // The delegate hears did-dismiss before the page is left, the reverse of the animated path;
    // the completion always gets true.
    if (auto delegate = delegate_.lock()) delegate->extraViewContainerControllerDidDismissViewController(this, panel);
    QDXPage::leave(Value(panel));
    if (extraViewController_ == panel) extraViewController_.reset();
    if (completion) completion(true);
}

// ---------------------------------------------------------------- controller

void QDExtraViewContainerController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // The children's views are dropped with the container's, each loaded one getting
    // viewDidUnload, so viewDidLoad rebuilds them from the stored state.
    for (const auto& child : {mainViewController_, extraViewController_}) {
        if (!child || !child->isViewLoaded()) continue;
        child->setView(nullptr);
        child->viewDidUnload();
    }
}

void QDExtraViewContainerController::loadView() {
    // Sized to the screen's application frame but placed at the origin.
    CGRect application = UIScreen::mainScreen()->applicationFrame();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, application.size.width, application.size.height));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);
}

void QDExtraViewContainerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The main view first fills the container; if a panel is still kept, it is moved to its shared
    // frame below.
    auto view = this->view();
    std::shared_ptr<UIView> mainView;
    if (mainViewController_) {
        mainView = mainViewController_->view();
        mainView->setFrame(view->bounds());
        mainView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view->addSubview(mainView);
    }
    if (extraViewController_) {
        // A view loaded again while a panel was shown.
        auto panelView = extraViewController_->view();
        // The panel clips to its bounds and is added here on top of the main view, with the
        // dismiss button restored when modal.
        panelView->setClipsToBounds(true);
        panelView->setAutoresizingMask(autoresizingMaskForExtraViewAtPosition(position_));
        panelView->setFrame(
            finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(position_, distance_, animationStyle_));
        if (mainView)
            mainView->setFrame(finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
                position_, distance_, animationStyle_, modal_));
        view->addSubview(panelView);
        if (modal_) addDismissButtonForView(mainView);
    }
}

void QDExtraViewContainerController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (mainViewController_) mainViewController_->viewWillAppear(animated);
    if (extraViewController_) extraViewController_->viewWillAppear(animated);
}

void QDExtraViewContainerController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Pages are entered before the children's did-appear and, on disappearing, left after their
    // did-disappear.
    QDXPage::enter(Value(mainViewController_));
    QDXPage::enter(Value(extraViewController_));
    if (mainViewController_) mainViewController_->viewDidAppear(animated);
    if (extraViewController_) extraViewController_->viewDidAppear(animated);
}

void QDExtraViewContainerController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (mainViewController_) mainViewController_->viewWillDisappear(animated);
    if (extraViewController_) extraViewController_->viewWillDisappear(animated);
}

void QDExtraViewContainerController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (mainViewController_) mainViewController_->viewDidDisappear(animated);
    if (extraViewController_) extraViewController_->viewDidDisappear(animated);
    QDXPage::leave(Value(mainViewController_));
    QDXPage::leave(Value(extraViewController_));
}

bool QDExtraViewContainerController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const {
    // Refuses every orientation while a present, dismiss or cross-fade animation runs.
    return !isAnimating_;
}

void QDExtraViewContainerController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                              double duration) {
    // Rotation calls go to the container first, then to the main controller, then to the panel.
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    if (mainViewController_) mainViewController_->willRotateToInterfaceOrientationDuration(orientation, duration);
    if (extraViewController_) extraViewController_->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDExtraViewContainerController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    if (mainViewController_) mainViewController_->didRotateFromInterfaceOrientation(fromOrientation);
    if (extraViewController_) extraViewController_->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDExtraViewContainerController::willAnimateRotationToInterfaceOrientationDuration(
    UIInterfaceOrientation orientation, double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (mainViewController_)
        mainViewController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (extraViewController_)
        extraViewController_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}
