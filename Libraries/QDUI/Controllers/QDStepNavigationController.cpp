/*
 * Keeps a stack of child controllers, with one layout object for each, and shows the top two as
 * panels side by side in a clipping container view. A push places the new panel just past the
 * right edge and slides it, the previous top and the one before that left by the new panel's
 * width. A pop puts the third panel back behind the second and slides all of them right by the
 * top's width. Each covered panel carries a mask button that pops on a tap or a right swipe, and
 * one shared swipe recognizer moves to the top panel whenever that panel is not the root.
 * viewControllers_ and contentInfos_ are pushed and popped together.
 */
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationAnimation.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"

QD_IMPLEMENT_CLASS(QDStepNavigationController)

namespace {

// A panel's view: its outer box (always the container's full height) less its insets.
CGRect stepPanelViewFrame(double boxX, double boxWidth, const UIEdgeInsets& insets, double height) {
    // Example: a box at x 1024 with width 372, insets of 10 left and right and 20 top and bottom,
    // and height 768 gives (1034, 20, 352, 728).
    return CGRectMake(boxX + insets.left, insets.top, boxWidth - insets.left - insets.right,
                      height - insets.top - insets.bottom);
}

// Pushes treat all-zero insets as unset and replace them with the stack's default insets.
bool stepInsetsAreZero(const UIEdgeInsets& insets) { return insets == UIEdgeInsetsZero; }

// The mask of a covered panel: a direct subview with the mask's tag.
std::shared_ptr<UIView> stepPopButtonOf(const UIView& view) {
    // Only direct subviews are searched, and the first one with kPopButtonTag is returned.
    // addPopButtonForViewWithBackgroundColor uses this to avoid adding a second mask.
    for (const auto& subview : view.subviews())
        if (subview->tag() == QDStepNavigationController::kPopButtonTag) return subview;
    return nullptr;
}

void moveStepViews(const std::vector<std::shared_ptr<UIView>>& views, double dx) {
    // Moves the views without animation; the non-animated push and pop use it.
    for (const auto& view : views) view->setFrame(CGRectOffset(view->frame(), dx, 0));
}

}  // namespace

std::shared_ptr<UIColor> QDStepNavigationController::defaultMaskColor() {
    return UIColor::colorWithRedGreenBlueAlpha(38 / 255.0, 39 / 255.0, 40 / 255.0, 1);
}

QDStepNavigationController::QDStepNavigationController() = default;

QDStepNavigationController::~QDStepNavigationController() {
    // Takes the shared swipe recognizer off whichever view carries it, then releases every child
    // in the stack.
    if (popGestureRecognizer_)
        if (auto carrier = popGestureRecognizer_->view()) carrier->removeGestureRecognizer(popGestureRecognizer_);
    for (auto& controller : viewControllers_) UIViewControllerQDAdditions::removeQdChildViewController(*this, controller);
}

std::shared_ptr<QDStepNavigationController> QDStepNavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& rootViewController) {
    auto steps = std::make_shared<QDStepNavigationController>();
    steps->setUpWithRootViewController(rootViewController);
    return steps;
}

void QDStepNavigationController::setUpWithRootViewController(const std::shared_ptr<UIViewController>& rootViewController) {
    // The recognizer is made before the stack is set so that setViewControllers can remove it from
    // views that come back; the root is never given it.
    popGestureRecognizer_ = makePopSwipe();
    setViewControllers({rootViewController});
}

std::shared_ptr<UISwipeGestureRecognizer> QDStepNavigationController::makePopSwipe() {
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->setDirection(UISwipeGestureRecognizerDirectionRight);
    swipe->setNumberOfTouchesRequired(1);
    // A weak capture, so the recognizer does not keep the stack alive.
    swipe->addAction([weak = weakSelf<QDStepNavigationController>()](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->popSwiped();
    });
    return swipe;
}

// Uses viewIfLoaded so that asking does not load the view.
bool QDStepNavigationController::isInWindow() const {
    auto view = viewIfLoaded();
    return view && view->window();
}

