// The payment hand-off against the main screen stand-in: routing by switch, caller and
// action; bought trades; the kit's screens and close requests; the leave guard by
// name; leaving the cashier.
#include "Support/Coinwell/CoinwellTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace coinwell_test {
namespace {

class HandOffTest : public CoinwellTest {
protected:
    // The kit's orders as (picture, number).
    static std::shared_ptr<QDTrade> trade(const std::string& json) {
        return QDModel::modelWithJSON<QDTrade>(test_support::json(json));
    }
    // Shows all three kit screens: cashier, voz panel, bottom panel.
    void showEveryKitScreen() {
        // The step navigation must be set first, because a cashier (type 0) is pushed on it. The
        // order 0, 1, 2 also matters: a cashier asked for while a voz panel shows waits for that
        // panel to close (see KitScreensShowInTheirSlots). Asked for first, all three stay up.
        // Each settle lets one presentation finish before the next request.
        handOff->setCurrentStepController(mainScreen->trades);
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
        settle();
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 1);
        settle();
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 2);
        settle();
    }
    // Each slot is read from a different place: the cashier is whatever is pushed on the trades
    // step navigation, the voz panel is the toolbar's embedded modal, and the bottom panel is the
    // main screen's slided modal.
    bool cashierShown() const { return pushedOn(mainScreen->trades) != nullptr; }
    bool vozShown() const { return mainScreen->toolbar->embedModalViewController() != nullptr; }
    bool bottomShown() const { return mainScreen->qdSlidedModalViewController() != nullptr; }
};

TEST_F(HandOffTest, RoutesEveryCallerBySwitchActionAndNumbers) {
    struct Case {
        const char* name;
        bool secureSwitch;
        bool allowed;
        std::vector<std::string> numbers;
        std::optional<std::string> url;
        int32_t action;
        // expected
        std::optional<std::string> cashierURL;  // the page pushed, nullopt: none
        bool onTrip;
        std::vector<int32_t> modules;
        size_t kitOrderCount;
        size_t refreshes;
    };
    // Each row reads as: secure switch, allowed flag, numbers, address and action, then the
    // expected page address, whether it lands on the trips stack, the modules reported, the orders
    // handed to the kit and the refresh notes. For example, "kit" (switch on, allowed, two
    // numbers, action 1) pushes no page, gives the kit 2 orders, reports module 5 and posts 1
    // refresh. "switch on, help pay" is not allowed, so it opens the given address on the web
    // instead.
    const std::vector<Case> cases = {
        {"switch off, allowed", false, true, {"T1"}, std::nullopt, 1, VOX::tradePayURL("T1"), false, {5}, 0, 1},
        {"switch on, help pay", true, false, {"T1"}, std::string("http://pay.test/next?o=1"), 1,
         std::string("http://pay.test/next?o=1"), false, {5}, 0, 1},
        {"three numbers", false, false, {"T1", "T2", "T3"}, std::nullopt, 1, VOX::batchPayURL({"T1", "T2", "T3"}),
         false, {5}, 0, 1},
        {"confirm receipt", false, true, {"T1"}, std::nullopt, 2, VOX::tradePayURL("T1"), false, {7}, 0, 0},
        {"flight", false, true, {"T1"}, std::nullopt, 3, VOX::tradePayURL("T1"), true, {}, 0, 0},
        {"kit", true, true, {"T1", "T2"}, std::nullopt, 1, std::nullopt, false, {5}, 2, 1},
        {"unknown action", false, true, {"T1"}, std::nullopt, 9, std::nullopt, false, {}, 0, 0},
    };
    // A fresh fixture for every case, so a page pushed by one row cannot still sit on the stack,
    // or hold the guard, when the next row is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QDPrefsHelper::setCoinwellSecurityEnabled(c.secureSwitch);
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(c.numbers, nullptr, c.url, c.action,
                                                                                  c.allowed);
        settle();
        // Action 3 ("flight") pushes on the trips step navigation and every other action pushes on
        // trades; the stack not chosen must stay empty.
        auto steps = c.onTrip ? mainScreen->trips : mainScreen->trades;
        auto other = c.onTrip ? mainScreen->trades : mainScreen->trips;
        auto page = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(steps));
        EXPECT_FALSE(pushedOn(other));
        EXPECT_EQ(page != nullptr, c.cashierURL.has_value());
        if (page && c.cashierURL) {
            EXPECT_EQ(page->url(), c.cashierURL);
            // The step navigation sizes the cashier at 974 wide in landscape and 718 in portrait.
            // The page here takes the landscape width, 974.
            EXPECT_EQ(steps->vozContentInfo()->widthForLandscape(), 974);
            EXPECT_EQ(steps->vozContentInfo()->widthForPortrait(), 718);
            EXPECT_DOUBLE_EQ(page->view()->frame().size.width, 974);
        }
        // The leave guard is held exactly when a web cashier was pushed, so rows that push
        // nothing, such as "kit" and "unknown action", leave it released.
        EXPECT_EQ(QDXCoinwellUtility::isInCoinwelling(), c.cashierURL.has_value());
        EXPECT_EQ(mainScreen->modules, c.modules);
        EXPECT_EQ(kitOrders().size(), c.kitOrderCount);
        EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), c.refreshes);
        // The refresh note carries the int value 1 whenever one is posted.
        if (c.refreshes) EXPECT_EQ(lastNote(QDXCoinwellUtility::kRefreshTradeListNotification)->intValue(), 1);
        // Only the "kit" row gets here. Its second order is T2 with the placeholder picture, and
        // the kit is handed the session "wap-sid-1" and the hand-off as its delegate.
        if (c.kitOrderCount) {
            EXPECT_EQ(kitOrders()[1], std::make_pair(std::string("https://img.test/placeholder.jpg"), std::string("T2")));
            EXPECT_EQ(SPForQuendaLib::shareLib()->extoken(), "wap-sid-1");
            EXPECT_EQ(SPForQuendaLib::shareLib()->delegate(), static_cast<SPForQuendaLibDelegate*>(handOff.get()));
        }
    }
}

