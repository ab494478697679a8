/*
 * Keeps a stack of child controllers, shows the top one's view in a container below a
 * UINavigationBar and mirrors the stack's navigation items onto the bar. A root passed to the
 * constructor is adopted lazily on first use, because adoption needs a shared_ptr to this. Push,
 * pop and set edit stack_ first and then call transition, which adds the new view, refreshes the
 * bar, sends will-show, did-show and appearance calls and, when animated, slides both views;
 * transitioning_ blocks further stack changes until the slide ends. The controller's own view
 * calls back into layoutBarAndContent to keep the bar below the status bar.
 */
#include "Platform/UIKit/UINavigationController.h"

#include <algorithm>
#include <mutex>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(UINavigationController)

namespace {

// Guards the process-wide observer slot, so setting and reading it from different threads do not
// race.
std::mutex observerMutex;
// A function-local static, so the slot exists on first use whatever the static initialisation
// order.
std::weak_ptr<UINavigationControllerDelegate>& observerSlot() {
    static std::weak_ptr<UINavigationControllerDelegate> observer;
    return observer;
}

}  // namespace

// The controller's view: its layout step places the bar and the content again, so a
// view placed under the status bar (or turned with the window) keeps its bar below it.
class UINavigationControllerView : public UIView {
public:
    // The owner is a plain pointer; the controller's destructor clears it through forgetOwner,
    // because the view can outlive the controller.
    UINavigationControllerView(const CGRect& frame, UINavigationController* owner) : UIView(frame), owner_(owner) {}
    void layoutSubviews() override {
        if (owner_) owner_->layoutBarAndContent();
    }
    // Entering a window changes the status bar overlap, so the bar and content are placed again.
    void didMoveToWindow() override {
        if (owner_) owner_->layoutBarAndContent();
    }
    void forgetOwner() { owner_ = nullptr; }

private:
    UINavigationController* owner_;
};

// Held weakly: the slot never keeps the observer alive, and an empty weak_ptr clears it.
void UINavigationController::setNavigationObserver(std::weak_ptr<UINavigationControllerDelegate> observer) {
    std::lock_guard lock(observerMutex);
    observerSlot() = std::move(observer);
}

std::shared_ptr<UINavigationControllerDelegate> UINavigationController::navigationObserver() {
    std::lock_guard lock(observerMutex);
    return observerSlot().lock();
}

void UINavigationController::reportWillShow(UIViewController* vc, bool animated) {
    // The global observer hears first, then the controller's own delegate; subclasses opt out
    // through reportsToNavigationObserver.
    if (reportsToNavigationObserver())
        if (auto o = navigationObserver()) o->navigationControllerWillShowViewControllerAnimated(this, vc, animated);
    if (auto d = delegate()) d->navigationControllerWillShowViewControllerAnimated(this, vc, animated);
}

void UINavigationController::reportDidShow(UIViewController* vc, bool animated) {
    if (reportsToNavigationObserver())
        if (auto o = navigationObserver()) o->navigationControllerDidShowViewControllerAnimated(this, vc, animated);
    if (auto d = delegate()) d->navigationControllerDidShowViewControllerAnimated(this, vc, animated);
}

// The root is only stored here; it cannot join as a child yet because weak_from_this is still
// empty during construction.
UINavigationController::UINavigationController(const std::shared_ptr<UIViewController>& root) : pendingRoot_(root) {}

UINavigationController::~UINavigationController() {
    if (auto v = std::dynamic_pointer_cast<UINavigationControllerView>(viewIfLoaded())) v->forgetOwner();
}

std::shared_ptr<UINavigationController> UINavigationController::navigationControllerWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    // make_shared makes weak_from_this valid, so the root is adopted at once.
    auto nav = std::make_shared<UINavigationController>(root);
    nav->adoptPendingRoot();
    return nav;
}