// The root uses rootContentCornerRadius_ and every other panel uses contentCornerRadius_.
// masksToBounds makes the radius clip the content.
void QDStepNavigationController::roundPanelView(UIView& view, bool isRoot) const {
    view.layer()->setCornerRadius(isRoot ? rootContentCornerRadius_ : contentCornerRadius_);
    view.layer()->setMasksToBounds(true);
}

// The colour is stored for viewDidLoad and applied now if the view already exists.
void QDStepNavigationController::setBackgroundColor(std::shared_ptr<UIColor> color) {
    backgroundColor_ = std::move(color);
    if (auto view = viewIfLoaded()) view->setBackgroundColor(backgroundColor_);
}

// ---------------------------------------------------------------- the stack

std::shared_ptr<UIViewController> QDStepNavigationController::controllerFromVoz(size_t depth) const {
    // Depth counts down from the top: for the stack [A, B, C], depth 0 is C, depth 2 is A, and
    // depth 3 or more gives null.
    return depth < viewControllers_.size() ? viewControllers_[viewControllers_.size() - 1 - depth] : nullptr;
}

std::shared_ptr<QDStepNavigationContentInfo> QDStepNavigationController::contentInfoFromVoz(size_t depth) const {
    // Same depth rule, applied to contentInfos_, which lines up with viewControllers_ index by
    // index.
    return depth < contentInfos_.size() ? contentInfos_[contentInfos_.size() - 1 - depth] : nullptr;
}

std::shared_ptr<UIViewController> QDStepNavigationController::rootViewController() const {
    return viewControllers_.empty() ? nullptr : viewControllers_.front();
}
std::shared_ptr<UIViewController> QDStepNavigationController::vozViewController() const { return controllerFromVoz(0); }
std::shared_ptr<UIViewController> QDStepNavigationController::secondVozViewController() const {
    return controllerFromVoz(1);
}
std::shared_ptr<UIViewController> QDStepNavigationController::thirdVozViewController() const {
    return controllerFromVoz(2);
}
std::shared_ptr<QDStepNavigationContentInfo> QDStepNavigationController::vozContentInfo() const {
    return contentInfoFromVoz(0);
}
std::shared_ptr<QDStepNavigationContentInfo> QDStepNavigationController::secondVozContentInfo() const {
    return contentInfoFromVoz(1);
}
std::shared_ptr<QDStepNavigationContentInfo> QDStepNavigationController::thirdVozContentInfo() const {
    return contentInfoFromVoz(2);
}

void QDStepNavigationController::setViewControllersAnimated(const ViewControllers& viewControllers, bool animated) {
    if (viewControllers.empty()) {
        // Callers always pass the root at least: an empty stack is a programming error.
        std::fprintf(stderr,
                     "Libraries/QDUI/Controllers/QDStepNavigationController: assertion failed: "
                     "[viewControllers count] >= 1\n");
        std::fflush(stderr);
        std::abort();
    }
    // A list equal to the current one, compared pointer by pointer, changes nothing.
    if (viewControllers == viewControllers_) return;
    auto keep = std::static_pointer_cast<QDStepNavigationController>(shared_from_this());
    for (auto& controller : ViewControllers(viewControllers_)) {
        if (auto view = controller->viewIfLoaded()) {
            // A controller that comes back starts without the old stack's mask and swipe.
            removePopButtonForView(view);
            if (popGestureRecognizer_) view->removeGestureRecognizer(popGestureRecognizer_);
            view->removeFromSuperview();
        }
        UIViewControllerQDAdditions::removeQdChildViewController(*this, controller);
    }
    // Both lists are emptied and then rebuilt by pushing each controller in order with default
    // layout info. Only the last push may animate: three controllers with animated true push the
    // first two instantly and slide the third.
    viewControllers_.clear();
    contentInfos_.clear();
    for (size_t i = 0; i < viewControllers.size(); ++i)
        pushViewControllerAnimated(viewControllers[i], animated && i + 1 == viewControllers.size());
}

void QDStepNavigationController::pushViewControllerAnimated(const std::shared_ptr<UIViewController>& viewController,
                                                            bool animated) {
    pushViewControllerWithContentInfoAnimated(viewController, QDStepNavigationContentInfo::defaultContentInfo(),
                                              animated);
}

