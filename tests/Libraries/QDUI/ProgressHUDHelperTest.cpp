// The shared HUD: a show replaces the HUD shown before at once; loading, text-only and
// picture modes with their animations; delayed and immediate hides on the virtual
// clock; hide calls without a HUD; and a rendered loading HUD.
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "QDUITestSupport.h"

#include <functional>
#include "Support/Renderer/RenderedView.h"

namespace {

// Each test starts and ends with the shared helper holding no HUD. sharedHUDHelper hands back the
// same object to every test, so a HUD left over from one test would be replaced or hidden by the
// next test's calls.
class ProgressHUDHelperTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        helper->setHud(nullptr);  // as before the first show
        // A white 600 x 400 host in the test window; the drawn test relies on its corner staying
        // white outside the HUD's box.
        host = std::make_shared<UIView>(CGRectMake(0, 0, 600, 400));
        host->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(host);
    }
    void TearDown() override {
        helper->setHud(nullptr);
        QDUITest::TearDown();
    }
    // Looks only at direct subviews, so the tests can show that a view holds exactly the one HUD
    // expected, or none.
    std::vector<std::shared_ptr<ProgressHUD>> hudsIn(const UIView& view) const {
        std::vector<std::shared_ptr<ProgressHUD>> huds;
        for (auto& subview : view.subviews())
            if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) huds.push_back(hud);
        return huds;
    }
    // A solid 20 x 20 picture; tests compare it by pointer, and the HUD must still show it in a 37
    // x 37 view whatever its own size.
    static std::shared_ptr<UIImage> picture() {
        return UIImage::imageWithCGImage(CGImage::createFilled(20, 20, {0, 200, 0, 255}));
    }

    std::shared_ptr<QDProgressHUDHelper> helper = QDProgressHUDHelper::sharedHUDHelper();
    std::shared_ptr<UIView> host;
};

}  // namespace

TEST_F(ProgressHUDHelperTest, ASecondTextHUDTakesThePlaceOfTheFirstAtOnce) {
    EXPECT_EQ(QDProgressHUDHelper::sharedHUDHelper(), helper);
    helper->showTextInViewHideAfterDelay("已复制", host, 1.0);
    auto first = helper->hud();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->mode(), ProgressHUDModeText);
    EXPECT_EQ(first->animationType(), ProgressHUDAnimationZoom);
    EXPECT_TRUE(first->isShown());

    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 300, 200));
    // Showing in another view takes the first HUD out of the host on this very call, without
    // waiting for its delay or its fade.
    helper->showTextInViewHideAfterDelay("复制成功", other, 0.6);
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(hudsIn(*host).empty());
    auto second = helper->hud();
    EXPECT_EQ(hudsIn(*other), std::vector<std::shared_ptr<ProgressHUD>>{second});
    EXPECT_EQ(second->labelText(), "复制成功");
    // The text HUD covers the whole of the view it is shown in.
    EXPECT_EQ(second->frame(), other->bounds());

    // With a 0.6 delay the HUD is still shown at 0.5 s and no longer shown at 0.6 s; the further
    // 0.3 s lets the fade-out end, after which isHidden is true.
    advance(0.5);
    EXPECT_TRUE(second->isShown());
    advance(0.1);
    EXPECT_FALSE(second->isShown());
    advance(0.3);
    // Hidden, it stays in its view until the next show.
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(second->superview(), other);
    // Only the next show, here in a different view, takes the hidden HUD out of its view.
    helper->showTextInViewHideAfterDelay("再来", host, 1.0);
    EXPECT_FALSE(second->superview());
}

TEST_F(ProgressHUDHelperTest, LoadingEndsWithATextAfterTheDelay) {
    helper->showLoadingInViewWithText(host, "加载中...");
    auto hud = helper->hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->superview(), host);
    EXPECT_EQ(hud->mode(), ProgressHUDModeIndeterminate);
    EXPECT_EQ(hud->animationType(), ProgressHUDAnimationZoom);
    // The mask holds the flexible-width flag alone.
    EXPECT_EQ(hud->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth));
    EXPECT_TRUE(hud->indicator() && hud->indicator()->isAnimating());
    // Five seconds pass with no hide call: the loading HUD has no time limit of its own.
    advance(5);
    EXPECT_TRUE(hud->isShown());  // until told

    // The text replaces the label on the same HUD object, and the 1.0 delay counts from this call:
    // still shown at 0.9 s, gone at 1.0 s.
    helper->hideWithTextAfterDelay("加载完成", 1.0);
    EXPECT_EQ(hud->labelText(), "加载完成");
    advance(0.9);
    EXPECT_TRUE(hud->isShown());
    advance(0.1);
    EXPECT_FALSE(hud->isShown());
    advance(0.3);
    EXPECT_TRUE(hud->isHidden());
}

