// The sharing presenter (one screen at a time over the application) and the
// progress box, headless with the virtual clock.
#include <cmath>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "SharingTestSupport.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

// A screen that counts its disappearances and reports them to the presenter, as
// the component's screens do.
class PresenterTestScreen : public UIViewController {
public:
    // Raised in viewDidDisappear, so it reads 1 only once a dismissal has really ended. The tests
    // use it to time the end of each animation.
    int disappeared = 0;
    void viewDidDisappear(bool animated) override {
        UIViewController::viewDidDisappear(animated);
        ++disappeared;
        // The helper hears of the disappearance after the base call and after the count is raised.
        // Once the helper sees it, the screen's count already reads one.
        RLY::currentHelper()->viewWasDismissed();
    }
};

// Each test shows screens through the current helper over the fixture's root controller. It then
// steps the virtual clock so that present and dismiss animations end.
class Presenter : public SharingTest {
protected:
    // The member initialiser runs when the fixture is constructed, which is before SetUp runs.
    std::shared_ptr<RLY> helper = RLY::currentHelper();

    // The bar with the close button laid over a wrapper, or nothing.
    static std::shared_ptr<UIView> closeBarOf(const std::shared_ptr<UINavigationController>& wrapper) {
        // Finds the first direct subview of the wrapper's view whose only child is a UIButton. Any
        // subview with another shape is passed over, and null comes back when none matches.
        for (const auto& view : wrapper->view()->subviews())
            if (view->subviews().size() == 1 && std::dynamic_pointer_cast<UIButton>(view->subviews().front()))
                return view;
        return nullptr;
    }
    // Unwraps a presented navigation controller to its bottom screen. Anything that is not a
    // navigation controller, or one with no screens, gives null.
    static std::shared_ptr<UIViewController> wrappedScreen(const std::shared_ptr<UIViewController>& presented) {
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(presented);
        return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front() : nullptr;
    }
};

// The fixture's own window is hidden and a 1024 by 768 landscape window is made key. The box then
// centres itself in that window.
class ActivityBox : public SharingTest {
protected:
    void SetUp() override {
        SharingTest::SetUp();
        // Hidden so that the key window is wide, not window.
        window->setHidden(true);
        // A landscape key window.
        wide = std::make_shared<UIWindow>(CGRectMake(0, 0, 1024, 768));
        wide->makeKeyAndVisible();
    }
    // The steps run in a fixed order. The orientation is reset first so that no later box starts
    // turned. A box still up is then hidden, and one second on the clock lets its fade end. The
    // wide window goes last, before the base tear-down.
    void TearDown() override {
        UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
        if (auto box = RLYActivityIndicator::existingIndicator()) {
            box->hide();
            advance(1);
        }
        wide->setHidden(true);
        wide.reset();
        SharingTest::TearDown();
    }
    // Gives the rotation in degrees from the transform's a and b terms. For example, a = 0 and b =
    // −1 give atan2(−1, 0) = −90.
    static double angleOf(const std::shared_ptr<UIView>& view) {
        CGAffineTransform t = view->transform();
        return std::atan2(t.b, t.a) * 180 / M_PI;
    }
    std::shared_ptr<UIWindow> wide;
};

}  // namespace