void QDStepNavigationController::pushViewControllerWithContentInfoAnimated(
    const std::shared_ptr<UIViewController>& viewController, std::shared_ptr<QDStepNavigationContentInfo> contentInfo,
    bool animated) {
    // A null controller is ignored, and a null info is replaced by the default.
    if (!viewController) return;
    if (!contentInfo) contentInfo = QDStepNavigationContentInfo::defaultContentInfo();
    auto self = std::static_pointer_cast<QDStepNavigationController>(shared_from_this());
    // view() loads the view if needed, and loadView creates containerView_.
    view();  // the panels live in the container view
    // The old top and old second are read before the push, because afterwards they sit at depths 1
    // and 2.
    auto oldVoz = vozViewController();
    auto oldSecond = secondVozViewController();

    UIViewControllerQDAdditions::addQdChildViewController(*this, viewController);
    viewControllers_.push_back(viewController);
    contentInfos_.push_back(contentInfo);

    const CGSize size = containerView_->bounds().size;
    auto newView = viewController->view();
    double distance;
    // The first panel takes the root insets and a full-width box placed just past the right edge
    // at x = width, then slides left by the whole width.
    if (viewControllers_.size() == 1) {
        contentInfo->setContentInsets(rootContentInsets_);
        roundPanelView(*newView, true);
        distance = size.width;
        newView->setFrame(stepPanelViewFrame(size.width, size.width, contentInfo->contentInsets(), size.height));
    } else {
        // A later panel's box width comes from its info for the current orientation. It is placed
        // at x = width, so once it slides by that width its right edge meets the container's; for
        // example, width 1024 and info width 372 leave the box at x 652.
        distance = contentInfo->width();
        if (stepInsetsAreZero(contentInfo->contentInsets())) contentInfo->setContentInsets(contentInsets_);
        roundPanelView(*newView, false);
        newView->setFrame(stepPanelViewFrame(size.width, distance, contentInfo->contentInsets(), size.height));
    }

    // Will-calls go out only while in a window. The old top stays visible, so only the old second
    // is told it will disappear.
    if (isInWindow()) {
        viewController->viewWillAppear(animated);
        if (oldSecond) oldSecond->viewWillDisappear(animated);
    }
    containerView_->addSubview(newView);
    std::shared_ptr<UIView> oldVozView = oldVoz ? oldVoz->view() : nullptr;
    // The old top gets a mask as it becomes covered; on the first push there is no old top and
    // nothing is added.
    addPopButtonForViewWithBackgroundColor(oldVozView, contentInfo->colorForPreviousContentMask());

    // All three views slide together by distance; the old second moves away to the left, and
    // finish removes its view.
    std::vector<std::shared_ptr<UIView>> moving;
    if (oldSecond) moving.push_back(oldSecond->view());
    if (oldVozView) moving.push_back(oldVozView);
    moving.push_back(newView);

    // Runs after the slide with true, or at once with false, and passes that flag on as animated
    // to the did-calls.
    auto finish = [self, viewController, oldVoz, oldSecond, newView, oldVozView](bool flag) {
        if (oldSecond)
            if (auto view = oldSecond->viewIfLoaded()) view->removeFromSuperview();
        // The new top's page enter comes before the did-calls, and the old top's leave comes after
        // them.
        QDXPage::enter(Value(viewController));
        if (self->isInWindow()) {
            if (oldSecond) oldSecond->viewDidDisappear(flag);
            viewController->viewDidAppear(flag);
        }
        // The shared swipe moves from the old top to the new top, but the root is never given it.
        if (self->popGestureRecognizer_ && viewController != self->rootViewController()) {
            if (oldVozView) oldVozView->removeGestureRecognizer(self->popGestureRecognizer_);
            newView->addGestureRecognizer(self->popGestureRecognizer_);
        }
        QDXPage::leave(Value(oldVoz));
    };
    if (animated) {
        // The new mask starts transparent and fades in to kPopButtonAlpha during the slide.
        auto mask = oldVozView ? stepPopButtonOf(*oldVozView) : nullptr;
        if (mask) mask->setAlpha(0);
        QDStepNavigationAnimation::animateForViewsWithOffsetExtraAnimationsCompletion(
            moving, UIOffset{-distance, 0},
            [mask] {
                if (mask) mask->setAlpha(kPopButtonAlpha);
            },
            [finish](bool) { finish(true); });
    } else {
        moveStepViews(moving, -distance);
        finish(false);
    }
}