TEST_F(ProgressHUDHelperTest, PicturesShowIn37PointViews) {
    auto image = picture();
    helper->showLoadingInViewWithText(host, "提交中...");
    auto hud = helper->hud();
    // The image message reuses the loading HUD, switching it to custom-view mode with an image
    // view added as the HUD's subview.
    helper->hideWithImageTextAfterDelay(image, "提交成功", 0.5);
    EXPECT_EQ(hud->mode(), ProgressHUDModeCustomView);
    auto shown = std::dynamic_pointer_cast<UIImageView>(hud->customView());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image(), image);
    EXPECT_EQ(shown->bounds().size, CGSizeMake(37, 37));
    EXPECT_EQ(shown->superview(), hud);
    EXPECT_EQ(hud->labelText(), "提交成功");
    // The message came while the loading HUD was still fading in: it stands its half second
    // once the HUD is fully in.
    advance(0.5);
    EXPECT_TRUE(hud->isShown());
    // 0.5 + 0.3 = 0.8 s after the call the HUD is gone, so the half second did not start at the
    // call itself.
    advance(0.3);
    EXPECT_FALSE(hud->isShown());

    // This call makes a new HUD with the fade animation instead of reusing the hidden one, and the
    // old one leaves the host.
    helper->showTextWithImageInViewHideAfterDelay("清除成功", image, host, 0.5);
    auto fresh = helper->hud();
    EXPECT_NE(fresh, hud);
    EXPECT_EQ(fresh->animationType(), ProgressHUDAnimationFade);
    EXPECT_EQ(fresh->mode(), ProgressHUDModeCustomView);
    EXPECT_EQ(fresh->customView()->bounds().size, CGSizeMake(37, 37));
    EXPECT_EQ(fresh->labelText(), "清除成功");
    EXPECT_EQ(hudsIn(*host), std::vector<std::shared_ptr<ProgressHUD>>{fresh});
    // Here the 0.5 s delay counts from the show itself: the HUD is no longer shown at 0.5 s.
    advance(0.5);
    EXPECT_FALSE(fresh->isShown());
}

TEST_F(ProgressHUDHelperTest, HidesWithoutAHUDDoNothingAndZeroHidesAtOnce) {
    // With no HUD, each hide call returns without making one, and 1.5 s later nothing has been
    // added to the host.
    helper->hideWithTextAfterDelay("无", 1.0);
    helper->hideWithImageTextAfterDelay(picture(), "无", 1.0);
    helper->hideAfterDelay(0);
    advance(1.5);
    EXPECT_FALSE(helper->hud());
    EXPECT_TRUE(host->subviews().empty());

    helper->showLoadingInViewWithText(host, "加载中...");
    // A zero delay ends the showing on the same call; the fade-out is over within 0.3 s.
    helper->hideAfterDelay(0);
    EXPECT_FALSE(helper->hud()->isShown());
    advance(0.3);
    EXPECT_TRUE(helper->hud()->isHidden());
}

TEST_F(ProgressHUDHelperTest, TheLoadingHUDAsDrawn) {
    helper->showLoadingInViewWithText(host, "加载中...");
    // 0.3 s lets the show animation finish before the picture is taken.
    advance(0.3);
    RenderedView shot(*host);
    shot.save("ProgressHUDHelperTest_loading");
    const CGRect box = helper->hud()->boxFrame();
    // The host's corner, outside the box, stays white.
    EXPECT_TRUE(pixelNear(shot.at(10, 10), {255, 255, 255, 255}));
    // The dark box in the middle, with the spinner and the text on it.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMinX(box) + 12, CGRectGetMidY(box)), {51, 51, 51, 255}, 4));
    // More than 20 pixels of the label's frame and of the spinner's frame differ from the box
    // colour, so both are drawn on top of the box.
    EXPECT_GT(shot.countDiffering(helper->hud()->label()->frame(), {51, 51, 51, 255}), 20);
    EXPECT_GT(shot.countDiffering(helper->hud()->indicator()->frame(), {51, 51, 51, 255}), 20);
}

namespace {

// A screen whose view sits in the window, with a button of its own.
class ProgressHUDScreenTest : public ProgressHUDHelperTest {
protected:
    void SetUp() override {
        ProgressHUDHelperTest::SetUp();
        makeScreen();
    }
    // Each call makes a new controller whose view, with its one added button, sits in host, and
    // puts host back in the window if an earlier round took it out. It records the view's subview
    // count so tests can check that the helper added nothing to the screen's view.
    void makeScreen() {
        if (!host->superview()) window->addSubview(host);
        screen = std::make_shared<UIViewController>();
        screen->view()->setFrame(CGRectMake(0, 0, 600, 400));
        screen->view()->addSubview(std::make_shared<UIView>(CGRectMake(10, 10, 50, 30)));
        host->addSubview(screen->view());
        ownViews = screen->view()->subviews().size();
    }
    // Whether the box takes a finger at the window's middle.
    bool boxTakesTheFinger(const std::shared_ptr<ProgressHUD>& hud) const {
        CGRect bounds = window->bounds();
        auto hit = window->hitTest(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)), nullptr);
        // A HUD that is gone, or no longer catches touches, lets the hit land elsewhere, which
        // makes this false.
        return hit && (hit == hud || hit->isDescendantOfView(hud.get()));
    }

    std::shared_ptr<UIViewController> screen;
    size_t ownViews = 0;
};

}  // namespace

