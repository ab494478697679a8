// What the order confirmation tests share: the address tests' gateway and screen set-up
// (tests/Libraries/QDXScreens/Account), the main screen as the cart and the payment
// hand-off find it (a root container registered as "QDXMainViewController" whose
// content is the cart's step navigation, recording the modules asked for), the payment
// kit's gateway refusing the session start quietly, the secure-pay switch on (so a
// payment allowed to use the kit hands its numbers to the kit), a record of the cart
// badge's notifications, and builders of the build-order answers.
//
// The standard cart: 卖家甲 with two entries (11, 12; total 1000 fen, the free mode
// chosen of two) and 卖家乙 with one (13; total 2550 fen, "快递" 5.00 chosen of three);
// the addresses 张三 (21) and 李四 (22, the default).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Account/AddressTestSupport.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Cart/QDBuildCartOrderModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Support/RunLoop/NotificationRecording.h"

namespace cart_confirm_test {

using gateway_test::gatewayAnswer;
using test_support::json;

inline constexpr const char* kAddressListMethod = "com.quenda.kapi.deliver.getAddressList";
inline constexpr const char* kBuildMethod = "com.quenda.kapi.cart.buildConfirmOrderInfo";
inline constexpr const char* kCreateMethod = "com.quenda.kapi.cart.createCartOrder";

inline std::string confirmEntry(const std::string& cartId, const std::string& title, const std::string& quantity,
                                const std::string& promPrice, const std::string& skuInfo = "") {
    const std::string sku = skuInfo.empty() ? "" : R"(,"skuInfo":")" + skuInfo + "\"";
    return R"({"cartItemDisplayPart":{"title":")" + title + R"(","pic":"http://127.0.0.1:9/p/)" + cartId +
           R"(.jpg","quantity":")" + quantity + R"(","promPrice":")" + promPrice + "\"" + sku +
           R"(},"cartItemHiddenPart":{"cartId":")" + cartId + R"(","itemId":"90)" + cartId + R"(","oldPrice":")" +
           promPrice + R"("},"cartItemHiddenData":{"attributes":{"item_)" + cartId + R"(":"v)" + cartId + R"("}}})";
}

inline std::string postMode(const std::string& mode, const std::string& name, const std::string& fee) {
    return R"({"mode":")" + mode + R"(","name":")" + name + R"(","postFee":")" + fee + R"("})";
}

inline std::string joinedJSON(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

inline std::string confirmOrder(const std::string& sellerId, const std::string& nick, const std::string& totalFee,
                                const std::vector<std::string>& entries, const std::string& chosen,
                                const std::vector<std::string>& modes, const std::string& attributes) {
    return R"({"cartConfig":{"type":"0","id":")" + sellerId + R"(","name":")" + nick +
           R"("},"cartOrderLevelPart":{"cartOrderDisplayPart":{"orderTotalPrice":")" + totalFee +
           R"("},"cartOrderHiddenData":{"attributes":)" + attributes +
           R"(}},"cartOrderPostPart":{"orderPostInfoPart":)" + chosen + R"(,"orderPostInfoPartList":[)" +
           joinedJSON(modes) + R"(]},"cartItemManifestPartList":[)" + joinedJSON(entries) + "]}";
}

inline std::string buildAnswer(const std::vector<std::string>& orders) {
    return gatewayAnswer(
        R"({"confirmOrderInfo":{"manifestPart":{"cartAllOrderHiddenData":{"attributes":{"allOrders":"a1","cartFrom":"ipad"}}},"cartOrderManifestPartList":[)" +
        joinedJSON(orders) + "]}}");
}

inline std::string firstSellerOrder() {
    return confirmOrder("1", "卖家甲", "1000",
                        {confirmEntry("11", "连衣裙", "2", "600", "颜色:红色;尺码:M"),
                         confirmEntry("12", "围巾", "1", "400")},
                        postMode("0", "卖家包邮", "0"),
                        {postMode("0", "卖家包邮", "0"), postMode("2", "EMS", "2000")},
                        R"({"seller1_post":"0","seller1_memo":"m"})");
}

inline std::string secondSellerOrder() {
    return confirmOrder("2", "卖家乙", "2550", {confirmEntry("13", "茶叶", "3", "2550")},
                        postMode("1", "快递", "500"),
                        {postMode("1", "快递", "500"), postMode("2", "EMS", "1500"), postMode("3", "平邮", "300")},
                        R"({"a2":"x","seller2_post":"1","b2_post":"keep"})");
}

inline std::string standardBuild() { return buildAnswer({firstSellerOrder(), secondSellerOrder()}); }

inline constexpr const char* kTwoAddresses = R"({"addressList":[
    {"deliverId":"21","fullName":"张三","province":"浙江","city":"杭州","area":"西湖区","addressDetail":"文三路 1 号","status":"0","divisionCode":"330106"},
    {"deliverId":"22","fullName":"李四","province":"浙江","city":"杭州","area":"null","addressDetail":"延安路 2 号","status":"1","divisionCode":"330100"}]})";

// The main screen, under its name: the address tests' main screen (its content one step
// navigation, "steps", whose first panel is the cart module) recording the modules it is
// asked for.
class QDXMainViewController : public address_test::AddressTestMainScreen {
    QD_CLASS(QDXMainViewController, address_test::AddressTestMainScreen)
public:
    using AddressTestMainScreen::AddressTestMainScreen;
    std::vector<int32_t> modules;

    void gotoModulePageWithType(int32_t type) { modules.push_back(type); }
    // The cart module: the first panel of the step navigation.
    std::shared_ptr<UIViewController> cartViewController() { return steps->rootViewController(); }
    std::shared_ptr<QDStepNavigationController> cartStepNavigationController() { return steps; }
};

class CartConfirmTest : public address_test::AddressGatewayTest, public NotificationRecording {
protected:
    std::shared_ptr<QDXMainViewController> mainScreen;
    std::shared_ptr<QDXCartConfirmViewController> confirm;
    std::vector<Value> badges;  // the user info of the cart badge's notifications
    std::shared_ptr<NSObject> badgeObserver;

    void SetUp() override;
    void TearDown() override;

    // Serves the addresses and the build and pushes the confirmation for the cart ids,
    // 718 wide, in landscape; waits until the queue has finished or failed.
    void open(const std::vector<std::string>& cartIds = {"11", "12", "13"},
              const std::string& addressAnswer = gatewayAnswer(kTwoAddresses), const std::string& build = standardBuild());
    // Runs until the confirmation's queue has finished or failed, then settles.
    void waitForTheQueue();
    // Lets slides and delayed calls end.
    void letAnimationsEnd();
    void tap(const std::shared_ptr<UIView>& view);
    void tapAt(CGPoint pointInWindow);

    const std::shared_ptr<QDXCartConfirmDataSource>& dataSource() { return confirm->cartConfirmDataSource(); }
    std::shared_ptr<UIViewController> topPanel() { return mainScreen->steps->viewControllers().back(); }
    // The data sent to the gateway for a method, in order.
    std::vector<Value> sent(const std::string& method) { return sentTo(method); }
    // The payment kit's orders (numbers).
    static std::vector<std::string> kitOrderNumbers();
};

}  // namespace cart_confirm_test
