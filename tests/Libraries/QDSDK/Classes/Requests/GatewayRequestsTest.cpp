// The concrete gateway requests of the item, rating, shop, order and cart screens:
// what each sends and how the cart answers are read.
#include "RequestsTestSupport.h"

#include <functional>

#include "Libraries/QDSDK/Classes/Requests/KAPIAddCartRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIBuildConfirmOrderInfoRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIBuildOrderRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPICreateCartOrderRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPICreateTradeRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIDeleteCartItemRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIItemDetailRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIItemRatesRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryCartListRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryTradeBuyRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopRateRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopSearchRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPITradeAllPromotionRequest.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIUpdateCartItemRequest.h"
#include "Platform/Device/DeviceFacts.h"

using namespace requests_test;

namespace {

// Runs each concrete gateway request through the RequestsTest harness against a test server
// answering /rest/api3.do. It checks the api, v and data query items of the GET that was sent and,
// for the cart requests, how answers are read into sections and order items. SetUp installs a
// generic success answer and logs in with a session and sid, which is why most expected data ends
// with "sid". Tests that read answers replace the canned answer before run. line builds one cart
// line whose seller id lets answers be grouped by seller.
class GatewayRequests : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        // A "ret" list with a SUCCESS code and empty data is enough for every request to report
        // success.
        answer("/rest/api3.do", R"({"ret":["SUCCESS::调用成功"],"data":{}})");
        logIn("sess-42", "sid-77");
    }

    // One cart line of a gateway answer.
    static std::string line(const std::string& cartId, const std::string& sellerId) {
        // The seller's userId and the nick "seller-<id>" are what the sectioning test reads back.
        return R"({"cartId":")" + cartId + R"(","quantity":"1","itemDOApi":{"itemId":"9","title":"t","sellerDOApi":{"userId":")" +
               sellerId + R"(","nick":"seller-)" + sellerId + R"("}}})";
    }
};

