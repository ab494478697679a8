// The shared HUD: a show replaces the HUD shown before at once; loading, text-only and
// picture modes with their animations; delayed and immediate hides on the virtual
// clock; hide calls without a HUD; and a rendered loading HUD.
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

class ProgressHUDHelperTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        helper->setHud(nullptr);  // as before the first show
        host = std::make_shared<UIView>(CGRectMake(0, 0, 600, 400));
        host->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(host);
    }
    void TearDown() override {
        helper->setHud(nullptr);
        QDUITest::TearDown();
    }
    std::vector<std::shared_ptr<ProgressHUD>> hudsIn(const UIView& view) const {
        std::vector<std::shared_ptr<ProgressHUD>> huds;
        for (auto& subview : view.subviews())
            if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) huds.push_back(hud);
        return huds;
    }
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
    helper->showTextInViewHideAfterDelay("复制成功", other, 0.6);
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(hudsIn(*host).empty());
    auto second = helper->hud();
    EXPECT_EQ(hudsIn(*other), std::vector<std::shared_ptr<ProgressHUD>>{second});
    EXPECT_EQ(second->labelText(), "复制成功");
    EXPECT_EQ(second->frame(), other->bounds());

    advance(0.5);
    EXPECT_TRUE(second->isShown());
    advance(0.1);
    EXPECT_FALSE(second->isShown());
    advance(0.3);
    // Hidden, it stays in its view until the next show.
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(second->superview(), other);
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
    EXPECT_EQ(hud->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth));
    EXPECT_TRUE(hud->indicator() && hud->indicator()->isAnimating());
    advance(5);
    EXPECT_TRUE(hud->isShown());  // until told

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
    advance(0.3);
    EXPECT_FALSE(hud->isShown());

    helper->showTextWithImageInViewHideAfterDelay("清除成功", image, host, 0.5);
    auto fresh = helper->hud();
    EXPECT_NE(fresh, hud);
    EXPECT_EQ(fresh->animationType(), ProgressHUDAnimationFade);
    EXPECT_EQ(fresh->mode(), ProgressHUDModeCustomView);
    EXPECT_EQ(fresh->customView()->bounds().size, CGSizeMake(37, 37));
    EXPECT_EQ(fresh->labelText(), "清除成功");
    EXPECT_EQ(hudsIn(*host), std::vector<std::shared_ptr<ProgressHUD>>{fresh});
    advance(0.5);
    EXPECT_FALSE(fresh->isShown());
}

TEST_F(ProgressHUDHelperTest, HidesWithoutAHUDDoNothingAndZeroHidesAtOnce) {
    helper->hideWithTextAfterDelay("无", 1.0);
    helper->hideWithImageTextAfterDelay(picture(), "无", 1.0);
    helper->hideAfterDelay(0);
    advance(1.5);
    EXPECT_FALSE(helper->hud());
    EXPECT_TRUE(host->subviews().empty());

    helper->showLoadingInViewWithText(host, "加载中...");
    helper->hideAfterDelay(0);
    EXPECT_FALSE(helper->hud()->isShown());
    advance(0.3);
    EXPECT_TRUE(helper->hud()->isHidden());
}

TEST_F(ProgressHUDHelperTest, TheLoadingHUDAsDrawn) {
    helper->showLoadingInViewWithText(host, "加载中...");
    advance(0.3);
    RenderedView shot(*host);
    shot.save("ProgressHUDHelperTest_loading");
    const CGRect box = helper->hud()->boxFrame();
    EXPECT_TRUE(pixelNear(shot.at(10, 10), {255, 255, 255, 255}));
    // The dark box in the middle, with the spinner and the text on it.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMinX(box) + 12, CGRectGetMidY(box)), {51, 51, 51, 255}, 4));
    EXPECT_GT(shot.countDiffering(helper->hud()->label()->frame(), {51, 51, 51, 255}), 20);
    EXPECT_GT(shot.countDiffering(helper->hud()->indicator()->frame(), {51, 51, 51, 255}), 20);
}
