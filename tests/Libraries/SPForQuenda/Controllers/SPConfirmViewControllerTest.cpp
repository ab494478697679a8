/*
 * Tests of the cashier screen driven through the CashierTest fixture: each test opens a cashier
 * with openCashier, queues the service's answers with answerGatewayParams or answerCard before the
 * tap that sends a request, lets the run loop settle, then compares the actions the loopback
 * server recorded, with session fields stripped by actionFields. Layout tests check frames against
 * the 768 x 1024 full screen or its turned 1024 x 768 form, and they check rendered pixels against
 * the unique colour given to each kit picture. Tests that loop over cases remove each cashier's
 * view before opening the next, so only one cashier is shown at a time.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/CashierTestSupport.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPCardView.h"
#include "Libraries/SPForQuenda/Views/SPConfirmView.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardTipinfo.h"
#include "Libraries/SPForQuenda/Widgets/SPDisplayCellProxy.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using SPConfirmViewControllerTest = CashierTest;

// The labels of a summary row.
std::shared_ptr<SPDisplayCellProxy> cashierSummaryRow(const std::shared_ptr<SPConfirmViewController>& cashier,
                                               const std::string& key) {
    // at() throws std::out_of_range when the summary has no row under that key, so a missing row
    // ends the test with an exception rather than a failed expectation.
    return cashier->productView()->productInfoDictionary().at(key);
}

}  // namespace

// Default answer, payment mode: the summary's frames, the funds panel and the carousel stacked
// under it, the logo, the hidden password field, and a rendered check of which picture lies where.
TEST_F(SPConfirmViewControllerTest, ThePaymentPageStacksTheSummaryTheFundsTheCarouselAndTheLogo) {
    auto cashier = openCashier();
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->isConfirm(), 0);
    auto root = cashier->view();
    // The root fills the whole 768 x 1024 screen because SetUp hides the status bar.
    EXPECT_EQ(root->frame(), CGRectMake(0, 0, 768, 1024));
    auto page = cashier->hConfirmSv();
    EXPECT_EQ(page->frame(), CGRectMake(0, 0, 768, 1024));
    EXPECT_EQ(page->contentSize(), CGSizeMake(768, 1024));
    EXPECT_FALSE(page->isScrollEnabled());
    EXPECT_FALSE(page->showsVerticalScrollIndicator());

    auto summary = cashier->productView();
    EXPECT_EQ(summary->frame(), CGRectMake(0, 0, 768, 151));
    EXPECT_TRUE(summary->clipsToBounds());
    EXPECT_EQ(summary->confirmBtn()->frame(), CGRectMake(636, 20, 112, 33));
    EXPECT_EQ(summary->confirmBtn()->titleForState(UIControlStateNormal), "确认付款");
    EXPECT_EQ(summary->lineImgv()->frame(), CGRectMake(20, 63, 728, 5));
    EXPECT_EQ(summary->pictureFrameImgv()->frame(), CGRectMake(20, 75, 64, 64));
    auto amount = cashierSummaryRow(cashier, "应付金额");
    EXPECT_EQ(amount->infoNameLabel()->frame(), CGRectMake(548, 75, 200, 14));
    EXPECT_EQ(amount->infoValueLabel()->frame(), CGRectMake(548, 99, 200, 26));
    EXPECT_EQ(amount->infoValueLabel()->text(), "¥120.00");
    EXPECT_EQ(amount->infoValueLabel()->font()->pointSize(), 30);
    EXPECT_EQ(amount->infoValueLabel()->textAlignment(), UITextAlignmentRight);
    EXPECT_EQ(amount->infoNameLabel()->textAlignment(), UITextAlignmentRight);
    EXPECT_EQ(amount->infoValueLabel()->textColor()->description(),
              SPPub::colorWithRedGreenBlue(255, 71, 4)->description());
    // The order's picture, loaded into the 52 x 52 view inside the frame.
    auto picture = summary->pictureView();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), CGRectMake(26, 81, 52, 52));
    EXPECT_TRUE(picture->image());

    // The funds panel under the summary, the carousel under the panel's rows.
    auto funds = cashier->accountView();
    ASSERT_TRUE(funds);
    EXPECT_EQ(funds->frame(), CGRectMake(0, 151, 768, 200));
    // The carousel starts where the summary (151 high) and the funds panel end; with a panel
    // height of 200 that gives 351.
    EXPECT_EQ(cashier->yOffset(), funds->_getHeight() + 151);
    auto carousel = cashier->scrollCardview();
    ASSERT_TRUE(carousel);
    // The carousel is 50 points narrower than the page: 768 - 50 = 718 here, and 1024 - 50 = 974
    // when the screen is turned.
    EXPECT_EQ(carousel->frame(), CGRectMake(0, cashier->yOffset(), 718, 334));
    EXPECT_EQ(carousel->superview(), page);
    // The tradefee "120.00" of the default answer becomes 12000 cents.
    EXPECT_EQ(carousel->payMoney(), SPAmount::fromCents(12000));
    // BalanceAnswer::savedCards defaults to 2, and each saved card becomes one entry of the
    // answer's card list.
    EXPECT_EQ(carousel->existCardNumber(), 2);
    EXPECT_FALSE(cashier->confirmView());
    // The logo is centred and sits at the bottom: x = (768 - 215) / 2 = 276.5 and y = 1024 - 36 -
    // 15 = 973.
    EXPECT_EQ(cashier->logoImgv()->frame(), CGRectMake(276.5, 973, 215, 36));
    page->layoutIfNeeded();
    EXPECT_FALSE(cashier->logoImgv()->isHidden());
    // In a panel shorter than the screen the logo would lie over the cards: it is not shown
    // there, and shows again when the page is tall enough.
    const double cardsBottom = cashier->yOffset() + SPScrollCardview::kCardTop + SPScrollCardview::kCardHeight;
    // Only 20 points are left below the cards, which is less than the logo's 36-point height, so
    // the logo has to be hidden.
    root->setFrame(CGRectMake(0, 0, 768, cardsBottom + 20));
    page->layoutIfNeeded();
    EXPECT_TRUE(cashier->logoImgv()->isHidden());
    root->setFrame(CGRectMake(0, 0, 768, 1024));
    page->layoutIfNeeded();
    EXPECT_FALSE(cashier->logoImgv()->isHidden());
    // Once the root is back to full height the logo returns to the same frame it had before.
    EXPECT_EQ(cashier->logoImgv()->frame(), CGRectMake(276.5, 973, 215, 36));

    // The hidden field carries the pay password bar.
    auto hidden = cashier->tempKeyboardTxt();
    // The hidden field has a zero frame, so it draws nothing; it only takes first responder to
    // bring up its accessory bar.
    EXPECT_EQ(hidden->frame(), CGRectZero);
    EXPECT_EQ(hidden->superview(), root);
    EXPECT_EQ(hidden->keyboardType(), UIKeyboardTypeASCIICapable);
    EXPECT_EQ(hidden->returnKeyType(), UIReturnKeyDone);
    EXPECT_EQ(hidden->textInputTraits().autocapitalizationType, UITextAutocapitalizationTypeNone);
    EXPECT_EQ(hidden->inputAccessoryView(), cashier->keyboardView());
    EXPECT_EQ(cashier->keyboardView()->frame().size, CGSizeMake(768, 55));
    // A saved card in the middle with money left for it: the button works.
    EXPECT_TRUE(summary->confirmBtn()->isEnabled());

    // Every kit picture is filled with its own colour, so pixelNear at a point tells which picture
    // is drawn there.
    RenderedView shot(*root);
    shot.save("SPConfirmViewControllerTest_payment");
    EXPECT_TRUE(pixelNear(shot.at(600, 5), cashierColour("vertical_cash_bg.png")));
    EXPECT_TRUE(pixelNear(shot.at(30, 25), cashierColour("cash_icon.png")));
    EXPECT_TRUE(pixelNear(shot.at(40, 100), kOrderPictureColour));
    EXPECT_TRUE(pixelNear(shot.at(300, 990), cashierColour("bottom_logo.png")));
    // More than 50 pixels in the amount label's rectangle differ from the summary background,
    // which shows that the amount text was actually drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(548, 99, 200, 26), cashierColour("vertical_cash_bg.png")), 50);
    // The saved card in the middle of the carousel, on the selected background.
    EXPECT_TRUE(pixelNear(shot.at(200, cashier->yOffset() + 270), kitViewColour("carbackred")));
}

// Four cases in a table: the columns of the goods and seller rows widen from 200 to 230 when the
// screen is turned, and a value wider than its column wraps onto a second line, making the label
// 35 high instead of 14.
TEST_F(SPConfirmViewControllerTest, TheSummaryColumnsFollowTheOrientationAndWrapLongValues) {
    struct Row {
        const char* name;
        bool landscape;
        std::string goods, seller;
        CGRect goodsValue, sellerName, sellerValue, amountName;
    };
    // In 14-point type, 15 glyphs measure 210 points, which is more than the 200 of portrait but
    // fits in the 230 of landscape; with 17 glyphs (238 points) the value wraps in both
    // orientations.
    const std::string fifteen = "一二三四五六七八九十一二三四五";  // 210 points in 14-point type
    const std::string seventeen = fifteen + "六七";                // 238 points
    const Row rows[] = {
        {"portrait, short values", false, "羊毛衫", "泉达", {{94, 99}, {200, 14}}, {{339, 75}, {200, 14}},
         {{339, 99}, {200, 14}}, {{548, 75}, {200, 14}}},
        {"portrait, values wider than 200", false, fifteen, fifteen, {{94, 99}, {200, 35}}, {{339, 75}, {200, 14}},
         {{339, 99}, {200, 35}}, {{548, 75}, {200, 14}}},
        {"landscape, 210 fits in 230", true, fifteen, fifteen, {{94, 99}, {230, 14}}, {{464, 75}, {230, 14}},
         {{464, 99}, {230, 14}}, {{804, 75}, {200, 14}}},
        {"landscape, values wider than 230", true, seventeen, seventeen, {{94, 99}, {230, 35}}, {{464, 75}, {230, 14}},
         {{464, 99}, {230, 35}}, {{804, 75}, {200, 14}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The orientation is set before openCashier, so the cashier lays itself out for it from
        // the start.
        UIApplication::sharedApplication()->setStatusBarOrientation(r.landscape ? UIInterfaceOrientationLandscapeLeft
                                                                                : UIInterfaceOrientationPortrait);
        BalanceAnswer answer;
        answer.goods = r.goods;
        answer.seller = r.seller;
        auto cashier = openCashier(answer);
        ASSERT_TRUE(cashier);
        EXPECT_EQ(cashier->view()->frame().size, r.landscape ? CGSizeMake(1024, 768) : CGSizeMake(768, 1024));
        auto goods = cashierSummaryRow(cashier, "商品名称");
        auto seller = cashierSummaryRow(cashier, "交易对方");
        EXPECT_EQ(goods->infoNameLabel()->text(), "商品名称");
        EXPECT_EQ(goods->infoNameLabel()->frame(), CGRectMake(94, 75, r.goodsValue.size.width, 14));
        EXPECT_EQ(goods->infoValueLabel()->text(), r.goods);
        EXPECT_EQ(goods->infoValueLabel()->frame(), r.goodsValue);
        // The wrapped case (height 35) expects two lines; every other case expects one.
        EXPECT_EQ(goods->infoValueLabel()->numberOfLines(), r.goodsValue.size.height == 35 ? 2 : 1);
        EXPECT_EQ(seller->infoNameLabel()->frame(), r.sellerName);
        EXPECT_EQ(seller->infoValueLabel()->frame(), r.sellerValue);
        EXPECT_EQ(cashierSummaryRow(cashier, "应付金额")->infoNameLabel()->frame(), r.amountName);
        EXPECT_EQ(cashier->scrollCardview()->frame().size.width, r.landscape ? 974 : 718);
        // Removing the view lets the next row's cashier be the only one in the window.
        cashier->view()->removeFromSuperview();
    }
}

// With withPicture false the order carries no picture path: no picture view is made, the frame
// image stays, and nothing is fetched from the picture route.
TEST_F(SPConfirmViewControllerTest, WithoutAPicturePathNoPictureIsLoaded) {
    auto cashier = openCashier({}, false, false);
    ASSERT_TRUE(cashier);
    EXPECT_FALSE(cashier->productImgURL());
    EXPECT_FALSE(cashier->productView()->pictureView());
    EXPECT_EQ(cashier->productView()->pictureFrameImgv()->frame(), CGRectMake(20, 75, 64, 64));
    EXPECT_TRUE(requestsTo("/order.png").empty());
}

// When the balance answer has pwd false, tapping the button sends pay at once, and the pay
// reflects the funds boxes and the middle card.
TEST_F(SPConfirmViewControllerTest, WithoutPasswordTheButtonPaysAtOnceWithTheChoicesOnScreen) {
    struct Row {
        const char* name;
        BalanceAnswer answer;
        std::string sent;
        bool carouselHidden;
    };
    // A checked balance of 200.00 covers the 120.00 due, so the pay carries no cardid and the
    // carousel's first face is hidden.
    BalanceAnswer coveredByBalance;
    coveredByBalance.balance = "200.00";
    coveredByBalance.balanceChecked = true;
    const Row rows[] = {
        {"a saved card pays what is left", {},
         R"({"action":{"type":"cashier","method":"pay"},"cardid":"card-1","balance":"false","coupon":"false",)"
         R"("point":"false","pwd":""})",
         false},
        {"the balance covers it all: no card", coveredByBalance,
         R"({"action":{"type":"cashier","method":"pay"},"balance":"true","coupon":"false","point":"false","pwd":""})",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto cashier = openCashier(r.answer);
        ASSERT_TRUE(cashier);
        auto button = cashier->productView()->confirmBtn();
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(cashier->scrollCardview()->cards().front()->isHidden(), r.carouselHidden);
        // The answer is queued before the tap because the tap itself sends the pay request.
        answerGatewayParams(R"({"success":"true"})");
        ASSERT_TRUE(tap(button));
        // Sent at once, without asking for a password.
        EXPECT_FALSE(cashier->keyBoardBgView());
        EXPECT_FALSE(keyboard().isVisible());
        settle();
        // gatewayActions drops tid, session and logon_id, so only the choices are compared.
        EXPECT_EQ(gatewayActions(), std::vector<Value>{test_support::json(r.sent)});
        cashier->view()->removeFromSuperview();
    }
}

// The balance of 200 is unchecked here, so money is still left for a card, and the button depends
// on which face is in the middle.
TEST_F(SPConfirmViewControllerTest, TheConfirmButtonFollowsTheMiddleFaceWhileMoneyIsLeftForACard) {
    BalanceAnswer answer;
    answer.balance = "200.00";
    auto cashier = openCashier(answer);
    ASSERT_TRUE(cashier);
    auto button = cashier->productView()->confirmBtn();
    EXPECT_TRUE(button->isEnabled());
    // The second saved card keeps it working; the new-card face stops it.
    nextFace(cashier);
    EXPECT_TRUE(button->isEnabled());
    nextFace(cashier);
    ASSERT_EQ(cashier->scrollCardview()->centercardinfo()->carType(), kSPCardTypeNewCard);
    EXPECT_FALSE(button->isEnabled());
    tap(button);
    settle();
    // A disabled button sends nothing, even when it is tapped.
    EXPECT_TRUE(requestsTo(kGatewayPath).empty());
    // A saved card again ("YES"): it works.
    previousFace(cashier);
    EXPECT_TRUE(button->isEnabled());
    nextFace(cashier);
    EXPECT_FALSE(button->isEnabled());

    // The balance ticked covers the amount: the button works whatever is in the
    // middle, and the pay carries no card.
    ASSERT_TRUE(tap(cashier->accountView()->checkBoxBalance()));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(cashier->scrollCardview()->currentCardIsExistCard());
    advance(0.31);
    answerGatewayParams(R"({"success":"true"})");
    ASSERT_TRUE(tap(button));
    settle();
    EXPECT_EQ(gatewayActions(),
              std::vector<Value>{test_support::json(R"({"action":{"type":"cashier","method":"pay"},"balance":"true",)"
                                                    R"("coupon":"false","point":"false","pwd":""})")});
    // Cleared again, money is left for a card and the new-card face is in the middle.
    ASSERT_TRUE(tap(cashier->accountView()->checkBoxBalance()));
    EXPECT_FALSE(button->isEnabled());
}

// When a password is needed, the button dims the screen and raises the keyboard with the bar; the
// first key typed sets the bar's keyboard type (a digit gives the number pad, a letter gives
// ASCII).
TEST_F(SPConfirmViewControllerTest, ThePasswordIsAskedOnTheBarAndItsFirstKeyChoosesTheKeyboard) {
    struct Row {
        std::string firstKey;
        UIKeyboardType barKeyboard;
    };
    const Row rows[] = {{"1", UIKeyboardTypeNumberPad}, {"a", UIKeyboardTypeASCIICapable}};
    BalanceAnswer answer;
    answer.pwd = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.firstKey);
        auto cashier = openCashier(answer);
        ASSERT_TRUE(cashier);
        auto bar = cashier->keyboardView();
        ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
        // The screen dims and the keyboard rises with the bar; nothing is sent yet.
        auto dimming = cashier->keyBoardBgView();
        ASSERT_TRUE(dimming);
        EXPECT_EQ(dimming->superview(), window);
        EXPECT_EQ(dimming->frame(), CGRectMake(0, 0, 768, 1024));
        EXPECT_EQ(dimming->alpha(), 0.5);
        EXPECT_EQ(dimming->backgroundColor()->description(), UIColor::blackColor()->description());
        EXPECT_TRUE(cashier->tempKeyboardTxt()->isFirstResponder());
        EXPECT_TRUE(keyboard().isVisible());
        EXPECT_EQ(bar->window(), keyboard().window());
        EXPECT_FALSE(bar->pwdConfirmBtn()->isEnabled());
        EXPECT_TRUE(requestsTo(kGatewayPath).empty());

        // The first key gives the bar its keyboard and goes on into the bar's field.
        keyboard().typeText(r.firstKey);
        EXPECT_TRUE(bar->paypwdTxt()->isFirstResponder());
        EXPECT_EQ(bar->paypwdTxt()->keyboardType(), r.barKeyboard);
        EXPECT_EQ(bar->paypwdTxt()->text(), r.firstKey);
        EXPECT_EQ(cashier->tempKeyboardTxt()->text(), "");
        EXPECT_EQ(bar->window(), keyboard().window());
        EXPECT_EQ(dimming->superview(), window);
        // Together with the first key this makes a six-character password, for example "1" +
        // "23456" = "123456".
        keyboard().typeText("23456");

        answerGatewayParams(R"({"success":"true"})");
        ASSERT_TRUE(tap(bar->pwdConfirmBtn()));
        // Confirming removes the dimming, hides the keyboard and clears the bar's field before the
        // request settles.
        EXPECT_FALSE(cashier->keyBoardBgView());
        EXPECT_FALSE(dimming->superview());
        EXPECT_FALSE(keyboard().isVisible());
        EXPECT_EQ(bar->paypwdTxt()->text(), "");
        settle();
        EXPECT_EQ(gatewayActions(), std::vector<Value>{test_support::json(
                                        R"({"action":{"type":"cashier","method":"pay"},"cardid":"card-1",)"
                                        R"("balance":"false","coupon":"false","point":"false","pwd":")" +
                                        r.firstKey + R"(23456"})")});
        cashier->view()->removeFromSuperview();
    }
}

// A failed pay with status not_pop_type reopens the bar with the service's message in its bubble
// and leaves the host without events; closing the bar with no password sends nothing.
TEST_F(SPConfirmViewControllerTest, AWrongPasswordBringsTheBarBackAndABarClosedWithoutOneSendsNothing) {
    BalanceAnswer answer;
    answer.pwd = true;
    auto cashier = openCashier(answer);
    ASSERT_TRUE(cashier);
    auto bar = cashier->keyboardView();
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    // The password is typed in two calls because the first key moves first responder from the
    // hidden field to the bar's field.
    keyboard().typeText("7");
    keyboard().typeText("77777");
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"支付密码错误，还有2次机会"})");
    ASSERT_TRUE(tap(bar->pwdConfirmBtn()));
    settle();
    // Asked again: dimmed, the bar up and empty, the service's message in its bubble.
    ASSERT_TRUE(cashier->keyBoardBgView());
    EXPECT_TRUE(keyboard().isVisible());
    EXPECT_TRUE(cashier->tempKeyboardTxt()->isFirstResponder());
    EXPECT_EQ(bar->paypwdTxt()->text(), "");
    ASSERT_TRUE(bar->errorImgv());
    EXPECT_EQ(bar->errorImgv()->message(), "支付密码错误，还有2次机会");
    EXPECT_FALSE(bar->pwdConfirmBtn()->isEnabled());
    EXPECT_TRUE(host->events.empty());

    // Closed without a password (from the hidden field, then from the bar's own
    // field): nothing is sent and the dimming goes.
    server->clearRequests();
    keyboard().pressDismissKey();
    EXPECT_FALSE(cashier->keyBoardBgView());
    EXPECT_FALSE(keyboard().isVisible());
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    keyboard().typeText("a");
    ASSERT_TRUE(bar->paypwdTxt()->isFirstResponder());
    // The delete key empties the bar's field, so the dismissal that follows closes a bar with no
    // password.
    keyboard().pressDeleteKey();
    keyboard().pressDismissKey();
    EXPECT_FALSE(cashier->keyBoardBgView());
    EXPECT_FALSE(keyboard().isVisible());
    settle();
    EXPECT_TRUE(requestsTo(kGatewayPath).empty());

    // A pay answer that wants the password asks for it.
    answer.pwd = false;
    cashier->view()->removeFromSuperview();
    cashier = openCashier(answer);
    answerGatewayParams(R"({"success":"true","pwd":"true"})");
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    // Right after the tap the pay is still in flight, so no dimming has appeared yet.
    EXPECT_FALSE(cashier->keyBoardBgView());
    settle();
    EXPECT_TRUE(cashier->keyBoardBgView());
    EXPECT_TRUE(keyboard().isVisible());
}

// The card-pay-needs-password notification turns on card-only pay: the bar rises at once, and the
// pay it sends has all funds false even though the coupon box is ticked.
TEST_F(SPConfirmViewControllerTest, ACardOnlyPaymentThatNeedsThePasswordSendsNoFundsWhateverTheBoxesShow) {
    auto cashier = openCashier();
    ASSERT_TRUE(cashier);
    ASSERT_TRUE(tap(cashier->accountView()->checkBoxCoupon()));
    EXPECT_TRUE(cashier->accountView()->getCheckBoxCouponSelect());
    answerGatewayParams(R"({"success":"true"})");
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("k_NotificationManagerCardPayNeedPwd ");
    EXPECT_TRUE(cashier->isCarSinglePay());
    ASSERT_TRUE(cashier->keyBoardBgView());
    EXPECT_TRUE(keyboard().isVisible());
    keyboard().typeText("9");
    // The trailing newline presses return, which submits the six-character password "999999".
    keyboard().typeText("99999\n");
    // Submitting turns card-only mode off, so later pays use the boxes again.
    EXPECT_FALSE(cashier->isCarSinglePay());
    EXPECT_FALSE(cashier->keyBoardBgView());
    settle();
    EXPECT_EQ(gatewayActions(), std::vector<Value>{test_support::json(
                                    R"({"action":{"type":"cashier","method":"pay"},"cardid":"card-1",)"
                                    R"("balance":"false","coupon":"false","point":"false","pwd":"999999"})")});
    // The next pay goes with the boxes again (no password asked in this session).
    server->clearRequests();
    answerGatewayParams(R"({"success":"true"})");
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    settle();
    // The second pay is sent straight from the button (this session's answer does not ask for a
    // password), and it now carries the still-ticked coupon box.
    EXPECT_EQ(gatewayActions().at(0)["coupon"], Value("true"));
}

// From the ICBC quick bank, a typed card number is sent to the card path's verifyCardNo together
// with the funds boxes; a refusal appears on the face, and an acceptance opens the shared new-card
// form.
TEST_F(SPConfirmViewControllerTest, ANewCardsNumberIsCheckedWithTheFundsAndItsAnswerOpensTheForm) {
    auto cashier = openCashier();
    ASSERT_TRUE(cashier);
    auto funds = cashier->accountView();
    toFirstQuickBank(cashier);
    auto icbc = cashier->scrollCardview()->centercardinfo();
    ASSERT_EQ(icbc->carType(), kSPCardTypeICBC);
    EXPECT_FALSE(cashier->productView()->confirmBtn()->isEnabled());
    ASSERT_TRUE(tap(icbc->cardTextField()));
    keyboard().typeText("6222020000000001");
    // answerCard queues the answer on the card path, separately from the gateway answers.
    answerCard(TestHTTPResponse::json(R"({"success":"false","status":"not_pop_type","msg":"暂不支持该卡"})"));
    ASSERT_TRUE(tap(icbc->nexButton()));
    // Frozen while the number is checked.
    tap(funds->checkBoxPoint());
    EXPECT_FALSE(funds->getCheckBoxPointSelect());
    settle();
    EXPECT_EQ(cardActions(), std::vector<Value>{test_support::json(
                                 R"({"action":{"type":"card","method":"verifyCardNo"},"cardno":"6222020000000001",)"
                                 R"("bankcode":"ICBC","balance":"false","coupon":"false","point":"false"})")});
    // A refusal shown in place: on the face in the middle; the boxes work again.
    ASSERT_TRUE(icbc->errImageView());
    EXPECT_EQ(icbc->errImageView()->message(), "暂不支持该卡");
    // Once the refusal has arrived the panel takes taps again, and the point box ticks.
    tap(funds->checkBoxPoint());
    EXPECT_TRUE(funds->getCheckBoxPointSelect());
    EXPECT_FALSE(SPLoadingCardView::shared()->cardView());

    // Accepted: the new-card form opens over the key window; its cancel closes it.
    server->clearRequests();
    ASSERT_TRUE(tap(icbc->cardTextField()));
    // The typed "5" is added to the number already in the field, which is the number the accepted
    // answer echoes back.
    keyboard().typeText("5");
    answerCard(TestHTTPResponse::json(
        R"({"success":"true","bankname":"工商银行","bankcode":"ICBC","cardtype":"1","cardno":"62220200000000015",)"
        R"("needinput":{"cvv2":"true","validate":"true"},"tradefee":"118.00"})"));
    ASSERT_TRUE(tap(icbc->nexButton()));
    settle();
    // The point box ticked after the refusal goes along with the second verification.
    EXPECT_EQ(cardActions().at(0)["point"], Value("true"));
    auto form = SPLoadingCardView::shared()->cardView();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->window(), window);
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationAddCardCancel);
    // The form removes itself only after its disappear animation has run, so the clock is moved
    // past kDisappearDuration.
    advance(SPLoadingCardView::kDisappearDuration + 0.01);
    EXPECT_FALSE(SPLoadingCardView::shared()->cardView());
    EXPECT_FALSE(form->superview());
}

// A confirm biztype gives isConfirm 2, where trade gave 0; the funds panel and carousel are
// replaced by the account line, and each pay sends only the password.
TEST_F(SPConfirmViewControllerTest, AConfirmationOfReceiptShowsTheAccountAndSendsOnlyThePassword) {
    BalanceAnswer answer;
    answer.pwd = true;
    auto cashier = openCashier(answer, true);
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->isConfirm(), 2);
    EXPECT_EQ(cashier->productView()->confirmBtn()->titleForState(UIControlStateNormal), "确认收货");
    EXPECT_FALSE(cashier->accountView());
    EXPECT_FALSE(cashier->scrollCardview());
    auto line = cashier->confirmView();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frame(), CGRectMake(0, 151, 768, 200));
    EXPECT_EQ(line->titleLabel()->text(), "币泉帐户：");
    EXPECT_EQ(line->titleLabel()->frame(), CGRectMake(20, 30, 100, 20));
    EXPECT_EQ(line->accountLabel()->text(), "payer@example");
    EXPECT_EQ(line->accountLabel()->frame(), CGRectMake(90, 30, 400, 20));
    EXPECT_EQ(line->lineImgv()->frame(), CGRectMake(20, 80, 728, 3));
    EXPECT_TRUE(cashier->productView()->confirmBtn()->isEnabled());

    // A wrong password comes back on the bar; the right one is sent alone.
    answerGatewayParams(R"({"success":"false","status":"not_pop_type","msg":"密码错误"})");
    ASSERT_TRUE(tap(cashier->productView()->confirmBtn()));
    keyboard().typeText("1");
    keyboard().typeText("11111");
    // The bar confirms what the page does: nothing is paid here.
    EXPECT_EQ(cashier->keyboardView()->pwdConfirmBtn()->titleForState(UIControlStateNormal), "确认收货");
    ASSERT_TRUE(tap(cashier->keyboardView()->pwdConfirmBtn()));
    settle();
    ASSERT_TRUE(cashier->keyboardView()->errorImgv());
    EXPECT_EQ(cashier->keyboardView()->errorImgv()->message(), "密码错误");
    answerGatewayParams(R"({"success":"true","status":"payment_result"})");
    keyboard().typeText("2");
    keyboard().typeText("22222");
    ASSERT_TRUE(tap(cashier->keyboardView()->pwdConfirmBtn()));
    settle();
    // A receipt pay carries just the action and pwd, with no card and no funds fields.
    EXPECT_EQ(gatewayActions(),
              (std::vector<Value>{test_support::json(R"({"action":{"type":"cashier","method":"pay"},"pwd":"111111"})"),
                                  test_support::json(R"({"action":{"type":"cashier","method":"pay"},"pwd":"222222"})")}));
    // A success with status payment_result makes the host present a tip, followed by a result.
    EXPECT_EQ(host->described(), (std::vector<std::string>{"present 2: tip 0 确认收货成功！ payment_result", "result 0"}));
}

// Tapping a card field lifts the page by 250 only in landscape, with an animation, and resigning
// puts the offset and content size back with scrolling still off.
TEST_F(SPConfirmViewControllerTest, ACardFieldsKeyboardLiftsThePageInLandscapeOnly) {
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        UIApplication::sharedApplication()->setStatusBarOrientation(landscape ? UIInterfaceOrientationLandscapeLeft
                                                                              : UIInterfaceOrientationPortrait);
        auto cashier = openCashier();
        ASSERT_TRUE(cashier);
        auto page = cashier->hConfirmSv();
        toFirstQuickBank(cashier);
        auto icbc = cashier->scrollCardview()->centercardinfo();
        ASSERT_TRUE(tap(icbc->cardTextField()));
        EXPECT_FALSE(page->isScrollEnabled());
        EXPECT_EQ(page->contentOffset(), CGPointMake(0, landscape ? 250 : 0));
        if (landscape) {
            // Halfway through the lift the presentation layer sits between 0 and 250.
            advance(0.15);
            double y = page->layer()->presentationLayer()->bounds().origin.y;
            EXPECT_GT(y, 10);
            EXPECT_LT(y, 240);
        }
        advance(0.31);
        icbc->cardTextField()->resignFirstResponder();
        // Resigning returns the offset to zero, so the content again equals the page.
        EXPECT_EQ(page->contentOffset(), CGPointZero);
        EXPECT_EQ(page->contentSize(), page->frame().size);
        EXPECT_FALSE(page->isScrollEnabled());
        advance(0.31);
        cashier->view()->removeFromSuperview();
    }
}

// Turned for real through the window's root controller: the middle card stays put, the summary
// columns animate to their landscape frames, and the card field regains the keyboard once the turn
// finishes.
TEST_F(SPConfirmViewControllerTest, TurningTheScreenKeepsTheMiddleCardAndRelaysTheSummary) {
    auto cashier = openCashier();
    ASSERT_TRUE(cashier);
    for (auto orientation : {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                             UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight})
        EXPECT_TRUE(cashier->shouldAutorotateToInterfaceOrientation(orientation));
    // The host's window shows the cashier as its root screen, so the platform turns it.
    cashier->view()->removeFromSuperview();
    // The platform rotates only the root controller's view, so the cashier is made the window's
    // root.
    window->setRootViewController(cashier);
    toFirstQuickBank(cashier);
    auto carousel = cashier->scrollCardview();
    auto icbc = carousel->centercardinfo();
    ASSERT_TRUE(tap(icbc->cardTextField()));
    auto sellerName = cashierSummaryRow(cashier, "交易对方")->infoNameLabel();
    EXPECT_EQ(sellerName->frame().origin.x, 339);

    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_EQ(cashier->view()->bounds().size, CGSizeMake(1024, 768));
    EXPECT_EQ(carousel->frame().size.width, 974);
    EXPECT_EQ(carousel->centercardinfo(), icbc);
    // The middle card moves by half the width gained, (974 - 718) / 2 = 128, so it goes from 191
    // to 319.
    EXPECT_EQ(icbc->frame().origin.x, 319);
    EXPECT_FALSE(icbc->cardTextField()->isFirstResponder());
    // The summary's second column moves in 0.2 s.
    EXPECT_EQ(sellerName->frame(), CGRectMake(464, 75, 230, 14));
    EXPECT_EQ(cashierSummaryRow(cashier, "交易对方")->infoValueLabel()->frame(), CGRectMake(464, 99, 230, 14));
    advance(0.1);
    double x = sellerName->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(x, 339);
    EXPECT_LT(x, 464);
    // When the turn is over the field has the keyboard again, and the page rises for it.
    advance(0.31);
    EXPECT_TRUE(icbc->cardTextField()->isFirstResponder());
    // The refocused field lifts the page by 250, as a landscape card field does.
    EXPECT_EQ(cashier->hConfirmSv()->contentOffset(), CGPointMake(0, 250));

    icbc->cardTextField()->resignFirstResponder();
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.41);
    EXPECT_EQ(carousel->frame().size.width, 718);
    // Back in portrait the card returns to 191, which is 319 - 128.
    EXPECT_EQ(icbc->frame().origin.x, 191);
    EXPECT_FALSE(icbc->cardTextField()->isFirstResponder());
    EXPECT_EQ(sellerName->frame(), CGRectMake(339, 75, 200, 14));
}