TEST_F(GatewayRequests, EachRequestSendsItsMethodAndParameters) {
    // Read by the create-trade request as buyerIp.
    Configuration::setOverride("serviceClient.buyerIp", Value("10.1.2.3"));
    // The create-trade request sends this system name and version as "ua".
    std::string ua = DeviceFacts::systemName() + " " + DeviceFacts::systemVersion();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<KAPIRequest>()> make;
        std::string api, v, data;
    } cases[] = {
        {"item detail, the last version wins",
         [] {
             auto r = std::make_shared<KAPIItemDetailRequest>();
             r->setItemNumId("11");
             // Setting the version twice sends only the last value.
             r->setV("2.0");
             r->setV("3.0");
             return r;
         },
         "kapi.wdetail.getItemDetail", "3.0", R"({"itemNumId":"11","sid":"sid-77"})"},
        {"item rates, unset page left out",
         [] { return std::make_shared<KAPIItemRatesRequest>("11"); }, "kapi.wdetail.getItemRates", "1.0",
         R"({"auctionNumId":"11","pageSize":"20","sid":"sid-77"})"},
        {"item rates, all set",
         [] {
             auto r = std::make_shared<KAPIItemRatesRequest>("11");
             r->setRateType("1");
             r->setHasRateContent("true");
             r->setPageNo("2");
             r->setOrderType("time");
             return r;
         },
         "kapi.wdetail.getItemRates", "1.0",
         R"({"auctionNumId":"11","rateType":"1","hasRateContent":"true","pageNo":"2","pageSize":"20","orderType":"time","sid":"sid-77"})"},
        {"shop rates", [] { return std::make_shared<KAPIShopRateRequest>("s1"); }, "kapi.shop.getSellerRate", "1.0",
         R"({"sellerId":"s1","pageSize":"10","requireMall":"true","sid":"sid-77"})"},
        {"shop search, never with the session", [] { return std::make_shared<KAPIShopSearchRequest>(); },
         "com.quenda.search.api.getShopList", "*", R"({"currentPage":"1","sort":"shop_renqi","type":"all"})"},
        {"all promotions without a SKU",
         [] { return std::make_shared<KAPITradeAllPromotionRequest>("11", std::nullopt); },
         "kapi.trade.promotion.getAllPromotion", "*", R"({"itemNumId":"11","sid":"sid-77"})"},
        {"order form",
         [] {
             auto r = std::make_shared<KAPIQueryTradeBuyRequest>();
             r->setItemId("11");
             r->setSkuId("s9");
             return r;
         },
         "kapi.trade.queryTradeBuy", "*",
         R"({"itemId":"11","address":"default","includeDeliver":"false","quantity":"1","skuId":"s9","sid":"sid-77"})"},
        {"build order for cart entries",
         [] {
             auto r = std::make_shared<KAPIBuildOrderRequest>();
             r->setCartIds("c1,c2");
             r->setBuyNow("false");
             r->setDeliveryId("a7");
             return r;
         },
         "kapi.trade.buildOrder", "*", R"({"deliveryId":"a7","cartIds":"c1,c2","buyNow":"false","sid":"sid-77"})"},
        {"create trade, anonymous set first",
         [] {
             auto r = std::make_shared<KAPICreateTradeRequest>();
             // Set before the other fields, so "anony" leads the data. When unset, skuId becomes
             // "0".
             r->setAnonymous(true);
             r->setItemNumId("11");
             r->setQuantity(2);
             return r;
         },
         "com.quenda.kapi.trade.createTrade", "*",
         R"({"anony":"true","itemNumId":"11","buyerIp":"10.1.2.3","quantity":"2","wapOrderFrom":"10","ua":")" + ua +
             R"(","codeSubServiceType":"0","skuId":"0","sid":"sid-77"})"},
        {"add to cart without a SKU",
         [] {
             auto r = std::make_shared<KAPIAddCartRequest>();
             r->setItemNumId("11");
             return r;
         },
         "com.quenda.kapi.cart.addCart", "*", R"({"itemNumId":"11","quantity":"1","from":"wap_iphone","sid":"sid-77"})"},
        {"delete a cart entry",
         [] {
             auto r = std::make_shared<KAPIDeleteCartItemRequest>();
             r->setCartId("c1");
             r->setItemNumId("11");
             return r;
         },
         "com.quenda.kapi.cart.deleteCart", "*", R"({"cartId":"c1","itemNumId":"11","sid":"sid-77"})"},
        {"change a quantity",
         [] {
             auto r = std::make_shared<KAPIUpdateCartItemRequest>();
             r->setCartId("c1");
             r->setQuantity(3);
             return r;
         },
         "com.quenda.kapi.cart.updateCartCount", "*", R"({"cartId":"c1","quantity":"3","sid":"sid-77"})"},
        {"cart list", [] { return std::make_shared<KAPIQueryCartListRequest>(); }, "com.quenda.kapi.cart.queryCartList",
         "*", R"({"from":"all","cartType":"2","sid":"sid-77"})"},
        {"cart confirmation",
         [] {
             auto r = std::make_shared<KAPIBuildConfirmOrderInfoRequest>();
             r->setDivisionCode("330100");
             // The cart entries' ids are joined with commas into cartIds.
             r->setCartItems(QDModel::modelArrayWithJSON<QDCartItem>(json(R"([{"cartId":"c1"},{"cartId":"c2"}])")));
             return r;
         },
         "com.quenda.kapi.cart.buildConfirmOrderInfo", "*",
         R"({"divisionCode":"330100","cartType":"0","cartIds":"c1,c2","sid":"sid-77"})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = c.make();
        run(request);
        // Expects exactly one success outcome from each case's run.
        EXPECT_EQ(outcomes, std::vector<std::string>{"success"});
        TestHTTPRequest got = server.lastRequest();
        EXPECT_EQ(got.method, "GET");
        EXPECT_EQ(got.path, "/rest/api3.do");
        EXPECT_EQ(got.queryItem("api"), c.api);
        EXPECT_EQ(got.queryItem("v"), c.v);
        EXPECT_EQ(got.queryItem("data"), c.data);
        // Only the signature's length is checked, because it depends on each case's data.
        EXPECT_EQ(got.queryItem("sign").size(), 32u);
    }
}

