/*
 * Keeps a stack of child view controllers inside one container view and moves between them with
 * QDTransitionAnimations, with a corner back button and a rightward swipe that both pop.
 * viewControllers_ and pushedTransitionStyles_ grow and shrink together, so a plain pop can play
 * the reverse of the style its controller was pushed with. Every push and pop on a loaded view
 * goes through transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock,
 * which sets isAnimating_ and only in its completion updates visibleViewController_, moves the
 * swipe recognizer and reports page enter and leave through QDXPage; pushes and pops asked for in
 * between are ignored. Before the view is loaded the stack changes only in memory and viewDidLoad
 * shows the top. Keyboard observers lift the back button above the keyboard and lower it again.
 */
#include "Libraries/QDUI/Controllers/QDNavigationController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDCornerButtons.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"
#include "Platform/Packages/SegmentedControl/SlidingSegmentedControl.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(QDNavigationController)

namespace {

constexpr const char* kBackButtonImageURL = "bundle://feedback_quit.png";

// Null controllers are skipped, so callers may pass visibleViewController_ before any transition
// has set it.
void enterPage(const std::shared_ptr<UIViewController>& controller) {
    if (controller) QDXPage::enter(Value(controller));
}

void leavePage(const std::shared_ptr<UIViewController>& controller) {
    if (controller) QDXPage::leave(Value(controller));
}

}  // namespace

QDNavigationController::QDNavigationController() = default;

// Takes the swipe recognizer off whichever child view carries it and detaches each child, so no
// child view keeps a recognizer whose handler targets this stack.
QDNavigationController::~QDNavigationController() {
    stopObservingKeyboard();
    if (popGestureRecognizer_)
        if (auto carrier = popGestureRecognizer_->view()) carrier->removeGestureRecognizer(popGestureRecognizer_);
    for (auto& controller : viewControllers_) UIViewControllerQDAdditions::removeQdChildViewController(*this, controller);
}

std::shared_ptr<QDNavigationController> QDNavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& rootViewController) {
    // Built by make_shared before set-up because setUpWithRootViewController calls
    // shared_from_this, which needs an owning shared_ptr to exist already.
    auto navigation = std::make_shared<QDNavigationController>();
    navigation->setUpWithRootViewController(rootViewController);
    return navigation;
}

void QDNavigationController::setUpWithRootViewController(const std::shared_ptr<UIViewController>& rootViewController) {
    setViewControllers({rootViewController});
    // One recognizer serves the whole stack and moves from view to view: only the shown
    // controller's view carries it, and only when that controller is not the root.
    popGestureRecognizer_ = std::make_shared<UISwipeGestureRecognizer>();
    popGestureRecognizer_->setDirection(UISwipeGestureRecognizerDirectionRight);
    popGestureRecognizer_->setNumberOfTouchesRequired(1);
    // Captured weakly: the recognizer is owned by this controller, so a strong capture would keep
    // both alive.
    popGestureRecognizer_->addAction([weak = weakSelf<QDNavigationController>()](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->backAction();
    });
    // The delegate is this controller, whose gestureRecognizerShouldReceiveTouch keeps the swipe
    // off sliding segmented controls.
    popGestureRecognizer_->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(
        std::static_pointer_cast<QDNavigationController>(shared_from_this())));
}

// ---------------------------------------------------------------- the stack

std::shared_ptr<UIViewController> QDNavigationController::vozViewController() const {
    return viewControllers_.empty() ? nullptr : viewControllers_.back();
}

ptrdiff_t QDNavigationController::indexOfViewController(const std::shared_ptr<UIViewController>& controller) const {
    auto it = std::find(viewControllers_.begin(), viewControllers_.end(), controller);
    // -1 when absent, which callers test as index < 0 or index <= 0.
    return it == viewControllers_.end() ? -1 : it - viewControllers_.begin();
}

bool QDNavigationController::carriesSwipe(const std::shared_ptr<UIViewController>& controller) const {
    // The root (index 0) never carries the swipe, so swiping can't pop the last controller; a
    // controller not in the stack answers true.
    return controller && indexOfViewController(controller) != 0;
}

