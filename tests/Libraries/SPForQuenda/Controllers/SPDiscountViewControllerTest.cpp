/*
 * Checks the discount detail sheet built from an SPDiscountTipInfo. It covers where each row label
 * lands in the centred 340-wide column, how missing rows close up, how tips move every row into a
 * scroll view, the no-password notice, the back and confirm buttons and the portrait-only rule.
 * Layout is read through rows(), which prints each label's text and frame, and drawing is checked
 * by rendering the sheet with RenderedView and sampling pixels. The payment test instead starts a
 * session against the stub server, so the library builds the sheet.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPDiscountViewController.h"
#include "Libraries/SPForQuenda/Controllers/SheetTestSupport.h"
#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Sheets laid out with the fixed-metric measurer: a 16-point label is 20 high (a
// CJK character 16 wide, a digit 8; the font's line 19.2), a 12-point one 15 (12
// and 6; line 14.4).
class SPDiscountViewControllerTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // A 16-by-16 info_icon.png is registered before any sheet is built; the notice test
        // expects a 16-by-16 image view in the column.
        addPicture("info_icon.png", 16, 16, {40, 120, 220, 255});
    }

    // Fills every row, so each layout test only removes what it wants missing; the default empty
    // tip list means the sheet gets no scroll view.
    static std::shared_ptr<SPDiscountTipInfo> detail(const std::vector<std::string>& tips = {}) {
        auto info = std::make_shared<SPDiscountTipInfo>();
        info->setCarinfo("招商银行");
        info->setDiscount("5.00");
        info->setDiscountinfo("满100减5");
        info->setPaymoney("95.00");
        info->setTipArray(tips);
        return info;
    }
    // "text @x,y wxh" of every label of the container but the button titles, in order.
    static std::vector<std::string> rows(const std::shared_ptr<UIView>& container) {
        std::vector<std::string> out;
        for (const auto& child : container->subviews()) {
            auto label = std::dynamic_pointer_cast<UILabel>(child);
            // Non-label subviews and the two button titles are skipped, so only row labels are
            // compared, in subviews() order.
            if (!label || label->text() == "返回" || label->text() == "确认") continue;
            CGRect f = label->frame();
            char buffer[160];
            // %g drops a zero fraction, so a frame at x 0.0 prints as 0 and the expected strings
            // can be written like "@0,25 64x20".
            std::snprintf(buffer, sizeof buffer, "%s @%g,%g %gx%g", label->text().c_str(), f.origin.x, f.origin.y,
                          f.size.width, f.size.height);
            out.push_back(buffer);
        }
        return out;
    }
};

TEST_F(SPDiscountViewControllerTest, RowsWithoutTipsStartAt25InTheColumn) {
    auto sheet = SPDiscountViewController::init(detail());
    // The sheet is 290 high and sits at the foot of the 768-by-1024 screen: y = 1024 - 290 = 734.
    EXPECT_EQ(sheet->view()->frame(), CGRectMake(0, 1024 - 290, 768, 290));
    // The column is centred, (768 - 340) / 2 = 214, and the flexible side margins keep it centred
    // when the width changes.
    EXPECT_EQ(sheet->autoView()->frame(), CGRectMake(214, 0, 340, 290));
    EXPECT_EQ(sheet->autoView()->autoresizingMask(),
              unsigned(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin));
    EXPECT_FALSE(sheet->tipScrollView());
    EXPECT_EQ(rows(sheet->autoView()), (std::vector<std::string>{
                                           "快捷支付 @0,25 64x20",
                                           "招商银行 @276,25 64x20",
                                           "抵扣金额 @0,55 64x20",
                                           "5.00 @308,55 32x20",
                                           "满100减5 @292,85 48x15",
                                           "支付金额 @0,110 64x20",
                                           "95.00元 @284,110 56x20",
                                       }));
    // The first subview, the pay-method title, is the one found by kPayTitleTag.
    EXPECT_EQ(sheet->autoView()->viewWithTag(SPDiscountViewController::kPayTitleTag),
              sheet->autoView()->subviews().at(0));
    auto back = sheetButton(sheet->view(), "返回");
    auto confirm = sheetButton(sheet->view(), "确认");
    ASSERT_TRUE(back && confirm);
    // Both buttons are 60 square at y 180; the back button's centre in the rendered sheet is x 214
    // + 65 + 30 = 214 + 95, y 180 + 30 = 210, which is where the colour checks below sample.
    EXPECT_EQ(back->frame(), CGRectMake(65, 180, 60, 60));
    EXPECT_EQ(confirm->frame(), CGRectMake(215, 180, 60, 60));
    EXPECT_TRUE(pixelNear(back->backgroundImageForState(UIControlStateNormal)->CGImage()->pixelAt(30, 30),
                          kBackColour));

    window->addSubview(sheet->view());
    RenderedView shot(*sheet->view());
    // The picture is saved under this name so the rendered sheet can be inspected.
    shot.save("SPDiscountViewController_detail");
    const CGPixel white{255, 255, 255, 255};
    EXPECT_TRUE(pixelNear(shot.at(214 + 95, 210), kBackColour));
    EXPECT_TRUE(pixelNear(shot.at(214 + 245, 210), kConfirmColour));
    // Ink at the left of the first row and at its right end, none between.
    EXPECT_GT(shot.countDiffering(CGRectMake(214, 25, 64, 19), white), 20);
    EXPECT_GT(shot.countDiffering(CGRectMake(214 + 276, 25, 64, 19), white), 20);
    // From x 314 to 464 the first row has no ink, so neither the title nor the bank name reaches
    // the middle.
    EXPECT_EQ(shot.countDiffering(CGRectMake(214 + 100, 25, 150, 19), white), 0);
    // The 14-high strip from y 250, below the back button's bottom edge at 240, holds ink from the
    // button's title.
    EXPECT_GT(shot.countDiffering(CGRectMake(214 + 65, 250, 60, 14), white), 5);  // "返回"
}

TEST_F(SPDiscountViewControllerTest, RowsThatAreMissingLeaveNoGap) {
    auto info = detail();
    // An empty discount description drops its row, and the pay-money row moves up to 85, the y the
    // missing row would have had.
    info->setDiscountinfo("");
    auto sheet = SPDiscountViewController::init(info);
    EXPECT_EQ(rows(sheet->autoView()), (std::vector<std::string>{
                                           "快捷支付 @0,25 64x20",
                                           "招商银行 @276,25 64x20",
                                           "抵扣金额 @0,55 64x20",
                                           "5.00 @308,55 32x20",
                                           "支付金额 @0,85 64x20",
                                           "95.00元 @284,85 56x20",
                                       }));
    // With only the bank and amount set, the discount row goes too: B is one 8-wide character at
    // 340 - 8 = 332, and 1元 is 8 + 16 = 24 wide at 316.
    auto bare = std::make_shared<SPDiscountTipInfo>();
    bare->setCarinfo("B");
    bare->setPaymoney("1");
    EXPECT_EQ(rows(SPDiscountViewController::init(bare)->autoView()),
              (std::vector<std::string>{"快捷支付 @0,25 64x20", "B @332,25 8x20", "支付金额 @0,55 64x20",
                                        "1元 @316,55 24x20"}));
}

TEST_F(SPDiscountViewControllerTest, TipsScrollWithTheRows) {
    auto sheet = SPDiscountViewController::init(detail({"优惠以银行为准", "每卡限一次"}));
    ASSERT_TRUE(sheet->tipScrollView());
    EXPECT_EQ(sheet->tipScrollView()->superview(), sheet->autoView());
    // With tips, a 140-high scroll view at the first row's y of 25 takes every row, and the rows
    // restart at 0 inside it.
    EXPECT_EQ(sheet->tipScrollView()->frame(), CGRectMake(0, 25, 340, 140));
    // Each line adds its font's line height plus 10: 5 × 29.2 + 2 × 24.4 = 194.8, taller than the
    // 140-high frame, so the content scrolls. The width equals the frame's.
    EXPECT_NEAR(sheet->tipScrollView()->contentSize().height, 5 * (19.2 + 10) + 2 * (14.4 + 10), 1e-9);
    EXPECT_EQ(sheet->tipScrollView()->contentSize().width, 340);
    // The rows start at 0; each tip's y is the line before's plus its own height and 6.
    EXPECT_EQ(rows(sheet->tipScrollView()), (std::vector<std::string>{
                                                "快捷支付 @0,0 64x20",
                                                "招商银行 @276,0 64x20",
                                                "抵扣金额 @0,30 64x20",
                                                "5.00 @308,30 32x20",
                                                "满100减5 @292,60 48x15",
                                                "支付金额 @0,85 64x20",
                                                "95.00元 @284,85 56x20",
                                                "优惠以银行为准 @0,106 84x15",
                                                "每卡限一次 @0,127 60x15",
                                            }));
    // Every row label moved into the scroll view, so none is left directly in the column.
    EXPECT_TRUE(rows(sheet->autoView()).empty());
    window->addSubview(sheet->view());
    RenderedView(*sheet->view()).save("SPDiscountViewController_tips");
}

TEST_F(SPDiscountViewControllerTest, TheNoPasswordNoticeFollowsTheLastLine) {
    auto info = detail();
    // setShowTipInfo(true) adds the notice and its icon after the last row.
    info->setShowTipInfo(true);
    auto sheet = SPDiscountViewController::init(info);
    auto labels = rows(sheet->autoView());
    ASSERT_FALSE(labels.empty());
    // 5 under the pay-money row (110 + 20), right of the 16-point icon.
    EXPECT_EQ(labels.back(), "您已开启免密码支付功能。 @21,135 168x17");
    std::shared_ptr<UIImageView> icon;
    // Keeps the last image view among the column's subviews, which is expected to be the notice's
    // icon.
    for (const auto& child : sheet->autoView()->subviews())
        if (auto view = std::dynamic_pointer_cast<UIImageView>(child)) icon = view;
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frame(), CGRectMake(0, 135, 16, 16));
}

TEST_F(SPDiscountViewControllerTest, BackCancelsAndConfirmSendsTheDiscountedPayment) {
    // Starts a session with one card, "111". The library then builds the sheet from the card-pay
    // JSON, and host->last finds the sheet the host was asked to present.
    startCheckedSession({"111"});
    lib()->createCardPayDiscountDetailViewController(SPOldCardPayInfo::initWithData(test_support::json(
        R"({"bankname":"招商银行","tradefee":"95.00","discountdetail":{"discountamt":"5.00","discountdesc":"立减"}})")));
    auto sheet = host->last<SPDiscountViewController>();
    ASSERT_TRUE(sheet);
    // Back closes the sheet without a request; the host records only the presentation and the
    // dismissal.
    ASSERT_TRUE(UITouchInjector::tap(sheetButton(sheet->view(), "返回")));
    EXPECT_EQ(host->described(), (std::vector<std::string>{"present 2: discount", "dismiss 1"}));
    EXPECT_EQ(server->requestCount(), 0u);

    // Events are cleared so the next check sees only what confirm causes. The gateway answer is
    // queued before the tap that sends the request.
    host->events.clear();
    answerGatewayParams(R"({"success":"true","status":"payment_result","tradefee":"95.00"})");
    ASSERT_TRUE(UITouchInjector::tap(sheetButton(sheet->view(), "确认")));
    // settle lets the request and its answer complete before they are counted.
    settle();
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(paramsOf(server->lastRequest())["action"],
              test_support::json(R"({"type":"cashier","method":"payment"})"));
    // Confirm dismisses the sheet, presents a tip naming the 95.00 trade fee and the answer's
    // status, and reports result 0.
    EXPECT_EQ(host->described(),
              (std::vector<std::string>{"dismiss 1", "present 2: tip 0 成功付款95.00元！ payment_result", "result 0"}));
}

TEST_F(SPDiscountViewControllerTest, OnlyPortrait) {
    auto sheet = SPDiscountViewController::init(detail());
    EXPECT_TRUE(sheet->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_FALSE(sheet->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    EXPECT_FALSE(sheet->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_FALSE(sheet->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight));
    // Without a description the controller has no sheet.
    EXPECT_FALSE(SPDiscountViewController::initWithNibNameBundle()->autoView());
}

}  // namespace
