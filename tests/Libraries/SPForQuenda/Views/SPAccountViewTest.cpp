/*
 * Tests SPAccountView, the funds panel, as the cashier builds it: a view made from
 * SPCaisherBalanceInfo, then initSelect. It traces how the ticked balance, coupon and points split
 * the trade fee into whole-cent shares, which sentence the panel shows, and what each count-change
 * notification carries. It also checks row, box and line frames against fixed text metrics, tick
 * handling through taps, disable and enable, and the shake of the sentence. The notes vector is
 * cleared after setup, so each check sees only what its own steps posted.
 */
#include <functional>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPAccountView.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/Runtime/TestJSON.h"

namespace {

// Panels 728 points wide, as in a portrait cashier.
class SPAccountViewTest : public KitViewTest {
protected:
    static constexpr double kPanelWidth = 728;
    // The override below puts this site address into the sentence shown when the balance row is
    // missing.
    static constexpr const char* kSiteURL = "https://balance.example.test";

    void SetUp() override {
        KitViewTest::SetUp();
        Configuration::setOverride("hosts.paymentAccountSiteURL", kSiteURL);
    }

    static std::shared_ptr<SPCaisherBalanceInfo> funds(const std::string& json) {
        return SPCaisherBalanceInfo::initWithData(test_support::json(json));
    }
    // A panel in the window, built as the cashier builds it (initSelect included),
    // its sentence settled; the notes start after it.
    std::shared_ptr<SPAccountView> panel(const std::string& json) {
        // The frame is 728 wide, as in a portrait cashier; the height of 200 is later replaced by
        // _getHeight().
        auto made = SPAccountView::initWithMessageFrame(funds(json), CGRectMake(0, 0, kPanelWidth, 200));
        window->addSubview(made);
        made->initSelect();
        // Lets the sentence's timed work finish before the test starts.
        advance(1);
        // Drops the notes from building and initSelect so that a test counts only its own.
        notes.clear();
        return made;
    }
    // Finds a row's label by its key in productInfoDictionary; at() throws if that row was never
    // built.
    static CGRect frameOf(const std::shared_ptr<SPAccountView>& view, const std::string& key, bool value) {
        auto row = view->productInfoDictionary().at(key);
        return (value ? row->infoValueLabel() : row->infoNameLabel())->frame();
    }
    // Reports "no box" when the panel made no check box, as for a balance of 0.
    static std::string tick(const std::shared_ptr<UIButton>& box) {
        return box ? pictureName(box->imageForState(UIControlStateNormal)) : "no box";
    }
};

TEST_F(SPAccountViewTest, TheSentenceAndTheAmountLeftForACard) {
    struct Row {
        const char* what;
        std::string json;
        std::string sentence;
        std::string countChange;      // "nil": the funds cover it all
        // Shares are whole cents, so two decimal places stay exact.
        std::vector<int64_t> shares;  // balance, coupon, points, left (cents)
    };
    const std::string all = R"("balance":{"money":"200","checked":"true"},"coupon":{"money":"30","checked":"true"},)"
                            R"("point":{"money":"20","count":"2000","checked":"true"})";
    // In the first row, with a fee of 100 and all three funds ticked, coupon 30 and points 20 are
    // used first and the balance covers only the 50 left, giving shares 5000, 3000, 2000 and 0.
    // The count change is "nil" whenever nothing is left for a card. A coupon or points worth more
    // than the fee is capped at the fee (10000 cents). In the last row, 0.10 + 0.20 covers 0.30
    // exactly and leaves nothing.
    const Row rows[] = {
        {"all three ticked",
         R"({"tradefee":"100",)" + all + "}",
         "使用余额付款¥50.00, 红包抵扣¥30.00, 点数泉抵扣¥20.00。",
         "nil",
         {5000, 3000, 2000, 0}},
        {"the balance alone, too little",
         R"({"tradefee":"100","balance":{"money":"40","checked":"true"}})",
         "使用余额付款¥40.00。 剩余¥60.00可选择快捷支付(含链卡)付款。",
         "60.00",
         {4000, 0, 0, 6000}},
        {"a coupon covering the fee",
         R"({"tradefee":"100","balance":{"money":"0"},"coupon":{"money":"150","checked":"1"}})",
         "使用红包抵扣¥100.00。",
         "nil",
         {0, 10000, 0, 0}},
        {"coupon and points, the rest for a card",
         R"({"tradefee":"100","balance":{"money":"0"},"coupon":{"money":"30","checked":"1"},)"
         R"("point":{"money":"20","count":"2","checked":"1"}})",
         "使用红包抵扣¥30.00, 点数泉抵扣¥20.00。 剩余¥50.00可选择快捷支付(含链卡)付款。",
         "50.00",
         {0, 3000, 2000, 5000}},
        {"points alone covering the fee",
         R"({"tradefee":"100","balance":{"money":"0"},"point":{"money":"150","count":"9","checked":"1"}})",
         "使用点数泉抵扣¥100.00。",
         "nil",
         {0, 0, 10000, 0}},
        {"a ticked coupon of nothing",
         R"({"tradefee":"100","balance":{"money":"0"},"coupon":{"money":"0","checked":"1"}})",
         "使用。 剩余¥100.00可选择快捷支付(含链卡)付款。",
         "100.00",
         {0, 0, 0, 10000}},
        {"nothing ticked, funds there",
         R"({"tradefee":"100","balance":{"money":"200"},"coupon":{"money":"30"}})",
         "使用快捷支付(含链卡)付款¥100.00。",
         "100.00",
         {0, 0, 0, 10000}},
        {"no funds",
         R"({"tradefee":"100","balance":{"money":"0.00"}})",
         "余额不足，无法完成付款。您可以选择快捷支付(含链卡)完成付款操作。",
         "100.00",
         {0, 0, 0, 10000}},
        {"no balance amount, coupon ticked",
         R"({"tradefee":"100","coupon":{"money":"30","checked":"1"}})",
         std::string("您的余额支付功能已关闭，可登录") + kSiteURL + "开启。您可以选择快捷支付（含链卡）完成付款操作。",
         "70.00",
         {0, 3000, 0, 7000}},
        {"a large fee keeps its cents",
         R"({"tradefee":"167772.13","balance":{"money":"1"}})",
         "使用快捷支付(含链卡)付款¥167772.13。",
         "167772.13",
         {0, 0, 0, 16777213}},
        {"cents that floats would lose",
         R"({"tradefee":"0.30","balance":{"money":"0"},"coupon":{"money":"0.10","checked":"1"},)"
         R"("point":{"money":"0.20","count":"2","checked":"1"}})",
         "使用红包抵扣¥0.10, 点数泉抵扣¥0.20。",
         "nil",
         {0, 10, 20, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        notes.clear();
        // The panel is not added to the window; the sentence and shares come from building and
        // initSelect alone.
        auto view = SPAccountView::initWithMessageFrame(funds(row.json), CGRectMake(0, 0, kPanelWidth, 200));
        view->initSelect();
        EXPECT_EQ(view->msgLb()->text(), row.sentence);
        // Once when built, once more for initSelect.
        EXPECT_EQ(noteTexts(kSPNotificationCountChange), std::vector<std::string>(2, row.countChange));
        EXPECT_EQ((std::vector<int64_t>{view->balanceShare().cents(), view->couponShare().cents(),
                                        view->pointShare().cents(), view->getRemain().cents()}),
                  row.shares);
        // Runs this panel's timed work before the next row starts.
        advance(1);
    }
}

TEST_F(SPAccountViewTest, RowsBoxesAndHeight) {
    auto view = panel(R"({"logon_id":"13800138000","tradefee":"100","balance":{"money":"200"},)"
                      R"("coupon":{"money":"30"},"point":{"money":"20","count":"2000"}})");
    // "币泉帐户: " is 70 wide in 14 points, "¥200" 40 in 20 points.
    EXPECT_EQ(frameOf(view, "币泉帐户", false), CGRectMake(20, 30, 200, 24));
    EXPECT_EQ(frameOf(view, "币泉帐户", true), CGRectMake(90, 30, 300, 24));
    EXPECT_EQ(view->productInfoDictionary().at("币泉帐户")->infoValueLabel()->font()->pointSize(), 20);
    ASSERT_TRUE(view->checkBoxBalance());
    // The box sits at the right margin: 728 − 20 − 27 = 681.
    EXPECT_EQ(view->checkBoxBalance()->frame(), CGRectMake(kPanelWidth - 47, 30, 27, 24));
    EXPECT_EQ(view->balanceValueXOffset(), 37 + 40 + 20);
    EXPECT_EQ(view->balanceNameXOffset(), 37 + 40 + 70 + 20);
    // Working leftwards from the box: 728 − 20 margin − 27 box − 10 gap − 40 value = 631. The name
    // is another 70 further left, at 561.
    EXPECT_EQ(frameOf(view, "可用余额", true), CGRectMake(kPanelWidth - 97, 30, 200, 24));
    EXPECT_EQ(frameOf(view, "可用余额", false), CGRectMake(kPanelWidth - 167, 30, 200, 24));
    EXPECT_EQ(view->productInfoDictionary().at("可用余额")->infoValueLabel()->text(), "¥200");
    // Coupon and points share the next line, points 300 further right; each box
    // follows its value ("¥30" 21 wide, "2000个(¥20)" 77).
    EXPECT_EQ(frameOf(view, "可用红包", false), CGRectMake(20, 74, 200, 24));
    EXPECT_EQ(frameOf(view, "可用红包", true), CGRectMake(90, 74, 200, 24));
    // The coupon box follows its value: 90 + 21 wide + a 10 gap = 121.
    EXPECT_EQ(view->checkBoxCoupon()->frame(), CGRectMake(90 + 21 + 10, 74, 27, 24));
    EXPECT_EQ(frameOf(view, "可用点数泉", false), CGRectMake(320, 74, 200, 24));
    EXPECT_EQ(view->productInfoDictionary().at("可用点数泉")->infoValueLabel()->text(), "2000个(¥20)");
    // The points name is at 320 and is five CJK characters plus ": " (84), so its value starts at
    // 404. The box follows at 404 + 77 + 10.
    EXPECT_EQ(view->checkBoxPoint()->frame(), CGRectMake(404 + 77 + 10, 74, 27, 24));
    // The divider is drawn 40 below the funds line, at y 74 + 40 = 114. The sentence label starts
    // at the same y.
    EXPECT_EQ(view->lineImgv()->frame(), CGRectMake(20, 114, kPanelWidth - 40, 3));
    EXPECT_EQ(pictureName(view->lineImgv()->image()), "account_line");
    EXPECT_EQ(view->msgLb()->frame(), CGRectMake(20, 114, kPanelWidth - 40, 50));
    // The height is 30 top + 44 first line + 40 second line + 53 for the sentence, giving 167.
    EXPECT_EQ(view->_getHeight(), 30 + 44 + 40 + 53);

    RenderedView shot(*view);
    shot.save("SPAccountView_funds");
    // The point (695, 42) is the middle of the balance box, which is still unticked because no tap
    // has reached it.
    EXPECT_TRUE(pixelNear(shot.at(kPanelWidth - 33, 42), colourOf("account_select_off")));
    EXPECT_TRUE(pixelNear(shot.at(100, 115), colourOf("account_line")));
    // The sentence's ink lies under the line.
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 118, 400, 40), {0, 0, 0, 0}), 50);

