/*
 * Keeps a master and a detail child controller in two container views inside a root view that it
 * builds itself, and frames those containers from splitPosition_, the show flag for the current
 * orientation and hiddenMasterOpened_. Swapping a child goes through replaceChild: the stored
 * child changes first, the new view is inserted below the old one, and the appearance and page
 * calls are arranged around the transition. toggleMaster slides both containers by the split width
 * and flips hiddenMasterOpened_ only when the slide ends. Container views and buttons exist only
 * while the view is loaded, so each setter checks isViewLoaded before touching them.
 */
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDCornerButtons.h"
#include "Libraries/QDUI/Controllers/QDOffsetAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDSplitViewController)

namespace {

// The open arrow shows while the hidden master is slid out and the close arrow while it is slid
// in; toggleMaster swaps them when a slide ends.
constexpr const char* kSplitArrowOpenImage = "splitview_arrow_open.png";
constexpr const char* kSplitArrowCloseImage = "splitview_arrow_close.png";

// Sizes the view to the container and makes it follow the container's size. Index 0 puts it
// beneath anything already there, such as an outgoing child's view or the toggle buttons.
void fillContainer(UIView& container, const std::shared_ptr<UIView>& view) {
    view->setFrame(container.bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container.insertSubviewAtIndex(view, 0);
}

}  // namespace

QDSplitViewController::QDSplitViewController() = default;

// Ends the parent-child relationship with both stored children as the controller goes away.
QDSplitViewController::~QDSplitViewController() {
    UIViewControllerQDAdditions::removeQdChildViewController(*this, masterViewController_);
    UIViewControllerQDAdditions::removeQdChildViewController(*this, detailViewController_);
}

// The object is created before setup so that the setters run on a shared object. No view is loaded
// yet, so replaceChild only adopts the children and returns before it calls shared_from_this.
std::shared_ptr<QDSplitViewController> QDSplitViewController::initWithMasterViewControllerDetailViewController(
    const std::shared_ptr<UIViewController>& masterViewController,
    const std::shared_ptr<UIViewController>& detailViewController) {
    auto split = std::make_shared<QDSplitViewController>();
    split->setUpWithMasterViewControllerDetailViewController(masterViewController, detailViewController);
    return split;
}

// Uses the public setters with no transition. A subclass therefore gets the same adoption, and the
// same view handling if its view is already loaded.
void QDSplitViewController::setUpWithMasterViewControllerDetailViewController(
    const std::shared_ptr<UIViewController>& masterViewController,
    const std::shared_ptr<UIViewController>& detailViewController) {
    setMasterViewController(masterViewController);
    setDetailViewController(detailViewController);
}

// ---------------------------------------------------------------- children

void QDSplitViewController::setMasterViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                                       QDTransitionStyle style) {
    replaceChild(Slot::Master, controller, style);
}

void QDSplitViewController::setDetailViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                                       QDTransitionStyle style) {
    replaceChild(Slot::Detail, controller, style);
}

