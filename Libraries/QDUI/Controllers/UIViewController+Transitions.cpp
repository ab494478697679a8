/*
 * Plays zoom transitions between a small view and a modal controller over a still picture of the
 * screen. The picture is rendered upright, and the view is located in that same upright space to
 * work out the zoom. The real controllers change without animation while a TransitionOverlay
 * window hides the change, and animation completions chain the zoom and fade steps before the
 * overlay closes.
 */
#include "Libraries/QDUI/Controllers/UIViewController+Transitions.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUI/Controllers/ContainerViewController.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace UIViewControllerTransitions {

namespace {

// The turn from the screen's space (where windows lie) to the picture upright for the
// orientation, whose size is screenSize.
CGAffineTransform uprightTransformForOrientation(UIInterfaceOrientation orientation, CGSize size) {
    CGAffineTransform t = CGAffineTransformIdentity;
    switch (orientation) {
        case UIInterfaceOrientationLandscapeLeft:
            // Rotating before translating maps a portrait point (x, y) to (W - y, x). With size
            // 480 x 320, portrait (0, 0) goes to (480, 0) and (320, 480) goes to (0, 320).
            t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(size.width, 0), M_PI / 2);
            break;
        case UIInterfaceOrientationLandscapeRight:
            t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(0, size.height), -M_PI / 2);
            break;
        case UIInterfaceOrientationPortraitUpsideDown:
            t = CGAffineTransformRotate(CGAffineTransformMakeTranslation(size.width, size.height), M_PI);
            break;
        default: break;
    }
    // Exact quarter turns.
    t.a = std::round(t.a), t.b = std::round(t.b), t.c = std::round(t.c), t.d = std::round(t.d);
    return t;
}

// The view's bounds in the upright space of the screen picture: through its topmost
// superview, and from a window's (portrait) space turned for the orientation.
CGRect uprightRectOfView(const UIViewController& receiver, const UIView& view) {
    const UIView* top = &view;
    while (top->superviewPointer()) top = top->superviewPointer();
    // When the view is on screen, converting to the topmost view gives its bounds in window space.
    // Otherwise the rect stays in its detached root's space and is not turned.
    CGRect rect = view.convertRectToView(view.bounds(), top);
    if (dynamic_cast<const UIWindow*>(top))
        rect = CGRectApplyAffineTransform(
            top->convertRectToView(rect, nullptr),
            uprightTransformForOrientation(receiver.interfaceOrientation(), screenSize(receiver)));
    return rect;
}

// The controller presented by the receiver or, as the platform presents from the
// outermost container, by one of its parents.
std::shared_ptr<UIViewController> presentedControllerOf(UIViewController& receiver) {
    for (auto* controller = &receiver; controller;) {
        if (auto presented = controller->presentedViewController()) return presented;
        auto parent = controller->parentViewController();
        controller = parent.get();
    }
    return nullptr;
}

// The overlay window of one transition, with its root controller and the picture; it
// lives as long as the animation completions hold it.
struct TransitionOverlay {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ContainerViewController> container;
    std::shared_ptr<UIImageView> picture;
    // Weak, so the overlay does not keep alive a window released meanwhile; close skips it then.
    std::weak_ptr<UIWindow> previousKeyWindow;

    TransitionOverlay(std::shared_ptr<UIImageView> image, const std::shared_ptr<UIColor>& background)
        : picture(std::move(image)) {
        previousKeyWindow = UIApplication::sharedApplication()->keyWindow();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setBackgroundColor(background);
        container = std::make_shared<ContainerViewController>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        if (picture) container->view()->addSubview(picture);
    }

    void setPictureTransform(const CATransform3D& transform) const {
        if (picture) picture->setTransform(CATransform3DGetAffineTransform(transform));
    }

    // Hidden, and the window that was key before is key again.
    void close() const {
        window->setHidden(true);
        // A previous window that is now hidden is not made key again.
        if (auto previous = previousKeyWindow.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
    }
};

}  // namespace

CGSize screenSize(const UIViewController& receiver) {
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    // For example, a 320 x 480 screen gives 480 x 320 in either landscape orientation.
    return UIInterfaceOrientationIsLandscape(receiver.interfaceOrientation()) ? CGSizeMake(size.height, size.width)
                                                                               : size;
}

std::shared_ptr<UIImageView> imageViewFromScreen(UIViewController& receiver) {
    auto top = receiver.view()->layer()->rootLayer();
    const CGSize size = screenSize(receiver);
    UIGraphicsBeginImageContextWithOptions(size, true, UIScreen::mainScreen()->scale());
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return nullptr;
    // Drawing through the upright turn makes the picture match what the user sees in landscape.
    ctx->concatCTM(uprightTransformForOrientation(receiver.interfaceOrientation(), size));
    top->renderInContext(*ctx);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return std::make_shared<UIImageView>(image);
}

