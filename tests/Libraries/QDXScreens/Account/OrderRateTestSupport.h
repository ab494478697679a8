// What the order rating tests share: rating forms written as the server sends them,
// the submitted texts read back, and a login gate standing in under the name
// "QDXUserAuthorizer" for the duration of a test (whatever was registered under that
// name before comes back afterwards), recording each call and keeping its completion.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Runtime/NSObject.h"
#include "Support/Runtime/TestJSON.h"

namespace order_rate_test {

// A score option with these values (as JSON texts) and names.
inline std::string scoreOption(const std::string& showName, const std::string& values, const std::string& names) {
    return R"({"type":"score","typeDesc":"打分","showName":")" + showName + R"(","nullable":"true","choiceValueEnum":)" +
           values + R"(,"choiceNameEnum":)" + names + "}";
}
inline std::string fiveStars(const std::string& showName) {
    return scoreOption(showName, "[1,2,3,4,5]", R"(["1","2","3","4","5"])");
}
inline std::string resultOption() {
    return R"({"type":"select","showName":"评价","choiceValueEnum":[1,0,-1],"choiceNameEnum":["好评","中评","差评"]})";
}
inline std::string feedbackOption(const std::string& maxLength = "500") {
    return R"({"type":"text","showName":"评论","maxLength":")" + maxLength + R"("})";
}
inline std::string anonymousOption(const std::string& checked = "false", const std::string& disabled = "false") {
    return R"({"type":"checkbox","showName":"匿名评价","checked":")" + checked + R"(","disabled":")" + disabled + R"("})";
}
// A sub-order part with an item, its score, the result, the comment and the anonymous switch.
inline std::string fullSubOrder(const std::string& key, const std::string& title = "宝贝",
                                const std::string& picture = "http://img.test/p") {
    return R"({"key":")" + key + R"(","auctionInfo":{"auctionId":"35","auctionPicUrl":")" + picture + key +
           R"(","auctionPrice":"12.50","auctionTitle":")" + title + R"(","skuInfo":"颜色:红"},)" +
           R"("orderMerchandiseScore":)" + fiveStars("宝贝与描述相符") + R"(,"rateResult":)" + resultOption() +
           R"(,"feedback":)" + feedbackOption() + R"(,"rateAnnoy":)" + anonymousOption() + "}";
}
inline std::string mainPart() {
    return R"({"orderMerchandiseScore":)" + fiveStars("宝贝与描述相符") + R"(,"serviceQualityScore":)" +
           fiveStars("卖家的服务态度") + R"(,"saleConsignmentScore":)" + fiveStars("卖家的发货速度") +
           R"(,"logisticsServiceScore":)" + fiveStars("物流公司的服务") + "}";
}
// A form of n full sub orders (keys "k0", "k1", ...) and, when asked, the main part.
inline std::string formWith(size_t subOrders, bool withMain) {
    std::string subs;
    for (size_t i = 0; i < subOrders; ++i) subs += (i ? "," : "") + fullSubOrder("k" + std::to_string(i));
    std::string form = R"({"orderType":"normal","subOrderRateInfos":[)" + subs + "]";
    if (withMain) form += R"(,"mainOrderRateInfo":)" + mainPart();
    return form + "}";
}

// The stand-in gate: every call is kept with its completion.
class OrderRateGateStandIn : public NSObject {
    QD_CLASS(OrderRateGateStandIn, NSObject)
public:
    static std::vector<std::function<void(bool)>>& completions() {
        static std::vector<std::function<void(bool)>> list;
        return list;
    }
    // Whether the user was logged in when the gate was asked, per call.
    static std::vector<bool>& loggedInWhenAsked() {
        static std::vector<bool> list;
        return list;
    }
    static void authorizeWithCompletion(std::function<void(bool)> completion) {
        loggedInWhenAsked().push_back(VOX::isLoggedIn());
        completions().push_back(std::move(completion));
    }
};

inline void describeOrderRateGate(ClassBuilder<OrderRateGateStandIn>& b) {
    b.classSelector("authorizeWithCompletion:", &OrderRateGateStandIn::authorizeWithCompletion);
}

// Made on first use only (not at start-up), so the registry of the whole test program
// keeps the real gate when there is one.
inline ::Class OrderRateGateStandIn::staticClass() {
    static const ::Class cls =
        ::qdMakeClass<OrderRateGateStandIn>("QDXUserAuthorizer", NSObject::staticClass(), &describeOrderRateGate);
    return cls;
}

// Puts the stand-in under the gate's name for its lifetime.
class OrderRateGateInstalled {
public:
    OrderRateGateInstalled() : previous_(NSClassFromString("QDXUserAuthorizer")) {
        OrderRateGateStandIn::completions().clear();
        OrderRateGateStandIn::loggedInWhenAsked().clear();
        ClassRegistry::add(OrderRateGateStandIn::staticClass());
    }
    ~OrderRateGateInstalled() {
        if (previous_ && previous_ != OrderRateGateStandIn::staticClass()) ClassRegistry::add(previous_);
        else ClassRegistryTesting::removeClassNamed("QDXUserAuthorizer");
    }

private:
    ::Class previous_;
};

// A gateway fixture whose POST requests (the submit) are answered by the method
// named in their form, GETs by the one in their query.
template <class Base>
class OrderRateGatewayTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        routeGatewayRequests();
        this->logIn();
    }
    void routeGatewayRequests() {
        this->server.route("/rest/api3.do", [this](const TestHTTPRequest& r) {
            std::string api = r.queryItem("api");
            return this->serve(api.empty() ? r.formItems()["api"] : api);
        });
    }
    // The gateway's "data" of a request without the session id the client adds to all.
    static Value businessData(const TestHTTPRequest& request) {
        std::string text = request.method == "POST" ? request.formItems()["data"] : request.queryItem("data");
        Value data = test_support::json(text);
        data.removeObjectForKey("sid");
        return data;
    }
    // The requests sent for a gateway method, in order.
    std::vector<TestHTTPRequest> sentFor(const std::string& method) {
        std::vector<TestHTTPRequest> out;
        for (auto& r : this->server.requests()) {
            std::string api = r.queryItem("api");
            if ((api.empty() ? r.formItems()["api"] : api) == method) out.push_back(r);
        }
        return out;
    }
};

}  // namespace order_rate_test