// Passing the controller already in the slot does nothing. Otherwise the slot switches before any
// view work, so the stored pointer already names the new child when the transition's completion
// reads it.
void QDSplitViewController::replaceChild(Slot slot, const std::shared_ptr<UIViewController>& controller,
                                         QDTransitionStyle style) {
    // This is a reference into the member, so assigning current replaces the stored child itself.
    std::shared_ptr<UIViewController>& current = slot == Slot::Master ? masterViewController_ : detailViewController_;
    if (controller == current) return;
    std::shared_ptr<UIViewController> old = current;
    // The old child leaves the parent-child relationship at once, but its view stays on screen
    // until the transition ends.
    UIViewControllerQDAdditions::removeQdChildViewController(*this, old);
    current = controller;
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    // Without a loaded view there is no container to use; viewDidLoad places the new child's view
    // later.
    if (!isViewLoaded()) return;

    std::shared_ptr<UIView> container = slot == Slot::Master ? masterContainerView_ : detailContainerView_;
    std::shared_ptr<UIView> newView = controller ? controller->view() : nullptr;
    // A null controller adds no view, which leaves only the old view to be taken away.
    if (newView) fillContainer(*container, newView);
    const bool animated = style != QDTransitionStyleNone;
    // Will-calls go out only while the split view is on screen. When it is off screen, the
    // children get their calls when the split view itself appears.
    if (view()->window()) {
        if (slot == Slot::Master) {
            if (controller) controller->viewWillAppear(animated);
            if (old) old->viewWillDisappear(animated);
        } else {
            if (old) old->viewWillDisappear(animated);
            if (controller) controller->viewWillAppear(animated);
        }
    }
    // viewIfLoaded means a child whose view was never loaded is not forced to load one only to be
    // animated away.
    std::shared_ptr<UIView> oldView = old ? old->viewIfLoaded() : nullptr;
    // This strong reference keeps the split view alive until the completion has run.
    auto self = std::static_pointer_cast<QDSplitViewController>(shared_from_this());
    QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(
        oldView, newView, style, [self, slot, old, oldView, animated](bool) {
            if (oldView) oldView->removeFromSuperview();
            // If the split view left the window during the transition, the completion only removes
            // the old view and sends no did-calls or page events.
            if (!self->view()->window()) return;
            // The slot is read again here instead of using the captured controller, so a
            // replacement made during the transition is the one that gets enter and did-appear.
            auto now = slot == Slot::Master ? self->masterViewController_ : self->detailViewController_;
            if (now) QDXPage::enter(Value(now));
            if (old) old->viewDidDisappear(animated);
            if (now) now->viewDidAppear(animated);
            if (old) QDXPage::leave(Value(old));
        });
}

// With only a detail set, the result is {detail}, so index 0 is not always the master.
QDSplitViewController::ViewControllers QDSplitViewController::viewControllers() const {
    ViewControllers controllers;
    if (masterViewController_) controllers.push_back(masterViewController_);
    if (detailViewController_) controllers.push_back(detailViewController_);
    return controllers;
}

// Elements after the second are ignored, and each slot is replaced without a transition.
void QDSplitViewController::setViewControllers(const ViewControllers& viewControllers) {
    if (viewControllers.size() < 2) return;
    setMasterViewController(viewControllers[0]);
    setDetailViewController(viewControllers[1]);
}

// ---------------------------------------------------------------- layout settings

void QDSplitViewController::setShowMasterInPortrait(bool show) {
    // An unchanged value skips the relayout.
    if (show == showMasterInPortrait_) return;
    showMasterInPortrait_ = show;
    if (isViewLoaded()) layoutContainerViews();
}

void QDSplitViewController::setShowMasterInLandscape(bool show) {
    if (show == showMasterInLandscape_) return;
    showMasterInLandscape_ = show;
    if (isViewLoaded()) layoutContainerViews();
}

// The comparison is exact, so any different value lays the areas out again.
void QDSplitViewController::setSplitPosition(float position) {
    if (position == splitPosition_) return;
    splitPosition_ = position;
    if (isViewLoaded()) layoutContainerViews();
}

// The root orientation is read on every call, so a layout after a rotation uses the flag for the
// new orientation.
bool QDSplitViewController::shouldShowMasterAsDefaultInCurrentInterfaceOrientation() const {
    return QDOrientation::rootOrientationIsLandscape() ? showMasterInLandscape_ : showMasterInPortrait_;
}

// ---------------------------------------------------------------- layout

void QDSplitViewController::layoutContainerViews() {
    const CGSize size = view()->bounds().size;
    const double p = splitPosition_;
    // Side-by-side case: with a width of 1024 and p of 256, the master gets (0, 0, 256, h) and the
    // detail gets (256, 0, 768, h).
    if (shouldShowMasterAsDefaultInCurrentInterfaceOrientation()) {
        masterContainerView_->setFrame(CGRectMake(0, 0, p, size.height));
        detailContainerView_->setFrame(CGRectMake(p, 0, size.width - p, size.height));
        // Both buttons stay alive for a later orientation that hides the master.
        for (auto* button : {&toggleButton_, &toggleMaskButton_})
            if (*button && (*button)->superviewPointer() == detailContainerView_.get()) (*button)->removeFromSuperview();
        return;
    }
    // Hidden-master case: when open, the master sits at x 0 and the detail is pushed right by p at
    // full width, so its right part runs past the clipping root. When closed, the master is parked
    // at x -p (for example -256), fully outside the root.
    if (hiddenMasterOpened_) {
        masterContainerView_->setFrame(CGRectMake(0, 0, p, size.height));
        detailContainerView_->setFrame(CGRectMake(p, 0, size.width, size.height));
    } else {
        masterContainerView_->setFrame(CGRectMake(-p, 0, p, size.height));
        detailContainerView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    }
    // The button is made once and then reused. addSubview puts it back after a side-by-side layout
    // removed it.
    if (!toggleButton_) toggleButton_ = makeToggleButton();
    layoutToggleButton();
    detailContainerView_->addSubview(toggleButton_);
    // When this layout runs while the master is open, for example after rotating back, the mask is
    // restored over the detail.
    if (hiddenMasterOpened_) showToggleMask();
}