CATransform3D transformToFillScreenWithSubviewIncludeStatusBar(const UIViewController& receiver, const UIView& view,
                                                               bool includeStatusBar) {
    const CGRect r = uprightRectOfView(receiver, view);
    const CGSize screen = screenSize(receiver);
    const double w = r.size.width, h = r.size.height;
    // A zero-sized view would divide by zero, so it gets no zoom.
    if (w <= 0 || h <= 0) return CATransform3DIdentity;
    // Fits the view: with a 100 x 50 view on a 320 x 480 screen, 2 > 0.67, so s = 320 / 100 = 3.2
    // and the view becomes 320 x 160.
    const double s = w / h > screen.width / screen.height ? screen.width / w : screen.height / h;
    double d = 0;
    if (includeStatusBar) {
        // The bar's thickness: the platform gives its frame in the screen's portrait space.
        const CGRect bar = UIApplication::sharedApplication()->statusBarFrame();
        // The shift is applied before the scale, so it is divided by s to end up as half the bar
        // on screen: a 20-point bar with s = 3.2 gives 3.125, which is 10 points after scaling.
        d = std::min(bar.size.width, bar.size.height) / 2 / s;
    }
    // Moves the view's centre onto the screen's centre: a 100 x 50 view at (20, 100) on a 320 x
    // 480 screen shifts 90 across and 115 down, plus d.
    return CATransform3DTranslate(CATransform3DMakeScale(s, s, 1), screen.width * 0.5 - CGRectGetMidX(r),
                                  d + screen.height * 0.5 - CGRectGetMidY(r), 0);
}

void expandViewToModalViewController(UIViewController& receiver, const std::shared_ptr<UIView>& view,
                                     const std::shared_ptr<UIViewController>& controller) {
    // Taken before presenting, so the picture shows the screen as it was.
    auto picture = imageViewFromScreen(receiver);
    // Measured while the view is still on screen: a full-screen presentation takes it away.
    const bool includeStatusBar = controller && !controller->wantsFullScreenLayout();
    const CATransform3D fill =
        view ? transformToFillScreenWithSubviewIncludeStatusBar(receiver, *view, includeStatusBar) : CATransform3DIdentity;
    receiver.presentModalViewControllerAnimated(controller, false);

    auto overlay = std::make_shared<TransitionOverlay>(picture, UIColor::blackColor());
    UIView::animateWithDurationAnimationsCompletion(
        kExpandZoomDuration, [overlay, fill] { overlay->setPictureTransform(fill); },
        [overlay](bool) {
            // Cleared so that the fading picture reveals the presented controller rather than
            // black.
            overlay->window->setBackgroundColor(UIColor::clearColor());
            UIView::animateWithDurationAnimationsCompletion(
                kExpandFadeDuration,
                [overlay] {
                    if (overlay->picture) overlay->picture->setAlpha(0);
                },
                [overlay](bool) { overlay->close(); });
        });
}

void dismissModalViewControllerToView(UIViewController& receiver, const std::shared_ptr<UIView>& view) {
    auto presented = presentedControllerOf(receiver);
    // Dismissed briefly so the screen underneath can be pictured.
    receiver.dismissModalViewControllerAnimated(false);
    auto picture = imageViewFromScreen(receiver);
    // Measured while the view is back on screen, before the controller covers it again.
    const bool includeStatusBar = presented && !presented->wantsFullScreenLayout();
    const CATransform3D fill =
        view ? transformToFillScreenWithSubviewIncludeStatusBar(receiver, *view, includeStatusBar) : CATransform3DIdentity;
    // Presented again without animation, so it stays up beneath the picture as it fades in.
    if (presented) receiver.presentModalViewControllerAnimated(presented, false);

    auto overlay = std::make_shared<TransitionOverlay>(picture, UIColor::clearColor());
    overlay->setPictureTransform(fill);
    // Starts zoomed to the view and invisible; the clear background keeps the presented controller
    // in sight while the picture fades in.
    if (picture) picture->setAlpha(0);
    // Weak, so the pending animation does not keep the presenter alive; if it is gone, the
    // dismissal is skipped.
    auto presenter = receiver.weakSelf<UIViewController>();
    UIView::animateWithDurationAnimationsCompletion(
        kDismissFadeDuration,
        [overlay] {
            if (overlay->picture) overlay->picture->setAlpha(1);
        },
        [overlay, presenter](bool) {
            if (auto receiver = presenter.lock()) receiver->dismissModalViewControllerAnimated(false);
            // Black fills whatever the picture leaves uncovered while it shrinks back to
            // full-screen size.
            overlay->window->setBackgroundColor(UIColor::blackColor());
            UIView::animateWithDurationAnimationsCompletion(
                kDismissZoomDuration, [overlay] { overlay->setPictureTransform(CATransform3DIdentity); },
                [overlay](bool) { overlay->close(); });
        });
}

}  // namespace UIViewControllerTransitions