// The second show arrives while the first screen is up, so it waits as pending. The first screen
// is dismissed, and about 0.02 s after that dismissal ends the second is presented.
TEST_F(Presenter, AScreenAskedForWhileAnotherIsUpFollowsItsDismissal) {
    auto first = std::make_shared<PresenterTestScreen>();
    auto second = std::make_shared<PresenterTestScreen>();
    helper->showViewController(first);
    // The test set no root, so the helper uses the fixture's root controller.
    EXPECT_EQ(helper->rootViewController(), root);
    advance(0.5);
    // The screen goes up inside a wrapper, so currentView gives the wrapper rather than the screen
    // itself.
    auto firstWrapper = helper->currentView();
    ASSERT_EQ(wrappedScreen(firstWrapper), first);
    EXPECT_EQ(root->presentedViewController(), firstWrapper);

    helper->showViewController(second);
    EXPECT_EQ(helper->pendingView(), second);
    EXPECT_EQ(helper->currentView(), firstWrapper);
    // 0.29 s into the dismissal animation, the first screen has not disappeared yet.
    advance(0.29);
    EXPECT_EQ(first->disappeared, 0);
    advance(0.02);  // the dismissal ends: the first screen has gone
    EXPECT_EQ(first->disappeared, 1);
    EXPECT_FALSE(helper->currentView());
    EXPECT_FALSE(root->presentedViewController());
    // 0.005 s after the dismissal the second screen is still not up, which shows the gap before
    // the pending screen goes on.
    advance(0.005);
    EXPECT_FALSE(root->presentedViewController());
    advance(0.01);  // 0.02 s after the dismissal
    EXPECT_EQ(wrappedScreen(root->presentedViewController()), second);
    EXPECT_EQ(wrappedScreen(helper->currentView()), second);
    EXPECT_FALSE(helper->pendingView());
}

// A hide during a running dismissal is dropped and a show during it is queued. A hide with nothing
// on show leaves every flag as it was.
TEST_F(Presenter, ASecondHideDuringADismissalIsIgnored) {
    auto screen = std::make_shared<PresenterTestScreen>();
    helper->showViewController(screen);
    advance(0.5);
    helper->hideCurrentViewController();
    // The dismissing flag goes up and currentView is cleared at once, before the animation has
    // ended.
    EXPECT_TRUE(helper->isDismissingView());
    EXPECT_FALSE(helper->currentView());
    // A screen asked for now waits for the dismissal too.
    auto next = std::make_shared<PresenterTestScreen>();
    helper->showViewController(next);
    // This hide is dropped. The flag stays up and the queued screen stays pending rather than
    // being dismissed.
    helper->hideCurrentViewControllerAnimated(false);
    EXPECT_TRUE(helper->isDismissingView());
    EXPECT_EQ(helper->pendingView(), next);
    advance(0.5);
    EXPECT_EQ(screen->disappeared, 1);
    EXPECT_FALSE(helper->isDismissingView());
    EXPECT_EQ(wrappedScreen(root->presentedViewController()), next);
    // An unanimated hide completes at once: next has disappeared with no clock step.
    helper->hideCurrentViewControllerAnimated(false);
    EXPECT_EQ(next->disappeared, 1);
    EXPECT_FALSE(root->presentedViewController());
    helper->hideCurrentViewController();  // nothing on show: nothing happens
    EXPECT_FALSE(helper->isDismissingView());
}

// A navigation controller handed in is presented as it is, not wrapped. It gets the form-sheet and
// cover-vertical styles, the default bar style and a 540 by 620 sheet.
TEST_F(Presenter, ASharerIsPresentedAsItIsInTheFormSheetStyle) {
    auto sharer = this->sharer();
    sharer->setViewControllersAnimated({std::make_shared<PresenterTestScreen>()}, false);
    helper->showViewController(sharer);
    advance(0.5);
    EXPECT_EQ(helper->currentView(), sharer);
    EXPECT_EQ(root->presentedViewController(), sharer);
    EXPECT_EQ(sharer->modalPresentationStyle(), UIModalPresentationFormSheet);
    EXPECT_EQ(sharer->modalTransitionStyle(), UIModalTransitionStyleCoverVertical);
    EXPECT_EQ(sharer->navigationBar()->barStyle(), UIBarStyleDefault);
    EXPECT_EQ(sharer->view()->bounds().size, CGSizeMake(540, 620));
    // The sharer reports its own dismissal.
    helper->hideCurrentViewControllerAnimated(false);
    // After an unanimated hide of the sharer, no dismissal is left running.
    EXPECT_FALSE(helper->isDismissingView());
    EXPECT_FALSE(root->presentedViewController());
}