TEST_F(ProgressHUDScreenTest, AScreensBoxOverTheWindowEndsWhenTheScreenGoes) {
    // Each round ends the HUD in a different way: by removing the screen's own view, or by
    // removing an ancestor of that view.
    const std::pair<const char*, std::function<void()>> kWaysToGo[] = {
        {"its view taken out", [this] { screen->view()->removeFromSuperview(); }},
        {"the view holding it taken out of the window", [this] { host->removeFromSuperview(); }},
    };
    for (const auto& [way, go] : kWaysToGo) {
        SCOPED_TRACE(way);
        makeScreen();
        // For a screen whose view is in the window, the HUD goes over the window itself rather
        // than over the screen's view.
        helper->showLoadingInWindowOfScreenWithText(*screen, "添加收藏");
        auto hud = helper->hud();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->superview(), window) << "over the window";
        EXPECT_EQ(hud->mode(), ProgressHUDModeIndeterminate);
        advance(0.3);
        EXPECT_TRUE(hud->isShown());
        EXPECT_TRUE(boxTakesTheFinger(hud));
        // Either removal ends the HUD on this call, with no fade delay, and it stops catching
        // touches.
        go();
        EXPECT_FALSE(hud->isShown()) << "ended at once";
        EXPECT_FALSE(boxTakesTheFinger(hud));
        // The call's late answer shows nothing.
        helper->hideWithImageTextAfterDelay(picture(), "添加收藏成功", 0.5);
        // Even after 1.0 s, well past the 0.5 s delay, the ended HUD is not shown again.
        advance(1.0);
        EXPECT_FALSE(hud->isShown());
        EXPECT_TRUE(hud->isHidden());
    }
}

TEST_F(ProgressHUDScreenTest, ABoxGivenItsEndKeepsItsMessageAndLeavesNothingInTheScreen) {
    helper->showLoadingInWindowOfScreenWithText(*screen, "正在加入购物车");
    auto hud = helper->hud();
    advance(0.3);
    // The answer: the message stands for its delay, though the screen leaves meanwhile.
    helper->hideWithTextAfterDelay("加入购物车失败", 1.0);
    // The HUD sits in the window, so the screen's view still holds only its own subviews.
    EXPECT_EQ(screen->view()->subviews().size(), ownViews) << "nothing of the helper left in the screen";
    // Removing the screen after the answer does not cut the message short: it is shown at 0.9 s
    // and gone at 1.1 s.
    screen->view()->removeFromSuperview();
    advance(0.9);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->labelText(), "加入购物车失败");
    advance(0.2);
    EXPECT_FALSE(hud->isShown());

    // Another show takes the place of a box still loading: the screen's going ends only its own.
    host->addSubview(screen->view());
    helper->showLoadingInWindowOfScreenWithText(*screen, "创建订单");
    // The text HUD in host replaces the screen's loading HUD, so removing the screen afterwards
    // leaves the text HUD shown.
    helper->showTextInViewHideAfterDelay("复制成功", host, 0.6);
    EXPECT_EQ(screen->view()->subviews().size(), ownViews);
    auto text = helper->hud();
    screen->view()->removeFromSuperview();
    EXPECT_TRUE(text->isShown());
}

TEST_F(ProgressHUDScreenTest, AScreenOutOfTheWindowHasItsBoxOverItsViewAndNoneBeforeItsView) {
    // Out of the window, the screen's own view hosts the HUD.
    screen->view()->removeFromSuperview();
    helper->showLoadingInWindowOfScreenWithText(*screen, "创建订单");
    ASSERT_TRUE(helper->hud());
    EXPECT_EQ(helper->hud()->superview(), screen->view());
    // Put in the window later, the box stays its.
    host->addSubview(screen->view());
    EXPECT_TRUE(helper->hud()->isShown());

    // Clearing the HUD first lets the check below tell whether the call made a new one.
    helper->setHud(nullptr);
    auto unloaded = std::make_shared<UIViewController>();
    // For a controller whose view has never been loaded, the call makes no HUD and does not load
    // the view.
    helper->showLoadingInWindowOfScreenWithText(*unloaded, "创建订单");
    EXPECT_FALSE(helper->hud());
    EXPECT_FALSE(unloaded->isViewLoaded());
}