TEST_F(HandOffTest, OrderListsKeepNumbersAndRecordsAndSkipTheRest) {
    auto record = SPOrder::initWithImageTradeNum(std::string("https://img.test/r.jpg"), "R1");
    // A mix of two numbers, one record, a number value and a dictionary: only strings and SPOrder
    // records are kept, in their order.
    Array mixed{Value("T1"), Value(record), Value(7), Value::dictionary(), Value("T2")};
    // The numbers list takes each string as is and a record's trade number, so the record gives
    // "R1".
    EXPECT_EQ(QDXCoinwellUtility::getWapOrderArray(mixed), (std::vector<std::string>{"T1", "R1", "T2"}));
    // The records list keeps the given record as the same object and wraps each string in a new
    // record with the placeholder picture.
    auto records = QDXCoinwellUtility::getSPOrderArray(mixed);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->tradePicPath(), "https://img.test/placeholder.jpg");
    EXPECT_EQ(records[1], record);
    EXPECT_EQ(records[2]->tradeNum(), "T2");

    struct Case {
        std::vector<std::string> numbers;
        std::optional<std::string> url;
    };
    // Three cases: no numbers give no address, one number (even with "&" in it) gives the
    // single-trade address, and two give the batch address. The controller factory and the
    // utility's path must agree on each.
    for (const auto& c : std::vector<Case>{{{}, std::nullopt},
                                           {{"A&b=1"}, VOX::tradePayURL("A&b=1")},
                                           {{"A", "B"}, VOX::batchPayURL({"A", "B"})}}) {
        EXPECT_EQ(TradeCoinwellWapController::initWithTradeNoArray(c.numbers)->url(), c.url);
        Array values(c.numbers.begin(), c.numbers.end());
        EXPECT_EQ(QDXCoinwellUtility::wapControllerOfOderIds(values)->url(), c.url);
    }
}

