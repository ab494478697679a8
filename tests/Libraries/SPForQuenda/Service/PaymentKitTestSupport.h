// PaymentKitTest: KitTest with a key window, a fresh session controller, an
// HTTPS server on loopback playing the payment service (both endpoints, answers
// scripted per endpoint in order) and a test host that records the kit's calls
// in order and shows the screens it is given in the window.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPConfirmViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPDiscountViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPMsgCodeViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPSafecertifyViewController.h"
#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/KitTestSupport.h"
#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Service/SPLibService.h"
#include "Libraries/SPForQuenda/Widgets/SPLoadingView.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Support/Runtime/TestJSON.h"

// One call of the kit to its host, or a note a test adds to the same log.
struct PaymentHostEvent {
    std::string kind;  // "present", "dismiss", "result" or "note"
    int32_t type = -1;
    std::shared_ptr<UIViewController> controller;
    SPOrderList orders;
    bool overlayShown = false;  // whether the loading overlay was up when the call came
    bool onMainThread = false;
    std::string text;  // the note

    // A one-line account of the call, for tables of expected calls.
    std::string describe() const {
        if (kind == "dismiss" || kind == "result") return kind + " " + std::to_string(type);
        if (kind == "note") return text;
        std::string screen = "?";
        if (auto c = std::dynamic_pointer_cast<SPSafecertifyViewController>(controller))
            screen = "identity " + c->logonId() + " " + std::to_string(c->type()) + " " + c->tipInfo();
        else if (auto c = std::dynamic_pointer_cast<SPTipdialogViewController>(controller))
            screen = "tip " + std::to_string(c->dialogType()) + " " + c->dialoginfo()->title() + " " + c->dialoginfo()->statusType();
        else if (auto c = std::dynamic_pointer_cast<SPConfirmViewController>(controller))
            screen = "cashier " + std::to_string(c->isConfirm());
        else if (auto c = std::dynamic_pointer_cast<SPMsgCodeViewController>(controller))
            screen = c->startsWithCardCode() ? "cardcode validate=" + std::to_string(c->wantsValidate()) +
                                                   " cvv2=" + std::to_string(c->wantsCvv2()) + " biz " +
                                                   std::to_string(c->msgType())
                                             : "sms " + c->smsTip() + " biz " + std::to_string(c->msgType());
        else if (std::dynamic_pointer_cast<SPDiscountViewController>(controller))
            screen = "discount";
        return "present " + std::to_string(type) + ": " + screen;
    }
};

class PaymentTestHost : public NSObject, public SPForQuendaLibDelegate {
public:
    explicit PaymentTestHost(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}

    void viewControllerWithOrderViewControllerAndviewControllerType(const SPOrderList& orders,
                                                                    const std::shared_ptr<UIViewController>& controller,
                                                                    int32_t type) override {
        record({"present", type, controller, orders});
        shown.push_back(controller);
        if (auto window = window_.lock()) window->addSubview(controller->view());
    }
    void destoryViewControllerWithType(int32_t type) override { record({"dismiss", type}); }
    void paymentReslutStatusType(int32_t status) override { record({"result", status}); }
    // Answers with loginCheck (nothing set: the base's answer, the login stands).
    void checkLoginAfterRefusal(LoginCheckHandler done) override {
        note("login check");
        if (!loginCheck) return SPForQuendaLibDelegate::checkLoginAfterRefusal(std::move(done));
        done(loginCheck->first, loginCheck->second);
    }
    void note(std::string text) { record({"note", -1, nullptr, {}, false, false, std::move(text)}); }

    std::optional<std::pair<LoginCheck, std::string>> loginCheck;

    std::vector<std::string> described() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.describe());
        return out;
    }
    // The screen of the last presentation of that class.
    template <class T>
    std::shared_ptr<T> last() const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (auto c = std::dynamic_pointer_cast<T>(it->controller)) return c;
        return nullptr;
    }

    std::vector<PaymentHostEvent> events;
    std::vector<std::shared_ptr<UIViewController>> shown;  // the host keeps what it shows

