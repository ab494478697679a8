// Confirming the order: the whole-form check with its tip, the one create request, the
// hand-off of the created orders (secure pay, help pay), a refused create, the error
// view of a failed form load, the check code and the tip's layout.
#include <gtest/gtest.h>

#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/Screen/QDCreateOrderTipView.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderCheckCodeCell.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "OrderScreenTestSupport.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/Runtime/LoginGateStandIn.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

using namespace order_screen_test;

// The form with its phone number required.
std::string requiredPhoneForm() {
    // Adds a requiredValid validator to the input whose feature is exactly the phone style; the
    // matched text runs up to that node's closing brace.
    return replaced(kOrderForm, R"("feature":{"style":"phone"}})",
                    R"("feature":{"style":"phone"},"validator":[{"type":"requiredValid"}]})");
}

class OrderConfirm : public OrderScreenTest {
protected:
    std::shared_ptr<QDCreateTradeNodeTypeInput> mobile() {
        // Null when the form has no "mobile" node or that node is not an input.
        return std::dynamic_pointer_cast<QDCreateTradeNodeTypeInput>(form->createOrderModel()->nodeForKey("mobile"));
    }
    // Taps "确认订单" and, when a create request went out, runs until it has ended.
    void confirm() {
        auto button = form->confirmBuyButton();
        // The button is scrolled into view and laid out first, so the injected tap lands on it.
        table().scrollRectToVisibleAnimated(button->convertRectToView(button->bounds(), &table()), false);
        layOut();
        // Read before the tap, because the first tap is what creates the submit model.
        const bool firstSubmit = !form->submitModel();
        // Only events logged after this mark count toward the end of this tap's request.
        const size_t mark = events->log.size();
        // The button is 268 by 48, as the first test checks, so (134, 24) is its centre.
        UITouchInjector::tapAt(window, button->convertPointToView(CGPointMake(134, 24), window.get()));
        // The model reports its start on a later turn of the loop; its request runs at once.
        if (auto submit = form->submitModel(); submit && submit->buyRequest() && submit->buyRequest()->isRunning()) {
            // The recorder is attached only to a newly created model, so later taps on the same
            // model don't attach it twice.
            if (firstSubmit) submit->addDelegate(events);
            runUntil([&] { return events->ended(mark); });
        }
        layOut();
    }
    // The form asks for a check code; a typed one lets the whole-form check pass.
    void typeCheckCode() { form->createOrderModel()->createTradeData()->extInfo->setCheckCodeValue(std::string("abcd")); }
    // Whether the server has seen that many create requests (it records them on its own thread).
    bool createRequestsReach(size_t count) {
        // Waits up to 2 seconds for at least count create requests, then demands exactly count. An
        // extra request fails this as surely as a missing one.
        return runUntil([&] { return requestsOf(kCreateMethod) >= count; }, 2) && requestsOf(kCreateMethod) == count;
    }
    std::shared_ptr<ProgressHUD> hud() { return QDProgressHUDHelper::sharedHUDHelper()->hud(); }
    // Counts the tracked records for the confirm button's click on the confirm-order page, matched
    // by the page name, the event field "2101" and the "Button-Confirm" argument.
    size_t confirmClicks() {
        size_t clicks = 0;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            // The size check keeps the field indexes in range for short records.
            if (f.size() >= 5 && f[2] == "Page_ConfirmOrder" && f[3] == "2101" && f[4].find("Button-Confirm") != std::string::npos)
                ++clicks;
        }
        return clicks;
    }
};

