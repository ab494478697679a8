// The order rating screen pushed on a step navigation in a key window, driven by taps
// and the keyboard in virtual time against the loopback gateway: rows, kept input,
// the submission and what follows it, load and submit failures with the login gate
// (a stand-in under its name), and the keyboard.
#include "OrderRateTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Account/QDXMainOrderRateInfoCell.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateViewController.h"
#include "Libraries/QDXScreens/Account/QDXSubOrderRateInfoCell.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/RunLoop/NotificationRecording.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace account_test;
using namespace order_rate_test;

namespace {

// Gateway method names that sentFor and serveInTurn match against. A request names its method in
// the "api" query item, or, for a POST, in the "api" form item.
constexpr const char* kRateLoad = "kapi.order.getOrderRateInfo";
constexpr const char* kRateSubmit = "kapi.order.doRate";

// The fixture pushes one QDXOrderRateViewController onto a step navigation in the key window. It
// records each QDXRefreshTradeListNotification in notes, so a test can check when the finished
// trade list is told to reload and with what object.
class OrderRateScreenTest : public OrderRateGatewayTest<AccountScreenTest>, public NotificationRecording {
protected:
    // The gate is a member, so it is built before SetUp and destroyed after TearDown. Its
    // constructor clears OrderRateGateStandIn's completions and loggedInWhenAsked, so each test
    // starts with empty lists.
    OrderRateGateInstalled gate;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDXOrderRateViewController> screen;
    // The observer token is removed in TearDown. After that, the block that captures this can no
    // longer be called once the fixture is gone.
    std::shared_ptr<NSObject> observer = std::make_shared<NSObject>();

    // The base SetUp routes gateway requests and logs in. The layout numbers the tests assert,
    // such as the table's origin y of 68, are measured with the status bar hidden and in
    // landscape-left. The screen is made here but not pushed, so each test decides when the load
    // request goes out.
    void SetUp() override {
        OrderRateGatewayTest::SetUp();
        NSNotificationCenter::defaultCenter()->addObserver(
            observer, "QDXRefreshTradeListNotification", Value(),
            [this](const std::shared_ptr<NSNotification>& n) { notes.emplace_back(n->name(), n->object()); });
        auto app = UIApplication::sharedApplication();
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        steps = QDStepNavigationController::initWithRootViewController(root);
        QDOrientation::setRootViewController(steps);
        show(steps);
        // The trade's sid "8888001" comes back as the load request's orderId, as the first test
        // checks.
        auto trade = QDModel::modelWithJSON<QDTrade>(json(R"({"tid":1234,"sid":"8888001","title":"一笔交易"})"));
        screen = QDXOrderRateViewController::initWithTrade(trade);
    }
    // The steps are reversed from SetUp: the observer goes first, then the keyboard is reset so no
    // test inherits a visible keyboard, then the orientation root is cleared before the navigation
    // is released. The base TearDown runs last.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        UIKeyboard::sharedKeyboard()->resetForTesting();
        QDOrientation::setRootViewController(nullptr);
        screen = nullptr;
        steps = nullptr;
        OrderRateGatewayTest::TearDown();
    }

    // Pushes the screen with the form answered and waits until it shows.
    void openWithForm(const std::string& form) {
        // The answer is queued before the push, because pushing the screen is what sends the load
        // request. The events delegate is added before the push for the same reason: it then hears
        // every callback of the load.
        serveInTurn(kRateLoad, {gatewayAnswer(form)});
        screen->orderRateModel()->addDelegate(events);
        steps->pushViewControllerAnimated(screen, false);
        settle();
        // Loading is finished only when rateInfo is set and the loading view has left the
        // hierarchy. The first settle lets the push transition finish; the second lets the table
        // lay out its rows after the reload.
        ASSERT_TRUE(runUntil([&] { return screen->orderRateModel()->rateInfo() && !screen->loadingView()->superview(); }));
        settle();
    }
    const std::shared_ptr<UITableView>& table() { return screen->rateInfoTableView(); }
    // The cell shown for a row, scrolled into view first.
    template <class Cell>
    std::shared_ptr<Cell> shownCell(int64_t row) {
        // cellForRowAtIndexPath only returns cells on screen, so the row is first scrolled to the
        // top. The dynamic_pointer_cast yields null when the row holds the other cell type, and
        // callers assert on that.
        table()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, row), UITableViewScrollPositionTop, false);
        settle();
        return std::dynamic_pointer_cast<Cell>(table()->cellForRowAtIndexPath(NSIndexPath(0, row)));
    }
    // Taps "提交" and waits for the submit's end.
    void submitAndWait(size_t submitsBefore) {
        // The tap runs inside load, and then the main loop runs until idle, so the answer's
        // handling has finished. The count check then proves the tap sent exactly one new submit
        // request.
        ASSERT_TRUE(load([&] { ASSERT_TRUE(UITouchInjector::tap(screen->submitButton())); }));
        main->runUntilIdle();
        ASSERT_EQ(sentFor(kRateSubmit).size(), submitsBefore + 1);
    }
    Value submitted(size_t n) {
        // The submit's mainOrderRateInfo and subOrderRateInfo are JSON texts nested inside the
        // data JSON. Each is parsed again, so tests compare structures rather than strings.
        Value data = businessData(sentFor(kRateSubmit).at(n));
        return Value::dictionary({{"main", json(data["mainOrderRateInfo"].stringValue())},
                                  {"subs", json(data["subOrderRateInfo"].stringValue())}});
    }
};

}  // namespace