// Pins the button to the bottom of the detail area: y is the area's height less kBottomOffset, and
// x comes from QDCornerButtons for this controller. If there is no button or no detail area yet,
// it does nothing.
void QDSplitViewController::layoutToggleButton() {
    if (!toggleButton_ || !detailContainerView_) return;
    toggleButton_->setFrame(CGRectMake(QDCornerButtons::xForContainer(*this),
                                       detailContainerView_->bounds().size.height - QDCornerButtons::kBottomOffset,
                                       QDCornerButtons::kButtonSize, QDCornerButtons::kButtonSize));
}

// The action holds the controller weakly, so the button, which the controller owns, does not keep
// the controller alive.
std::shared_ptr<UIButton> QDSplitViewController::makeToggleButton() {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setBackgroundColor(UIColor::clearColor());
    button->setImageForState(UIImage::imageNamed(kSplitArrowOpenImage), UIControlStateNormal);
    button->addActionForControlEvents(
        [weak = weakSelf<QDSplitViewController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->toggleMaster();
        },
        UIControlEventTouchUpInside);
    button->sizeToFit();
    // Flexible right and top margins keep the button at the bottom-left corner when the detail
    // area changes size.
    button->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
    return button;
}

// No image or colour is set, so the mask is invisible. It stretches with the detail area, and a
// tap on it closes the master through toggleMaster.
std::shared_ptr<UIButton> QDSplitViewController::makeToggleMaskButton() {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->addActionForControlEvents(
        [weak = weakSelf<QDSplitViewController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->toggleMaster();
        },
        UIControlEventTouchUpInside);
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return button;
}

// The mask is made once. Bringing the toggle to the front keeps it tappable above the mask.
void QDSplitViewController::showToggleMask() {
    if (!toggleMaskButton_) toggleMaskButton_ = makeToggleMaskButton();
    toggleMaskButton_->setFrame(detailContainerView_->bounds());
    detailContainerView_->addSubview(toggleMaskButton_);
    if (toggleButton_) detailContainerView_->bringSubviewToFront(toggleButton_);
}

// The arrow changes inside a kArrowChangeDuration animation block. The block holds its own copy of
// the button pointer, so resetting toggleButton_ does not affect it.
void QDSplitViewController::setToggleArrowImage(const char* imageName) {
    auto button = toggleButton_;
    if (!button) return;
    UIView::animateWithDurationAnimations(kArrowChangeDuration, [button, imageName] {
        button->setImageForState(UIImage::imageNamed(imageName), UIControlStateNormal);
    });
}

bool QDSplitViewController::isToggleButtonVisible() const {
    return toggleButton_ && toggleButton_->superviewPointer() && !toggleButton_->isHidden();
}

// The direction follows the current state: when closed, both areas slide right by splitPosition_;
// when open, they slide left by the same amount.
void QDSplitViewController::toggleMaster() {
    if (!isViewLoaded()) return;
    const double offset = hiddenMasterOpened_ ? -splitPosition_ : splitPosition_;
    auto self = std::static_pointer_cast<QDSplitViewController>(shared_from_this());
    QDOffsetAnimations::animateForViewsWithOffsetCompletion(
        {masterContainerView_, detailContainerView_}, UIOffsetMake(offset, 0), [self](bool) {
            // The flag flips only after the slide ends, so the state, the arrow and the mask
            // change once the areas have arrived.
            self->hiddenMasterOpened_ = !self->hiddenMasterOpened_;
            if (self->hiddenMasterOpened_) {
                self->setToggleArrowImage(kSplitArrowCloseImage);
                self->showToggleMask();
            } else {
                // Closing removes the mask so that taps reach the detail's content again.
                if (self->toggleMaskButton_) self->toggleMaskButton_->removeFromSuperview();
                self->setToggleArrowImage(kSplitArrowOpenImage);
            }
        });
}