// The base utility's three entry points show nothing, report no module and hand the kit no orders,
// even with the secure switch on; its useCoinwellFortiva answers false.
TEST_F(HandOffTest, BaseUtilityShowsAndStartsNothing) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    QDCoinwellUtility::gotoCoinwellForOrderIdFromController("T1", nullptr);
    QDCoinwellUtility::gotoCoinwellForOrderIdsFromControllerFortiva({Value("T1")}, nullptr, true);
    QDCoinwellUtility::gotoCoinwellForTradeFromControllerActionFortiva(trade(R"({"coinwell_no":"C"})"), nullptr, 1, true);
    settle();
    EXPECT_FALSE(QDCoinwellUtility::useCoinwellFortiva());
    EXPECT_FALSE(cashierShown());
    EXPECT_TRUE(mainScreen->modules.empty());
    EXPECT_TRUE(kitOrders().empty());
}

// Action 9 is routed nowhere. A later kit request for a cashier (type 0) still pushes nothing on
// either stack and leaves the guard released.
TEST_F(HandOffTest, UnknownActionShowsNoCashierEvenWhenTheKitAsksForOne) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T1"}, nullptr,
                                                                              std::nullopt, 9, true);
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    EXPECT_FALSE(cashierShown());
    EXPECT_FALSE(pushedOn(mainScreen->trips));
    EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
}

TEST_F(HandOffTest, BoughtTradeOrdersCarryPictureAndFreightInsurance) {
    const std::string insured =
        R"({"tid":42,"coinwell_no":"C42","pic_path":"https://img.test/p","has_yfx":true,"yfx_id":"Y42"})";
    struct Case {
        const char* name;
        std::string trade;
        int32_t action;
        std::vector<std::pair<std::string, std::string>> orders;
    };
    // A picture gains "_60x60.jpg". Paying (action 1) an insured trade adds the insurance number
    // Y42 with the placeholder picture, while confirming (action 2) hands only the trade. Without
    // its own picture, the first sub-order's picture is used, and with no sub-orders the
    // placeholder is used.
    const std::vector<Case> cases = {
        {"pay, insured", insured, 1,
         {{"https://img.test/p_60x60.jpg", "C42"}, {"https://img.test/placeholder.jpg", "Y42"}}},
        {"confirm, insured", insured, 2, {{"https://img.test/p_60x60.jpg", "C42"}}},
        {"picture of the first sub-order", R"({"coinwell_no":"C1","orders":[{"pic_path":"https://img.test/s"},{"pic_path":"https://img.test/t"}]})",
         1, {{"https://img.test/s_60x60.jpg", "C1"}}},
        {"no picture", R"({"coinwell_no":"C2","orders":[]})", 1, {{"https://img.test/placeholder.jpg", "C2"}}},
    };
    // The switch is set once for every row. Each row expects exactly its own orders, so each call
    // replaces the kit's orders rather than adding to them.
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDXCoinwellUtility::gotoCoinwellForTradeFromControllerActionFortiva(trade(c.trade), nullptr, c.action, true);
        EXPECT_EQ(kitOrders(), c.orders);
    }
    EXPECT_FALSE(cashierShown());
}

TEST_F(HandOffTest, BoughtTradeWithoutTheKitOpensTheWebPages) {
    auto bought = trade(R"({"tid":42,"coinwell_no":"C42","has_yfx":true,"yfx_id":"Y42"})");
    // The bought-trades lists reach the trade entry by name.
    const Value byName[] = {Value(std::static_pointer_cast<NSObject>(bought)),
                            Value(std::static_pointer_cast<NSObject>(std::make_shared<UIViewController>())), Value(2),
                            Value(true)};
    // Set by performClassSelector only when the selector was found on the class and run.
    bool reached = false;
    performClassSelector(NSClassFromString("QDXCoinwellUtility"), "gotoCoinwellForTrade:fromController:action:fortiva:",
                         byName, &reached);
    EXPECT_TRUE(reached);
    settle();
    auto confirm = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->action(), 2);
    EXPECT_EQ(confirm->coinwellNo(), "C42");
    EXPECT_EQ(mainScreen->modules, std::vector<int32_t>{7});

    // Paying runs the order-number road once more: module 5 and the refresh again.
    QDXCoinwellUtility::resetForTesting();
    mainScreen->trades->popToRootViewControllerAnimated(false);
    settle();
    notes.clear();
    QDXCoinwellUtility::gotoCoinwellForTradeFromControllerActionFortiva(bought, nullptr, 1, true);
    settle();
    auto pay = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
    ASSERT_TRUE(pay);
    // Paying an insured trade opens the batch address for both the trade number and the insurance
    // number, C42 then Y42.
    EXPECT_EQ(pay->url(), VOX::batchPayURL({"C42", "Y42"}));
    // The pay path adds module 5 twice after the earlier 7, and posts two refresh notes.
    EXPECT_EQ(mainScreen->modules, (std::vector<int32_t>{7, 5, 5}));
    EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 2u);
}