TEST_F(OrderRateScreenTest, ShowsTheItemsThenTheOrderAndSubmitsWithTheFinishedListReloading) {
    openWithForm(formWith(3, true));
    ASSERT_EQ(sentFor(kRateLoad).size(), 1u);
    EXPECT_EQ(businessData(sentFor(kRateLoad)[0]), json(R"({"orderId":"8888001"})"));
    // formWith(3, true) gives three sub-order rows followed by one main row, 4 rows in all. The
    // main row's height, 20 + 54 * 4 = 236, matches the main part's four five-star options.
    ASSERT_EQ(table()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 3)).size.height, 20 + 54 * 4);
    EXPECT_EQ(table()->frame().origin.y, 68);
    EXPECT_EQ(screen->view()->bounds().size.width - CGRectGetMaxX(screen->submitButton()->frame()), 20);
    for (int64_t row = 0; row < 3; ++row) {
        auto cell = shownCell<QDXSubOrderRateInfoCell>(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->subOrderRateInfo()->key, "k" + std::to_string(row));
        EXPECT_EQ(cell->reuseIdentifier(), "SubOrderRateCell");
    }
    auto mainCell = shownCell<QDXMainOrderRateInfoCell>(3);
    ASSERT_TRUE(mainCell);
    EXPECT_EQ(mainCell->reuseIdentifier(), "MainOrderRateCell");
    // Star buttons are zero-based, so tapping index 3 gives serviceQualityScore 4. Likewise index
    // 4 on the first item gives orderMerchandiseScore 5. The untouched items send no score, and
    // send rateResult 1 (the first choice value), an empty feedback and rateAnnoy "0".
    ASSERT_TRUE(UITouchInjector::tap(mainCell->serviceQualityScoreStarControl()->starButtonArray()[3]));
    auto first = shownCell<QDXSubOrderRateInfoCell>(0);
    ASSERT_TRUE(UITouchInjector::tap(first->scoreStarControl()->starButtonArray()[4]));
    RenderedView shot(*screen->view());
    shot.save("OrderRate_screen");

    // The answer is held back, so the HUD and the click record can be checked while the submit is
    // still pending. held->open() releases the answer later.
    auto held = serveHeld(kRateSubmit, gatewayAnswer("{}"));  // the HUD shows meanwhile
    ASSERT_TRUE(UITouchInjector::tap(screen->submitButton()));
    auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "提交中...");
    EXPECT_TRUE(hud->isDescendantOfView(screen->view().get()));
    size_t clicks = 0;
    // Each tracked record is split into fields. A click counts when field 3 is "2101" and field 4
    // ends with "Button-CommentConfirm"; a single tap must give exactly one.
    for (const auto& record : trackedRecords(home.path())) {
        auto f = trace_test::fields(record);
        clicks += f.size() >= 5 && f[3] == "2101" && f[4].ends_with("Button-CommentConfirm");
    }
    EXPECT_EQ(clicks, 1u);

    held->open();
    ASSERT_TRUE(runUntil([&] { return screen->orderRateModel()->requestingMethod() == kRateSubmit; }));
    main->runUntilIdle();
    EXPECT_EQ(submitted(0), json(R"({"main":{"serviceQualityScore":4},"subs":[)"
                                 R"({"key":"k0","orderMerchandiseScore":5,"rateResult":1,"feedback":"","rateAnnoy":"0"},)"
                                 R"({"key":"k1","rateResult":1,"feedback":"","rateAnnoy":"0"},)"
                                 R"({"key":"k2","rateResult":1,"feedback":"","rateAnnoy":"0"}]})"))
        << JSON::write(submitted(0));
    // Right after success the HUD changes to its done state, but the screen stays pushed and no
    // notification has been posted yet.
    EXPECT_EQ(hud->labelText(), "提交成功");
    EXPECT_TRUE(hud->customView());
    EXPECT_EQ(steps->viewControllers().size(), 2u);
    EXPECT_TRUE(notes.empty());

    // The pop comes between 0.49 and 0.51 seconds after success. The refresh notification is
    // posted once, with the number 8 as its object.
    advance(0.49);
    EXPECT_EQ(steps->viewControllers().size(), 2u);
    advance(0.02);
    settle();
    EXPECT_EQ(steps->viewControllers().size(), 1u);
    ASSERT_EQ(noteCount("QDXRefreshTradeListNotification"), 1u);
    EXPECT_EQ(*lastNote("QDXRefreshTradeListNotification"), Value(int64_t(8)));
}