// The root is never popped: with one or zero controllers this returns null and changes nothing.
std::shared_ptr<UIViewController> QDStepNavigationController::popViewControllerAnimated(bool animated) {
    if (viewControllers_.size() <= 1) return nullptr;
    auto self = std::static_pointer_cast<QDStepNavigationController>(shared_from_this());
    view();
    auto voz = controllerFromVoz(0);
    auto second = controllerFromVoz(1);
    auto third = controllerFromVoz(2);
    auto vozInfo = contentInfoFromVoz(0);
    auto secondInfo = contentInfoFromVoz(1);
    auto thirdInfo = contentInfoFromVoz(2);
    // Any missing info falls back to the default.
    if (!vozInfo) vozInfo = QDStepNavigationContentInfo::defaultContentInfo();
    if (!secondInfo) secondInfo = QDStepNavigationContentInfo::defaultContentInfo();
    if (!thirdInfo) thirdInfo = QDStepNavigationContentInfo::defaultContentInfo();
    // The slide distance is the top panel's width for the current orientation.
    const double distance = vozInfo->width();
    const CGSize size = containerView_->bounds().size;
    auto vozView = voz->view();
    auto secondView = second->view();

    std::shared_ptr<UIView> thirdView;
    if (third) {
        // Back behind the second, laid out like a resting second panel relative to it.
        thirdView = third->view();
        // With three controllers before the pop, the third is the root and its box is the full
        // container width.
        const bool thirdIsRoot = viewControllers_.size() == 3;
        roundPanelView(*thirdView, thirdIsRoot);
        // edge is the left side of the second's box, its view's x less its left inset, and the
        // third's box ends there. Example: a second view at x 290 with left inset 10 gives edge
        // 280, so a root third box starts at 280 - 1024 = -744.
        const double edge = secondView->frame().origin.x - secondInfo->contentInsets().left;
        const double boxWidth = thirdIsRoot ? size.width : thirdInfo->width();
        thirdView->setFrame(stepPanelViewFrame(edge - boxWidth, boxWidth, thirdInfo->contentInsets(), size.height));
        // The third stays covered after the pop, so it gets its mask now, coloured from the
        // second's info just as a push of the second would colour it.
        addPopButtonForViewWithBackgroundColor(thirdView, secondInfo->colorForPreviousContentMask());
        // Index 0 puts the third beneath the panels already there.
        containerView_->insertSubviewAtIndex(thirdView, 0);
    }

    // The lists shrink before the will-calls and the delegate call, so rootViewController and the
    // depth lookups already see the shorter stack.
    viewControllers_.pop_back();
    contentInfos_.pop_back();

    if (isInWindow()) {
        voz->viewWillDisappear(animated);
        if (third) third->viewWillAppear(animated);
    }
    // The delegate is held weakly and may be gone. It receives the controller that becomes the
    // second visible panel, or null when only the root remains.
    if (auto delegate = delegate_.lock()) delegate->stepNavigationControllerWillPopToViewController(this, third);

    std::vector<std::shared_ptr<UIView>> moving;
    if (thirdView) moving.push_back(thirdView);
    moving.push_back(secondView);
    moving.push_back(vozView);

    // Removes the old top's view and releases the old top. The swipe goes to the new top unless
    // that is the root, and the new top's mask is removed.
    auto finish = [self, voz, second, third, vozView, secondView](bool flag) {
        vozView->removeFromSuperview();
        UIViewControllerQDAdditions::removeQdChildViewController(*self, voz);
        QDXPage::enter(Value(second));
        if (self->isInWindow()) {
            voz->viewDidDisappear(flag);
            if (third) third->viewDidAppear(flag);
        }
        QDXPage::leave(Value(voz));
        if (self->popGestureRecognizer_) {
            vozView->removeGestureRecognizer(self->popGestureRecognizer_);
            if (second != self->rootViewController()) secondView->addGestureRecognizer(self->popGestureRecognizer_);
        }
        self->removePopButtonForView(secondView);
        if (auto delegate = self->delegate_.lock())
            delegate->stepNavigationControllerDidPopToViewController(self.get(), third);
    };
    if (animated) {
        // The new top's mask fades out during the slide; finish then removes it.
        auto mask = stepPopButtonOf(*secondView);
        QDStepNavigationAnimation::animateForViewsWithOffsetExtraAnimationsCompletion(
            moving, UIOffset{distance, 0},
            [mask] {
                if (mask) mask->setAlpha(0);
            },
            [finish](bool) { finish(true); });
    } else {
        moveStepViews(moving, distance);
        finish(false);
    }
    // The popped controller is returned even while its animated finish is still pending.
    return voz;
}