void QDNavigationController::setViewControllersWithTransitionStyle(const ViewControllers& viewControllers,
                                                                   QDTransitionStyle style) {
    if (viewControllers.empty()) {
        // Callers always pass the root at least: an empty stack is a programming error.
        std::fprintf(stderr,
                     "Libraries/QDUI/Controllers/QDNavigationController: assertion failed: "
                     "[viewControllers count] >= 1\n");
        std::fflush(stderr);
        std::abort();
    }
    // An identical list (same controllers, same order) changes nothing: no transition and no
    // lifecycle calls.
    if (viewControllers == viewControllers_) return;
    auto keep = std::static_pointer_cast<QDNavigationController>(shared_from_this());
    // Walks a copy, so removing children cannot disturb the loop; each old view leaves its
    // superview before the stack is emptied.
    for (auto& controller : ViewControllers(viewControllers_)) {
        UIViewControllerQDAdditions::removeQdChildViewController(*this, controller);
        if (auto view = controller->viewIfLoaded()) view->removeFromSuperview();
    }
    viewControllers_.clear();
    pushedTransitionStyles_.clear();
    // With the stack empty this hides the back button until the rebuild pushes a second
    // controller.
    refreshBackButton();
    for (size_t i = 0; i < viewControllers.size(); ++i) {
        const auto& controller = viewControllers[i];
        // Only the last controller animates: for [A, B, C] with style S, A and B go in with
        // QDTransitionStyleNone and C with S, and that recorded S is what a later plain pop
        // reverses.
        QDTransitionStyle pushStyle = i + 1 == viewControllers.size() ? style : QDTransitionStyleNone;
        // The index test against the partly rebuilt stack makes sure the shown controller is
        // reinserted this way at most once.
        if (controller && controller == visibleViewController_ && indexOfViewController(controller) < 0) {
            // The shown controller stays first: it goes back into the stack and the
            // container without a transition (its view was only taken out above).
            viewControllers_.push_back(controller);
            pushedTransitionStyles_.push_back(pushStyle);
            UIViewControllerQDAdditions::addQdChildViewController(*this, controller);
            refreshBackButton();
            if (containerView_) {
                auto view = controller->view();
                view->setFrame(containerView_->bounds());
                view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
                containerView_->addSubview(view);
                // A root controller's view drops the swipe it may have carried while it was on
                // top.
                if (popGestureRecognizer_ && !carriesSwipe(controller))
                    view->removeGestureRecognizer(popGestureRecognizer_);
            }
            continue;
        }
        pushViewControllerWithTransitionStyle(controller, pushStyle);
    }
}

void QDNavigationController::pushViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& viewController,
                                                                   QDTransitionStyle style) {
    // Ignores null, a controller already in the stack or already shown, and any push during a
    // transition; nothing is queued for later.
    if (!viewController || isAnimating_ || indexOfViewController(viewController) >= 0 ||
        viewController == visibleViewController_)
        return;
    auto keep = std::static_pointer_cast<QDNavigationController>(shared_from_this());
    // Sampled before refreshBackButton can load the view: a stack without a view only records the
    // controller, and viewDidLoad shows it later.
    const bool viewWasLoaded = isViewLoaded();
    viewControllers_.push_back(viewController);
    UIViewControllerQDAdditions::addQdChildViewController(*this, viewController);
    pushedTransitionStyles_.push_back(style);
    refreshBackButton();  // loads the view, which then shows the new top controller
    if (viewWasLoaded)
        transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock(visibleViewController_,
                                                                                       viewController, style, nullptr);
}

void QDNavigationController::popViewController() {
    // Reverses the style that pushed the top controller; with only the root left,
    // popViewControllerWithTransitionStyle returns anyway.
    if (pushedTransitionStyles_.empty()) return;
    popViewControllerWithTransitionStyle(
        QDTransitionAnimations::reverseForTransitionStyle(pushedTransitionStyles_.back()));
}

void QDNavigationController::popViewControllerWithTransitionStyle(QDTransitionStyle style) {
    // The root is never popped, and no pop starts while a transition runs.
    if (isAnimating_ || viewControllers_.size() < 2) return;
    auto keep = std::static_pointer_cast<QDNavigationController>(shared_from_this());
    const bool viewWasLoaded = isViewLoaded();
    auto popped = viewControllers_.back();
    viewControllers_.pop_back();
    pushedTransitionStyles_.pop_back();
    refreshBackButton();
    // Without a loaded view there is nothing to animate, so the child is detached at once.
    if (!viewWasLoaded) {
        UIViewControllerQDAdditions::removeQdChildViewController(*this, popped);
        return;
    }
    std::weak_ptr<QDNavigationController> weak = keep;
    // The popped controller stays a child until the transition completes; the lambda's copy keeps
    // it alive until then, while the stack itself is held weakly.
    transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock(
        visibleViewController_, vozViewController(), style, [weak, popped] {
            if (auto self = weak.lock()) UIViewControllerQDAdditions::removeQdChildViewController(*self, popped);
        });
}

