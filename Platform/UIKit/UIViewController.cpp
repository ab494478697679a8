/*
 * Runs a view controller's life around its lazily loaded view: loading, appearance callbacks,
 * rotation forwarding, titles and items, editing, child containment and modal presentation. A
 * process-wide registry of live controllers lets a memory warning reach each one that is still
 * owned. A replaceable shared behaviour object answers resignFirstResponder, autorotation and
 * child forwarding for every controller. Presentation is handled by the outermost parent, which
 * adds the presented view (with a dimming view for sheets) to the window and brackets the change
 * with begin and end appearance transitions on both sides; finishPresentation settles the state
 * either at once or from the animation's completion.
 */
#include "Platform/UIKit/UIViewController.h"

#include <algorithm>
#include <set>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(UIViewController, b) {
    b.property("title", &UIViewController::title, &UIViewController::setTitle);
}

namespace {

// Never destroyed: controllers still held by the application singleton unregister
// while the process exits, after function statics of this file would be gone.
std::set<UIViewController*>& liveControllers() {
    static auto* s = new std::set<UIViewController*>;
    return *s;
}

// Only these two styles cover the whole window. Page and form sheets sit over a dimming view, and
// the presenter's view stays in place.
bool isFullScreen(UIModalPresentationStyle s) {
    return s == UIModalPresentationFullScreen || s == UIModalPresentationCurrentContext;
}

}  // namespace

UIViewController::UIViewController() { liveControllers().insert(this); }

UIViewController::UIViewController(std::string nibName, std::string bundleName)
    : nibName_(std::move(nibName)), bundleName_(std::move(bundleName)) {
    liveControllers().insert(this);
}

UIViewController::~UIViewController() {
    liveControllers().erase(this);
    // Children that are still held elsewhere lose their link to this controller, so walks up the
    // parent chain stop here.
    for (auto& c : children_) c->parent_.reset();
    // The view may have been handed to another controller since. Its back link is cleared only
    // when it still names this one.
    if (view_ && view_->viewControllerPointer() == this) view_->setViewController(nullptr);
}

void UIViewController::sendMemoryWarningToAllControllers() {
    // The registry holds raw pointers, some to controllers not owned by a shared_ptr or already
    // being destroyed. Only controllers that can be locked are collected. Collecting first keeps
    // them alive and leaves the set unchanged while the warnings run.
    std::vector<std::shared_ptr<UIViewController>> alive;
    for (auto* c : liveControllers())
        if (auto s = c->weak_from_this().lock()) alive.push_back(std::static_pointer_cast<UIViewController>(s));
    for (auto& c : alive) c->didReceiveMemoryWarning();
}

// ---------------------------------------------------------------- view

std::shared_ptr<UIView> UIViewController::view() {
    if (!view_) {
        // loadView may install a view through setView, or leave none; in that case a plain
        // application-frame view is made. viewDidLoad runs after the controller link is set, and
        // only on the first access.
        loadView();
        if (!view_) view_ = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
        view_->setViewController(this);
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    // Setting the same view again does nothing, so its controller link is not cleared and set
    // back.
    if (view_ == view) return;
    if (view_ && view_->viewControllerPointer() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void UIViewController::loadView() {
    auto v = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    // Flexible width and height make the default view follow the size of the view it is placed in.
    v->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(v);
}

// ---------------------------------------------------------------- shared behaviour

namespace {
std::shared_ptr<UIViewControllerBehavior>& installedBehavior() {
    static std::shared_ptr<UIViewControllerBehavior> behavior;
    return behavior;
}
}  // namespace

bool UIViewControllerBehavior::resignFirstResponder(UIViewController& controller) {
    // Calls the plain responder version directly. The controller's own override routes here, so a
    // virtual call would recurse.
    return controller.UIResponder::resignFirstResponder();
}

bool UIViewControllerBehavior::shouldAutorotateToInterfaceOrientation(const UIViewController&,
                                                                     UIInterfaceOrientation o) {
    return o == UIInterfaceOrientationPortrait;
}

bool UIViewControllerBehavior::automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(
    const UIViewController&) {
    return true;
}

void UIViewController::setSharedBehavior(std::shared_ptr<UIViewControllerBehavior> behavior) {
    installedBehavior() = std::move(behavior);
}

UIViewControllerBehavior& UIViewController::sharedBehavior() {
    static UIViewControllerBehavior platformDefaults;
    auto& installed = installedBehavior();
    // An installed behaviour replaces the defaults for every controller, and installing null
    // brings the defaults back.
    return installed ? *installed : platformDefaults;
}

bool UIViewController::resignFirstResponder() { return sharedBehavior().resignFirstResponder(*this); }

bool UIViewController::automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const {
    return sharedBehavior().automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(*this);
}

// ---------------------------------------------------------------- appearance

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A repeated begin in the same direction is ignored. For example, a controller already
    // Appearing gets no second viewWillAppear.
    if (appearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)) return;
    if (!appearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)) return;
    // Holds a strong reference so that the callbacks cannot destroy this controller part-way.
    auto keep = weak_from_this().lock();
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
    if (automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers()) {
        // The children are copied because callbacks may add or remove children. Only children
        // whose loaded views lie inside this view are told.
        auto children = children_;
        for (auto& c : children)
            if (c->isViewLoaded() && c->view_->isDescendantOfView(view_.get()))
                c->beginAppearanceTransition(appearing, animated);
    }
}