TEST_F(OrderRateScreenTest, EveryPartIsSentEvenWhenItsRowWasNeverShown) {
    struct Case {
        const char* name;
        std::string form;
        const char* mainSent;
        size_t subsSent;
    };
    // The order part has a switch, which always gives a value.
    std::string tenAndOrder = formWith(10, false);
    tenAndOrder.pop_back();
    tenAndOrder += R"(,"mainOrderRateInfo":{"extendsRateOptions":{"gift":)" + anonymousOption() + "}}}";
    const Case cases[] = {
        {"ten items and the order", tenAndOrder, R"({"extendsRateOptions":{"gift":"0"}})", 10},
        {"no order part", formWith(2, false), "{}", 2},
        {"no items", R"({"mainOrderRateInfo":)" + mainPart() + "}", "{}", 0},
    };
    size_t submits = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case pops its controller at the end, so a fresh one is made for the same trade.
        screen = QDXOrderRateViewController::initWithTrade(screen->trade());
        openWithForm(c.form);
        // The submit is answered with a failure, so the screen is not popped after a success. The
        // case's own pop then removes it.
        serveInTurn(kRateSubmit, {gatewayAnswer("{}", "RATE_FAILED::评价未完成")});
        submitAndWait(submits++);
        Value sent = submitted(submits - 1);
        EXPECT_EQ(sent["main"], json(c.mainSent));
        EXPECT_EQ(sent["subs"].count(), c.subsSent);
        if (c.subsSent) {
            EXPECT_EQ(sent["subs"][c.subsSent - 1]["key"], Value("k" + std::to_string(c.subsSent - 1)));
        }
        // rateCellMap holds one cell per item plus one for the order part when the form has one.
        // For ten items it holds 11 entries, so cells exist for rows that never appeared on
        // screen.
        EXPECT_EQ(screen->rateCellMap().size(), c.subsSent + (std::string(c.name) == "no order part" ? 0 : 1));
        steps->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(OrderRateScreenTest, ScrollingAwayAndBackKeepsTheInput) {
    openWithForm(formWith(8, true));
    auto cell = shownCell<QDXSubOrderRateInfoCell>(0);
    ASSERT_TRUE(cell);
    // Star index 1 gives score 2. Segment index 1 picks choice value 0 out of [1, 0, -1]. The
    // switch turned on gives rateAnnoy "1".
    ASSERT_TRUE(UITouchInjector::tap(cell->scoreStarControl()->starButtonArray()[1]));
    ASSERT_TRUE(UITouchInjector::tap(cell->rateResultSegmentControl()->segmentButtons()[1]));
    ASSERT_TRUE(UITouchInjector::tap(cell->rateAnonySwitch()));
    ASSERT_TRUE(UITouchInjector::tap(cell->feedbackField()));
    UIKeyboard::sharedKeyboard()->typeText("还行");
    UIKeyboard::sharedKeyboard()->pressDismissKey();

    // Scrolling to the main row at index 8 takes the first cell out of the window. Coming back
    // must return the very same cell object, still holding its input.
    ASSERT_TRUE(shownCell<QDXMainOrderRateInfoCell>(8));
    EXPECT_FALSE(cell->window()) << "scrolled out of view";
    auto again = shownCell<QDXSubOrderRateInfoCell>(0);
    EXPECT_EQ(again, cell);
    EXPECT_EQ(again->scoreStarControl()->staredIndex(), 1);
    EXPECT_EQ(again->rateResultSegmentControl()->selectedIndex(), 1);
    EXPECT_TRUE(again->rateAnonySwitch()->isOn());
    EXPECT_EQ(again->feedbackField()->text(), "还行");
    EXPECT_EQ(again->rateResultDictionary(),
              json(R"({"key":"k0","orderMerchandiseScore":2,"rateResult":0,"feedback":"还行","rateAnnoy":"1"})"));
}

TEST_F(OrderRateScreenTest, LoadFailuresCoverTheScreenAndReloadOrLogInAgain) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* title;
        const char* subtitle;
        bool asksLogin;
    };
    // The transport case replaces the gateway route with one that closes the connection. The other
    // two cases answer with "code::message" errors. Code 26 is the only one that asks for a new
    // login.
    const Case cases[] = {
        {"transport",
         [&] { server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); }); },
         "加载失败", "请检查您的网络是否连接", false},
        {"server message", [&] { serveInTurn(kRateLoad, {gatewayAnswer("{}", "FAIL_BIZ::订单不存在")}); }, "订单不存在", "",
         false},
        {"new login needed", [&] { serveInTurn(kRateLoad, {gatewayAnswer("{}", "26::请重新登录")}); }, "状态异常",
         "您的登录状态存在异常，点击按钮重新登录", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route and the session are restored at the start of every case. A transport case
        // replaces the route, and the login case starts with the session cleared. The gate's lists
        // are emptied so each case counts its own calls.
        routeGatewayRequests();
        logIn();
        OrderRateGateStandIn::completions().clear();
        OrderRateGateStandIn::loggedInWhenAsked().clear();
        screen = QDXOrderRateViewController::initWithTrade(screen->trade());
        c.fail();
        steps->pushViewControllerAnimated(screen, false);
        settle();
        ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; }));
        settle();
        auto error = screen->errorView();
        EXPECT_EQ(error->superview(), screen->view());
        EXPECT_EQ(error->frame(), screen->view()->bounds());
        EXPECT_EQ(error->titleLabel()->text(), c.title);
        // An empty subtitle means that case does not check the subtitle.
        if (*c.subtitle) {
            EXPECT_EQ(error->subtitleLabel()->text(), c.subtitle);
        }
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新加载");
        EXPECT_FALSE(screen->loadingView()->superview());
        if (std::string(c.name) == "transport") {
            RenderedView shot(*screen->view());
            shot.save("OrderRate_load_failed");
        }

        size_t loads = sentFor(kRateLoad).size();
        // The successful form is queued and the normal route restored before the tap, so "重新加载"
        // can load at once.
        serveInTurn(kRateLoad, {gatewayAnswer(formWith(1, true))});
        routeGatewayRequests();
        ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
        // On a login failure, the tap only asks the gate, while logged out, and sends nothing. A
        // cancelled login, completion(false), keeps the error view and sends no load. Only logIn
        // followed by completion(true) sends the reload.
        if (c.asksLogin) {
            ASSERT_EQ(OrderRateGateStandIn::completions().size(), 1u);
            EXPECT_EQ(OrderRateGateStandIn::loggedInWhenAsked(), std::vector<bool>{false}) << "the session was cleared";
            main->runUntilIdle();
            EXPECT_EQ(sentFor(kRateLoad).size(), loads) << "nothing before the login";
            OrderRateGateStandIn::completions()[0](false);  // cancelled: the error view stays
            main->runUntilIdle();
            EXPECT_EQ(screen->errorView()->superview(), screen->view());
            EXPECT_EQ(sentFor(kRateLoad).size(), loads);
            logIn();
            OrderRateGateStandIn::completions()[0](true);
        } else {
            EXPECT_TRUE(OrderRateGateStandIn::completions().empty());
        }
        // Every case ends with exactly one more load, the error view removed, and 2 rows: one item
        // and the order.
        ASSERT_TRUE(runUntil([&] { return screen->orderRateModel()->rateInfo() != nullptr; }));
        settle();
        EXPECT_EQ(sentFor(kRateLoad).size(), loads + 1);
        EXPECT_FALSE(error->superview());
        EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
        steps->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(OrderRateScreenTest, SubmitFailuresShowInTheBannerAndALoginSendsTheSameChoicesAgain) {
    openWithForm(formWith(1, true));
    auto cell = shownCell<QDXSubOrderRateInfoCell>(0);
    // Segment index 2 is choice value -1. The last submit checks that this value is sent again.
    ASSERT_TRUE(UITouchInjector::tap(cell->rateResultSegmentControl()->segmentButtons()[2]));

    // ERR_SID_INVALID shows the session message ending in "重新提交", and unlike code 26 it does not
    // ask the gate.
    serveInTurn(kRateSubmit, {gatewayAnswer("{}", "ERR_SID_INVALID::会话失效")});
    submitAndWait(0);
    auto prompt = screen->userPromptView();
    EXPECT_EQ(prompt->label()->text(), "提交失败:状态异常,您的登录状态存在异常，点击按钮重新提交");
    EXPECT_FALSE(QDProgressHUDHelper::sharedHUDHelper()->hud()->isShown()) << "the HUD goes at once";
    EXPECT_TRUE(OrderRateGateStandIn::completions().empty());
    EXPECT_EQ(steps->viewControllers().size(), 2u);
    // The banner starts 20 points to the right of the header's first subview.
    EXPECT_EQ(prompt->frame().origin.x, CGRectGetMaxX(screen->headerView()->subviews()[0]->frame()) + 20);
    advance(0.5);
    RenderedView shot(*screen->view());
    shot.save("OrderRate_submit_failed");
    // After 0.5 seconds the banner has had time to scroll its long text. More than 20 non-white
    // pixels, 380 to 480 points into the banner, show that the end of the text is drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(prompt->frame().origin.x + 380, prompt->frame().origin.y, 100, 20),
                                  {255, 255, 255, 255}),
              20)
        << "the banner shows the end of the text";

    serveInTurn(kRateSubmit, {gatewayAnswer("{}", "FAIL_BIZ::评价失败")});
    submitAndWait(1);
    EXPECT_EQ(prompt->label()->text(), "提交失败:评价失败");

    serveInTurn(kRateSubmit, {gatewayAnswer("{}", "26::请重新登录")});
    submitAndWait(2);
    EXPECT_EQ(prompt->label()->text(), "提交失败:状态异常,您的登录状态存在异常，点击按钮重新登录");
    ASSERT_EQ(OrderRateGateStandIn::completions().size(), 1u);
    EXPECT_EQ(OrderRateGateStandIn::loggedInWhenAsked(), std::vector<bool>{false});
    // Cancelling the login leaves the count at the three submits made by taps.
    OrderRateGateStandIn::completions()[0](false);  // cancelled: nothing more is sent
    main->runUntilIdle();
    EXPECT_EQ(sentFor(kRateSubmit).size(), 3u);

    // The fourth submit, again code 26, asks the gate a second time. A success answer is queued
    // and the user logs in before completion(true) is called. That call resends without a tap,
    // making 5 submits, and submit index 4 equals submit index 0.
    serveInTurn(kRateSubmit, {gatewayAnswer("{}", "26::请重新登录")});
    submitAndWait(3);
    ASSERT_EQ(OrderRateGateStandIn::completions().size(), 2u);
    serveInTurn(kRateSubmit, {gatewayAnswer("{}")});
    logIn();
    ASSERT_TRUE(load([&] { OrderRateGateStandIn::completions()[1](true); }));
    main->runUntilIdle();
    ASSERT_EQ(sentFor(kRateSubmit).size(), 5u);
    EXPECT_EQ(submitted(4), submitted(0)) << "the same choices, without a tap";
    EXPECT_EQ(submitted(4)["subs"][0]["rateResult"], Value(int64_t(-1)));
    EXPECT_EQ(prompt->label()->text(), "") << "a successful submit clears the banner";
    advance(0.6);
    EXPECT_EQ(steps->viewControllers().size(), 1u);
}

