/*
 * Hosts a toolbar strip at the top of its view and a root container below it; the root container
 * holds a content container for one content controller's view. A content swap adopts the new child
 * at once but removes the old view, sends the did-calls and reports pages only in the transition's
 * completion. An embedded modal's view sits in the clipped root container above the strip's lower
 * edge and slides down with the content container, while a mask button over the content takes
 * taps. The embed fields outlive the view, so viewDidLoad can rebuild the same state. Appearance
 * and rotation calls go to shownChildren in order, with QDXPage enter and leave wrapped around
 * them.
 */
#include "Libraries/QDUI/Controllers/QDToolbarController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDOffsetAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(QDToolbarController)

namespace {

// A null controller is skipped, so callers can pass an absent old or new child without checking.
void enterToolbarPage(const std::shared_ptr<UIViewController>& controller) {
    if (controller) QDXPage::enter(Value(controller));
}

void leaveToolbarPage(const std::shared_ptr<UIViewController>& controller) {
    if (controller) QDXPage::leave(Value(controller));
}

// The content's view fills the content container, below what is already there.
void placeToolbarContentView(UIView& container, const std::shared_ptr<UIView>& view) {
    // The view takes the container's current bounds and then follows it through autoresizing, so
    // it keeps filling the container when the container moves down under a modal.
    view->setFrame(container.bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container.insertSubviewAtIndex(view, 0);
}

// Shifts only the frame's y. With a 188-point modal at y = -188, the modal ends at 0 and the
// content container at 188, where the animated slide would leave them.
void moveToolbarViewDown(UIView& view, double offset) {
    CGRect frame = view.frame();
    frame.origin.y += offset;
    view.setFrame(frame);
}

}  // namespace

QDToolbarController::QDToolbarController() = default;

// The toolbar holds a raw pointer to this controller as its delegate, so the pointer is cleared
// before the controller goes.
QDToolbarController::~QDToolbarController() {
    if (toolbar_) toolbar_->setDelegate(nullptr);
    UIViewControllerQDAdditions::removeQdChildViewController(*this, contentViewController_);
    UIViewControllerQDAdditions::removeQdChildViewController(*this, embedModalViewController_);
}

// ---------------------------------------------------------------- the toolbar

void QDToolbarController::setItems(const Items& items) {
    if (items == items_) return;
    items_ = items;
    // Before the view loads, only items_ is stored; viewDidLoad hands the list to the toolbar.
    if (isViewLoaded()) toolbar_->setItems(items_);
}

void QDToolbarController::selectItemWithIndexAnimated(int32_t index, bool animated) {
    // A negative or past-end index is ignored; with 4 items, index 4 returns.
    if (index < 0 || size_t(index) >= items_.size()) return;
    auto current = std::find(items_.begin(), items_.end(), selectedItem_);
    // Returns only when the current selectedItem_ is non-null, in the list and at this index. A
    // selectedItem_ not found in the list lets any valid index through.
    if (selectedItem_ && current != items_.end() && current - items_.begin() == index) return;
    selectedItem_ = items_[size_t(index)];
    if (toolbar_) toolbar_->selectItemViewWithIndexAnimated(index, animated);
}

void QDToolbarController::toolbarDidSelectItem(QDToolbar*, const std::shared_ptr<QDToolbarItem>& item) {
    auto delegate = delegate_.get();
    // With no delegate, a tap changes neither selectedItem_ nor anything else.
    if (!delegate) return;
    // Holds a strong reference, if one can be made, so the controller survives a delegate that
    // releases it inside the callbacks.
    auto keep = weak_from_this().lock();
    if (!delegate->toolbarControllerShouldSelectItem(this, item)) return;
    selectedItem_ = item;
    // The delegate is read again because should-select may have cleared it.
    if (auto stillThere = delegate_.get()) stillThere->toolbarControllerDidSelectItem(this, item);
}

// ---------------------------------------------------------------- layout

CGRect QDToolbarController::toolbarFrame() const {
    // Called only once the view exists. Hidden with height 50, the strip's frame is (0, -50,
    // width, 50), just above the view.
    const double width = viewIfLoaded()->bounds().size.width;
    return CGRectMake(0, toolbarHidden_ ? -toolbarHeight_ : 0, width, toolbarHeight_);
}

CGRect QDToolbarController::rootContainerFrame() const {
    const CGRect bounds = viewIfLoaded()->bounds();
    if (toolbarHidden_) return bounds;
    // Bounds of 320x480 with height 50 give (0, 50, 320, 430). When hidden, the container takes
    // the whole bounds.
    return CGRectMake(0, toolbarHeight_, bounds.size.width, bounds.size.height - toolbarHeight_);
}

void QDToolbarController::layoutContainerSubviews() {
    if (!isViewLoaded()) return;
    // This runs from viewWillAppear, so changes to toolbarHeight_ or toolbarHidden_ show only at
    // the next appearance.
    toolbar_->setFrame(toolbarFrame());
    rootContainerView_->setFrame(rootContainerFrame());
}

bool QDToolbarController::isInWindow() const {
    auto view = viewIfLoaded();
    return view && view->window();
}

std::vector<std::shared_ptr<UIViewController>> QDToolbarController::shownChildren() const {
    std::vector<std::shared_ptr<UIViewController>> children;
    if (contentViewController_) children.push_back(contentViewController_);
    if (embedModalViewController_) children.push_back(embedModalViewController_);
    return children;
}

// ---------------------------------------------------------------- the content

void QDToolbarController::setContentViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                                      QDTransitionStyle style) {
    // The same controller again, including null for null, does nothing.
    if (controller == contentViewController_) return;
    std::shared_ptr<UIViewController> old = contentViewController_;
    contentViewController_ = controller;
    // The old child leaves the child list now, but its view stays on screen until the transition
    // completes.
    UIViewControllerQDAdditions::removeQdChildViewController(*this, old);
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    // Not loaded: the content shows when the view loads, and is entered when it appears.
    if (!isViewLoaded()) return;

    // A null controller leaves newView null, so the transition only takes the old view out.
    std::shared_ptr<UIView> newView = controller ? controller->view() : nullptr;
    if (newView) placeToolbarContentView(*contentContainerView_, newView);
    // Will-calls go out only in a window; the completion checks the window again before the
    // matching did-calls.
    if (isInWindow()) {
        if (old) old->viewWillDisappear(true);
        if (controller) controller->viewWillAppear(true);
    }
    std::shared_ptr<UIView> oldView = old ? old->viewIfLoaded() : nullptr;
    // The completion holds the controller strongly until the transition ends.
    auto self = std::static_pointer_cast<QDToolbarController>(shared_from_this());
    QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(
        oldView, newView, style, [self, old, oldView, controller](bool) {
            // A controller that came back as the content while it faded out keeps its view.
            if (oldView && old != self->contentViewController_) oldView->removeFromSuperview();
            // The new page is entered before the did-calls and the old page left after them.
            enterToolbarPage(controller);
            if (self->isInWindow()) {
                if (old) old->viewDidDisappear(true);
                // Did-appear goes to whatever is the content when the transition ends, which may
                // differ from controller if another swap began meanwhile.
                if (self->contentViewController_) self->contentViewController_->viewDidAppear(true);
            }
            leaveToolbarPage(old);
        });
}

