/*
 * Tests the trade, shipping, address, trace-record and logistics-company models, each built from
 * server-style JSON through QDModel::modelWithJSON and checked through its text and counting
 * methods. Table-driven cases pair an input with the exact expected text, and the streamed input
 * names the failing case. Values arrive as numbers, texts or text booleans, and the cases show
 * each being read the same way. The last test hands models filled by fillWithHostileAnswers to the
 * same methods and passes as long as none of them crash.
 */
#include "Libraries/QDSDK/Classes/Models/QDShipping.h"
#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

class TradeTest : public ModelsTest {};

TEST_F(TradeTest, TitlesOfTradeStates) {
    const std::pair<QDText, QDText> cases[] = {
        {"TRADE_FINISHED", "交易成功"},       {"WAIT_BUYER_PAY", "待买家付款订单"},
        {"TRADE_CLOSED_BY_QUENDA", "交易被趣达关闭"}, {"ALL_WAIT_PAY", "等侍付款"},
        {"trade_finished", std::nullopt},     {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // Statuses are matched exactly, so a lower-case spelling, an empty text and an absent status
    // all give no title.
    for (auto& [status, title] : cases) EXPECT_EQ(QDTrade::titleForStatus(status), title) << status.value_or("nil");
}

TEST_F(TradeTest, OrdersCountsAndRatings) {
    // The orders arrive inside an "orders" wrapper holding an "order" array, and their oid and num
    // mix numbers with texts.
    auto trade = QDModel::modelWithJSON<QDTrade>(json(R"({"tid":"201212121212121","orders":{"order":[
        {"oid":1,"num":2,"buyer_rate":true,"seller_rate":"false"},
        {"oid":"2","num":"3","buyer_rate":false,"seller_rate":"true"}]}})"));
    EXPECT_EQ(trade->tid->stringValue(), "201212121212121");
    ASSERT_EQ(trade->orders.size(), 2u);
    // The num values of the orders are summed, so 2 + 3 gives 5.
    EXPECT_EQ(trade->totalGoodsCount(), 5u);
    EXPECT_EQ(trade->ordersNeedBuyerRateCount(), 1u);
    ASSERT_EQ(trade->ordersNeedBuyerRate().size(), 1u);
    // Only the order whose buyer_rate is false still needs a buyer rating, and that is oid 2.
    EXPECT_EQ(trade->ordersNeedBuyerRate()[0]->oid->stringValue(), "2");
    EXPECT_EQ(trade->ordersNeedSellerRateCount(), 1u);
    // seller_rate is the text "false" on oid 1, and it is read as the boolean false, so that order
    // is the one listed.
    EXPECT_EQ(trade->ordersNeedSellerRate()[0]->oid->stringValue(), "1");

    // With no orders key the count is zero and the list is empty.
    auto empty = QDModel::modelWithJSON<QDTrade>(json("{}"));
    EXPECT_EQ(empty->totalGoodsCount(), 0u);
    EXPECT_TRUE(empty->ordersNeedBuyerRate().empty());
}

TEST_F(TradeTest, ShippingFeeTexts) {
    struct Case {
        const char* json;
        QDText format;
        const char* text;
    } cases[] = {
        {R"({"shipping_type":"express","post_fee":"12.00"})", "运费：%@", "运费：快递12.00元"},
        {R"({"shipping_type":"ems","post_fee":"8"})", std::nullopt, "EMS8元"},
        {R"({"shipping_type":"post","post_fee":"5"})", "(%@)", "(平邮5元)"},
        {R"({"shipping_type":"free","post_fee":"12"})", std::nullopt, "卖家包邮"},
        {R"({"shipping_type":"free"})", "[%@]", "[卖家包邮]"},
        {R"({"shipping_type":"virtual","post_fee":"12"})", "运费：%@", ""},
        {R"({"post_fee":"3"})", std::nullopt, "运费3元"},
    };
    // "%@" in the format takes the fee text, and a missing format gives the bare text. A free
    // shipping type ignores post_fee, a virtual one yields an empty text even with a format, and a
    // missing type falls back to a generic fee label.
    for (auto& c : cases)
        EXPECT_EQ(QDModel::modelWithJSON<QDTrade>(json(c.json))->shippingFeeWithFormat(c.format), c.text) << c.json;
}