void QDNavigationController::popToViewController(const std::shared_ptr<UIViewController>& viewController) {
    ptrdiff_t index = indexOfViewController(viewController);
    QDTransitionStyle style = QDTransitionStyleNone;
    // With [A, B, C, D], popping to B reverses the style C was pushed with (entry 2), because C is
    // the view that leaves last to reveal B.
    if (index >= 0 && size_t(index + 1) < viewControllers_.size())
        style = QDTransitionAnimations::reverseForTransitionStyle(pushedTransitionStyles_[size_t(index + 1)]);
    popToViewControllerWithTransitionStyle(viewController, style);
}

void QDNavigationController::popToViewControllerWithTransitionStyle(
    const std::shared_ptr<UIViewController>& viewController, QDTransitionStyle style) {
    ptrdiff_t index = indexOfViewController(viewController);
    // An absent target or the current top is a no-op.
    if (index < 0 || viewController == vozViewController() || isAnimating_) return;
    auto keep = std::static_pointer_cast<QDNavigationController>(shared_from_this());
    while (viewControllers_.size() > size_t(index + 1)) {
        const size_t before = viewControllers_.size();
        // Only the final pop, the one that reveals the target, uses style: with [A, B, C, D] and
        // target B, D leaves with QDTransitionStyleNone, then C with style.
        popViewControllerWithTransitionStyle(before == size_t(index + 2) ? style : QDTransitionStyleNone);
        if (viewControllers_.size() == before) break;  // a pop that could not start
    }
}

void QDNavigationController::popToRootViewController() {
    if (!viewControllers_.empty()) popToViewController(viewControllers_.front());
}

void QDNavigationController::popToRootViewControllerWithTransitionStyle(QDTransitionStyle style) {
    if (!viewControllers_.empty()) popToViewControllerWithTransitionStyle(viewControllers_.front(), style);
}

void QDNavigationController::transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock(
    const std::shared_ptr<UIViewController>& fromViewController,
    const std::shared_ptr<UIViewController>& toViewController, QDTransitionStyle style,
    std::function<void()> completionBlock) {
    auto self = std::static_pointer_cast<QDNavigationController>(shared_from_this());
    // Any style other than QDTransitionStyleNone counts as animated for the lifecycle calls.
    const bool animated = style != QDTransitionStyleNone;
    // The incoming view is loaded if needed, while the outgoing one is only taken if already
    // loaded, so a controller whose view never loaded is not loaded just to be removed.
    std::shared_ptr<UIView> toView = toViewController ? toViewController->view() : nullptr;
    std::shared_ptr<UIView> fromView = fromViewController ? fromViewController->viewIfLoaded() : nullptr;
    if (toView) {
        // Push and pop reach here only when the stack's view was loaded, which is when loadView
        // has made containerView_.
        toView->setFrame(containerView_->bounds());
        toView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    // Appearance calls are made only while the stack is in a window; off-screen transitions skip
    // them on both sides.
    if (view()->window()) {
        if (fromViewController) fromViewController->viewWillDisappear(animated);
        if (toViewController) toViewController->viewWillAppear(animated);
    }
    if (auto delegate = delegate_.lock())
        delegate->navigationControllerWillShowViewControllerWithTransitionStyle(this, toViewController, style);
    // Inserted at the bottom of the container, beneath the outgoing view, which the animation then
    // moves or removes.
    if (toView) containerView_->insertSubviewAtIndex(toView, 0);
    // Blocks pushes and pops until the completion below clears it.
    isAnimating_ = true;
    QDTransitionAnimations::animateFromViewToViewWithTransitionStyleCompletion(
        fromView, toView, style,
        [self, fromViewController, toViewController, fromView, toView, style, animated,
         block = std::move(completionBlock)](bool) {
            if (fromView) {
                // The shared recognizer moves with the shown view: off the outgoing view, and onto
                // the incoming one only when carriesSwipe allows it.
                fromView->removeGestureRecognizer(self->popGestureRecognizer_);
                fromView->removeFromSuperview();
            }
            if (toView && self->popGestureRecognizer_ && self->carriesSwipe(toViewController))
                toView->addGestureRecognizer(self->popGestureRecognizer_);
            // Page tracking enters the incoming controller before the appearance calls and leaves
            // the outgoing one after them.
            enterPage(toViewController);
            if (self->view()->window()) {
                if (fromViewController) fromViewController->viewDidDisappear(animated);
                if (toViewController) toViewController->viewDidAppear(animated);
            }
            leavePage(fromViewController);
            if (auto delegate = self->delegate_.lock())
                delegate->navigationControllerDidShowViewControllerWithTransitionStyle(self.get(), toViewController,
                                                                                       style);
            // visibleViewController_ changes only here, so during a transition it still names the
            // outgoing controller.
            self->visibleViewController_ = toViewController;
            self->isAnimating_ = false;
            // The caller's block runs last, after isAnimating_ is cleared, so it may start another
            // push or pop.
            if (block) block();
        });
}

// ---------------------------------------------------------------- container protocol

void QDNavigationController::addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                                 QDTransitionStyle style) {
    // Adding a subcontroller is a push with all of its rules.
    pushViewControllerWithTransitionStyle(controller, style);
}