void QDToolbarController::addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                              QDTransitionStyle style) {
    // Adding a subcontroller replaces the content with the given style.
    setContentViewControllerWithTransitionStyle(controller, style);
}

void QDToolbarController::removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>&,
                                                                 QDTransitionStyle) {}

// ---------------------------------------------------------------- the embedded modal

void QDToolbarController::placeEmbedModalViews(QDEmbedModalType type, double height) {
    // A new mask is built on each placement; dismissal and unloading drop it.
    embedMaskButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    embedMaskButton_->setBackgroundColor(UIColor::clearColor());
    embedMaskButton_->setFrame(contentContainerView_->bounds());
    embedMaskButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    embedMaskButton_->setTag(kEmbedMaskTag);
    // Type 0 dismisses on tap; every other value flashes the modal.
    const bool dismisses = type == QDEmbedModalTypeDismissOnTap;
    embedMaskButton_->addActionForControlEvents(
        [weak = weakSelf<QDToolbarController>(), dismisses](UIControl* sender, UIEvent*) {
            auto self = weak.lock();
            if (!self) return;
            auto mask = sender ? sender->weak_from_this().lock() : nullptr;
            if (dismisses) self->dismissEmbedModalView(mask);
            else self->breachEmbedModalView(mask);
        },
        UIControlEventTouchUpInside);
    // Added after the content's view, so the mask lies above it and takes its touches.
    contentContainerView_->addSubview(embedMaskButton_);

    auto modalView = embedModalViewController_->view();
    // At y = -height inside the clipping root container, the modal starts out of sight; for height
    // 188 it sits at y = -188.
    modalView->setFrame(CGRectMake(0, -height, rootContainerView_->bounds().size.width, height));
    modalView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    rootContainerView_->addSubview(modalView);
}