// Row 3 is the last item, so its feedback field sits low enough that the keyboard would cover it.
TEST_F(OrderRateScreenTest, TheKeyboardShortensTheTableAndATapOutsideEndsEditing) {
    openWithForm(formWith(4, true));
    CGRect restingTable = table()->frame();
    auto cell = shownCell<QDXSubOrderRateInfoCell>(3);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UITouchInjector::tap(cell->feedbackField()));
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->isVisible());
    CGRect keyboard = screen->view()->convertRectFromView(UIKeyboard::sharedKeyboard()->frame(), nullptr);
    advance(UIKeyboard::kAnimationDuration);
    // After the keyboard animation, the table's bottom edge meets the keyboard's top. The field,
    // converted into table coordinates, lies between contentOffset.y and contentOffset.y plus the
    // table height.
    EXPECT_EQ(CGRectGetMaxY(table()->frame()), keyboard.origin.y);
    CGRect field = table()->convertRectFromView(cell->feedbackField()->bounds(), cell->feedbackField().get());
    EXPECT_GE(field.origin.y, table()->contentOffset().y);
    EXPECT_LE(CGRectGetMaxY(field), table()->contentOffset().y + table()->bounds().size.height) << "the field in view";

    // Controls work while editing and keep the keyboard.
    ASSERT_TRUE(UITouchInjector::tap(cell->scoreStarControl()->starButtonArray()[2]));
    ASSERT_TRUE(UITouchInjector::tap(cell->rateResultSegmentControl()->segmentButtons()[1]));
    ASSERT_TRUE(UITouchInjector::tap(cell->rateAnonySwitch()));
    EXPECT_EQ(cell->scoreStarControl()->staredIndex(), 2);
    EXPECT_EQ(cell->rateResultSegmentControl()->selectedIndex(), 1);
    EXPECT_TRUE(cell->rateAnonySwitch()->isOn());
    EXPECT_TRUE(cell->feedbackField()->isFirstResponder());
    EXPECT_TRUE(UIKeyboard::sharedKeyboard()->isVisible());

    // A tap on empty space in the cell ends editing and gives the table its height back.
    CGPoint empty = cell->convertPointToView(CGPointMake(700, 10), nullptr);
    UITouchInjector::tapAt(window, empty);
    advance(UIKeyboard::kAnimationDuration);
    EXPECT_FALSE(cell->feedbackField()->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::sharedKeyboard()->isVisible());
    EXPECT_EQ(table()->frame(), restingTable);

    // Without a field being edited, a tap changes nothing.
    UITouchInjector::tapAt(window, empty);
    EXPECT_EQ(table()->frame(), restingTable);
}