// ---------------------------------------------------------------- controller

void QDSplitViewController::viewDidUnload() {
    // Drops the containers and both buttons so that the next loadView builds fresh ones; the
    // toggle button is recreated by the next hidden-master layout.
    ModelViewController::viewDidUnload();
    masterContainerView_.reset();
    detailContainerView_.reset();
    toggleMaskButton_.reset();
    toggleButton_.reset();
    // Each child whose view is loaded has that view cleared and then gets its own viewDidUnload.
    for (auto& child : viewControllers()) {
        if (!child->isViewLoaded()) continue;
        child->setView(nullptr);
        child->viewDidUnload();
    }
}

void QDSplitViewController::loadView() {
    // The root takes the application frame's size at origin 0; later sizes arrive through
    // autoresizing.
    CGRect application = UIScreen::mainScreen()->applicationFrame();
    const CGRect frame = CGRectMake(0, 0, application.size.width, application.size.height);
    auto root = std::make_shared<UIView>(frame);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Both containers start with the full frame; layoutContainerViews gives them their real frames
    // when the view appears.
    masterContainerView_ = std::make_shared<UIView>(frame);
    masterContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleHeight |
                                              UIViewAutoresizingFlexibleBottomMargin);
    detailContainerView_ = std::make_shared<UIView>(frame);
    detailContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleRightMargin |
                                              UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(masterContainerView_);
    root->addSubview(detailContainerView_);
    setView(root);
}

void QDSplitViewController::viewDidLoad() {
    ModelViewController::viewDidLoad();
    // Clipping hides the master parked at x -p and the part of the detail pushed past the right
    // edge.
    view()->setClipsToBounds(true);
    // Children that were set before the view loaded get their views here, because replaceChild
    // returned early for them.
    if (masterViewController_) fillContainer(*masterContainerView_, masterViewController_->view());
    if (detailViewController_) fillContainer(*detailContainerView_, detailViewController_->view());
}

void QDSplitViewController::viewWillAppear(bool animated) {
    ModelViewController::viewWillAppear(animated);
    // Frames are set before the children get will-appear, so the children see their final
    // container sizes.
    layoutContainerViews();
    for (auto& child : viewControllers()) child->viewWillAppear(animated);
}

void QDSplitViewController::viewDidAppear(bool animated) {
    ModelViewController::viewDidAppear(animated);
    auto children = viewControllers();
    // All page enters come before any did-appear. viewDidDisappear works the other way, pairing
    // did-disappear and leave for each child in turn.
    for (auto& child : children) QDXPage::enter(Value(child));
    for (auto& child : children) child->viewDidAppear(animated);
}

void QDSplitViewController::viewWillDisappear(bool animated) {
    ModelViewController::viewWillDisappear(animated);
    for (auto& child : viewControllers()) child->viewWillDisappear(animated);
}

void QDSplitViewController::viewDidDisappear(bool animated) {
    ModelViewController::viewDidDisappear(animated);
    for (auto& child : viewControllers()) {
        child->viewDidDisappear(animated);
        QDXPage::leave(Value(child));
    }
}

// With no children, all_of returns true, so rotation is allowed.
bool QDSplitViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    auto children = viewControllers();
    return std::all_of(children.begin(), children.end(), [orientation](const auto& child) {
        return child->shouldAutorotateToInterfaceOrientation(orientation);
    });
}

void QDSplitViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                     double duration) {
    ModelViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    for (auto& child : viewControllers()) child->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDSplitViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    ModelViewController::didRotateFromInterfaceOrientation(fromOrientation);
    for (auto& child : viewControllers()) child->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDSplitViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                              double duration) {
    ModelViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // The relayout runs inside the rotation animation, so the areas move with it and the show flag
    // for the new orientation takes effect.
    layoutContainerViews();
    for (auto& child : viewControllers()) child->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}