TEST_F(HandOffTest, KitScreensShowInTheirSlots) {
    handOff->setCurrentStepController(mainScreen->trades);
    auto voz = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, voz, 1);
    settle();
    EXPECT_EQ(mainScreen->toolbar->embedModalViewController(), voz);
    // The voz panel sits in the toolbar's embedded slot at a height of 188.
    EXPECT_DOUBLE_EQ(voz->view()->frame().size.height, 188);
    EXPECT_TRUE(handOff->isShowingVoz());

    // The cashier waits for the voz panel to close.
    auto cashier = kitScreen();
    // The request is taken at once (isShowingCachier is true), but the push waits until the voz
    // panel has closed, which takes the settle below.
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, cashier, 0);
    EXPECT_TRUE(handOff->isShowingCachier());
    EXPECT_FALSE(cashierShown());
    settle();
    EXPECT_FALSE(vozShown());
    EXPECT_EQ(pushedOn(mainScreen->trades), cashier);
    EXPECT_DOUBLE_EQ(cashier->view()->frame().size.width, 974);

    auto bottom = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, bottom, 2);
    settle();
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), bottom);
    EXPECT_EQ(mainScreen->slidedModalViewPosition(), QDContainerViewController::kSlidePositionBottom);
    EXPECT_TRUE(QDXCoinwellUtility::isInCoinwelling());

    // Type 7 is no known slot: the bottom panel showing stays as it was.
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 7);
    settle();
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), bottom);
}

// The discount detail closes as its payment goes out; the result may come back while it still
// slides out, and then slides in after it. A sheet closed again before its turn never shows.
TEST_F(HandOffTest, ASheetAskedForWhileTheLastOneSlidesOutFollowsIt) {
    handOff->setCurrentStepController(mainScreen->trades);
    auto discount = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, discount, 2);
    settle();
    ASSERT_EQ(mainScreen->qdSlidedModalViewController(), discount);

    // Close request 1 takes the bottom panel away (see CloseRequestsTakeScreensAwayInOrder). The
    // next request comes before any settle, while the panel is still sliding out.
    handOff->destoryViewControllerWithType(1);
    auto result = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, result, 2);
    // The queued sheet already counts as the bottom panel shown and holds the guard before it has
    // slid in.
    EXPECT_TRUE(handOff->isShowingBottom());
    EXPECT_TRUE(QDXCoinwellUtility::isInCoinwelling());
    settle(3);
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), result) << "the result follows the discount detail";
    EXPECT_FALSE(discount->view()->superview());

    // Closed while it waits: nothing slides in, and nothing holds the guard.
    handOff->destoryViewControllerWithType(1);
    auto late = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, late, 2);
    // Request 0 closes everything, including the sheet still waiting its turn, so it never slides
    // in and the guard is released.
    handOff->destoryViewControllerWithType(0);
    settle(3);
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), nullptr);
    EXPECT_FALSE(handOff->isShowingBottom());
    EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
}