// Pops one at a time and animates only the last pop, the one that leaves the root: a stack of four
// pops two panels instantly and slides the third. Popped controllers are returned top first.
QDStepNavigationController::ViewControllers QDStepNavigationController::popToRootViewControllerAnimated(bool animated) {
    ViewControllers popped;
    while (viewControllers_.size() > 1) {
        const bool last = viewControllers_.size() == 2;
        auto controller = popViewControllerAnimated(last && animated);
        if (!controller) break;
        popped.push_back(controller);
    }
    return popped;
}

// ---------------------------------------------------------------- layout and masks

void QDStepNavigationController::layoutVisibleViews() {
    // Nothing to lay out before the view loads or while the stack is empty.
    if (!containerView_ || viewControllers_.empty()) return;
    const CGSize size = containerView_->bounds().size;
    auto vozInfo = contentInfoFromVoz(0);
    if (!vozInfo) vozInfo = QDStepNavigationContentInfo::defaultContentInfo();
    auto vozView = controllerFromVoz(0)->view();
    // A lone root fills the container from x 0.
    if (viewControllers_.size() == 1) {
        vozView->setFrame(stepPanelViewFrame(0, size.width, vozInfo->contentInsets(), size.height));
        return;
    }
    // The top sits flush right, and the second's box ends where the top's box begins, at full
    // width when the second is the root. Example: container 1024 and top width 372 put the top box
    // at x 652 and a root second box at x -372.
    const double vozWidth = vozInfo->width();
    vozView->setFrame(stepPanelViewFrame(size.width - vozWidth, vozWidth, vozInfo->contentInsets(), size.height));

    auto secondInfo = contentInfoFromVoz(1);
    if (!secondInfo) secondInfo = QDStepNavigationContentInfo::defaultContentInfo();
    auto secondView = controllerFromVoz(1)->view();
    const bool secondIsRoot = viewControllers_.size() == 2;
    const double edge = vozView->frame().origin.x - vozInfo->contentInsets().left;
    const double boxWidth = secondIsRoot ? size.width : secondInfo->width();
    secondView->setFrame(stepPanelViewFrame(edge - boxWidth, boxWidth, secondInfo->contentInsets(), size.height));
    roundPanelView(*secondView, secondIsRoot);
}

void QDStepNavigationController::addPopButtonForViewWithBackgroundColor(const std::shared_ptr<UIView>& view,
                                                                        const std::shared_ptr<UIColor>& color) {
    // At most one mask per view; a repeated request keeps the existing mask and its colour.
    if (!view || stepPopButtonOf(*view)) return;
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTag(kPopButtonTag);
    button->setFrame(view->bounds());
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    button->setBackgroundColor(color ? color : defaultMaskColor());
    button->setAlpha(kPopButtonAlpha);
    // The mask copies the panel's corner radius so it follows the rounded corners.
    button->layer()->setCornerRadius(view->layer()->cornerRadius());
    button->layer()->setMasksToBounds(true);
    button->addActionForControlEvents(
        [weak = weakSelf<QDStepNavigationController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->popAction();
        },
        UIControlEventTouchUpInside);
    // Each mask gets its own new swipe recognizer, separate from the shared one on the top panel.
    button->addGestureRecognizer(makePopSwipe());
    view->addSubview(button);
}

void QDStepNavigationController::removePopButtonForView(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    if (auto mask = stepPopButtonOf(*view)) mask->removeFromSuperview();
}