void QDNavigationController::removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                                    QDTransitionStyle style) {
    ptrdiff_t index = indexOfViewController(controller);
    // The root (0) and an absent controller (-1) are ignored; otherwise the stack pops back to the
    // controller just below, removing this one and every controller above it.
    if (index <= 0) return;
    popToViewControllerWithTransitionStyle(viewControllers_[size_t(index - 1)], style);
}

// ---------------------------------------------------------------- back button

namespace {

// The stack's back button. A panel that the controller on top shows modally over its view
// (a container's dimming mask) is modal to the button as well: touches go through it to the
// mask, as they do everywhere else around the panel.
class QDNavigationBackButton : public UIButton {
public:
    // Asked on each hit test; answers true while the shown controller's modal panel is up.
    std::function<bool()> coveredByModalPanel;
    bool pointInside(CGPoint point, UIEvent* event) const override {
        // Reporting the point as outside lets the touch fall to the views beneath, the mask
        // included.
        if (coveredByModalPanel && coveredByModalPanel()) return false;
        return UIButton::pointInside(point, event);
    }
};

}  // namespace

bool QDNavigationController::visibleControllerShowsModalPanel() const {
    auto container = std::dynamic_pointer_cast<QDContainerViewController>(visibleViewController_);
    // A panel counts as shown while the container's modal background button is in a view
    // hierarchy; controllers that are not containers never show one.
    return container && container->modalBackgroundButton() && container->modalBackgroundButton()->superview();
}

std::shared_ptr<UIButton> QDNavigationController::backButton() {
    if (!backButton_) {
        auto button = std::make_shared<QDNavigationBackButton>();
        button->coveredByModalPanel = [weak = weakSelf<QDNavigationController>()] {
            auto self = weak.lock();
            return self && self->visibleControllerShowsModalPanel();
        };
        backButton_ = button;
        // This first frame only sets the size; refreshBackButton and layoutBackButton place it.
        backButton_->setFrame(CGRectMake(0, 0, QDCornerButtons::kButtonSize, QDCornerButtons::kButtonSize));
        // The image is read from the URL image cache once, when the button is made.
        backButton_->setImageForState(URLImageResponse::cachedImageForURL(kBackButtonImageURL), UIControlStateNormal);
        backButton_->addActionForControlEvents(
            [weak = weakSelf<QDNavigationController>()](UIControl*, UIEvent*) {
                if (auto self = weak.lock()) self->backAction();
            },
            UIControlEventTouchUpInside);
        backButton_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
    }
    return backButton_;
}

// Answers NO before the button exists.
bool QDNavigationController::isBackButtonVisible() const { return backButton_ && !backButton_->isHidden(); }

void QDNavigationController::setIsBackButtonVisible(bool visible) {
    // Does nothing until the button is made, and the next refreshBackButton sets hidden again from
    // the stack size.
    if (backButton_) backButton_->setHidden(!visible);
}

