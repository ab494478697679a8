// CashierTest: PaymentScreenTest (the loopback payment service, the fixed-metric
// measurer, the test host) with the pictures of the cashier, its pay password bar,
// funds panel, card carousel and faces in the kit's bundle, each in a colour of its
// own, and an order picture served on loopback. openCashier() starts a session
// for one order whose answers lead to the cashier ("getBalance" answered with a
// BalanceAnswer), which the host shows in the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPConfirmViewController.h"
#include "Libraries/SPForQuenda/Service/PaymentKitTestSupport.h"
#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPAccountView.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Libraries/SPForQuenda/Views/SPLoadingCardView.h"
#include "Libraries/SPForQuenda/Views/SPProductView.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardview.h"
#include "Libraries/SPForQuenda/Widgets/SPAsyncImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPButton.h"
#include "Libraries/SPForQuenda/Widgets/SPScrollView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"

// What the service answers to "getBalance" (texts as the service sends them).
struct BalanceAnswer {
    std::string goods = "羊毛衫";
    std::string seller = "泉达旗舰店";
    std::string tradefee = "120.00";
    std::string balance = "100.00";
    bool balanceChecked = false;
    std::string coupon = "5.00";
    std::string point = "2.00";
    int savedCards = 2;
    bool pwd = false;
    bool noPasswordTip = false;

    std::string json() const {
        auto truth = [](bool value) { return std::string(value ? "\"true\"" : "\"false\""); };
        std::string cards;
        const char* codes[] = {"ICBC", "CMB", "ABC"};
        for (int i = 0; i < savedCards; ++i)
            cards += std::string(i ? "," : "") + R"({"bankname":")" + codes[i % 3] + R"(储蓄卡","bankcode":")" +
                     codes[i % 3] + R"(","cardid":"card-)" + std::to_string(i + 1) + R"(","instname":"银行"})";
        return R"({"success":"true","logon_id":"payer@example","goodsname":")" + goods + R"(","merchantname":")" +
               seller + R"(","tradefee":")" + tradefee + R"(","balance":{"money":")" + balance +
               R"(","checked":)" + truth(balanceChecked) + R"(},"coupon":{"money":")" + coupon +
               R"(","checked":"false"},"point":{"money":")" + point + R"(","count":"200","checked":"false"},)" +
               R"("cardlist":[)" + cards + R"(],"bankdiscount":"false","pwd":)" + truth(pwd) +
               R"(,"nopwdtip":)" + truth(noPasswordTip) +
               R"(,"banklist":[{"bankcode":"ICBC","bankname":"工商银行"},{"bankcode":"ABC","bankname":"农业银行"},)"
               R"({"bankcode":"CCB","bankname":"建设银行"},{"bankcode":"COMM","bankname":"交通银行"},)"
               R"({"bankcode":"CMB","bankname":"招商银行"},{"bankcode":"B6","bankname":"六号银行"}]})";
    }
};

class CashierTest : public PaymentScreenTest {
protected:
    static constexpr KitViewPicture kCashierPictures[] = {
        {"bg.png", 8, 8, {244, 242, 236, 255}},
        {"vertical_cash_bg.png", 21, 151, {252, 250, 246, 255}},
        {"cash_icon.png", 76, 23, {255, 150, 10, 255}},
        {"product_line.png", 21, 5, {205, 200, 195, 255}},
        {"product_bg.png", 64, 64, {215, 215, 225, 255}},
        {"bottom_logo.png", 215, 36, {30, 90, 160, 255}},
        {"cash_confirm.png", 21, 33, {240, 110, 20, 255}},
        {"cash_confirm_push.png", 21, 33, {200, 90, 10, 255}},
        {"cash_confirm_disable.png", 21, 33, {185, 185, 185, 255}},
        {"keyboard_confirm.png", 21, 43, {240, 120, 30, 255}},
        {"keyboard_confirm_push.png", 21, 43, {210, 100, 20, 255}},
        {"keyboard_confirm_disable.png", 21, 43, {175, 175, 175, 255}},
        {"keyboard_input.png", 21, 43, {255, 255, 255, 255}},
        {"keyboard_error.png", 21, 43, {255, 215, 215, 255}},
        {"keyboard_bg.png", 21, 55, {60, 64, 70, 255}},
        {"keyboard_logo.png", 54, 18, {200, 30, 30, 255}},
        {"error_popdown.png", 21, 27, {70, 70, 70, 255}},
    };
    static constexpr CGPixel kOrderPictureColour{30, 200, 60, 255};