// A payment refused for a lapsed login ends with the kit's sheet over the login panel that
// another screen opened: the kit closes what it showed, never that panel. A voz panel the kit
// asks for while another panel is up cannot show, and holds nothing.
TEST_F(HandOffTest, TheKitClosesOnlyItsOwnPanelsNeverTheLoginPanelUnderThem) {
    handOff->setCurrentStepController(mainScreen->trades);
    // The login panel is put up on the toolbar directly, not through the hand-off, so the hand-off
    // holds no record of it.
    auto login = std::make_shared<UIViewController>();
    mainScreen->toolbar->presentEmbedModalViewControllerTypeWithHeightAnimated(login, QDEmbedModalTypeDismissOnTap,
                                                                               188, false);
    settle();
    ASSERT_EQ(mainScreen->toolbar->embedModalViewController(), login);

    // The kit's voz request finds the embedded slot taken. It is dropped: the login panel stays
    // and isShowingVoz stays false.
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 1);
    settle();
    EXPECT_EQ(mainScreen->toolbar->embedModalViewController(), login);
    EXPECT_FALSE(handOff->isShowingVoz()) << "the kit's panel did not show";
    auto refusal = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, refusal, 2);
    settle();
    ASSERT_EQ(mainScreen->qdSlidedModalViewController(), refusal);

    // Request 0 closes every kit panel, yet the login panel stays because the kit never showed it.
    handOff->destoryViewControllerWithType(0);  // the refusal's 确定
    settle(3);
    EXPECT_FALSE(bottomShown());
    EXPECT_EQ(mainScreen->toolbar->embedModalViewController(), login) << "the login panel stays";
    EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
}

TEST_F(HandOffTest, CashierIsNarrowerInPortrait) {
    // Portrait must be set and laid out before the cashier is pushed, so the step navigation sizes
    // the cashier at 718 rather than the landscape 974.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    window->layoutIfNeeded();
    handOff->setCurrentStepController(mainScreen->trades);
    auto cashier = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, cashier, 0);
    settle();
    ASSERT_EQ(pushedOn(mainScreen->trades), cashier);
    EXPECT_DOUBLE_EQ(cashier->view()->frame().size.width, 718);
}