// A tap on a mask and a swipe both pop with animation.
void QDStepNavigationController::popAction() { popViewControllerAnimated(true); }

void QDStepNavigationController::popSwiped() { popViewControllerAnimated(true); }

// ---------------------------------------------------------------- controller

void QDStepNavigationController::viewDidUnload() {
    // Drops the container and unloads every child's loaded view; viewDidLoad rebuilds the visible
    // panels from the stack.
    UIViewController::viewDidUnload();
    containerView_.reset();
    for (auto& controller : ViewControllers(viewControllers_)) {
        if (!controller->isViewLoaded()) continue;
        controller->setView(nullptr);
        controller->viewDidUnload();
    }
}

void QDStepNavigationController::loadView() {
    CGRect application = UIScreen::mainScreen()->applicationFrame();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, application.size.width, application.size.height));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    containerView_ = std::make_shared<UIView>(view->frame());
    containerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The container clips, so panels parked past either side are not drawn.
    containerView_->setClipsToBounds(true);
    view->addSubview(containerView_);
    setView(view);
}

void QDStepNavigationController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (backgroundColor_) view()->setBackgroundColor(backgroundColor_);
    auto voz = vozViewController();
    auto second = secondVozViewController();
    if (second) {
        // A view loaded again: the two panels that were showing.
        auto secondView = second->view();
        secondView->layer()->setCornerRadius(contentCornerRadius_);
        secondView->layer()->setMasksToBounds(true);
        if (popGestureRecognizer_) secondView->addGestureRecognizer(popGestureRecognizer_);
        containerView_->addSubview(secondView);
        auto vozView = voz->view();
        roundPanelView(*vozView, voz == rootViewController());
        containerView_->addSubview(vozView);
        auto vozInfo = vozContentInfo();
        // The second is masked again, coloured from the top's info as in a push. The frames come
        // from layoutVisibleViews when the view appears.
        addPopButtonForViewWithBackgroundColor(secondView, vozInfo ? vozInfo->colorForPreviousContentMask() : nullptr);
    } else if (voz) {
        auto vozView = voz->view();
        vozView->setFrame(containerView_->bounds());
        vozView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        roundPanelView(*vozView, true);
        containerView_->addSubview(vozView);
    }
}

void QDStepNavigationController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Frames are set first, so the two visible panels are in place before their will-appear calls.
    // Only the top two get appearance calls.
    layoutVisibleViews();
    if (auto voz = vozViewController()) voz->viewWillAppear(animated);
    if (auto second = secondVozViewController()) second->viewWillAppear(animated);
}

void QDStepNavigationController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    auto voz = vozViewController();
    auto second = secondVozViewController();
    // Both page enters come before any did-appear call.
    QDXPage::enter(Value(voz));
    QDXPage::enter(Value(second));
    if (voz) voz->viewDidAppear(animated);
    if (second) second->viewDidAppear(animated);
}

void QDStepNavigationController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (auto voz = vozViewController()) voz->viewWillDisappear(animated);
    if (auto second = secondVozViewController()) second->viewWillDisappear(animated);
}

void QDStepNavigationController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    auto voz = vozViewController();
    auto second = secondVozViewController();
    if (voz) voz->viewDidDisappear(animated);
    if (second) second->viewDidDisappear(animated);
    QDXPage::leave(Value(voz));
    QDXPage::leave(Value(second));
}

bool QDStepNavigationController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Every controller in the stack must agree, hidden ones included. The rotation calls below
    // also go to the whole stack, while appearance calls reach only the top two.
    return std::all_of(viewControllers_.begin(), viewControllers_.end(), [orientation](const auto& controller) {
        return controller->shouldAutorotateToInterfaceOrientation(orientation);
    });
}

void QDStepNavigationController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                          double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    for (auto& controller : ViewControllers(viewControllers_))
        controller->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDStepNavigationController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    for (auto& controller : ViewControllers(viewControllers_))
        controller->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDStepNavigationController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                   double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // The relayout runs inside the rotation animation, so the panel widths for the new orientation
    // take effect as it turns.
    layoutVisibleViews();
    for (auto& controller : ViewControllers(viewControllers_))
        controller->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}