// Any other controller goes into a navigation controller. A 44-point bar is laid over its top,
// holding one custom close button at the right.
TEST_F(Presenter, APlainScreenIsWrappedWithACloseBarWhoseButtonDismissesIt) {
    auto screen = std::make_shared<PresenterTestScreen>();
    screen->setTitle("标题");
    helper->showViewController(screen);
    advance(0.5);
    auto wrapper = std::dynamic_pointer_cast<UINavigationController>(helper->currentView());
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->viewControllers().front(), screen);
    EXPECT_EQ(wrapper->modalPresentationStyle(), UIModalPresentationFormSheet);
    auto bar = closeBarOf(wrapper);
    // The bar is the last subview, so it draws over everything else in the wrapper's view.
    ASSERT_EQ(bar, wrapper->view()->subviews().back());  // over everything
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 540, 44));
    EXPECT_TRUE(bar->isOpaque());
    ASSERT_EQ(bar->subviews().size(), 1u);
    auto close = std::dynamic_pointer_cast<UIButton>(bar->subviews().front());
    ASSERT_TRUE(close);
    EXPECT_EQ(close->buttonType(), UIButtonTypeCustom);
    // The x of 500 is 540 − 24 − 16, which leaves a 16-point margin at the right. The y of 10
    // centres the 24-point button in the 44-point bar.
    EXPECT_EQ(close->frame(), CGRectMake(500, 10, 24, 24));
    RenderedView shot(*wrapper->view());
    shot.save("Presenter_closeBar");
    // A pixel in the middle of the bar, well away from the button, shows the bar's fill.
    EXPECT_TRUE(pixelNear(shot.at(200, 22), {229, 229, 229, 255}));
    // The button area holds 24 × 24 = 576 pixels.
    EXPECT_GT(shot.countDiffering(CGRectMake(500, 10, 24, 24), {229, 229, 229, 255}), 100);  // the button's picture

    ASSERT_TRUE(UITouchInjector::tap(close));
    // Half a second lets the animated dismissal started by the close button finish.
    advance(0.5);
    EXPECT_EQ(screen->disappeared, 1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(helper->currentView());
}

// With the idiom set to phone there is no laid-over close bar. The wrapper's own navigation bar
// style is checked instead.
TEST_F(Presenter, OnAPhoneTheWrapperTakesTheBarStyleInstead) {
    Configuration::setOverride("device.idiom", "phone");
    auto screen = std::make_shared<PresenterTestScreen>();
    helper->showViewController(screen);
    advance(0.5);
    auto wrapper = std::dynamic_pointer_cast<UINavigationController>(helper->currentView());
    ASSERT_TRUE(wrapper);
    EXPECT_FALSE(closeBarOf(wrapper));
    EXPECT_EQ(wrapper->navigationBar()->barStyle(), UIBarStyleDefault);
}

// A root set by hand is replaced at the next show by the root of the normal window. This holds
// even when an alert-level window holding that hand-set root is key.
TEST_F(Presenter, ScreensGoOverTheNormalWindowEvenWhenAnotherWindowIsKey) {
    auto other = std::make_shared<UIViewController>();
    RLY::setRootViewController(other);
    // This stays true only until a show looks up the window's own root.
    EXPECT_EQ(helper->rootViewController(), other);  // until a show finds the window's own
    auto panel = std::make_shared<UIWindow>();
    panel->setWindowLevel(UIWindowLevelAlert);
    panel->setRootViewController(other);
    panel->makeKeyAndVisible();
    auto screen = std::make_shared<PresenterTestScreen>();
    helper->showViewController(screen);
    advance(0.5);
    // After the show, the helper has switched to the normal window's root.
    EXPECT_EQ(helper->rootViewController(), root);
    EXPECT_EQ(wrappedScreen(root->presentedViewController()), screen);
    EXPECT_FALSE(other->presentedViewController());
    helper->hideCurrentViewControllerAnimated(false);
    panel->setHidden(true);

    // A presented screen is where the next one goes on top.
    auto over = std::make_shared<UIViewController>();
    // A form sheet is already presented from root, so the next screen has to go on top of it.
    over->setModalPresentationStyle(UIModalPresentationFormSheet);
    root->presentModalViewControllerAnimated(over, false);
    helper->showViewController(screen);
    advance(0.5);
    // getVozViewController and currentView name the same controller here.
    EXPECT_EQ(helper->getVozViewController(), helper->currentView());
    EXPECT_EQ(over->presentedViewController(), helper->currentView());
    helper->hideCurrentViewControllerAnimated(false);
    // Unanimated, so the fixture ends with nothing presented.
    root->dismissModalViewControllerAnimated(false);
}

