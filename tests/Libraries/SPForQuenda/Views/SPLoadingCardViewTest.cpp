/*
 * Tests the shared loading-card presenter, which puts one container over the key window: a dimming
 * layer below and the card form on top. The tests cover how the container fades in and out, how
 * the form turns with the interface, how the keyboard lifts it, and how the certificate popover
 * follows a rotation. The presenter is a shared instance, so its state carries from one call to
 * the next; tests close any open form before opening another. The helpers round frames, read the
 * rotation angle from the form's transform, count containers and replay the cashier's rotation
 * sequence.
 */
#include <cmath>
#include <vector>

#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "NewCardTestSupport.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Canned add-card answer that the fixture's answer() turns into the message given to the
// presenter; its needinput block gives the form a certificate list and two fields to fill.
constexpr const char* kLoadingCardAnswer = R"({"success":"true","bankname":"招商银行","bankcode":"CMB",
    "cardtype":"credit","cardno":"6225880212345678","tradefee":"99.00",
    "needinput":{"certType":[{"type":"01","name":"身份证"},{"type":"02","name":"护照"}],
                 "certno":{"display":"true"},"bankmobile":{"display":"true"}}})";

class SPLoadingCardViewTest : public NewCardTest {
protected:
    static std::shared_ptr<SPLoadingCardView> presenter() { return SPLoadingCardView::shared(); }
    // The form's frame with its values rounded (a turned form's corners carry
    // rounding errors of the rotation).
    static CGRect rounded(const CGRect& r) {
        return CGRectMake(std::round(r.origin.x), std::round(r.origin.y), std::round(r.size.width),
                          std::round(r.size.height));
    }
    // The angle of the form's rotation, in whole degrees from 0 to 359.
    static int degrees(const std::shared_ptr<UIView>& view) {
        CGAffineTransform t = view->transform();
        // atan2(b, a) of a pure rotation gives its angle: a 90° turn has a=0, b=1, so atan2(1,
        // 0)=π/2, which becomes 90.
        int d = int(std::lround(std::atan2(t.b, t.a) * 180 / M_PI));
        // atan2 returns -180..180, so adding 360 before the modulo folds negative angles up, e.g.
        // -90 becomes 270 while 180 stays 180.
        return (d + 360) % 360;
    }
    int containersInWindow() const {
        int n = 0;
        // Each subview that casts to SPCardView adds 1, since the bool converts to 0 or 1.
        for (const auto& view : window->subviews()) n += std::dynamic_pointer_cast<SPCardView>(view) != nullptr;
        return n;
    }
    // Turns the interface as the cashier does: will-rotate, then did-rotate.
    static void rotate(UIInterfaceOrientation to) {
        // Read before the status bar changes, so did-rotate is told the previous orientation.
        auto from = UIApplication::sharedApplication()->statusBarOrientation();
        UIApplication::sharedApplication()->setStatusBarOrientation(to);
        // A duration of 0 makes the turn immediate, so callers can check the frame without
        // advancing time.
        presenter()->changePositionDuration(to, 0);
        presenter()->didRotateFromInterface(from);
    }
};