void UINavigationController::adoptPendingRoot() const {
    if (!pendingRoot_) return;
    // Called from const accessors; the members it changes are written through this cast, and
    // pendingRoot_ is mutable.
    auto self = const_cast<UINavigationController*>(this);
    // A controller not yet owned by a shared_ptr keeps its root pending until it is.
    if (self->weak_from_this().expired()) return;
    auto root = std::move(pendingRoot_);
    // Clearing the slot before adoption makes adoption happen at most once.
    pendingRoot_.reset();
    self->addChildViewController(root);
    self->stack_.push_back(root);
    root->didMoveToParentViewController(self);
}

const std::vector<std::shared_ptr<UIViewController>>& UINavigationController::viewControllers() const {
    adoptPendingRoot();
    return stack_;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    adoptPendingRoot();
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    // A controller presented over the navigation controller takes precedence over the top of the
    // stack.
    if (auto p = presentedViewController()) return p;
    return top;
}

const std::shared_ptr<UINavigationBar>& UINavigationController::navigationBar() {
    // Forces the view to load, because the bar is created only in loadView.
    view();
    return bar_;
}

bool UINavigationController::isOnScreen() const { return viewIfLoaded() && viewIfLoaded()->window(); }

CGRect UINavigationController::contentFrame() const {
    CGRect b = viewIfLoaded() ? viewIfLoaded()->bounds() : CGRectZero;
    if (barHidden_) return b;
    // The bar's top plus 44: with a 20-point inset the content starts at y 64 and takes the rest
    // of the height, never below 0.
    const double top = barTop_ + UINavigationBar::kHeight;
    return CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top));
}

double UINavigationController::statusBarInset() const {
    auto v = viewIfLoaded();
    // Only a view with full-screen layout, in a window, with the status bar showing, gets an
    // inset.
    if (!v || !wantsFullScreenLayout() || !v->window()) return 0;
    auto app = UIApplication::sharedApplication();
    if (app->isStatusBarHidden()) return 0;
    // The status bar's frame is in screen space, which the windows share.
    const CGRect bar = v->convertRectFromView(app->statusBarFrame(), nullptr);
    const CGRect overlap = CGRectIntersection(bar, v->bounds());
    // Only a status bar touching the top edge (within 0.5 points) counts. Bounds from y 0 with the
    // bar covering 0 to 20 in view space give 20.
    if (CGRectIsEmpty(overlap) || CGRectGetMinY(overlap) > CGRectGetMinY(v->bounds()) + 0.5) return 0;
    return CGRectGetMaxY(overlap) - CGRectGetMinY(v->bounds());
}

void UINavigationController::layoutBarAndContent() {
    auto v = viewIfLoaded();
    if (!v || !bar_ || !container_) return;
    // Read again on each layout, so the bar follows the status bar when the view moves or turns.
    barTop_ = statusBarInset();
    const CGRect b = v->bounds();
    // A hidden bar is moved above the view instead of being removed, so showing it again can slide
    // it back.
    bar_->setFrame(CGRectMake(0, barHidden_ ? -UINavigationBar::kHeight : barTop_, b.size.width, UINavigationBar::kHeight));
    container_->setFrame(contentFrame());
}

void UINavigationController::refreshBar() {
    if (!bar_) return;
    std::vector<std::shared_ptr<UINavigationItem>> items;
    // One item per controller in stack order; the bar shows the last as top and the one below it
    // as back.
    for (auto& vc : stack_) items.push_back(vc->navigationItem());
    bar_->setItems(items);
}