    struct Variant {
        const char* what;
        std::string json;
        int height;
        bool balanceRow, balanceBox;
        double logonY;
    };
    // With only a balance, the second line is left out (127 = 30 + 44 + 53). A missing balance
    // amount leaves a 44-point gap in its place, so the height stays 167. An email-like logon id,
    // or a ten-digit one, moves the logon row up to y 28.
    const Variant variants[] = {
        {"balance only", R"({"logon_id":"13800138000","balance":{"money":"5"}})", 30 + 44 + 53, true, true, 30},
        {"no balance amount: a 44-point gap", R"({"logon_id":"13800138000","coupon":{"money":"5"}})", 30 + 44 + 40 + 53,
         false, false, 30},
        {"a balance of 0 has no box", R"({"logon_id":"13800138000","balance":{"money":"0"}})", 127, true, false, 30},
        {"a logon id that is no mobile number sits higher",
         R"({"logon_id":"buyer@example.test","balance":{"money":"5"}})", 127, true, true, 28},
        {"ten digits are no mobile number", R"({"logon_id":"1380013800","balance":{"money":"5"}})", 127, true, true,
         28},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        auto other = panel(v.json);
        EXPECT_EQ(other->_getHeight(), v.height);
        EXPECT_EQ(other->productInfoDictionary().count("可用余额"), v.balanceRow ? 1u : 0u);
        EXPECT_EQ(bool(other->checkBoxBalance()), v.balanceBox);
        EXPECT_EQ(other->isBalanceNil(), !v.balanceRow);
        EXPECT_EQ(frameOf(other, "币泉帐户", true).origin.y, v.logonY);
        // Removes the panel so that panels from earlier variants do not pile up in the window.
        other->removeFromSuperview();
    }
    // The balance-off sentence is too long for one line in portrait: it wraps.
    auto off = panel(R"({"logon_id":"13800138000","tradefee":"100","coupon":{"money":"5"}})");
    RenderedView offShot(*off);
    offShot.save("SPAccountView_balanceOff");
    CGRect ink = offShot.boundsOfDiffering(off->msgLb()->frame(), {0, 0, 0, 0});
    // Ink taller than 20 is more than one line of 14-point text at 1.2 em (16.8), so the sentence
    // wrapped within the right margin.
    EXPECT_GT(ink.size.height, 20);
    EXPECT_LE(CGRectGetMaxX(ink), kPanelWidth - 20);
    off->removeFromSuperview();
    // Without a box the balance's labels end 20 points from the right edge.
    auto zero = panel(R"({"balance":{"money":"0"}})");
    // "¥0" at 20 points is 20 wide. With no box, the value ends at the 20-point margin: 728 − 40 =
    // 688.
    EXPECT_EQ(frameOf(zero, "可用余额", true).origin.x, kPanelWidth - (20 + 20));
}