void QDToolbarController::presentEmbedModalViewControllerTypeWithHeightAnimated(
    const std::shared_ptr<UIViewController>& controller, QDEmbedModalType type, double height, bool animated) {
    // Dropped when the controller is null, a modal is already held, or a slide is running.
    if (!controller || embedModalViewController_ || embedAnimating_) return;
    // Recorded before the load check so that viewDidLoad can place the modal later.
    embedModalViewPresented_ = true;
    embedModalViewHeight_ = height;
    embedModalType_ = type;
    embedModalViewController_ = controller;
    UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
    // Not loaded: the modal is placed when the view loads and entered when it appears.
    if (!isViewLoaded()) return;

    placeEmbedModalViews(type, height);
    auto modalView = controller->view();
    if (isInWindow()) controller->viewWillAppear(animated);
    if (!animated) {
        moveToolbarViewDown(*modalView, height);
        moveToolbarViewDown(*contentContainerView_, height);
        enterToolbarPage(controller);
        if (isInWindow()) controller->viewDidAppear(false);
        return;
    }
    // While set, both present and dismiss are dropped; the slide's completion clears it.
    embedAnimating_ = true;
    auto self = std::static_pointer_cast<QDToolbarController>(shared_from_this());
    QDOffsetAnimations::animateForViewsWithOffsetCompletion(
        {modalView, contentContainerView_}, UIOffsetMake(0, height), [self, controller](bool) {
            enterToolbarPage(controller);
            if (self->isInWindow()) controller->viewDidAppear(true);
            self->embedAnimating_ = false;
        });
}