void UINavigationController::loadView() {
    adoptPendingRoot();
    auto v = std::make_shared<UINavigationControllerView>(UIScreen::mainScreen()->applicationFrame(), this);
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Clipping hides the bar while it sits above the top edge and the views while they slide
    // outside.
    v->setClipsToBounds(true);
    setView(v);
    CGRect b = v->bounds();
    // These frames assume a visible bar at y 0; layoutBarAndContent corrects them once the view is
    // in a window.
    container_ = std::make_shared<UIView>(CGRectMake(0, UINavigationBar::kHeight, b.size.width, b.size.height - UINavigationBar::kHeight));
    container_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    v->addSubview(container_);
    bar_ = std::make_shared<UINavigationBar>(CGRectMake(0, 0, b.size.width, UINavigationBar::kHeight));
    bar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // Weak capture: the bar belongs to the controller's view, so a strong capture would keep the
    // controller alive through its own bar.
    bar_->setBackAction([weak = weakSelf<UINavigationController>()] {
        if (auto navigation = weak.lock()) navigation->popViewControllerAnimated(true);
    });
    v->addSubview(bar_);
    // The top view is placed without a transition; viewWillAppear sends its appearance calls.
    if (auto top = topViewController()) {
        auto tv = top->view();
        tv->setFrame(container_->bounds());
        tv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        container_->addSubview(tv);
    }
    refreshBar();
}

void UINavigationController::setNavigationBarHiddenAnimated(bool hidden, bool animated) {
    view();
    // Does nothing when the state is unchanged, so repeated calls never animate.
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    // Same frames as layoutBarAndContent, but reusing the last barTop_ instead of measuring the
    // status bar again.
    auto apply = [this, hidden] {
        CGRect b = viewIfLoaded()->bounds();
        bar_->setFrame(CGRectMake(0, hidden ? -UINavigationBar::kHeight : barTop_, b.size.width, UINavigationBar::kHeight));
        container_->setFrame(contentFrame());
    };
    if (animated) UIView::animateWithDurationAnimations(0.2, apply);
    else apply();
}

void UINavigationController::transition(const std::shared_ptr<UIViewController>& from,
                                        const std::shared_ptr<UIViewController>& to, bool push, bool animated,
                                        std::function<void()> done) {
    // Before the view loads only the stack changes; done still runs so the parent bookkeeping
    // completes, and loadView later shows the top.
    if (!isViewLoaded() || !to) {
        if (done) done();
        return;
    }
    // Appearance calls go out only while the view is in a window; will-show and did-show go out
    // either way.
    bool onScreen = isOnScreen();
    auto tv = to->view();
    CGRect frame = container_->bounds();
    tv->setFrame(frame);
    tv->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    reportWillShow(to.get(), animated);
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    container_->addSubview(tv);
    refreshBar();
    // The captured pointer keeps the controller alive until the animation completes.
    auto self = std::static_pointer_cast<UINavigationController>(shared_from_this());
    auto finish = [self, from, to, onScreen, animated, done](bool) {
        // Removes the outgoing view only if it is still in this container, and never when both
        // ends are the same controller.
        if (from && from != to)
            if (auto fv = from->viewIfLoaded(); fv && fv->superview() == self->container_) fv->removeFromSuperview();
        if (onScreen) {
            if (from) from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        self->transitioning_ = false;
        self->reportDidShow(to.get(), animated);
        if (done) done();
    };
    // Without animation or an outgoing controller, finish runs at once and transitioning_ is never
    // set.
    if (!animated || !from) return finish(true);
    transitioning_ = true;
    auto fv = from->view();
    double w = frame.size.width;
    // A push starts the new view one width to the right and moves the old one left; a pop mirrors
    // this. At width 320 a push starts at x 320 and ends the old view at x -320.
    tv->setFrame(CGRectOffset(frame, push ? w : -w, 0));
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kTransitionDuration, 0, 0,
        [tv, fv, frame, push, w] {
            tv->setFrame(frame);
            fv->setFrame(CGRectOffset(frame, push ? -w : w, 0));
        },
        finish);
}