void QDNavigationController::refreshBackButton() {
    auto view = this->view();
    // Shown with two or more controllers, hidden otherwise; the button is made lazily, so a stack
    // that never holds two controllers never creates it.
    if (viewControllers_.size() >= 2) {
        auto button = backButton();
        // On first use the button joins the stack's own view, above the container, at kMargin from
        // the bottom-left corner; layoutBackButton then moves it to its final place.
        if (!button->superview()) {
            CGRect frame = button->frame();
            frame.origin = CGPointMake(QDCornerButtons::kMargin,
                                       view->bounds().size.height - frame.size.height - QDCornerButtons::kMargin);
            button->setFrame(frame);
            view->addSubview(button);
        }
        button->setHidden(false);
    } else if (backButton_) {
        backButton_->setHidden(true);
    }
    layoutBackButton();
}

void QDNavigationController::layoutBackButton() {
    auto view = this->view();
    if (!backButton_) return;
    // x comes from QDCornerButtons for this container and y sits kBottomOffset above the bottom
    // edge, the same place keyboardWillHide returns it to.
    backButton_->setFrame(CGRectMake(QDCornerButtons::xForContainer(*this),
                                     view->bounds().size.height - QDCornerButtons::kBottomOffset,
                                     QDCornerButtons::kButtonSize, QDCornerButtons::kButtonSize));
}

void QDNavigationController::backAction() {
    // Shared by the button and the swipe; the pop reverses the style the top controller was pushed
    // with.
    if (viewControllers_.size() > 1) popViewController();
}

// ---------------------------------------------------------------- keyboard

void QDNavigationController::observeKeyboard() {
    // Removes any earlier observers first, so calling again never registers twice.
    stopObservingKeyboard();
    auto center = NSNotificationCenter::defaultCenter();
    auto weak = weakSelf<QDNavigationController>();
    keyboardWillShowObserver_ = center->addObserverForNameObjectUsingBlock(
        UIKeyboardWillShowNotification, Value(), [weak](const std::shared_ptr<NSNotification>& notification) {
            if (auto self = weak.lock()) self->keyboardWillShow(notification);
        });
    keyboardWillHideObserver_ = center->addObserverForNameObjectUsingBlock(
        UIKeyboardWillHideNotification, Value(), [weak](const std::shared_ptr<NSNotification>& notification) {
            if (auto self = weak.lock()) self->keyboardWillHide(notification);
        });
}

void QDNavigationController::stopObservingKeyboard() {
    auto center = NSNotificationCenter::defaultCenter();
    if (keyboardWillShowObserver_) center->removeObserver(keyboardWillShowObserver_);
    if (keyboardWillHideObserver_) center->removeObserver(keyboardWillHideObserver_);
    // Reset so that a second stop, as from viewDidUnload and then the destructor, removes nothing
    // twice.
    keyboardWillShowObserver_.reset();
    keyboardWillHideObserver_.reset();
}