void UIViewController::endAppearanceTransition() {
    auto keep = weak_from_this().lock();
    bool appearing;
    // An end without a matching begin does nothing. The animated flag saved by begin is passed on.
    if (appearance_ == Appearance::Appearing) appearing = true;
    else if (appearance_ == Appearance::Disappearing) appearing = false;
    else return;
    appearance_ = appearing ? Appearance::Appeared : Appearance::Disappeared;
    if (appearing) viewDidAppear(appearanceAnimated_);
    else viewDidDisappear(appearanceAnimated_);
    if (automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers()) {
        auto children = children_;
        // All children are told here, without the view check. Those not in a transition return at
        // the state test.
        for (auto& c : children) c->endAppearanceTransition();
    }
}

// ---------------------------------------------------------------- rotation

bool UIViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const {
    return sharedBehavior().shouldAutorotateToInterfaceOrientation(*this, o);
}

UIInterfaceOrientation UIViewController::interfaceOrientation() const {
    return UIApplication::sharedApplication()->statusBarOrientation();
}

void UIViewController::sendWillRotate(UIInterfaceOrientation o, double d) {
    willRotateToInterfaceOrientationDuration(o, d);
    if (automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers())
        for (auto& c : std::vector(children_)) c->sendWillRotate(o, d);
    // A presented controller gets the rotation whether or not child forwarding is on.
    if (presented_) presented_->sendWillRotate(o, d);
}

void UIViewController::sendWillAnimateRotation(UIInterfaceOrientation o, double d) {
    willAnimateRotationToInterfaceOrientationDuration(o, d);
    if (automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers())
        for (auto& c : std::vector(children_)) c->sendWillAnimateRotation(o, d);
    if (presented_) presented_->sendWillAnimateRotation(o, d);
}

void UIViewController::sendDidRotate(UIInterfaceOrientation from) {
    didRotateFromInterfaceOrientation(from);
    if (automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers())
        for (auto& c : std::vector(children_)) c->sendDidRotate(from);
    if (presented_) presented_->sendDidRotate(from);
}

// ---------------------------------------------------------------- title and navigation

void UIViewController::setTitle(const std::string& title) {
    title_ = title;
    // Only items that already exist are updated. Items made later take title_ when they are
    // created.
    if (navigationItem_) navigationItem_->setTitle(title);
    if (tabBarItem_) tabBarItem_->setTitle(title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
    return navigationItem_;
}

void UIViewController::setEditingAnimated(bool editing, bool) {
    editing_ = editing;
    if (!editButtonItem_) return;
    // The system Done title and style show while editing, and Edit with bordered style show
    // otherwise.
    editButtonItem_->setTitle(UIBarButtonItem::systemItemTitle(editing ? UIBarButtonSystemItemDone : UIBarButtonSystemItemEdit));
    editButtonItem_->setStyle(editing ? UIBarButtonItemStyleDone : UIBarButtonItemStyleBordered);
}

std::shared_ptr<UIBarButtonItem> UIViewController::editButtonItem() {
    if (editButtonItem_) return editButtonItem_;
    editButtonItem_ = std::make_shared<UIBarButtonItem>(
        UIBarButtonItem::systemItemTitle(editing_ ? UIBarButtonSystemItemDone : UIBarButtonSystemItemEdit),
        editing_ ? UIBarButtonItemStyleDone : UIBarButtonItemStyleBordered, nullptr, "");
    // A weak link, because this controller owns the item and the item's action block would
    // otherwise keep the controller alive.
    WeakRef<UIViewController> weak(this);
    editButtonItem_->setActionBlock([weak](NSObject*, NSObject*) {
        if (auto* controller = weak.get()) controller->setEditingAnimated(!controller->isEditing(), true);
    });
    return editButtonItem_;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    // Walks up from the parent, never this controller itself, and returns the nearest ancestor of
    // the wanted type.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p)) return tabs;
    return nullptr;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = std::make_shared<UITabBarItem>(title_, nullptr, 0);
    return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }

// ---------------------------------------------------------------- containment

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    if (!child || child.get() == this) return;
    auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
    // Adding a child to the parent it already has is ignored. A child of another parent is removed
    // from it first. This method does not call didMoveToParentViewController.
    if (child->parent_.lock() == self) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = self;
}

void UIViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // Erasing from the parent's vector may drop the last other strong reference, so this keeps the
    // controller alive until the callback ends.
    auto keep = std::static_pointer_cast<UIViewController>(shared_from_this());
    auto& v = parent->children_;
    v.erase(std::remove(v.begin(), v.end(), keep), v.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

// ---------------------------------------------------------------- presentation

void UIViewController::placePresentedViews(UIWindow& window) {
    if (!presented_ || !presented_->view_) return;
    auto& pv = *presented_->view_;
    // A full-screen presented view fills the root area. A sheet is placed above its dimming view
    // and then given a sheet size.
    if (isFullScreen(presented_->presentationStyle_)) {
        window.placeRootLevelView(pv, presented_->wantsFullScreenLayout_);
        return;
    }
    if (dimmingView_) window.placeRootLevelView(*dimmingView_, false);
    window.placeRootLevelView(pv, false);
    CGSize content = window.rootContentSize(false);
    // A page sheet is min(UIScreen::kWidth, content width) wide and takes the full content height.
    // A form sheet clamps both sides, so content narrower than kFormSheetWidth sets the width.
    CGSize sheet = presented_->presentationStyle_ == UIModalPresentationPageSheet
                       ? CGSize{std::min(UIScreen::kWidth, content.width), content.height}
                       : CGSize{std::min(kFormSheetWidth, content.width), std::min(kFormSheetHeight, content.height)};
    // Only the size changes. The bounds origin and the center set by placeRootLevelView are kept.
    pv.setBounds(CGRect{pv.bounds().origin, sheet});
}

void UIViewController::presentModalViewControllerAnimated(const std::shared_ptr<UIViewController>& c, bool animated) {
    presentViewControllerAnimatedCompletion(c, animated, nullptr);
}

void UIViewController::presentViewControllerAnimatedCompletion(const std::shared_ptr<UIViewController>& controller,
                                                               bool animated, std::function<void()> completion) {
    // Presentations are made by the outermost container.
    if (auto p = parent_.lock()) return p->presentViewControllerAnimatedCompletion(controller, animated, std::move(completion));
    // The request is refused for null, for this controller itself, when this controller already
    // presents one, and for a controller that is already presented or is a child.
    if (!controller || presented_ || controller.get() == this || controller->presenting_.lock() ||
        controller->parent_.lock())
        return;
    auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
    presented_ = controller;
    controller->presenting_ = self;
    auto window = view_ ? view_->window() : nullptr;
    // Without a window the link is recorded but no views move and no appearance calls happen. The
    // completion is posted to the main loop instead of running now.
    if (!window) {
        if (completion) CAPostToMainLoop(std::move(completion));
        return;
    }
    bool full = isFullScreen(controller->presentationStyle_);
    auto pv = controller->view();
    if (!full) {
        dimmingView_ = std::make_shared<UIView>();
        dimmingView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.4));
        window->addSubview(dimmingView_);
    }
    window->addSubview(pv);
    placePresentedViews(*window);
    controller->beginAppearanceTransition(true, animated);
    // The presenter gets disappearance callbacks only for full-screen styles. Sheets leave it
    // visible.
    if (full) beginAppearanceTransition(false, animated);
    if (!animated) return finishPresentation(controller, true, std::move(completion));

    // Animate in: cross-dissolve fades, every other style comes up from below the screen.
    CGPoint finalCenter = pv->center();
    if (controller->transitionStyle_ == UIModalTransitionStyleCrossDissolve) {
        pv->setAlpha(0);
    } else {
        // The screen points (0,0) and (0,kHeight) are converted from the presented view's space
        // into window space. This gives the view's downward direction even under a rotated window.
        // With no rotation the difference is (0,kHeight) and len is kHeight, so the center starts
        // kHeight lower.
        CGPoint down = window->convertPointFromView({0, UIScreen::kHeight}, pv.get());
        CGPoint origin = window->convertPointFromView({0, 0}, pv.get());
        double extent = UIScreen::kHeight;
        double len = std::hypot(down.x - origin.x, down.y - origin.y);
        if (len > 0) pv->setCenter({finalCenter.x + (down.x - origin.x) / len * extent, finalCenter.y + (down.y - origin.y) / len * extent});
    }
    // The dimming view fades in together with the sheet.
    if (dimmingView_) dimmingView_->setAlpha(0);
    auto dim = dimmingView_;
    std::weak_ptr<UIViewController> weakSelf = self;
    UIView::animateWithDurationAnimationsCompletion(
        kPresentationDuration,
        [pv, finalCenter, dim] {
            pv->setAlpha(1);
            pv->setCenter(finalCenter);
            if (dim) dim->setAlpha(1);
        },
        [weakSelf, controller, completion](bool) {
            // If the presenter is gone by the end of the animation, no finishing step runs.
            if (auto s = weakSelf.lock()) s->finishPresentation(controller, true, completion);
        });
}