// Opening twice must reuse the first container rather than stack a second one.
TEST_F(SPLoadingCardViewTest, OneFormOverADimmedScreen) {
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    auto container = presenter()->cardView();
    ASSERT_TRUE(container);
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    EXPECT_EQ(presenter()->cardView(), container);
    EXPECT_EQ(containersInWindow(), 1);
    EXPECT_EQ(container->superview(), window);
    // The container and the dimming layer cover the whole 768×1024 window.
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 768, 1024));

    auto dimming = container->dimmingView();
    ASSERT_TRUE(dimming);
    EXPECT_EQ(dimming->frame(), CGRectMake(0, 0, 768, 1024));
    // Dimming is the first (lowest) subview and the form the last (topmost), so the form draws
    // above the shade.
    EXPECT_EQ(container->subviews().front(), dimming);
    EXPECT_EQ(container->subviews().back(), container->cardRightView());
    // The layer darkens to half over 0.3 s while the form fades in over 0.6 s.
    advance(0.15);
    double dim = dimming->layer()->presentationLayer()->opacity();
    EXPECT_GT(dim, 0.05);
    EXPECT_LT(dim, 0.45);
    advance(0.15);
    EXPECT_NEAR(dimming->layer()->presentationLayer()->opacity(), 0.5, 1e-6);
    // At 0.3 s the form is halfway through its 0.6 s fade, so its opacity is checked loosely
    // around 0.5.
    double form = container->cardRightView()->layer()->presentationLayer()->opacity();
    EXPECT_GT(form, 0.2);
    EXPECT_LT(form, 0.9);
    advance(0.3);
    EXPECT_EQ(container->cardRightView()->alpha(), 1);
    EXPECT_EQ(container->cardRightView()->layer()->presentationLayer()->opacity(), 1);

    RenderedView shot(*window);
    shot.save("SPLoadingCardView_portrait");
    // Half-black around the form, the form's background inside it.
    CGPixel outside = shot.at(10, 10);
    // Opacity 0.5 over black gives alpha near 128 of 255 with no red.
    EXPECT_NEAR(outside.r, 0, 3);
    EXPECT_NEAR(outside.a, 128, 3);
    // Point (729, 702) lies inside the portrait form frame (29, 312, 710, 400), close to its
    // lower-right corner.
    EXPECT_TRUE(pixelNear(shot.at(29 + 700, 312 + 390), newCardColour("bank_bg.png")));

    // Closing fades it all out over 0.5 s, then drops it; until then nothing new opens.
    std::weak_ptr<SPCardRightView> formAlive = container->cardRightView();
    // Snapshot taken so the form's release can be checked as dropping exactly two observers.
    size_t observers = NSNotificationCenter::defaultCenter()->observerCount();
    presenter()->dismiss();
    advance(0.25);
    EXPECT_EQ(container->superview(), window);
    double fading = container->layer()->presentationLayer()->opacity();
    EXPECT_GT(fading, 0.1);
    EXPECT_LT(fading, 0.9);
    // Opening during the fade-out returns the fading container instead of a new one.
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    EXPECT_EQ(presenter()->cardView(), container);
    // 0.25 + 0.26 = 0.51 s, just past the 0.5 s fade, so the container must be gone.
    advance(0.26);
    EXPECT_FALSE(container->superview());
    EXPECT_FALSE(presenter()->cardView());
    EXPECT_EQ(containersInWindow(), 0);
    // The form is freed and no longer observes the keyboard.
    container.reset();
    EXPECT_TRUE(formAlive.expired());
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observerCount(), observers - 2);

    // A later card opens a new form; a dismissal without one does nothing.
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    ASSERT_TRUE(presenter()->cardView());
    presenter()->dismiss();
    advance(0.5);
    // The second dismiss finds no card and must leave the presenter empty without failing.
    presenter()->dismiss();
    advance(0.5);
    EXPECT_FALSE(presenter()->cardView());
}

TEST_F(SPLoadingCardViewTest, NothingOpensWithoutAKeyWindow) {
    // A hidden window is not key, so the presenter has nowhere to put the container.
    window->setHidden(true);
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    EXPECT_FALSE(presenter()->cardView());
    window->makeKeyAndVisible();
    presenter()->initWithAddCardViewMessage(answer(kLoadingCardAnswer));
    EXPECT_TRUE(presenter()->cardView());
}

TEST_F(SPLoadingCardViewTest, TheFormTurnsWithTheInterface) {
    auto form = open(answer(kLoadingCardAnswer));
    ASSERT_TRUE(form);
    struct Case {
        UIInterfaceOrientation orientation;
        int degrees;
        CGRect frame;
    };
    // Landscape frames swap width and height yet stay centred: (768−400)/2=184, (1024−710)/2=157;
    // portrait gives (768−710)/2=29, (1024−400)/2=312.
    const Case cases[] = {
        {UIInterfaceOrientationLandscapeRight, 90, CGRectMake(184, 157, 400, 710)},
        {UIInterfaceOrientationPortraitUpsideDown, 180, CGRectMake(29, 312, 710, 400)},
        {UIInterfaceOrientationLandscapeLeft, 270, CGRectMake(184, 157, 400, 710)},
        {UIInterfaceOrientationPortrait, 0, CGRectMake(29, 312, 710, 400)},
    };
    for (const Case& c : cases) {
        // Labels any failure with the orientation under test.
        SCOPED_TRACE(c.orientation);
        rotate(c.orientation);
        EXPECT_EQ(degrees(form), c.degrees);
        EXPECT_EQ(rounded(form->frame()), c.frame);
    }

    // The rotation runs within the given duration.
    presenter()->changePositionDuration(UIInterfaceOrientationLandscapeRight, 0.4);
    advance(0.2);
    CATransform3D midway = form->layer()->presentationLayer()->transform();
    // m12 is the sine term of the rotation; from 0° to 90° it goes from 0 to 1, so about 0.71
    // halfway shows the turn is in progress.
    EXPECT_GT(midway.m12, 0.1);
    EXPECT_LT(midway.m12, 0.95);
    advance(0.2);
    EXPECT_EQ(degrees(form), 90);

    // A form opened in landscape starts turned, and its buttons still take taps.
    closeForm();
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    form = open(answer(kLoadingCardAnswer));
    EXPECT_EQ(degrees(form), 270);
    RenderedView shot(*window);
    shot.save("SPLoadingCardView_landscape_left");
    // Ten points in from the top-left of the turned form must show the form's background.
    EXPECT_TRUE(pixelNear(shot.at(184 + 10, 157 + 10), newCardColour("bank_bg.png")));
    // The tap must reach the button through the form's rotation; the fixture records each cancel
    // with its sender.
    ASSERT_TRUE(UITouchInjector::tap(form->cancelBtn()));
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].object(), form);
}