TEST_F(HandOffTest, CloseRequestsTakeScreensAwayInOrder) {
    struct Case {
        int32_t type;
        // What is gone right after the call (the first step only) and at the end.
        bool bottomFirst, vozFirst, cashierFirst;
        bool bottomGone, vozGone, cashierGone;
    };
    // Type 0 closes all three. Types 1 and 3 close one panel, 2 and 4 a panel and the cashier, 5
    // the cashier only, 6 both panels, and 8 nothing.
    const std::vector<Case> cases = {
        {0, true, false, false, true, true, true},   {1, true, false, false, true, false, false},
        {2, true, false, false, true, false, true},  {3, false, true, false, false, true, false},
        {4, false, true, false, false, true, true},  {5, false, false, true, false, false, true},
        {6, false, true, false, true, true, false},  {8, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every case starts from a new fixture with all three screens up again.
        TearDown();
        SetUp();
        showEveryKitScreen();
        ASSERT_TRUE(cashierShown() && vozShown() && bottomShown());
        handOff->destoryViewControllerWithType(c.type);
        EXPECT_EQ(!handOff->isShowingBottom(), c.bottomFirst);
        EXPECT_EQ(!handOff->isShowingVoz(), c.vozFirst);
        EXPECT_EQ(!handOff->isShowingCachier(), c.cashierFirst);
        settle(3);
        EXPECT_EQ(!bottomShown(), c.bottomGone);
        EXPECT_EQ(!vozShown(), c.vozGone);
        EXPECT_EQ(!cashierShown(), c.cashierGone);
        // The guard stays held while any of the three screens is still up.
        EXPECT_EQ(QDXCoinwellUtility::isInCoinwelling(), !(c.bottomGone && c.vozGone && c.cashierGone));
    }
}

// Adds the leave question, reached through the runtime by selector name as other screens reach it.
class LeaveGuardTest : public HandOffTest {
protected:
    // Held in a shared_ptr so the block below captures a copy of the pointer and its increments
    // show up in the fixture's counter.
    std::shared_ptr<size_t> runs = std::make_shared<size_t>(0);
    Value askByName() {
        auto block = NSBlock::blockWithFunction([runs = runs] { ++*runs; });
        Value args[] = {Value(block)};
        return performClassSelector(NSClassFromString("QDXCoinwellUtility"), "showInCoinwellAlertBackup:", args);
    }
    static bool inCoinwellingByName() {
        return performClassSelector(NSClassFromString("QDXCoinwellUtility"), "isInCoinwelling", {}).boolValue();
    }
    // Null when no slided modal shows or when it is of another kind.
    std::shared_ptr<QDXVerifyViewController> question() const {
        return std::dynamic_pointer_cast<QDXVerifyViewController>(mainScreen->qdSlidedModalViewController());
    }
};

// With nothing of the payment showing, asking to leave shows no question and does not run the
// block either.
TEST_F(LeaveGuardTest, NothingShowingAsksNothing) {
    EXPECT_FALSE(inCoinwellingByName());
    askByName();
    settle();
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_EQ(*runs, 0u);
}

TEST_F(LeaveGuardTest, CancelKeepsThePaymentAndConfirmClosesItThenRuns) {
    handOff->setCurrentStepController(mainScreen->trades);
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    auto voz = kitScreen();
    auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
    voz->view()->addSubview(field);
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, voz, 1);
    settle();
    field->becomeFirstResponder();
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(inCoinwellingByName());

    askByName();
    settle();
    // The question takes the keyboard away from the voz panel's field before it shows.
    EXPECT_FALSE(field->isFirstResponder());
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->titleLabel()->text(), "确定要退出币泉吗");
    {
        RenderedView shot(*window);
        shot.save("CoinwellLeaveQuestion");
        auto title = question()->titleLabel();
        CGRect titleInWindow = title->convertRectToView(title->bounds(), window.get());
        // More than 20 non-white pixels inside the title's rectangle in the rendered window show
        // that the title text was actually drawn.
        EXPECT_GT(shot.countDiffering(titleInWindow, CGPixel{255, 255, 255, 255}), 20);
    }
    // The cross button keeps the payment: the cashier and voz panel stay, complete() stays true
    // and the block does not run.
    ASSERT_TRUE(UITouchInjector::tap(question()->crossButton()));
    settle();
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_TRUE(cashierShown() && vozShown());
    EXPECT_TRUE(handOff->complete());
    EXPECT_EQ(*runs, 0u);

    askByName();
    settle();
    ASSERT_TRUE(question());
    // The check button closes the payment's screens and only then runs the block, once; complete()
    // turns false.
    ASSERT_TRUE(UITouchInjector::tap(question()->checkButton()));
    settle(3);
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController());
    EXPECT_FALSE(vozShown());
    EXPECT_FALSE(cashierShown());
    EXPECT_FALSE(inCoinwellingByName());
    EXPECT_EQ(*runs, 1u);
    EXPECT_FALSE(handOff->complete());
}