private:
    void record(PaymentHostEvent event) {
        event.overlayShown = SPLoadingView::share()->isShown();
        event.onMainThread = NSThread::isMainThread();
        events.push_back(std::move(event));
    }
    std::weak_ptr<UIWindow> window_;
};

class PaymentKitTest : public KitTest {
protected:
    static constexpr const char* kGatewayPath = "/gateway.do";
    static constexpr const char* kCardPath = "/pad/padpci.htm";

    void SetUp() override {
        KitTest::SetUp();
        server = std::make_unique<TestHTTPServer>(certificate());
        HTTPEngine::shared().addTrustedCertificatePEM(certificate().certificatePEM());
        Configuration::setOverride("hosts.paymentGatewayBaseURL", server->origin());
        Configuration::setOverride("hosts.paymentCardBaseURL", server->origin());
        server->route(kGatewayPath, [this](const TestHTTPRequest&) { return nextAnswer(gatewayAnswers_); });
        server->route(kCardPath, [this](const TestHTTPRequest&) { return nextAnswer(cardAnswers_); });
        SPForQuendaLib::resetForTesting();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        host = std::make_shared<PaymentTestHost>(window);
    }

    void TearDown() override {
        // Every exchange delivered before the next test starts.
        server->releaseStalled();
        settle();
        SPLoadingView::share()->dismissLoading();
        host.reset();
        window->setHidden(true);
        window.reset();
        server.reset();
        HTTPEngine::shared().removeAdditionalTrustedCertificates();
        SPForQuendaLib::resetForTesting();
        KitTest::TearDown();
    }

    // One certificate for the whole run: making a key takes a while.
    static const TestCertificate& certificate() {
        static const TestCertificate made = TestCertificate::selfSigned({"127.0.0.1"});
        return made;
    }

    static std::shared_ptr<SPForQuendaLib> lib() { return SPForQuendaLib::shareLib(); }

    // The network tip as the host's log shows it.
    static constexpr const char* kNetworkTip = "present 2: tip 1 网络错误，请重试！ err_network";
    // A completion that notes its model in the host's log ("completion 1", "completion
    // 0" or "completion nil"), so that its place among the kit's calls shows.
    template <class Model>
    std::function<void(const std::shared_ptr<Model>&)> noting() {
        auto log = host;
        return [log](const std::shared_ptr<Model>& model) {
            std::string text = "completion " + (model ? std::to_string(int(model->status())) : std::string("nil"));
            if (!NSThread::isMainThread()) text += " off the main thread";
            log->note(text);
        };
    }
    // Sends an endpoint's requests to a port where nothing listens, and back.
    void refuseGateway() { Configuration::setOverride("hosts.paymentGatewayBaseURL", refusingOrigin()); }
    void restoreGateway() { Configuration::setOverride("hosts.paymentGatewayBaseURL", server->origin()); }
    void refuseCard() { Configuration::setOverride("hosts.paymentCardBaseURL", refusingOrigin()); }
    void restoreCard() { Configuration::setOverride("hosts.paymentCardBaseURL", server->origin()); }

    // ---- answers, taken in order per endpoint; without one the server answers 500
    void answerGateway(TestHTTPResponse response) { push(gatewayAnswers_, std::move(response)); }
    // A gateway answer with these action results at "data" → "params".
    void answerGatewayParams(std::string_view paramsJSON) {
        answerGateway(TestHTTPResponse::json(R"({"data":{"params":)" + std::string(paramsJSON) + "}}"));
    }
    void answerCard(TestHTTPResponse response) { push(cardAnswers_, std::move(response)); }