TEST_F(OrderConfirm, FailedCheckShowsItsTextAboveTheButtonAndSendsNothingThenSuccessHandsTheOrdersOver) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    showOrder(formAnswer(requiredPhoneForm()));
    auto footer = form->tableFooterView();
    ASSERT_TRUE(footer);
    // The footer is 80 high and holds the 268-by-48 button centred horizontally at y 10.
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 80);
    EXPECT_EQ(form->confirmBuyButton()->frame(), CGRectMake((footer->frame().size.width - 268) / 2, 10, 268, 48));

    // The phone number is required and empty, so the check fails: no request is sent and no click
    // is tracked.
    confirm();
    EXPECT_EQ(requestsOf(kCreateMethod), 0u);
    EXPECT_EQ(confirmClicks(), 0u);
    auto tip = form->tipView();
    ASSERT_EQ(tip->superview(), footer);
    EXPECT_EQ(tip->label()->text(), form->createOrderModel()->invalidInfo()->invalidReasonDescription());
    EXPECT_FALSE(tip->label()->text().empty());
    // The tip adds 40, taking the footer from 80 to 120, and the button moves down to sit right
    // under the tip.
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 120);
    EXPECT_DOUBLE_EQ(form->confirmBuyButton()->frame().origin.y, CGRectGetMaxY(tip->frame()));
    RenderedView(*form->view()).save("OrderConfirm_failedCheck");

    // The answer is queued before the tap, so the create request finds it.
    serveInTurn(kCreateMethod, {gatewayAnswer(R"({"coinwellOrderId":"T1,T2","nextUrl":"http://pay.test/next"})")});
    mobile()->value = std::string("13800000000");
    // Both the phone number and the check code are needed for the whole-form check to pass.
    typeCheckCode();
    confirm();
    EXPECT_TRUE(createRequestsReach(1));
    EXPECT_EQ(confirmClicks(), 1u);
    ASSERT_TRUE(hud());
    EXPECT_EQ(hud()->labelText(), "创建订单");
    EXPECT_TRUE(hud()->isShown());
    EXPECT_EQ(tip->superview(), nullptr);
    // Once the check passes, the tip is removed and the footer and button are back to 80 and 10.
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 80);
    EXPECT_DOUBLE_EQ(form->confirmBuyButton()->frame().origin.y, 10);
    // The HUD is still up after 0.005 seconds and gone after 0.01 more.
    settle(0.005);
    EXPECT_TRUE(hud()->isShown());
    settle(0.01);
    EXPECT_FALSE(hud()->isShown());
    // Secure pay allowed and on: the payment kit gets both orders.
    auto orders = kitOrders();
    ASSERT_EQ(orders.size(), 2u);
    // The id "T1,T2" is split at the comma into two orders, kept in order.
    EXPECT_EQ(orders[0].second, "T1");
    EXPECT_EQ(orders[1].second, "T2");
    EXPECT_EQ(pushedOn(mainScreen->trades), nullptr);
}

TEST_F(OrderConfirm, HelpPayGoesToTheResultsPageWithoutSecurePay) {
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    // The help-pay node is marked checked, so the form starts with help pay chosen.
    showOrder(formAnswer(replaced(kOrderForm, R"("key":"helpPay","value":"1"})",
                                  R"("key":"helpPay","value":"1","feature":{"checked":"checked"}})")));
    ASSERT_TRUE(source().userSelectHelpPay());
    typeCheckCode();
    serveInTurn(kCreateMethod, {gatewayAnswer(R"({"coinwellOrderId":"T1","nextUrl":"http://pay.test/next?o=1"})")});
    confirm();
    settle();
    // Help pay skips the payment kit even with secure pay on, and opens nextUrl in the web
    // cashier.
    EXPECT_TRUE(kitOrders().empty());
    auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
    ASSERT_TRUE(cashier);
    EXPECT_EQ(cashier->url(), std::optional<std::string>("http://pay.test/next?o=1"));
}

TEST_F(OrderConfirm, OnceTheOrdersExistATapPaysForThemAgainAndCreatesNothing) {
    struct Case {
        const char* name;
        bool helpPay;
    } cases[] = {{"web cashier of the order", false}, {"help pay's page", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the fixture so no screen carries over, but the test server keeps its
        // request count.
        TearDown();
        SetUp();
        // Secure pay is off, so a created order goes to the web cashier.
        QDPrefsHelper::setCoinwellSecurityEnabled(false);
        showOrder(formAnswer(c.helpPay ? replaced(kOrderForm, R"("key":"helpPay","value":"1"})",
                                                  R"("key":"helpPay","value":"1","feature":{"checked":"checked"}})")
                                       : std::string(kOrderForm)));
        typeCheckCode();
        // A second answer is queued so that a wrong second create would succeed visibly, and the
        // count below would catch it.
        serveInTurn(kCreateMethod, {gatewayAnswer(R"({"coinwellOrderId":"T1","nextUrl":"http://pay.test/next?o=1"})"),
                                    gatewayAnswer(R"({"coinwellOrderId":"T2"})")});
        const size_t before = requestsOf(kCreateMethod);  // the server keeps the earlier cases' requests
        confirm();
        ASSERT_TRUE(createRequestsReach(before + 1));
        EXPECT_EQ(form->createdOrderIds(), std::vector<std::string>{"T1"});
        auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
        ASSERT_TRUE(cashier);
        const auto paidAt = cashier->url();
        const auto created = form->submitModel()->buyRequest();

        // The buyer leaves the cashier without paying and comes back to the form.
        mainScreen->trades->popToRootViewControllerAnimated(false);
        settle();
        ASSERT_EQ(pushedOn(mainScreen->trades), nullptr);
        confirm();
        settle();
        // The same request object shows that the second tap did not create again.
        EXPECT_EQ(form->submitModel()->buyRequest(), created) << "no second create";
        EXPECT_TRUE(createRequestsReach(before + 1));
        auto again = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
        ASSERT_TRUE(again) << "the same order's payment opens again";
        // A new cashier screen opens, at the same URL as before.
        EXPECT_NE(again, cashier);
        EXPECT_EQ(again->url(), paidAt);
        EXPECT_EQ(form->tipView()->superview(), nullptr);
    }
}

TEST_F(OrderConfirm, OnceTheOrderIsPaidATapSaysSoAndOpensTheBoughtTradesNeverACashier) {
    struct Case {
        const char* status;
        // A nonzero value is the module the main screen must open for that status.
        int32_t module;  // 0: not paid, the cashier opens again
    } cases[] = {{"WAIT_BUYER_CONFIRM_GOODS", 7}, {"WAIT_SELLER_SEND_GOODS", 6}, {"TRADE_FINISHED", 8},
                 {"WAIT_BUYER_PAY", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        TearDown();
        SetUp();
        QDPrefsHelper::setCoinwellSecurityEnabled(false);
        showOrder(formAnswer());
        typeCheckCode();
        serveInTurn(kCreateMethod, {gatewayAnswer(R"({"bizOrderId":"9001","coinwellOrderId":"T1"})")});
        const size_t before = requestsOf(kCreateMethod);
        confirm();
        ASSERT_TRUE(createRequestsReach(before + 1));
        auto cashier = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
        ASSERT_TRUE(cashier);

        // Paid (or not) at the cashier; the buyer comes back to the form and confirms again.
        mainScreen->trades->popToRootViewControllerAnimated(false);
        settle();
        // Trade-state questions asked so far, so the wait below looks for exactly one more.
        const size_t asked = openPlatformRequests(QDXCreateOrderViewController::kTradeStateMethod).size();
        serveInTurn(QDXCreateOrderViewController::kTradeStateMethod,
                    {gateway_test::openPlatformAnswer(QDXCreateOrderViewController::kTradeStateMethod,
                                        std::string(R"({"trade":{"status":")") + c.status + "\"}}")});
        // Alerts and modules are cleared, so only this tap's effects are checked.
        UIAlertView::resetForTesting();
        mainScreen->modules.clear();
        confirm();
        // The wait ends once the state has been asked and the tap has either pushed a screen or
        // shown an alert.
        ASSERT_TRUE(runUntil([&] {
            return openPlatformRequests(QDXCreateOrderViewController::kTradeStateMethod).size() == asked + 1 &&
                   (pushedOn(mainScreen->trades) || !UIAlertView::shownAlerts().empty());
        }));
        settle();
        auto question = openPlatformRequests(QDXCreateOrderViewController::kTradeStateMethod).back();
        // The state question carries the bizOrderId from the create answer.
        EXPECT_EQ(question.formItems()["tid"], "9001");
        EXPECT_TRUE(createRequestsReach(before + 1)) << "no second create";
        if (c.module == 0) {
            auto again = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
            ASSERT_TRUE(again) << "unpaid: the payment opens again";
            EXPECT_EQ(again->url(), cashier->url());
            EXPECT_TRUE(UIAlertView::shownAlerts().empty());
            continue;
        }
        // A paid status opens no cashier and sends nothing to the payment kit. It shows one alert
        // with the paid title and opens the module of the case.
        EXPECT_EQ(pushedOn(mainScreen->trades), nullptr) << "no cashier for a paid order";
        EXPECT_TRUE(kitOrders().empty());
        ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
        EXPECT_EQ(UIAlertView::shownAlerts()[0]->title(), QDXCreateOrderViewController::kPaidTitle);
        ASSERT_FALSE(mainScreen->modules.empty());
        EXPECT_EQ(mainScreen->modules.back(), c.module) << "the bought trades where the order stands";
    }
}

TEST_F(OrderConfirm, AFormLoadedAgainDropsTheOldCheckMessage) {
    showOrder(formAnswer(requiredPhoneForm()));
    confirm();
    auto footer = form->tableFooterView();
    ASSERT_EQ(form->tipView()->superview(), footer) << "the failed check's message";

    // An address added elsewhere: the form is loaded again and no longer shows the message.
    serveInTurn(kFormMethod, {formAnswer()});
    // Posting the refresh notification makes the form load again; load waits for that reload.
    ASSERT_TRUE(load([] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification");
    }));
    settle();
    layOut();
    // The reloaded form has no tip, and the footer and button are back to 80 and 10.
    EXPECT_EQ(form->tipView()->superview(), nullptr);
    EXPECT_DOUBLE_EQ(footer->frame().size.height, 80);
    EXPECT_DOUBLE_EQ(form->confirmBuyButton()->frame().origin.y, 10);
}

TEST_F(OrderConfirm, RefusedCreateShowsTheMessageAndKeepsTheForm) {
    showOrder(formAnswer());
    const auto before = form->createOrderModel()->createTradeData();
    typeCheckCode();
    // The refusal's code and message are joined by "::"; the tip shows only the part after it.
    serveInTurn(kCreateMethod, {gatewayAnswer("{}", "FAIL_BIZ_STOCK::库存不足")});
    confirm();
    settle();
    EXPECT_TRUE(createRequestsReach(1));
    EXPECT_EQ(form->tipView()->label()->text(), "库存不足");
    EXPECT_EQ(form->tipView()->superview(), form->tableFooterView());
    ASSERT_TRUE(hud());
    EXPECT_FALSE(hud()->isShown());
    // The same form data object is kept, so the buyer's input survives the refusal.
    EXPECT_EQ(form->createOrderModel()->createTradeData(), before);
    EXPECT_EQ(pushedOn(mainScreen->trades), nullptr);

    // The buyer can try again: one more request per tap.
    serveInTurn(kCreateMethod, {gatewayAnswer(R"({"coinwellOrderId":"T9"})")});
    confirm();
    // The second tap makes the second create request in all.
    EXPECT_TRUE(createRequestsReach(2));
}

// A create that the service never answered (a redirect), or whose answer is no answer of the
// service (a web page), is told in the shared network text, never as "HTTPRequest failed" or a bare mark; it
// went out once, also when the answer redirects to itself.
TEST_F(OrderConfirm, ACreateThatFailsOnTheWaySaysSoInWordsAndIsSentOnce) {
    showOrder(formAnswer());
    typeCheckCode();
    struct Case {
        const char* name;
        TestHTTPResponse answer;
    };
    const Case cases[] = {
        {"a redirect to itself", TestHTTPResponse::redirect("/rest/api3.do?again=1")},
        {"a web page", TestHTTPResponse::text("<html><body><h1>Bad Gateway</h1></body></html>", 200, "text/html")},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every other API is served as usual. For the create call, the redirect case points back
        // at the request's own target, so following it would send a second create.
        server.route("/rest/api3.do", [this, &c](const TestHTTPRequest& r) {
            if (r.queryItem("api") != kCreateMethod) return serve(r.queryItem("api"));
            if (c.answer.status == 302) return TestHTTPResponse::redirect(r.target);
            return c.answer;
        });
        confirm();
        settle();
        // The count runs on across the cases: one request for each tap and no more.
        EXPECT_TRUE(createRequestsReach(++sent));
        // Both kinds of failure show the shared network prompt in the tip.
        EXPECT_EQ(form->tipView()->label()->text(), QDXErrorUtility::kNetworkErrorPrompt);
        EXPECT_EQ(form->tipView()->superview(), form->tableFooterView());
        EXPECT_EQ(pushedOn(mainScreen->trades), nullptr);
    }
}

TEST_F(OrderConfirm, FailedFormLoadShowsTheErrorViewOfItsKind) {
    struct Case {
        const char* name;
        std::string body;  // "" closes the connection
        const char* title;
        const char* subtitle;
        const char* button;
        const char* action;  // "back", "address", "reload", "login"
    } cases[] = {
        {"buyer refused", R"({"ret":["FAIL_BIZ::不能购买","BUYER_REFUSE::buyer refuse"],"data":{}})",
         "抱歉，您的帐号在黑名单中，不能购买。", "", "返回", "back"},
        {"no address", R"({"ret":["FAIL_BIZ::没有收货地址","NO_ADDRESS::NO_ADDRESS"],"data":{}})", "没有收货地址", "",
         "新建收货地址", "address"},
        {"network", "", "加载失败", "请检查您的网络是否连接", "重新加载", "reload"},
        {"session invalid", R"({"ret":["ERR_SID_INVALID::过期"],"data":{}})", "状态异常",
         "您的登录状态存在异常，点击按钮重新刷新", "重新刷新", "reload"},
        {"log in again", R"({"ret":["ERRCODE_AUTH_REJECT::拒绝"],"data":{}})", "状态异常",
         "您的登录状态存在异常，点击按钮重新登录", "重新登录", "login"},
        {"server error without message", R"({"ret":["FAIL_BIZ::"],"data":{}})", "抱歉，暂不支持此类商品购买。", "",
         "返回", "back"},
        {"not a service error", gatewayAnswer("null"), "抱歉，暂不支持此类商品购买。", "", "返回", "back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Cleared so the login case counts only the completion its own tap adds.
        QDXUserAuthorizer::completions().clear();
        if (c.body.empty())
            server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
        // The raw body is served as the form answer, so each case drives one kind of load error.
        showOrder(c.body);
        auto error = std::dynamic_pointer_cast<QDErrorView>(form->errorView());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->titleLabel()->text(), c.title);
        // A missing subtitle label counts as an empty subtitle.
        EXPECT_EQ(error->subtitleLabel() ? error->subtitleLabel()->text() : std::string(), c.subtitle);
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), c.button);
        // Only the closed connection is a network failure; the session case also reloads but still
        // gets the other image.
        const bool network = std::string(c.action) == "reload" && c.body.empty();
        EXPECT_EQ(source().imageForError(form->modelError()),
                  URLImageResponse::cachedImageForURL(network ? "bundle://common_error.png" : "bundle://image_cry.png"));
        if (std::string(c.name) == "buyer refused") RenderedView(*form->view()).save("OrderConfirm_errorView");

        const size_t loads = requestsOf(kFormMethod);
        UITouchInjector::tapAt(window, error->actionButton()->convertPointToView(CGPointMake(10, 10), window.get()));
        settle();
        const std::string action = c.action;
        if (action == "back") {
            // Going back leaves one screen on the stack.
            EXPECT_EQ(steps->viewControllers().size(), 1u);
        } else if (action == "address") {
            auto newAddress = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel());
            ASSERT_TRUE(newAddress);
            EXPECT_EQ(steps->vozContentInfo()->widthForLandscape(), 740);
        } else if (action == "reload") {
            // The wait for a new form request is made only when the server answers; a closed
            // connection is not waited on.
            if (!network) EXPECT_TRUE(runUntil([&] { return requestsOf(kFormMethod) > loads; }, 2));
            EXPECT_EQ(topPanel(), split);
        } else {
            // Logging in again leaves exactly one authorizer completion waiting.
            EXPECT_EQ(QDXUserAuthorizer::completions().size(), 1u);
        }
    }
}

TEST_F(OrderConfirm, CheckCodeLoadsRefreshesAndIsSubmitted) {
    size_t codeRequests = 0;
    // Counts the requests for the code picture and marks each answer cacheable for an hour.
    server.route("/checkcode.png", [&](const TestHTTPRequest&) {
        ++codeRequests;
        return TestHTTPResponse::bytes(picture, "image/png").withHeader("Cache-Control", "max-age=3600");
    });
    showOrder(formAnswer());
    // The check-code cell is the first row of the last section.
    const int64_t section = table().numberOfSections() - 1;
    table().scrollRectToVisibleAnimated(table().rectForRowAtIndexPath(NSIndexPath(section, 0)), false);
    layOut();
    auto cell = std::dynamic_pointer_cast<QDXCreateOrderCheckCodeCell>(table().cellForRowAtIndexPath(NSIndexPath(section, 0)));
    ASSERT_TRUE(cell);
    // The form itself is the cell's delegate.
    EXPECT_EQ(cell->delegate(), static_cast<QDXCreateOrderCheckCodeDelegate*>(form.get()));
    EXPECT_EQ(cell->checkCodeImage()->urlPath(), codeURL());
    runUntil([&] { return cell->checkCodeImage()->isLoaded(); });
    EXPECT_EQ(codeRequests, 1u);
    // The row is 130 high, and the 250-wide picture is centred in the content view.
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath(NSIndexPath(section, 0)).size.height, 130);
    EXPECT_DOUBLE_EQ(cell->checkCodeImage()->frame().origin.x, (cell->contentView()->bounds().size.width - 250) / 2);

    // The refresh button loads the picture again despite the cache header, making the second
    // request.
    UITouchInjector::tapAt(window, cell->refreshButton()->convertPointToView(CGPointMake(10, 10), window.get()));
    runUntil([&] { return codeRequests == 2 && !cell->checkCodeImage()->isLoading(); });
    EXPECT_EQ(codeRequests, 2u);

    // Typed on the keyboard (the table makes room for it in landscape and keeps the field).
    auto field = cell->checkCodeTextField();
    UITouchInjector::tapAt(window, field->convertPointToView(CGPointMake(10, 10), window.get()));
    settle();
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(form->currentTextField(), field);
    // With the keyboard up, the table keeps a positive height and stays at the top.
    EXPECT_GT(table().frame().size.height, 0);
    EXPECT_DOUBLE_EQ(table().frame().origin.y, 0);
    UIKeyboard::sharedKeyboard()->typeText("a7k2");
    // Ending the edit stores the typed text as the form's check-code value.
    field->resignFirstResponder();
    settle();
    EXPECT_EQ(form->createOrderModel()->createTradeData()->extInfo->checkCodeValue(), std::optional<std::string>("a7k2"));
    serveInTurn(kCreateMethod, {gatewayAnswer(R"({"coinwellOrderId":"T1"})")});
    confirm();
    ASSERT_TRUE(createRequestsReach(1));
    // The create request's "data" JSON carries the typed code under "checkCode".
    EXPECT_EQ(test_support::json(gatewayRequests(kCreateMethod)[0].queryItem("data"))["checkCode"].stringValue(), "a7k2");
}

TEST_F(OrderConfirm, LongTipWrapsAndStaysCentredWithItsPicture) {
    auto tip = std::make_shared<QDCreateOrderTipView>(CGRectMake(0, 0, 300, 50));
    tip->setPromptViewString(std::string("请填写手机号码，手机号码用于接收充值结果通知，请务必填写正确的号码"));
    const CGRect picture = tip->imageView()->frame();
    const CGRect text = tip->label()->frame();
    // More than 1.5 line heights means the text has wrapped.
    EXPECT_GT(text.size.height, tip->label()->font()->lineHeight() * 1.5);  // more than one line
    EXPECT_LE(text.size.width, 300 - picture.size.width - 8);
    // The text starts 8 points right of the picture, rounded down.
    EXPECT_DOUBLE_EQ(text.origin.x, std::floor(CGRectGetMaxX(picture) + 8));
    const double left = picture.origin.x, right = 300 - CGRectGetMaxX(text);
    // The picture's left margin matches the text's right margin to within 1 point, so the pair
    // sits centred.
    EXPECT_LE(std::abs(left - right), 1.0);
    // Both are centred vertically and rounded down; a 20-high picture in the 50-high tip gets y =
    // floor(30 / 2) = 15.
    EXPECT_DOUBLE_EQ(picture.origin.y, std::floor((50 - picture.size.height) / 2));
    EXPECT_DOUBLE_EQ(text.origin.y, std::floor((50 - text.size.height) / 2));

    tip->setPromptViewString(std::string("短"));
    // Short text gives a narrow label, and the pair is still centred.
    EXPECT_LT(tip->label()->frame().size.width, 100);
    EXPECT_LE(std::abs(tip->imageView()->frame().origin.x - (300 - CGRectGetMaxX(tip->label()->frame()))), 1.0);
}

}  // namespace