TEST_F(HandOffTest, ACashierThatLeftItsStepNavigationAnyWayNoLongerHoldsTheGuard) {
    // The guard is one for the process: it must not outlive the cashier it stands for.
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<QDStepNavigationController>&)> leave;
        bool stillHeld;
    };
    // Only a cashier left on its stack keeps the guard. Being popped, its step navigation
    // released, or its view taken off screen each release it.
    const std::vector<Case> cases = {
        {"left alone", [](auto&) {}, true},
        {"popped while another screen is the step navigation's delegate",
         [](auto& steps) {
             // A different hand-off is the step navigation's delegate, so this hand-off is not
             // told of the pop, yet the guard is still released.
             auto other = std::make_shared<QDXCoinwellUtility>();
             steps->setDelegate(WeakDelegate<QDStepNavigationControllerDelegate>(other));
             steps->popToRootViewControllerAnimated(false);
         },
         false},
        {"its step navigation let go (the main screen went away)", [](auto& steps) { steps.reset(); }, false},
        {"its step navigation taken off the screen (the flight order holding it closed)",
         [](auto& steps) { steps->view()->removeFromSuperview(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the utility reset and a new step navigation on the main screen,
        // holding the kit's cashier.
        QDXCoinwellUtility::resetForTesting();
        auto steps = QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        mainScreen->view()->addSubview(steps->view());
        handOff->setCurrentStepController(steps);
        QDXCoinwellUtility::gotoCoinwellController(kitScreen());
        settle();
        ASSERT_TRUE(QDXCoinwellUtility::isInCoinwelling());
        c.leave(steps);
        settle();
        EXPECT_EQ(QDXCoinwellUtility::isInCoinwelling(), c.stillHeld);
        // Nothing is asked of a user leaving the module then.
        QDXCoinwellUtility::showInCoinwellAlertBackup([] {});
        settle();
        EXPECT_EQ(mainScreen->qdSlidedModalViewController() != nullptr, c.stillHeld);
        // Dismissing the question shown in the held case keeps it from standing over the next
        // case.
        if (c.stillHeld) mainScreen->dismissSlidedViewControllerAnimatedCompletion(false, nullptr);
    }
}

TEST_F(LeaveGuardTest, AfterTheResultLeavingAsksNothingAndClosesThePayment) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T1"}, nullptr,
                                                                              std::nullopt, 1, true);
    settle();
    // The kit's cashier, then its result dialog ("成功付款…") at the bottom.
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    auto result = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, result, 2);
    // Result status 0 is reported while the result sheet shows. From then on, leaving needs no
    // question.
    handOff->paymentReslutStatusType(0);
    settle();
    ASSERT_TRUE(cashierShown() && bottomShown());
    EXPECT_TRUE(inCoinwellingByName());

    // The buyer leaves the result by the toolbar.
    askByName();
    settle(3);
    EXPECT_FALSE(question()) << "no \"确定要退出币泉吗\" after the result";
    EXPECT_EQ(*runs, 1u);
    EXPECT_FALSE(bottomShown());
    EXPECT_FALSE(cashierShown());
    EXPECT_FALSE(inCoinwellingByName());

    // The next payment has no result yet: leaving it asks again.
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T2"}, nullptr,
                                                                              std::nullopt, 1, true);
    settle();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    // A new payment starts with no result, so the next leave shows the question again and the
    // block stays unrun.
    EXPECT_FALSE(handOff->resultShown());
    askByName();
    settle();
    EXPECT_TRUE(question());
    EXPECT_EQ(*runs, 1u);
}

TEST_F(HandOffTest, GoingBackFromTheCashierClosesTheKitsPanelsWithIt) {
    handOff->setCurrentStepController(mainScreen->trades);
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 1);
    settle();
    ASSERT_TRUE(cashierShown() && vozShown());

    // The buyer goes back a step from the cashier while the kit's panel is up.
    mainScreen->trades->popViewControllerAnimated(true);
    settle(3);
    EXPECT_FALSE(cashierShown());
    EXPECT_FALSE(vozShown()) << "the kit's panel does not outlive its cashier";
    EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
    QDXCoinwellUtility::showInCoinwellAlertBackup([] {});
    settle();
    EXPECT_FALSE(mainScreen->qdSlidedModalViewController()) << "nothing is asked later";

    // The hand-off closing the cashier itself (close request 5) leaves the other panels to the kit.
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    auto bottom = kitScreen();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, bottom, 2);
    settle();
    // Request 5 closes the cashier alone, and the bottom panel the kit showed stays in its slot.
    handOff->destoryViewControllerWithType(5);
    settle(3);
    EXPECT_FALSE(cashierShown());
    EXPECT_EQ(mainScreen->qdSlidedModalViewController(), bottom);
}