    // ---- sessions
    static SPOrderList ordersFor(const std::vector<std::string>& tradeNumbers) {
        SPOrderList orders;
        for (const auto& number : tradeNumbers)
            orders.push_back(SPOrder::initWithImageTradeNum("https://img.example/" + number + ".jpg", number));
        return orders;
    }
    void startSession(const std::vector<std::string>& tradeNumbers, const std::string& sessionId = "abc",
                      std::shared_ptr<PaymentTestHost> to = nullptr) {
        SPLibService::initialSPServiceWithOrderWithSessionIDDelegate(ordersFor(tradeNumbers), sessionId,
                                                                     to ? to : host);
    }
    // A session past its start: the answer gives a session and a logon id and asks
    // for the identity check; the log is cleared afterwards.
    void startCheckedSession(const std::vector<std::string>& tradeNumbers = {"111"},
                             std::string_view biztype = "trade") {
        answerGatewayParams(R"({"success":"true","status":"initial_invalid","session":"S1","logon_id":"payer@example","biztype":")" +
                            std::string(biztype) + R"("})");
        startSession(tradeNumbers);
        settle();
        ASSERT_EQ(host->events.size(), 1u);
        host->events.clear();
        server->clearRequests();
    }

    // ---- waiting (bounded real time: the exchanges run on real threads)
    static bool runUntil(const std::function<bool()>& condition) {
        return NSRunLoop::mainRunLoop()->runUntil(condition, test_support::kWaitRealSeconds);
    }
    // Until every exchange handed over has been delivered, and what it started too.
    static void settle() {
        EXPECT_TRUE(runUntil([] { return SPNetwork::shareLib()->requestsInFlight() == 0; }));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    // ---- what the server received
    // The body of a gateway request, parsed.
    static Value envelopeOf(const TestHTTPRequest& request) { return test_support::json(request.body); }
    static Value paramsOf(const TestHTTPRequest& request) { return envelopeOf(request)["data"]["params"]; }
    // The JSON of a card-endpoint request's "requestData" field, parsed.
    static Value cardParamsOf(const TestHTTPRequest& request) {
        return test_support::json(request.formItems()["requestData"]);
    }
    static std::vector<std::string> keysOf(const Value& object) {
        return object.isDictionary() ? object.dictionaryPtr()->allKeys() : std::vector<std::string>{};
    }
    // The image button of a bottom sheet whose title reads title (the button
    // above the label, at the label's x); nothing when there is none.
    static std::shared_ptr<UIButton> sheetButton(const std::shared_ptr<UIView>& view, const std::string& title) {
        for (const auto& child : view->subviews()) {
            auto label = std::dynamic_pointer_cast<UILabel>(child);
            if (!label || label->text() != title) continue;
            for (const auto& sibling : view->subviews())
                if (auto button = std::dynamic_pointer_cast<UIButton>(sibling);
                    button && button->frame().origin.x == label->frame().origin.x)
                    return button;
        }
        for (const auto& child : view->subviews())
            if (auto button = sheetButton(child, title)) return button;
        return nullptr;
    }
    // An https URL on loopback where nothing listens.
    static std::string refusingOrigin() {
        TestHTTPServer closed(certificate());
        std::string origin = closed.origin();
        closed.stop();
        return origin;
    }

    std::unique_ptr<TestHTTPServer> server;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<PaymentTestHost> host;

private:
    void push(std::deque<TestHTTPResponse>& queue, TestHTTPResponse response) {
        std::lock_guard lock(answersMutex_);
        queue.push_back(std::move(response));
    }
    TestHTTPResponse nextAnswer(std::deque<TestHTTPResponse>& queue) {
        std::lock_guard lock(answersMutex_);
        if (queue.empty()) return TestHTTPResponse::text("no answer scripted", 500);
        TestHTTPResponse next = std::move(queue.front());
        queue.pop_front();
        return next;
    }

    std::mutex answersMutex_;
    std::deque<TestHTTPResponse> gatewayAnswers_;
    std::deque<TestHTTPResponse> cardAnswers_;
};

// PaymentKitTest for the kit's screens: the fixed-metric text measurer, the session
// controller telling the test host, and the upright orientation again afterwards.
class PaymentScreenTest : public PaymentKitTest {
protected:
    void SetUp() override {
        PaymentKitTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        lib()->setDelegate(host);
    }
    void TearDown() override {
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        PaymentKitTest::TearDown();
        TextMeasurer::setShared(nullptr);
    }
};