TEST_F(SPAccountViewTest, TicksFollowTheServiceThenTheTaps) {
    auto info = funds(R"({"tradefee":"100","balance":{"money":"200","checked":"true"},"coupon":{"money":"30"},)"
                      R"("point":{"money":"20","count":"2","checked":"true"}})");
    auto view = SPAccountView::initWithMessageFrame(info, CGRectMake(0, 0, kPanelWidth, 200));
    window->addSubview(view);
    // Built: the ticks are the service's, but every box shows cleared until initSelect.
    EXPECT_TRUE(view->getCheckBoxBalanceSelect());
    EXPECT_FALSE(view->getCheckBoxCouponSelect());
    EXPECT_TRUE(view->getCheckBoxPointSelect());
    EXPECT_EQ(tick(view->checkBoxBalance()), "account_select_off");
    EXPECT_EQ(tick(view->checkBoxPoint()), "account_select_off");
    view->initSelect();
    EXPECT_EQ(tick(view->checkBoxBalance()), "account_select_on");
    EXPECT_EQ(tick(view->checkBoxCoupon()), "account_select_off");
    EXPECT_EQ(tick(view->checkBoxPoint()), "account_select_on");
    advance(1);
    notes.clear();

    // Tapping the coupon box ticks it and writes the sentence again.
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxCoupon()));
    EXPECT_TRUE(view->getCheckBoxCouponSelect());
    EXPECT_EQ(tick(view->checkBoxCoupon()), "account_select_on");
    EXPECT_EQ(view->msgLb()->text(), "使用余额付款¥50.00, 红包抵扣¥30.00, 点数泉抵扣¥20.00。");
    // Coupon 30 + points 20 + balance 50 cover the fee of 100, so the note is "nil".
    EXPECT_EQ(noteTexts(kSPNotificationCountChange), std::vector<std::string>{"nil"});
    // Clearing the balance leaves 50 for a card.
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxBalance()));
    EXPECT_FALSE(view->getCheckBoxBalanceSelect());
    EXPECT_EQ(tick(view->checkBoxBalance()), "account_select_off");
    EXPECT_EQ(noteTexts(kSPNotificationCountChange), (std::vector<std::string>{"nil", "50.00"}));

    // Frozen boxes take no taps; ticks and pictures stay.
    view->setCheckBoxDisable();
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxPoint()));
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxBalance()));
    EXPECT_TRUE(view->getCheckBoxPointSelect());
    EXPECT_FALSE(view->getCheckBoxBalanceSelect());
    EXPECT_EQ(tick(view->checkBoxPoint()), "account_select_on");
    // The two disabled taps posted nothing, so the count stays at the two notes from before.
    EXPECT_EQ(noteCount(kSPNotificationCountChange), 2u);
    view->setCheckBoxEnable();
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxPoint()));
    EXPECT_FALSE(view->getCheckBoxPointSelect());
    EXPECT_EQ(tick(view->checkBoxPoint()), "account_select_off");
    // With only the coupon's 30 left ticked, 70 remains for a card.
    EXPECT_EQ(noteTexts(kSPNotificationCountChange).back(), "70.00");
}

