/*
 * Implements the window: key-window switching through the shared application, and visibility
 * changes that notify the application and drive the root controller's appearance calls. It also
 * places root-level views for the status bar orientation and delivers touches.
 * setRootViewController and layoutRootLevelViews both rely on placeRootLevelView. That method
 * sizes a view with rootContentSize, turns it with rootViewTransformForOrientation and centres it
 * on the screen area in window coordinates. sendEvent hands each of this window's touches to its
 * gesture recognizers before its view.
 */
#include "Platform/UIKit/UIWindow.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIViewController.h"

QD_IMPLEMENT_CLASS(UIWindow)

CGAffineTransform UIWindow::rootViewTransformForOrientation(UIInterfaceOrientation o) {
    double angle = 0;
    // Portrait and any other orientation not listed give angle 0, the identity transform.
    switch (o) {
        case UIInterfaceOrientationPortraitUpsideDown: angle = M_PI; break;
        case UIInterfaceOrientationLandscapeRight: angle = M_PI / 2; break;
        case UIInterfaceOrientationLandscapeLeft: angle = -M_PI / 2; break;
        default: break;
    }
    // For a quarter turn, cos(pi/2) comes out near 6e-17; rounding makes a=0, b=1, c=-1, d=0
    // exactly.
    CGAffineTransform t = CGAffineTransformMakeRotation(angle);
    // Exact quarter turns, without rounding noise.
    t.a = std::round(t.a), t.b = std::round(t.b), t.c = std::round(t.c), t.d = std::round(t.d);
    return t;
}

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen()->bounds()) {}

// The base setHidden is called directly, so construction tells the application nothing and makes
// no appearance calls.
UIWindow::UIWindow(const CGRect& frame) : UIView(frame) { UIView::setHidden(true); }

UIWindow::~UIWindow() = default;

bool UIWindow::isKeyWindow() const { return UIApplication::sharedApplication()->keyWindow().get() == this; }

void UIWindow::makeKeyWindow() {
    auto app = UIApplication::sharedApplication();
    auto old = app->keyWindow();
    // A window that is already key gets no second becomeKeyWindow. The old key window resigns
    // before the application records the new one.
    if (old.get() == this) return;
    if (old) old->resignKeyWindow();
    app->windowBecameKey(this);
    becomeKeyWindow();
}

void UIWindow::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void UIWindow::setHidden(bool hidden) {
    bool was = isHidden();
    UIView::setHidden(hidden);
    // The base view always takes the value, but the application is told and appearance calls are
    // made only on a real change.
    if (was == hidden) return;
    UIApplication::sharedApplication()->windowVisibilityChanged(this, !hidden);
    if (rootViewController_) {
        // Showing passes appearing = true and hiding passes false, never animated, with begin and
        // end back to back.
        rootViewController_->beginAppearanceTransition(!hidden, false);
        rootViewController_->endAppearanceTransition();
    }
}

std::shared_ptr<UIScreen> UIWindow::screen() const { return UIScreen::mainScreen(); }

CGSize UIWindow::rootContentSize(bool fullScreen) const {
    CGRect area = fullScreen ? UIScreen::mainScreen()->bounds() : UIScreen::mainScreen()->applicationFrame();
    // In landscape the area's sides swap; for example, a 320 x 460 application frame gives 460 x
    // 320.
    if (UIInterfaceOrientationIsLandscape(UIApplication::sharedApplication()->statusBarOrientation()))
        return {area.size.height, area.size.width};
    return area.size;
}

void UIWindow::placeRootLevelView(UIView& view, bool fullScreen) const {
    auto o = UIApplication::sharedApplication()->statusBarOrientation();
    CGRect area = fullScreen ? UIScreen::mainScreen()->bounds() : UIScreen::mainScreen()->applicationFrame();
    // Screen space to window space (windows normally cover the screen at its origin).
    area = convertRectFromView(area, nullptr);
    CGSize size = rootContentSize(fullScreen);
    CGAffineTransform t = rootViewTransformForOrientation(o);
    // Bounds keep their origin and take the unrotated size; the transform turns the view to fit
    // the area, centred on it.
    view.setTransform(t);
    view.setBounds(CGRect{view.bounds().origin, size});
    view.setCenter({CGRectGetMidX(area), CGRectGetMidY(area)});
}

void UIWindow::layoutRootLevelViews() {
    if (!rootViewController_) return;
    // The root view is placed only while it is still a direct subview of this window. Then each
    // controller along the presentation chain, starting at the root, places its presented views.
    if (auto v = rootViewController_->viewIfLoaded(); v && v->superview().get() == this)
        placeRootLevelView(*v, rootViewController_->wantsFullScreenLayout());
    for (auto vc = rootViewController_; vc; vc = vc->presentedViewController()) vc->placePresentedViews(*this);
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    if (controller == rootViewController_) return;
    // Appearance calls happen only on a visible window. The old view leaves between its begin and
    // end calls, and the new view is placed and added between its own.
    bool visible = !isHidden();
    auto old = rootViewController_;
    if (old) {
        if (visible) old->beginAppearanceTransition(false, false);
        // The old view is removed only if this window still holds it directly.
        if (auto v = old->viewIfLoaded(); v && v->superview().get() == this) v->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
    }
    rootViewController_ = controller;
    if (!controller) return;
    auto v = controller->view();
    if (visible) controller->beginAppearanceTransition(true, false);
    placeRootLevelView(*v, controller->wantsFullScreenLayout());
    addSubview(v);
    if (visible) controller->endAppearanceTransition();
}

std::shared_ptr<UIResponder> UIWindow::firstResponder() const {
    auto fr = UIResponder::currentFirstResponder();
    auto v = std::dynamic_pointer_cast<UIView>(fr);
    // A first responder that is not a view, or a view outside this window, gives null.
    return v && v->isDescendantOfView(this) ? fr : nullptr;
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }

void UIWindow::sendEvent(UIEvent* event) {
    if (!event) return;
    auto touches = event->touchesForWindow(this);
    for (auto& touch : touches) {
        auto keep = touch;
        // Recognizers first, then the view (unless a recognizer took the touch).
        auto recognizers = touch->gestureRecognizers();
        for (auto& r : recognizers) {
            // Recording the earlier state makes claimTouch run only on the delivery where a
            // recognizer first recognizes.
            bool before = r->hasRecognized();
            r->deliver(touch, event);
            // The view has the touch unless it is just beginning (recognizers go first).
            if (!before && r->hasRecognized()) r->claimTouch(touch, event, touch->phase() != UITouchPhaseBegan);
        }
        // A touch cancelled for its view, or one with no view, reaches no view. Each view call
        // gets a set holding just this touch, and stationary is reported as moved.
        if (!touch->isCancelledForView() && touch->view()) {
            UITouchSet one{touch};
            auto& v = touch->view();
            switch (touch->phase()) {
                case UITouchPhaseBegan: v->touchesBegan(one, event); break;
                case UITouchPhaseMoved:
                case UITouchPhaseStationary: v->touchesMoved(one, event); break;
                case UITouchPhaseEnded: v->touchesEnded(one, event); break;
                case UITouchPhaseCancelled: v->touchesCancelled(one, event); break;
            }
        }
        // Recognizers are reset only once the touch has ended or been cancelled, after the view
        // has had it.
        if (touch->phase() == UITouchPhaseEnded || touch->phase() == UITouchPhaseCancelled)
            for (auto& r : recognizers) r->resetIfDone();
    }
}