void UINavigationController::pushViewControllerAnimated(const std::shared_ptr<UIViewController>& controller,
                                                        bool animated) {
    adoptPendingRoot();
    // A null controller, one already in the stack, or a push during a slide is ignored.
    if (!controller || transitioning_ || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    // didMoveToParentViewController is sent only when the transition has finished.
    transition(from, controller, true, animated && from != nullptr,
               [controller, self = std::static_pointer_cast<UINavigationController>(shared_from_this())] {
                   controller->didMoveToParentViewController(self.get());
               });
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    adoptPendingRoot();
    // The root is never popped, and nothing is popped during a slide; both give null.
    if (stack_.size() < 2 || transitioning_) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    // willMove is sent now and removal when the slide ends, so the outgoing view stays in place
    // while it animates.
    from->willMoveToParentViewController(nullptr);
    transition(from, stack_.back(), false, animated, [from] { from->removeFromParentViewController(); });
    return from;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewControllerAnimated(
    const std::shared_ptr<UIViewController>& target, bool animated) {
    adoptPendingRoot();
    std::vector<std::shared_ptr<UIViewController>> popped;
    auto it = std::find(stack_.begin(), stack_.end(), target);
    // An unknown target, the current top, or a call during a slide changes nothing and returns an
    // empty list.
    if (it == stack_.end() || transitioning_ || it + 1 == stack_.end()) return popped;
    auto from = stack_.back();
    // Popped controllers in stack order: popping A B C D to B returns C D.
    popped.assign(it + 1, stack_.end());
    stack_.erase(it + 1, stack_.end());
    for (auto& p : popped) p->willMoveToParentViewController(nullptr);
    transition(from, target, false, animated, [popped] {
        for (auto& p : popped) p->removeFromParentViewController();
    });
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    adoptPendingRoot();
    // With the root already on top, popToViewControllerAnimated returns an empty list.
    if (stack_.empty()) return {};
    return popToViewControllerAnimated(stack_.front(), animated);
}

void UINavigationController::setViewControllersAnimated(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                        bool animated) {
    adoptPendingRoot();
    // An empty list is refused, so this call never empties the stack.
    if (controllers.empty() || transitioning_) return;
    auto from = topViewController();
    // Leaving controllers are detached now, except the current top, which waits until its view has
    // slid away.
    for (auto& old : stack_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) {
            if (old != from) old->removeFromParentViewController();
        }
    stack_.clear();
    for (auto& c : controllers) {
        // Controllers that are already children stay without being added again.
        if (c->parentViewController().get() != this) addChildViewController(c);
        stack_.push_back(c);
    }
    auto to = stack_.back();
    // The same top only refreshes the bar: no slide and no will-show or did-show.
    if (from == to) return refreshBar();
    bool fromLeaves = std::find(stack_.begin(), stack_.end(), from) == stack_.end();
    // Always slides as a push, even when the new top came from lower in the stack.
    transition(from, to, true, animated && from != nullptr, [from, fromLeaves] {
        if (from && fromLeaves) from->removeFromParentViewController();
    });
}

void UINavigationController::viewWillAppear(bool animated) {
    // Lays out first, so the bar has its status bar inset before the top controller hears that it
    // will appear.
    layoutBarAndContent();
    // Appearance reaches the top controller only from here, since automatic forwarding is turned
    // off.
    if (auto top = topViewController()) top->beginAppearanceTransition(true, animated);
}
void UINavigationController::viewDidAppear(bool animated) {
    if (auto top = topViewController()) top->endAppearanceTransition();
}
void UINavigationController::viewWillDisappear(bool animated) {
    if (auto top = topViewController()) top->beginAppearanceTransition(false, animated);
}
void UINavigationController::viewDidDisappear(bool animated) {
    if (auto top = topViewController()) top->endAppearanceTransition();
}

bool UINavigationController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const {
    auto top = topViewController();
    // The top controller decides rotation; an empty stack falls back to the base class.
    return top ? top->shouldAutorotateToInterfaceOrientation(o)
               : UIViewController::shouldAutorotateToInterfaceOrientation(o);
}

void UINavigationController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) {
    // Rotation calls go only to the top controller.
    if (auto top = topViewController()) top->sendWillRotate(o, d);
}
void UINavigationController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation o, double d) {
    if (auto top = topViewController()) top->sendWillAnimateRotation(o, d);
}
void UINavigationController::didRotateFromInterfaceOrientation(UIInterfaceOrientation from) {
    if (auto top = topViewController()) top->sendDidRotate(from);
}