TEST_F(HandOffTest, PoppingTheCashierEndsThePaymentAndRefreshesLater) {
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T1"}, nullptr,
                                                                              std::nullopt, 1, true);
    settle();
    ASSERT_TRUE(cashierShown());
    notes.clear();
    mainScreen->trades->popViewControllerAnimated(true);
    // The guard is released as soon as the pop starts, while the refresh waits for the timer.
    EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
    // The refresh fires 0.5 s after the pop: nothing by 0.49 s, and one note by 0.51 s, carrying
    // the hand-off.
    clock->advance(0.49);
    main->runUntilIdle();
    EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 0u);
    clock->advance(0.02);
    main->runUntilIdle();
    ASSERT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 1u);
    EXPECT_EQ(lastNote(QDXCoinwellUtility::kRefreshTradeListNotification)->objectAs<QDXCoinwellUtility>(), handOff);
}

// Screens learn of a payment: the kit's result asks the trade counts again and reloads every
// list at once; leaving the cashier does both again 0.5 s later.
TEST_F(HandOffTest, APaymentsResultAndLeavingItsCashierAskTheCountsAndReloadTheLists) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T1"}, nullptr,
                                                                              std::nullopt, 1, true);
    settle();
    handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
    settle();
    notes.clear();
    EXPECT_EQ(mainScreen->countsAsked, 0u);
    // The result asks the counts and posts a refresh at once, before any settle.
    handOff->paymentReslutStatusType(0);
    EXPECT_EQ(mainScreen->countsAsked, 1u);
    ASSERT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 1u);
    EXPECT_EQ(lastNote(QDXCoinwellUtility::kRefreshTradeListNotification)->objectAs<QDXCoinwellUtility>(), handOff)
        << "every list, not only one kind";

    // 确定 on the result: the kit closes its cashier.
    handOff->destoryViewControllerWithType(5);
    clock->advance(0.51);
    main->runUntilIdle();
    EXPECT_EQ(mainScreen->countsAsked, 2u);
    EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 2u);
}

// However a kit payment ends, the screens learn of it once: a refusal before any cashier
// ("没有可支付的交易。", the kit's tip, then close request 0), the identity check of a device
// the kit does not trust yet left by its question or by the toolbar, the cashier closed, a
// result. Each asks the trade counts again and reloads the lists exactly once.
TEST_F(HandOffTest, EveryWayAKitPaymentEndsAsksTheCountsOnce) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    auto bottom = [this] {
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 2);
        settle();
    };
    auto voz = [this] {
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 1);
        settle();
    };
    auto cashier = [this] {
        handOff->viewControllerWithOrderViewControllerAndviewControllerType({}, kitScreen(), 0);
        settle();
    };
    // Each case ends one kit payment in a different way. Its checks after settle(3) expect the
    // guard released and one count request and one refresh note, whatever path the end took.
    const std::vector<Case> cases = {
        {"refused before any cashier",
         [&] {
             bottom();
             handOff->destoryViewControllerWithType(0);
         }},
        {"the identity check left by its question",
         [&] {
             voz();
             bottom();  // "安全认证尚未成功，确认退出快捷支付？"
             handOff->destoryViewControllerWithType(0);
         }},
        {"the identity check left by the toolbar",
         [&] {
             voz();
             // The leave question is put up first, and backup is called while it shows.
             QDXCoinwellUtility::showInCoinwellAlertBackup([] {});
             settle();
             QDXCoinwellUtility::backup();
         }},
        {"the cashier closed without a payment",
         [&] {
             cashier();
             bottom();
             handOff->destoryViewControllerWithType(0);
         }},
        {"a result without a cashier",
         [&] {
             bottom();
             // The result is reported without any cashier having been pushed, and close request 0
             // follows it.
             handOff->paymentReslutStatusType(1);
             handOff->destoryViewControllerWithType(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new fixture. Notes are cleared after routing, so only what the case's
        // end posts is counted.
        TearDown();
        SetUp();
        QDPrefsHelper::setCoinwellSecurityEnabled(true);
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(std::vector<std::string>{"T1"},
                                                                                  nullptr, std::nullopt, 1, true);
        settle();
        notes.clear();
        c.end();
        settle(3);
        EXPECT_FALSE(QDXCoinwellUtility::isInCoinwelling());
        EXPECT_EQ(mainScreen->countsAsked, 1u);
        EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 1u);
    }
}

}  // namespace
}  // namespace coinwell_test