TEST_F(SPLoadingCardViewTest, TheKeyboardLiftsTheForm) {
    struct Case {
        UIInterfaceOrientation orientation;
        CGRect resting, lifted;
    };
    // Portrait needs no lift; landscape right moves the form +134 in x (184→318) and landscape
    // left −134 (184→50).
    const Case cases[] = {
        {UIInterfaceOrientationPortrait, CGRectMake(29, 312, 710, 400), CGRectMake(29, 312, 710, 400)},
        {UIInterfaceOrientationLandscapeRight, CGRectMake(184, 157, 400, 710), CGRectMake(318, 157, 400, 710)},
        {UIInterfaceOrientationLandscapeLeft, CGRectMake(184, 157, 400, 710), CGRectMake(50, 157, 400, 710)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        closeForm();
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        auto form = open(answer(kLoadingCardAnswer));
        EXPECT_EQ(rounded(form->frame()), c.resting);

        form->identityTxt()->becomeFirstResponder();
        EXPECT_TRUE(form->keyboard());
        EXPECT_EQ(rounded(form->frame()), c.lifted);
        // Moving to the next field keeps it lifted.
        keyboard().pressReturnKey();
        EXPECT_TRUE(form->phoneTxt()->isFirstResponder());
        EXPECT_EQ(rounded(form->frame()), c.lifted);
        // A rotation while lifted keeps the frame to return to.
        presenter()->changePositionDuration(c.orientation, 0);
        // A zero-duration re-layout while lifted must leave the frame equal to the form's rect().
        EXPECT_EQ(rounded(form->frame()), rounded(form->rect()));

        form->phoneTxt()->resignFirstResponder();
        EXPECT_FALSE(form->keyboard());
        EXPECT_EQ(rounded(form->frame()), c.resting);
    }

    // The move takes the keyboard's own time.
    closeForm();
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    auto form = open(answer(kLoadingCardAnswer));
    keyboard().setAnimationDuration(0.4);
    form->identityTxt()->becomeFirstResponder();
    advance(0.2);
    // At 0.2 s of a 0.4 s move from 184 to 318 the x should sit around 251; the 190–310 bounds
    // allow for easing.
    double x = form->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(x, 190);
    EXPECT_LT(x, 310);
    advance(0.2);
    EXPECT_NEAR(form->layer()->presentationLayer()->frame().origin.x, 318, 0.5);
}

TEST_F(SPLoadingCardViewTest, TheCertificateListFollowsARotation) {
    auto form = open(answer(kLoadingCardAnswer));
    ASSERT_TRUE(UITouchInjector::tap(form->selectCertBtn()));
    auto popover = form->popoverView();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    CGRect before = popover->popoverView()->frame();

    rotate(UIInterfaceOrientationLandscapeRight);
    ASSERT_TRUE(popover->isPopoverVisible());
    // The popover lies in the interface's (turned) coordinates.
    CGRect selector = form->selectCertBtn()->convertRectToView(form->selectCertBtn()->bounds(),
                                                               popover->popoverView()->superview().get());
    CGRect after = popover->popoverView()->frame();
    EXPECT_NE(after, before);
    // Still just under the selector's (turned) box.
    EXPECT_NEAR(after.origin.y, CGRectGetMaxY(selector) + UIPopoverController::kArrowLength, 0.5);
    EXPECT_NEAR(CGRectGetMidX(after), CGRectGetMidX(selector), 0.5);

    // Once closed, a rotation leaves it closed.
    UITouchInjector::tapAt(window, CGPointMake(10, 1000));
    EXPECT_FALSE(popover->isPopoverVisible());
    rotate(UIInterfaceOrientationPortrait);
    EXPECT_FALSE(popover->isPopoverVisible());
}

}  // namespace