TEST_F(GatewayRequests, ShopSearchFilters) {
    auto request = std::make_shared<KAPIShopSearchRequest>();
    request->setPageSize("20");
    // Only q, sort, type and loc are taken. Later calls leave earlier filters in place unless they
    // set them again.
    request->configureWithDictionary(Value::dictionary({{"sort", "credit"}, {"type", "mall"}, {"loc", "杭州"}}));
    request->configureWithDictionary(Value::dictionary({{"q", "茶"}, {"currentPage", "9"}, {"other", "x"}}));
    EXPECT_EQ(request->q(), std::optional<std::string>("茶"));
    EXPECT_EQ(request->sort(), std::optional<std::string>("credit"));
    EXPECT_EQ(request->type(), std::optional<std::string>("mall"));
    EXPECT_EQ(request->loc(), std::optional<std::string>("杭州"));
    EXPECT_EQ(request->currentPage(), std::optional<std::string>("1"));  // not one of the four keys
    run(request);
    // Data carries the filters in a fixed order, with currentPage still at its default "1".
    EXPECT_EQ(lastGatewayData(), json(R"({"q":"茶","currentPage":"1","pageSize":"20","sort":"credit","type":"mall","loc":"杭州"})"));

    // reset clears q and loc and restores the default sort, but keeps pageSize.
    request->reset();
    EXPECT_FALSE(request->q());
    EXPECT_FALSE(request->loc());
    EXPECT_EQ(request->sort(), std::optional<std::string>("shop_renqi"));
    EXPECT_EQ(request->pageSize(), std::optional<std::string>("20"));
}

// The shop search screen redraws its sort bar from these reports: one per real change,
// whichever way the sort changed, and none after the observer is removed.
TEST_F(GatewayRequests, ShopSearchSortObserverToldOncePerChange) {
    auto request = std::make_shared<KAPIShopSearchRequest>();
    std::vector<std::pair<std::string, std::string>> told;
    auto text = [](const QDText& value) { return value.value_or("nil"); };
    // The token returned here is what removeSortObserver needs to stop the reports.
    int token = request->addSortObserver([&](const QDText& previous, const QDText& current) {
        told.emplace_back(text(previous), text(current));
    });
    // Setting the default again, or the same value twice, reports nothing.
    request->setSort(std::string("shop_renqi"));  // the default again: no change
    request->setSort(std::string("ratesum"));
    request->setSort(std::string("ratesum"));
    request->configureWithDictionary(Value::dictionary({{"q", "茶"}}));  // no sort key
    // A sort key given through the dictionary is reported like a direct set.
    request->configureWithDictionary(Value::dictionary({{"sort", "credit"}}));
    request->reset();
    // The second reset finds the default already in place and reports nothing.
    request->reset();
    // A nil sort is reported and appears as "nil" through text.
    request->setSort(std::nullopt);
    request->removeSortObserver(token);
    request->setSort(std::string("ratesum"));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"shop_renqi", "ratesum"}, {"ratesum", "credit"}, {"credit", "shop_renqi"}, {"shop_renqi", "nil"}};
    EXPECT_EQ(told, expected);
}

TEST_F(GatewayRequests, CartOrderCreationSendsEveryOrdersEntries) {
    // Two orders: seller 101 with post mode 1 and two cart entries, and seller 102 with post mode
    // 2 and one entry.
    auto orders = QDModel::modelArrayWithJSON<QDCartOrderItem>(json(
        R"([{"postMode":"1","sellerDOApi":{"userId":"101"},"saleWinSeq":"w1","memo":"快点",
             "cartInfoListApi":[{"cartDOApi":{"cartId":"c1"}},{"cartDOApi":{"cartId":"c2"}}],
             "orderPostInfoListApi":[{"mode":"20","name":"快递"},{"mode":"30","name":"EMS"}]},
            {"postMode":"2","sellerDOApi":{"userId":"102"},
             "cartInfoListApi":[{"cartDOApi":{"cartId":"c3"}}]}])"));
    ASSERT_EQ(orders.size(), 2u);
    // The chosen post mode overrides the first order's choices. The second order, with no choice
    // and no post list, sends "0".
    orders[0]->selectedOrderPostMode = "30";
    // Sent as "anony":"1". Orders not marked anonymous send "0".
    orders[1]->anonymous = true;

    auto request = std::make_shared<KAPICreateCartOrderRequest>();
    request->setCartItems(orders);
    request->setPayType("coinwell");
    request->setAddressId("a7");
    request->setOrderInfoString("info");
    // The cart ids of every order are joined in order.
    EXPECT_EQ(request->cartIds(), "c1,c2,c3");
    EXPECT_FALSE(request->payType());  // never for cart type "0"
    run(request);
    EXPECT_EQ(server.lastRequest().queryItem("api"), "com.quenda.kapi.cart.createCartOrder");
    // Per-order keys are "<seller id>:<post mode>|<field>", so 101:1 comes from seller 101 with
    // post mode 1.
    EXPECT_EQ(lastGatewayData(), json(R"({
        "cartIds":"c1,c2,c3","cartType":"0","addressId":"a7","orderInfoString":"info",
        "101:1|post":"30","101:1|anony":"0","101:1|memo":"快点","101:1|seq":"w1",
        "102:2|post":"0","102:2|anony":"1","102:2|memo":"","102:2|seq":"",
        "sid":"sid-77"})"));

    // Cart type "1": every order ships with mode "2" and the pay type goes along. A
    // second send carries only its own entries.
    request->setCartType("1");
    request->setCartItems({orders[1]});
    run(request);
    EXPECT_EQ(lastGatewayData(), json(R"({
        "cartIds":"c3","cartType":"1","payType":"coinwell","addressId":"a7","orderInfoString":"info",
        "102:2|post":"2","102:2|anony":"1","102:2|memo":"","102:2|seq":"","sid":"sid-77"})"));
}