TEST_F(OrderRateScreenTest, RotationAndAViewMadeAgainKeepTheTableAndTheCells) {
    openWithForm(formWith(2, true));
    auto cell = shownCell<QDXSubOrderRateInfoCell>(0);
    ASSERT_TRUE(UITouchInjector::tap(cell->scoreStarControl()->starButtonArray()[2]));
    // The switch's distance from the content view's right edge is measured. It must be the same in
    // portrait, which shows the switch is anchored to the right.
    double switchGap = cell->contentView()->bounds().size.width - cell->rateAnonySwitch()->frame().origin.x;

    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(1);
    settle();
    CGSize size = screen->view()->bounds().size;
    // In portrait the table still starts at y 68, fills the width and the remaining height, and
    // keeps the submit button 20 points from the right edge.
    EXPECT_EQ(table()->frame(), CGRectMake(0, 68, size.width, size.height - 68));
    EXPECT_EQ(size.width - CGRectGetMaxX(screen->submitButton()->frame()), 20);
    EXPECT_EQ(cell->contentView()->bounds().size.width - cell->rateAnonySwitch()->frame().origin.x, switchGap);
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    advance(1);
    settle();

    // The view goes (as after a memory warning on the device) and is made again: the
    // form is not loaded again and the same cells come back with their input.
    steps->popViewControllerAnimated(false);
    settle();
    // Clearing the view and calling viewDidUnload drops the table. Pushing again must rebuild it
    // from the model already loaded, with no new load request, 3 rows, and the same cell with star
    // index 2.
    screen->setView(nullptr);
    screen->viewDidUnload();
    EXPECT_FALSE(screen->rateInfoTableView());
    size_t loads = sentFor(kRateLoad).size();
    steps->pushViewControllerAnimated(screen, false);
    settle();
    main->runUntilIdle();
    EXPECT_EQ(sentFor(kRateLoad).size(), loads);
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    auto again = shownCell<QDXSubOrderRateInfoCell>(0);
    EXPECT_EQ(again, cell);
    EXPECT_EQ(again->scoreStarControl()->staredIndex(), 2);
}