TEST_F(TradeTest, AddressTexts) {
    struct Case {
        const char* json;
        const char* division;
        const char* fullAddress;
        bool isDefault;
    } cases[] = {
        {R"({"province":"浙江","city":"杭州","area":"null","addressDetail":"文一路1号","status":"1"})", "浙江杭州",
         "浙江杭州文一路1号", true},
        {R"({"province":"浙江","city":"杭州","area":"西湖区","addressDetail":"文一路1号","status":"true"})",
         "浙江杭州西湖区", "浙江杭州西湖区文一路1号", false},
        {R"({"province":"上海","city":"上海","area":null,"addressDetail":"路"})", "上海上海", "上海上海路", false},
        {R"({})", "", "", false},
    };
    for (auto& c : cases) {
        // The text "null" and a JSON null both drop the area from the division. Only status "1"
        // marks the address as the default, not "true". An empty dictionary gives empty texts.
        auto a = QDModel::modelWithJSON<QDShippingAddress>(json(c.json));
        EXPECT_EQ(a->division(), c.division) << c.json;
        EXPECT_EQ(a->fullAddress(), c.fullAddress) << c.json;
        EXPECT_EQ(a->isDefault(), c.isDefault) << c.json;
    }
}

TEST_F(TradeTest, ShipmentKeepsLongPhoneNumbersWhole) {
    // The mobile number and tid are sent as JSON numbers, and they must come back as all their
    // digits, with no exponent form.
    auto shipping = QDModel::modelWithJSON<QDShipping>(json(R"({"tid":123456789012,"receiver_mobile":13800138000,
        "receiver_phone":"0571-88888888","location":{"city":"杭州"},"out_sid":"SF1"})"));
    EXPECT_EQ(shipping->receiver_mobile, QDText("13800138000"));
    EXPECT_EQ(shipping->receiver_phone, QDText("0571-88888888"));
    ASSERT_TRUE(shipping->location);
    EXPECT_EQ(shipping->location->city, QDText("杭州"));
    EXPECT_EQ(shipping->tid->stringValue(), "123456789012");
}

TEST_F(TradeTest, TraceRecordsAndCompanies) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"acceptAddress":"杭州","remark":"已揽收"})", "杭州 已揽收"},
        {R"({"acceptAddress":"杭州"})", "杭州 "},
        {R"({"remark":"签收"})", " 签收"},
    };
    // fullDescription joins acceptAddress and remark with one space, and the space stays even when
    // one side is missing.
    for (auto& [text, description] : cases)
        EXPECT_EQ(QDModel::modelWithJSON<QDTraceRecord>(json(text))->fullDescription(), description);
    auto company = QDModel::modelWithJSON<QDLogisticsCompany>(json(R"({"id":"12","code":"SF","name":"顺丰"})"));
    // The text id "12" is read into an unsigned number.
    EXPECT_EQ(company->id, 12u);
    EXPECT_EQ(company->code, QDText("SF"));
}

// Only the absence of a crash is checked, not any result.
TEST_F(TradeTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDTrade>([](QDTrade& t) {
        t.totalGoodsCount();
        t.ordersNeedBuyerRate();
        // The format holds two "%@" and printf-style conversions.
        t.shippingFeeWithFormat("%@ %@ %n %s");
        t.shippingFeeWithFormat(std::nullopt);
    });
    fillWithHostileAnswers<QDShippingAddress>([](QDShippingAddress& a) {
        a.division();
        a.fullAddress();
    });
    // The empty lambda exercises only the filling of QDShipping.
    fillWithHostileAnswers<QDShipping>([](QDShipping&) {});
}

}  // namespace