void QDToolbarController::dismissEmbedModalViewControllerAnimatedCompletion(bool animated,
                                                                           std::function<void()> completion) {
    // Kept locally because finish resets the member.
    auto modal = embedModalViewController_;
    if (!modal || embedAnimating_) {
        // The completion runs even though nothing is dismissed.
        if (completion) completion();
        return;
    }
    auto self = std::static_pointer_cast<QDToolbarController>(shared_from_this());
    UIViewControllerQDAdditions::removeQdChildViewController(*this, modal);
    if (embedMaskButton_) embedMaskButton_->removeFromSuperview();
    embedMaskButton_.reset();
    if (isInWindow()) modal->viewWillDisappear(animated);
    // Removes the modal's view, sends did-disappear, leaves the page and clears the recorded
    // state, so a reloaded view does not show the modal again; the caller's completion runs last.
    auto finish = [self, modal, animated, completion = std::move(completion)] {
        if (auto modalView = modal->viewIfLoaded()) modalView->removeFromSuperview();
        if (self->isInWindow()) modal->viewDidDisappear(animated);
        self->embedAnimating_ = false;
        leaveToolbarPage(modal);
        self->embedModalViewController_.reset();
        self->embedModalViewPresented_ = false;
        self->embedModalViewHeight_ = 0;
        if (completion) completion();
    };
    auto modalView = modal->viewIfLoaded();
    // Without a loaded view there is nothing to move, so the state is cleared at once.
    if (!isViewLoaded() || !modalView) {
        finish();
        return;
    }
    if (!animated) {
        const CGRect frame = modalView->frame();
        // The modal returns to y = -height and the content container to the root container's
        // bounds, undoing the shift.
        modalView->setFrame(CGRectMake(0, -frame.size.height, frame.size.width, frame.size.height));
        contentContainerView_->setFrame(rootContainerView_->bounds());
        finish();
        return;
    }
    embedAnimating_ = true;
    // The slide uses the modal view's current frame height, not the recorded
    // embedModalViewHeight_.
    QDOffsetAnimations::animateForViewsWithOffsetCompletion(
        {modalView, contentContainerView_}, UIOffsetMake(0, -modalView->frame().size.height),
        [finish = std::move(finish)](bool) { finish(); });
}

void QDToolbarController::dismissEmbedModalView(const std::shared_ptr<NSObject>&) {
    // An animated dismissal with no completion; the sender is not used.
    dismissEmbedModalViewControllerAnimated(true);
}

void QDToolbarController::breachEmbedModalView(const std::shared_ptr<NSObject>&) {
    auto modalView = embedModalViewController_ ? embedModalViewController_->viewIfLoaded() : nullptr;
    // Does nothing without a modal or with its view unloaded.
    if (!modalView) return;
    // Fades the modal to kBreachAlpha over kBreachDuration, then back to full alpha over the same
    // time.
    UIView::animateWithDurationAnimationsCompletion(
        kBreachDuration, [modalView] { modalView->setAlpha(kBreachAlpha); },
        [modalView](bool) {
            UIView::animateWithDurationAnimations(kBreachDuration, [modalView] { modalView->setAlpha(1.0); });
        });
}

// ---------------------------------------------------------------- the notice strip

void QDToolbarController::showNotice(const std::string& notice) {
    // The content container exists only once the view is loaded, so an earlier call does nothing.
    if (!contentContainerView_) return;
    // The strip is built once and reused; closing it drops it, so the next show builds a new one.
    if (!noticeView_) {
        noticeView_ = std::make_shared<QDToolbarNoticeView>(
            CGRectMake(0, 0, contentContainerView_->bounds().size.width, kNoticeHeight));
        noticeView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
        noticeView_->closeButton()->addActionForControlEvents(
            [weak = weakSelf<QDToolbarController>()](UIControl* sender, UIEvent*) {
                if (auto self = weak.lock()) self->closeNoticeAction(sender ? sender->weak_from_this().lock() : nullptr);
            },
            UIControlEventTouchUpInside);
    }
    // Added on each show, above the content's view, which goes in at index 0.
    contentContainerView_->addSubview(noticeView_);
    noticeView_->setNotice(notice);
}

void QDToolbarController::closeNoticeAction(const std::shared_ptr<NSObject>&) {
    if (noticeView_) {
        noticeView_->removeFromSuperview();
        noticeView_.reset();
    }
    // Posted even when there was no strip to remove.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE, Value());
}

// ---------------------------------------------------------------- controller

void QDToolbarController::viewDidUnload() {
    UIViewController::viewDidUnload();
    if (toolbar_) {
        // The delegate is cleared before the toolbar is released, since it holds a raw pointer.
        toolbar_->setDelegate(nullptr);
        toolbar_->removeFromSuperview();
        toolbar_.reset();
    }
    rootContainerView_.reset();
    contentContainerView_.reset();
    embedMaskButton_.reset();
    // Children with loaded views lose them and get viewDidUnload. Items, selection, children and
    // the embed record stay for the next load.
    for (auto& child : shownChildren()) {
        if (!child->isViewLoaded()) continue;
        child->setView(nullptr);
        child->viewDidUnload();
    }
}