TEST_F(GatewayRequests, CartListIsSectionedBySeller) {
    // Valid lines c1 and c3 share seller 7 and c2 has seller 8. Invalid line c4 has seller 9.
    answer("/rest/api3.do", R"({"ret":["SUCCESS::调用成功"],"data":{"CartList":{"validList":[)" + line("c1", "7") +
                                "," + line("c2", "8") + "," + line("c3", "7") + R"(],"invalidList":[)" + line("c4", "9") +
                                "]}}}");
    auto request = std::make_shared<KAPIQueryCartListRequest>();
    run(request);
    auto result = request->queryCartListResult();
    // Sections follow each seller's first appearance, so c3 joins c1 under seller 7 and c2 gets
    // the second section.
    ASSERT_EQ(result->validItemSections.size(), 2u);
    auto& first = result->validItemSections[0];
    ASSERT_TRUE(first->shopOwner);
    EXPECT_EQ(first->shopOwner->nick, std::optional<std::string>("seller-7"));
    ASSERT_EQ(first->cartItems.size(), 2u);
    EXPECT_EQ(first->cartItems[0]->cartId, std::optional<std::string>("c1"));
    EXPECT_EQ(first->cartItems[1]->cartId, std::optional<std::string>("c3"));
    ASSERT_EQ(result->validItemSections[1]->cartItems.size(), 1u);
    EXPECT_EQ(result->validItemSections[1]->cartItems[0]->cartId, std::optional<std::string>("c2"));
    ASSERT_EQ(result->invalidItemSections.size(), 1u);

    // An answer without a cart list gives no sections.
    answer("/rest/api3.do", R"({"ret":["SUCCESS::调用成功"],"data":{"CartList":"none"}})");
    run(request);
    EXPECT_TRUE(request->queryCartListResult()->validItemSections.empty());
}

TEST_F(GatewayRequests, CartConfirmationAnswer) {
    // Each cart entry's cartDOApi is a cart line as built by line.
    answer("/rest/api3.do", R"({"ret":["SUCCESS::调用成功"],"data":{"confirmOrderInfo":{"orderInfoString":"abc",
        "orderInfoListApi":[{"postMode":"1","sellerDOApi":{"userId":"7"},"cartInfoListApi":[{"cartDOApi":)" +
                                line("c1", "7") + "}]}]}}}");
    auto request = std::make_shared<KAPIBuildConfirmOrderInfoRequest>();
    run(request);
    auto result = request->buildConfirmOrderInfoResult();
    EXPECT_EQ(result->orderInfoString, std::optional<std::string>("abc"));
    ASSERT_EQ(result->cartOrderItems.size(), 1u);
    ASSERT_EQ(result->cartOrderItems[0]->items.size(), 1u);
    EXPECT_EQ(result->cartOrderItems[0]->items[0]->cartId, std::optional<std::string>("c1"));
    // The raw confirmOrderInfo answer is also kept as a dictionary beside the parsed fields.
    EXPECT_TRUE(result->confirmOrderInfo.isDictionary());
}

}  // namespace