    void SetUp() override {
        PaymentScreenTest::SetUp();
        for (const KitViewPicture& p : kKitViewPictures) addPicture(p.name, p.width, p.height, p.colour);
        for (const KitViewPicture& p : kCashierPictures) addPicture(p.name, p.width, p.height, p.colour);
        server->route("/order.png", [](const TestHTTPRequest&) {
            auto image = UIImage::imageWithCGImage(CGImage::createFilled(8, 8, kOrderPictureColour));
            auto png = UIImagePNGRepresentation(image.get());
            return TestHTTPResponse::bytes(std::string(png->begin(), png->end()), "image/png");
        });
        SPLoadingCardView::shared()->resetForTesting();
        // The whole screen is the application's (768 x 1024, 1024 x 768 turned).
        UIApplication::sharedApplication()->setStatusBarHidden(true);
    }
    void TearDown() override {
        if (auto responder = UIResponder::currentFirstResponder()) responder->resignFirstResponder();
        SPLoadingCardView::shared()->resetForTesting();
        window->setRootViewController(nullptr);
        PaymentScreenTest::TearDown();
    }

    static CGPixel cashierColour(const std::string& name) {
        for (const KitViewPicture& p : kCashierPictures)
            if (name == p.name) return p.colour;
        return kitViewColour(name.substr(0, name.size() - 4));
    }

    // A session for one order (with the loopback picture unless told), in payment
    // mode or as a confirmation of receipt, that goes straight to the cashier: the
    // balance answered, the cashier shown by the host (its picture loaded), the
    // requests and the host's log cleared afterwards.
    std::shared_ptr<SPConfirmViewController> openCashier(const BalanceAnswer& answer = {}, bool confirmReceipt = false,
                                                         bool withPicture = true) {
        answerGatewayParams(std::string(R"({"success":"true","session":"S1","logon_id":"payer@example","biztype":")") +
                            (confirmReceipt ? "confirm" : "trade") + R"("})");
        answerGatewayParams(answer.json());
        std::optional<std::string> picture;
        if (withPicture) picture = server->url("/order.png");
        SPLibService::initialSPServiceWithOrderWithSessionIDDelegate({SPOrder::initWithImageTradeNum(picture, "111")},
                                                                     "abc", host);
        settle();
        auto cashier = host->last<SPConfirmViewController>();
        if (!cashier) return nullptr;
        if (auto loading = cashier->productView()->pictureView())
            EXPECT_TRUE(runUntil([&] { return loading->image() != nullptr; }));
        server->clearRequests();
        host->events.clear();
        return cashier;
    }

    // The requests to a path, in order.
    std::vector<TestHTTPRequest> requestsTo(const std::string& path) const {
        std::vector<TestHTTPRequest> out;
        for (const auto& request : server->requests())
            if (request.path == path) out.push_back(request);
        return out;
    }
    // An action's parameters without the later parameters (terminal id, session, account).
    static Value actionFields(const Value& params) {
        Dictionary fields;
        for (const auto& key : keysOf(params))
            if (key != "tid" && key != "session" && key != "logon_id") fields.set(key, params[key]);
        return Value(fields);
    }
    // Those of each gateway action sent, in order.
    std::vector<Value> gatewayActions() const {
        std::vector<Value> out;
        for (const auto& request : requestsTo(kGatewayPath)) out.push_back(actionFields(paramsOf(request)));
        return out;
    }
    std::vector<Value> cardActions() const {
        std::vector<Value> out;
        for (const auto& request : requestsTo(kCardPath)) out.push_back(actionFields(cardParamsOf(request)));
        return out;
    }

    // ---- the carousel, as the payer touches it (points of the carousel)
    static void tapCarouselAt(const std::shared_ptr<SPConfirmViewController>& cashier, double x, double y = 180) {
        auto carousel = cashier->scrollCardview();
        UITouchInjector::tapAt(std::static_pointer_cast<UIWindow>(carousel->window()),
                               carousel->convertPointToView(CGPointMake(x, y), nullptr));
    }
    // The face right of the middle comes to the middle.
    void nextFace(const std::shared_ptr<SPConfirmViewController>& cashier) {
        double width = cashier->scrollCardview()->bounds().size.width;
        tapCarouselAt(cashier, width / 2 + SPScrollCardview::kCardWidth / 2 + SPScrollCardview::kDistance + 20);
        advance(SPScrollCardview::kSlideDuration + 0.01);
    }
    void previousFace(const std::shared_ptr<SPConfirmViewController>& cashier) {
        tapCarouselAt(cashier, 20);
        advance(SPScrollCardview::kSlideDuration + 0.01);
    }
    // From the saved cards to the new-card face, unfolded into the quick banks (ICBC in the middle).
    void toFirstQuickBank(const std::shared_ptr<SPConfirmViewController>& cashier) {
        auto carousel = cashier->scrollCardview();
        while (carousel->centercardinfo()->carType() != kSPCardTypeNewCard) nextFace(cashier);
        tapCarouselAt(cashier, carousel->bounds().size.width / 2);
        advance(SPScrollCardview::kSlideDuration + 0.01);
        advance(SPScrollCardview::kUnfoldDuration + 0.01);
    }
    static bool tap(const std::shared_ptr<UIView>& view) { return view && UITouchInjector::tap(view); }
    static UIKeyboard& keyboard() { return *UIKeyboard::sharedKeyboard(); }
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
};