void QDToolbarController::loadView() {
    // The root starts at the application frame's size and then follows its superview through
    // autoresizing.
    const CGRect application = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, application.size.width, application.size.height));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);

    // toolbarFrame reads the view's bounds, so setView must come first.
    toolbar_ = std::make_shared<QDToolbar>(toolbarFrame());
    toolbar_->setClipsToBounds(true);
    toolbar_->setDelegate(this);
    toolbar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(toolbar_);

    rootContainerView_ = std::make_shared<UIView>(rootContainerFrame());
    rootContainerView_->setClipsToBounds(true);
    rootContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(rootContainerView_);

    // Fills the root container; a modal later moves it down.
    contentContainerView_ = std::make_shared<UIView>(rootContainerView_->bounds());
    contentContainerView_->setClipsToBounds(true);
    contentContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    rootContainerView_->addSubview(contentContainerView_);
}

void QDToolbarController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Items set before the view loaded reach the toolbar here.
    toolbar_->setItems(items_);
    auto found = std::find(items_.begin(), items_.end(), selectedItem_);
    // The index of selectedItem_, or 0 when none is set or it is not in the list; a selected third
    // item gives 2.
    const int32_t index = selectedItem_ && found != items_.end() ? int32_t(found - items_.begin()) : 0;
    if (contentViewController_) {
        // With content, the toolbar's item view is selected and the content's view is placed.
        // Without content, only the toolbar's index is set.
        toolbar_->selectItemViewWithIndex(index);
        placeToolbarContentView(*contentContainerView_, contentViewController_->view());
    } else {
        toolbar_->setSelectedIndex(index);
    }
    // A modal presented before the view was (re)loaded shows again, without animation.
    if (embedModalViewController_ && embedModalViewPresented_) {
        // Rebuilds the mask and modal view, then shifts both by the recorded height, as a
        // non-animated present does.
        placeEmbedModalViews(embedModalType_, embedModalViewHeight_);
        moveToolbarViewDown(*embedModalViewController_->view(), embedModalViewHeight_);
        moveToolbarViewDown(*contentContainerView_, embedModalViewHeight_);
    }
}

void QDToolbarController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Applies any height or hidden change before the children are told.
    layoutContainerSubviews();
    for (auto& child : shownChildren()) child->viewWillAppear(animated);
}

void QDToolbarController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    auto children = shownChildren();
    // All pages are entered before any did-appear; disappearing reverses this, with did-disappear
    // first and the pages left afterwards.
    for (auto& child : children) enterToolbarPage(child);
    for (auto& child : children) child->viewDidAppear(animated);
}

void QDToolbarController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    for (auto& child : shownChildren()) child->viewWillDisappear(animated);
}

void QDToolbarController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    auto children = shownChildren();
    for (auto& child : children) child->viewDidDisappear(animated);
    for (auto& child : children) leaveToolbarPage(child);
}

bool QDToolbarController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Before the view loads, only a present modal can refuse. After loading, a missing content
    // controller gives false.
    bool answer = true;
    if (isViewLoaded())
        answer = contentViewController_ && contentViewController_->shouldAutorotateToInterfaceOrientation(orientation);
    if (embedModalViewController_)
        answer = answer && embedModalViewController_->shouldAutorotateToInterfaceOrientation(orientation);
    return answer;
}

void QDToolbarController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                   double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    // Rotation calls go to the content, then the modal, after this controller's own handling.
    for (auto& child : shownChildren()) child->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDToolbarController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    for (auto& child : shownChildren()) child->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDToolbarController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                            double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    for (auto& child : shownChildren()) child->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}