TEST_F(SPAccountViewTest, ABalanceOfNothingCanOnlyBeTickedByTheService) {
    // The service ticks a balance of 0; the panel keeps that tick but draws no box for it.
    auto view = panel(R"({"tradefee":"100","balance":{"money":"0","checked":"true"},"coupon":{"money":"30"}})");
    EXPECT_FALSE(view->checkBoxBalance());
    EXPECT_TRUE(view->getCheckBoxBalanceSelect());
    // A tap where a box would be changes nothing.
    UITouchInjector::tapAt(window, CGPointMake(kPanelWidth - 33, 42));
    EXPECT_TRUE(view->getCheckBoxBalanceSelect());
    EXPECT_EQ(noteCount(kSPNotificationCountChange), 0u);
    view->setCheckBoxDisable();
    // The handler is called directly with a null sender, and it still honours the disabled state.
    view->_checkBoxCouponSelectDidClicked(nullptr);
    EXPECT_FALSE(view->getCheckBoxCouponSelect());
    view->setCheckBoxEnable();
    view->_checkBoxCouponSelectDidClicked(nullptr);
    EXPECT_TRUE(view->getCheckBoxCouponSelect());
}

TEST_F(SPAccountViewTest, TheSentenceShakesFiveLeftTenRightFiveLeft) {
    auto view = panel(R"({"tradefee":"100","balance":{"money":"200"}})");
    ASSERT_EQ(view->msgLb()->frame().origin.x, 20);
    // Ticking the balance rewrites the sentence and starts the shake. The model frame jumps 5
    // points left at once.
    ASSERT_TRUE(UITouchInjector::tap(view->checkBoxBalance()));
    EXPECT_EQ(view->msgLb()->frame().origin.x, 15);
    advance(0.1);
    // The presentation layer shows the position partway through the move, which differs from the
    // model frame.
    EXPECT_NEAR(view->msgLb()->layer()->presentationLayer()->frame().origin.x, 17.5, 0.6);
    advance(0.1);
    EXPECT_EQ(view->msgLb()->frame().origin.x, 25);
    advance(0.2);
    EXPECT_EQ(view->msgLb()->frame().origin.x, 20);
    advance(0.2);
    // At 0.6 s the label stays at 20, and the presentation layer agrees, so the shake has ended.
    EXPECT_EQ(view->msgLb()->frame().origin.x, 20);
    EXPECT_EQ(view->msgLb()->layer()->presentationLayer()->frame().origin.x, 20);
}

}  // namespace