// The box is made on first ask and kept. It starts centred in the key window, at (1024 − 160) / 2
// = 432 and (768 − 160) / 2 = 304. It is transparent, takes no touches and is not yet in any
// window.
TEST_F(ActivityBox, TheBoxSitsInTheMiddleOfTheKeyWindow) {
    auto box = RLYActivityIndicator::currentIndicator();
    EXPECT_EQ(RLYActivityIndicator::currentIndicator(), box);
    EXPECT_EQ(box->frame(), CGRectMake(432, 304, 160, 160));
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_FALSE(box->isUserInteractionEnabled());
    EXPECT_FALSE(box->isOpaque());
    EXPECT_EQ(box->layer()->cornerRadius(), 10);
    EXPECT_FALSE(box->superview());

    // The box joins the key window, the spinner starts and only the lower message is set.
    box->displayActivity("保存到测试");
    EXPECT_EQ(box->superview(), wide);
    ASSERT_TRUE(box->spinner());
    EXPECT_TRUE(box->spinner()->isAnimating());
    EXPECT_EQ(box->spinner()->frame(), CGRectMake(62, 62, 37, 37));
    EXPECT_FALSE(box->centerMessageLabel());
    ASSERT_TRUE(box->subMessageLabel());
    // The width of 136 is 160 − 2 × 12, a 12-point margin on each side.
    EXPECT_EQ(box->subMessageLabel()->frame(), CGRectMake(12, 115, 136, 30));
    EXPECT_EQ(box->subMessageLabel()->text(), "保存到测试");
    // 0.3 s lets the fade-in reach full opacity.
    advance(0.3);
    EXPECT_EQ(box->alpha(), 1);
    RenderedView shot(*wide);
    shot.save("ActivityBox_activity");
    // The point (440, 312) is 8 points in from the box's top-left corner at (432, 304).
    EXPECT_TRUE(pixelNear(shot.at(440, 312), {0, 0, 0, 128}, 8));

    // The spinner gives way to a centred tick label, and the lower message is replaced.
    box->displayCompleted("已保存!");
    EXPECT_FALSE(box->spinner());
    ASSERT_TRUE(box->centerMessageLabel());
    EXPECT_EQ(box->centerMessageLabel()->text(), "✓");
    // The y of 55 is (160 − 50) / 2, which centres the 50-point label vertically.
    EXPECT_EQ(box->centerMessageLabel()->frame(), CGRectMake(12, 55, 136, 50));
    EXPECT_EQ(box->subMessageLabel()->text(), "已保存!");
    RenderedView(*wide).save("ActivityBox_completed");
    // The box holds at full opacity for about 0.6 s after the completion.
    advance(0.59);
    EXPECT_EQ(box->alpha(), 1);
    advance(0.02);  // the fade-out has begun
    // Alpha reads 0 as soon as the fade-out starts. The view stays in the window until the fade
    // ends.
    EXPECT_EQ(box->alpha(), 0);
    EXPECT_TRUE(box->superview());
    advance(0.4);
    // After the fade the box has left the window and the shared box is dropped, so the next
    // currentIndicator makes a new one.
    EXPECT_FALSE(box->superview());
    EXPECT_FALSE(RLYActivityIndicator::existingIndicator());
    EXPECT_NE(RLYActivityIndicator::currentIndicator(), box);
}