void QDNavigationController::moveBackButtonToYWithKeyboard(double y, const std::shared_ptr<NSNotification>& notification) {
    const Value& info = notification->userInfo();
    UIView::beginAnimationsContext("");
    // The move uses the keyboard's own duration and curve from the notification, so the button
    // rides with the keyboard.
    UIView::setAnimationDuration(info[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    UIView::setAnimationCurve(UIViewAnimationCurve(info[UIKeyboardAnimationCurveUserInfoKey].intValue()));
    CGRect frame = backButton_->frame();
    backButton_->setFrame(CGRectMake(frame.origin.x, y, QDCornerButtons::kButtonSize, QDCornerButtons::kButtonSize));
    UIView::commitAnimations();
}

void QDNavigationController::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    auto view = viewIfLoaded();
    // Only a keyboard for an input inside this stack's view lifts the button.
    if (!notification || !view || !backButton_ || !UIViewControllerResponder::firstResponderInView(*view)) return;
    // The end frame is converted from window coordinates (nullptr) into this view; the button goes
    // kBottomOffset above the keyboard's top, so a keyboard top at y 264 gives 264 -
    // kBottomOffset.
    CGRect keyboard = view->convertRectFromView(
        NSValue::rectFromValue(notification->userInfo()[UIKeyboardFrameEndUserInfoKey]), nullptr);
    moveBackButtonToYWithKeyboard(CGRectGetMinY(keyboard) - QDCornerButtons::kBottomOffset, notification);
    // Remembered so the hide handler lowers the button even after the input has resigned.
    backButtonLiftedByKeyboard_ = true;
}

void QDNavigationController::keyboardWillHide(const std::shared_ptr<NSNotification>& notification) {
    auto view = viewIfLoaded();
    if (!notification || !view || !backButton_) return;
    // The input has usually resigned by the time the keyboard goes: a button this
    // stack lifted comes down whoever is first responder now.
    if (!backButtonLiftedByKeyboard_ && !UIViewControllerResponder::firstResponderInView(*view)) return;
    backButtonLiftedByKeyboard_ = false;
    // Back to the y that layoutBackButton uses, kBottomOffset above the bottom edge.
    moveBackButtonToYWithKeyboard(view->bounds().size.height - QDCornerButtons::kBottomOffset, notification);
}

// ---------------------------------------------------------------- controller

void QDNavigationController::viewDidUnload() {
    UIViewController::viewDidUnload();
    stopObservingKeyboard();
    // The container belonged to the unloaded view; loadView makes a new one.
    containerView_.reset();
    for (auto& controller : ViewControllers(viewControllers_)) {
        // Each loaded child view is dropped and its controller told, so the shown view is rebuilt
        // when the stack's view loads again.
        if (!controller->isViewLoaded()) continue;
        controller->setView(nullptr);
        controller->viewDidUnload();
    }
}

void QDNavigationController::loadView() {
    // Sized to the application frame but placed at origin 0, and clipping, so transitions never
    // draw outside it.
    CGRect application = UIScreen::mainScreen()->applicationFrame();
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, application.size.width, application.size.height));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->setClipsToBounds(true);
    containerView_ = std::make_shared<UIView>(view->frame());
    containerView_->setFrame(view->bounds());
    containerView_->setClipsToBounds(true);
    containerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The container sits at index 0, so the back button, added later to the same view, stays above
    // every child view.
    view->insertSubviewAtIndex(containerView_, 0);
    setView(view);
    // Keyboard observing lasts from load until viewDidUnload or destruction.
    observeKeyboard();
}

void QDNavigationController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // The top is shown directly, without transition or lifecycle calls; viewDidAppear reports the
    // page.
    visibleViewController_ = vozViewController();
    if (visibleViewController_) {
        auto shown = visibleViewController_->view();
        shown->setFrame(containerView_->bounds());
        shown->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        containerView_->addSubview(shown);
        if (popGestureRecognizer_ && carriesSwipe(visibleViewController_))
            shown->addGestureRecognizer(popGestureRecognizer_);
    }
    refreshBackButton();
}

void QDNavigationController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Appearance is forwarded only to the shown controller, not to the rest of the stack.
    if (visibleViewController_) visibleViewController_->viewWillAppear(animated);
}

void QDNavigationController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // The page is entered before didAppear is forwarded; on disappearing it is left after
    // didDisappear is forwarded.
    enterPage(visibleViewController_);
    if (visibleViewController_) visibleViewController_->viewDidAppear(animated);
}

void QDNavigationController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (visibleViewController_) visibleViewController_->viewWillDisappear(animated);
}

void QDNavigationController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (visibleViewController_) visibleViewController_->viewDidDisappear(animated);
    leavePage(visibleViewController_);
}

bool QDNavigationController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Rotates only if every controller in the stack agrees; an empty stack answers YES.
    return std::all_of(viewControllers_.begin(), viewControllers_.end(), [orientation](const auto& controller) {
        return controller->shouldAutorotateToInterfaceOrientation(orientation);
    });
}

void QDNavigationController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                      double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    // Rotation calls reach every controller in the stack, hidden ones included, walking a copy of
    // the stack.
    for (auto& controller : ViewControllers(viewControllers_))
        controller->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDNavigationController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    for (auto& controller : ViewControllers(viewControllers_))
        controller->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDNavigationController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                               double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    for (auto& controller : ViewControllers(viewControllers_))
        controller->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Places the back button again for the new bounds.
    refreshBackButton();
}

bool QDNavigationController::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer*, UITouch* touch) {
    auto view = touch ? touch->view() : nullptr;
    // The swipe ignores touches that start on a sliding segmented control, so sliding its segments
    // never pops.
    return !(view && view->isKindOfClass(SlidingSegmentedControl::staticClass()));
}