void UIViewController::finishPresentation(const std::shared_ptr<UIViewController>& controller, bool presenting,
                                          std::function<void()> done) {
    bool full = isFullScreen(controller->presentationStyle_);
    if (presenting) {
        // Only a presenter's view that sits directly in the window is removed. The flag tells
        // dismissal to put it back.
        if (full && view_ && view_->superview() && std::dynamic_pointer_cast<UIWindow>(view_->superview())) {
            view_->removeFromSuperview();
            presentingViewRemoved_ = true;
        }
    } else {
        if (controller->view_) controller->view_->removeFromSuperview();
        if (dimmingView_) dimmingView_->removeFromSuperview();
        dimmingView_.reset();
        // The link is reset only when it still points at this controller.
        if (presented_ == controller) presented_.reset();
        controller->presenting_.reset();
    }
    controller->endAppearanceTransition();
    if (full) endAppearanceTransition();
    if (done) done();
}

void UIViewController::dismissModalViewControllerAnimated(bool animated) {
    dismissViewControllerAnimatedCompletion(animated, nullptr);
}

void UIViewController::dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion) {
    std::shared_ptr<UIViewController> target =
        presented_ ? std::static_pointer_cast<UIViewController>(shared_from_this()) : presenting_.lock();
    if (!target) {
        // A controller that neither presents nor is presented asks its parent, matching how
        // presentation goes to the outermost container.
        if (auto p = parent_.lock()) return p->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
        return;
    }
    auto controller = target->presented_;
    if (!controller) return;
    // Whatever the presented controller presents goes first, at once.
    if (controller->presented_) controller->dismissViewControllerAnimatedCompletion(false, nullptr);
    bool full = isFullScreen(controller->presentationStyle_);
    auto window = controller->view_ ? controller->view_->window() : nullptr;
    // Without a window the links are cleared, no appearance calls happen and the completion is
    // posted to the main loop.
    if (!window) {
        target->presented_.reset();
        controller->presenting_.reset();
        if (completion) CAPostToMainLoop(std::move(completion));
        return;
    }
    // The presenter's view goes back below the presented view, so it is there as the presented
    // view leaves.
    if (full && target->presentingViewRemoved_) {
        target->presentingViewRemoved_ = false;
        window->insertSubviewBelowSubview(target->view(), controller->view_);
        window->layoutRootLevelViews();
    }
    controller->beginAppearanceTransition(false, animated);
    if (full) target->beginAppearanceTransition(true, animated);
    if (!animated) return target->finishPresentation(controller, false, std::move(completion));
    auto pv = controller->view_;
    auto dim = target->dimmingView_;
    bool fade = controller->transitionStyle_ == UIModalTransitionStyleCrossDissolve;
    CGPoint end = pv->center();
    if (!fade) {
        // The same downward direction as on presentation, so the view leaves one screen height
        // along its own down axis.
        CGPoint down = window->convertPointFromView({0, UIScreen::kHeight}, pv.get());
        CGPoint origin = window->convertPointFromView({0, 0}, pv.get());
        double len = std::hypot(down.x - origin.x, down.y - origin.y);
        if (len > 0) end = {end.x + (down.x - origin.x) / len * UIScreen::kHeight, end.y + (down.y - origin.y) / len * UIScreen::kHeight};
    }
    std::weak_ptr<UIViewController> weakTarget = target;
    UIView::animateWithDurationAnimationsCompletion(
        kPresentationDuration,
        [pv, dim, fade, end] {
            if (fade) pv->setAlpha(0);
            else pv->setCenter(end);
            if (dim) dim->setAlpha(0);
        },
        [weakTarget, controller, completion, pv](bool) {
            // Alpha is restored after a fade-out, so the controller's view is visible again if it
            // is presented later.
            pv->setAlpha(1);
            if (auto t = weakTarget.lock()) t->finishPresentation(controller, false, completion);
        });
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    // A view that is attached passes events to its superview. Otherwise they go to the parent
    // controller, or to nothing.
    if (view_)
        if (auto s = view_->superview()) return s;
    return parent_.lock();
}