// A new activity during the completion's hold cancels the pending fade-out. A show during a
// fade-out also keeps the box.
TEST_F(ActivityBox, ActivityDuringTheCompletionsDelayKeepsTheBox) {
    auto box = RLYActivityIndicator::currentIndicator();
    box->displayActivity("a");
    box->displayCompleted("b");
    advance(0.3);
    box->displayActivity("c");
    EXPECT_FALSE(box->centerMessageLabel());
    EXPECT_TRUE(box->spinner());
    // Three seconds is well past the hold and the fade, yet the box is still up at full opacity.
    advance(3);
    EXPECT_EQ(box->superview(), wide);
    EXPECT_EQ(box->alpha(), 1);
    // Shown again during the fade-out, the box stays too.
    box->hide();
    advance(0.2);
    // Called 0.2 s into the hide's fade, so the box is brought back before it can leave.
    box->show();
    advance(1);
    EXPECT_EQ(box->superview(), wide);
    EXPECT_EQ(box->alpha(), 1);
    EXPECT_EQ(RLYActivityIndicator::existingIndicator(), box);
    // Labels without text go.
    box->setSubMessage(std::nullopt);
    EXPECT_FALSE(box->subMessageLabel());
    box->setCenterMessage("x");
    auto label = box->centerMessageLabel();
    box->setCenterMessage(std::nullopt);
    // The label captured before is out of the view hierarchy once its text is cleared.
    EXPECT_FALSE(label->superview());
}

// The box follows landscape and upside-down orientations but ignores a return to portrait. A newly
// made box takes the current orientation as it is created.
TEST_F(ActivityBox, TheBoxTurnsWithTheDeviceAndKeepsItsTurnWhenUpright) {
    auto box = RLYActivityIndicator::currentIndicator();
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationLandscapeRight);
    // 0.3 s lets the rotation animation finish.
    advance(0.3);
    EXPECT_NEAR(angleOf(box), -90, 1e-6);
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
    advance(0.3);
    EXPECT_NEAR(angleOf(box), -90, 1e-6);
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationLandscapeLeft);
    advance(0.3);
    EXPECT_NEAR(angleOf(box), 90, 1e-6);
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortraitUpsideDown);
    advance(0.3);
    // The magnitude is checked because a half turn can come out of atan2 as either 180 or −180.
    EXPECT_NEAR(std::abs(angleOf(box)), 180, 1e-6);
    // A new box starts turned for the device, without animation.
    box->hidden();  // never shown: gone at once
    EXPECT_FALSE(RLYActivityIndicator::existingIndicator());
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationLandscapeRight);
    auto next = RLYActivityIndicator::currentIndicator();
    // This is read with no clock step, so the turn was applied at creation rather than animated.
    EXPECT_NEAR(angleOf(next), -90, 1e-6);
}

// With no window and a detached root, shows and hides take effect at once, with no dismissal to
// wait for.
TEST_F(Presenter, WithoutAWindowScreensStillComeAndGo) {
    window->setHidden(true);
    window.reset();
    auto detached = std::make_shared<UIViewController>();
    RLY::setRootViewController(detached);
    auto first = std::make_shared<PresenterTestScreen>();
    helper->showViewController(first);
    EXPECT_EQ(helper->rootViewController(), detached);
    EXPECT_EQ(wrappedScreen(detached->presentedViewController()), first);
    helper->hideCurrentViewController();
    EXPECT_FALSE(helper->isDismissingView());  // nothing on screen to wait for
    auto second = std::make_shared<PresenterTestScreen>();
    helper->showViewController(second);
    EXPECT_EQ(wrappedScreen(detached->presentedViewController()), second);
    helper->hideCurrentViewController();
    // A fresh window, so the fixture's tear-down has one to work on.
    window = std::make_shared<UIWindow>();  // for the fixture's end
}
