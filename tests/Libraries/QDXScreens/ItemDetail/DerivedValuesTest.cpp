// The texts and states the item-detail model derives from a parsed answer: price range,
// promotion price and text, delivery text, SPU rows, seckill countdown, buy state and
// button title, and the item as a list item.
#include "ItemDetailTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/Foundation/NSDateFormatter.h"

using namespace itemdetail_test;

namespace {

// Builds a model for the id and feeds it the JSON as a successful answer directly, with no
// request.
std::shared_ptr<QDKapiItemDetailModel> parsed(const std::string& data, const std::string& itemId = "42") {
    auto model = std::make_shared<QDKapiItemDetailModel>(itemId);
    model->itemDetailRequestDidSucceed(json(data));
    return model;
}

// Prices are in cents. When item.sku is exactly "true", the range runs from the lowest to the
// highest SKU price, and equal ends collapse into one price. An empty or missing SKU list gives
// ¥0.00 even when the item has a price of 900. "TRUE" does not count, so the item's own 1999 gives
// ¥19.99. A large price keeps every digit: 1677721699 gives ¥16777216.99.
TEST(ItemDetailDerived, PriceRanges) {
    struct Case {
        std::string data;
        std::string range;
    } cases[] = {
        {R"({"item":{"sku":"true"},"sku":{"skus":[{"price":"1000"},{"price":"2500"},{"price":"1800"}]}})", "¥10.00~25.00"},
        {R"({"item":{"sku":"true"},"sku":{"skus":[{"price":"1000"},{"price":"1000"}]}})", "¥10.00"},
        {R"({"item":{"sku":"true","price":"900"},"sku":{"skus":[]}})", "¥0.00"},
        {R"({"item":{"sku":"true"}})", "¥0.00"},
        {R"({"item":{"price":"1677721699"}})", "¥16777216.99"},
        {R"({"item":{"sku":"TRUE","price":"1999"},"sku":{"skus":[{"price":"1"}]}})", "¥19.99"},
        {R"({})", "¥0.00"},
    };
    for (auto& c : cases) EXPECT_EQ(parsed(c.data)->itemPriceRange(), QDText(c.range)) << c.data;
}

// The first promotion that has a price is used, with "-" turned into "~". A swarmItemInfo
// activityPrice of 990 cents wins over any promotion and gives ¥9.90. An empty price, or no
// promotion at all, gives no price.
TEST(ItemDetailDerived, PromotionPrices) {
    struct Case {
        std::string data;
        QDText price;
    } cases[] = {
        {R"({"promotion":[{"name":"A"},{"name":"B","price":"10.00-20.00"},{"price":"5"}]})", "¥10.00~20.00"},
        {R"({"promotion":[{"price":"8.80元"}],"swarmItemInfo":{"activityPrice":"990"}})", "¥9.90"},
        {R"({"promotion":[{"price":""}]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(parsed(c.data)->promotionPrice(), c.price) << c.data;

    // A group-buy join's promotion wins over both, and stays.
    auto model = parsed(R"({"promotion":[{"price":"8.80"}],"swarmItemInfo":{"activityPrice":"990"}})");
    // An external promotion whose group-buy item has activity_price 1250 gives ¥12.50, ahead of
    // both the promotion and the activityPrice.
    auto external = QDModel::model<QDItemPromotion>();
    auto swarm = QDModel::model<QDItemSwarmPromotion>();
    swarm->swarmKey = "k";
    swarm->swarmItem = QDModel::modelWithJSON<QDSwarmItem>(json(R"({"activity_price":1250})"));
    external->setSwarm_prom(swarm);
    model->setExternalPromotion(external);
    EXPECT_EQ(model->promotionPrice(), QDText("¥12.50"));
    // Processing the promotions again keeps the external price.
    model->processPromotion();
    EXPECT_EQ(model->promotionPrice(), QDText("¥12.50"));
}

TEST(ItemDetailDerived, PromotionAndDeliveryTexts) {
    auto grouped = parsed(R"({"promotion":[{"name":"A","description":"x"},{"name":"B","description":"z"},
        {"name":"A","description":"y"},{"name":"C","description":"C"},{"description":"no name"}]})");
    // Descriptions are grouped by name in the order the names first appear, joined with "; ", one
    // name per line. The entry whose description equals its name, and the one with no name, give
    // no line.
    EXPECT_EQ(grouped->promotionInfo(), "A: x; y\nB: z");
    EXPECT_EQ(parsed("{}")->promotionInfo(), "");
    // When swarmItemInfo is present, even empty, the promotion text is replaced by a fixed notice.
    EXPECT_EQ(parsed(R"({"swarmItemInfo":{},"promotion":[{"name":"A","description":"x"}]})")->promotionInfo(),
              "请务必在15分钟内下单, 并在下单后30分钟内完成支付, 否则您的订单将自动关闭");

    // Fee types 0 and 2 give "至全国" plus the title and ignore the destination. Type 1 gives the
    // destination and the fee titles joined with "; ", skipping a fee with no title. Type 3 gives
    // an empty place. A missing type, or no delivery at all, gives "至全国" with nothing after it.
    struct Case {
        std::string data;
        std::string text;
    } cases[] = {
        {R"({"delivery":{"deliveryFeeType":"0","title":"卖家承担运费"}})", "至全国 卖家承担运费"},
        {R"({"delivery":{"deliveryFeeType":"2","title":"包邮","destination":"杭州"}})", "至全国 包邮"},
        {R"({"delivery":{"deliveryFeeType":"1","destination":"杭州","title":"t",
             "deliveryFees":[{"title":"快递 10元"},{},{"title":"EMS 20元"}]}})", "至杭州 快递 10元; EMS 20元"},
        {R"({"delivery":{"deliveryFeeType":"3"}})", "至 "},
        {R"({"delivery":{}})", "至全国 "},
        {R"({})", "至全国 "},
    };
    for (auto& c : cases) EXPECT_EQ(parsed(c.data)->deliveryInfo(), c.text) << c.data;
}

TEST(ItemDetailDerived, SpuRows) {
    auto model = parsed(R"({"props":[
        {"propName":"品牌","values":[{"name":"N","valueAlias":"别名"},{"name":"M","valueAlias":""},{"name":""},{}]},
        {"propName":"空","values":[{"name":"","valueAlias":""}]},
        {"values":[{"name":"无名"}]},
        {"propName":"无值"}]})");
    // A prop without propName is skipped, while a prop without values is still listed.
    EXPECT_EQ(model->spuNames(), (std::vector<std::string>{"品牌", "空", "无值"}));
    // valueAlias is used when it is not empty, otherwise the name; empty names are dropped, so a
    // row can be "".
    EXPECT_EQ(model->spuValues(), (std::vector<std::string>{"别名, M", "", ""}));
    EXPECT_TRUE(parsed("{}")->spuNames().empty());
}

TEST(ItemDetailDerived, MissingKeysAndFallbacks) {
    auto model = parsed("{}");
    EXPECT_FALSE(model->item);
    EXPECT_FALSE(model->trade);
    EXPECT_FALSE(model->promotion);
    EXPECT_FALSE(model->props);
    EXPECT_FALSE(model->guarantees);
    EXPECT_FALSE(model->swarmItemInfo);
    // The seller is present even for an empty answer, with no ids and credit level 0, while every
    // other section is absent.
    ASSERT_TRUE(model->seller);
    EXPECT_EQ(model->seller->uid, std::nullopt);
    EXPECT_FALSE(model->seller->user_id);
    EXPECT_EQ(model->seller->seller_credit->level, 0);
    EXPECT_EQ(model->itemImageUrlPath(), std::nullopt);
    EXPECT_EQ(model->itemPriceRange(), QDText("¥0.00"));
    EXPECT_EQ(model->qenkeParams(), std::nullopt);
    EXPECT_FALSE(model->canBuy());
    EXPECT_EQ(model->titleForBuyButton(), "此宝贝已下架");
    auto wap = model->qdWapItem();
    EXPECT_EQ(wap->price(), QDText("0.00"));
    EXPECT_TRUE(wap->item_imgs.empty());

    // qenkeParams is built from extraProperties as "key=value;".
    model->extraProperties.dictionaryPtr()->set("zvn", Value("abc"));
    EXPECT_EQ(model->qenkeParams(), QDText("zvn=abc;"));
}

TEST(ItemDetailDerived, ItemAsListItem) {
    Configuration::setOverride("itemDetail.itemWebURL", Value("https://item.test"));
    auto model = parsed(R"({"item":{"itemNumId":"42","title":"杯子","price":"1999","picsPath":["p0.jpg","p1.jpg"]},
        "seller":{"userNumId":"123456789012","nick":"卖家","type":"C","credit":{"level":"7"}}})");
    // The web link is the configured base plus "/item.htm?id=" and the item id.
    EXPECT_EQ(model->itemLinkForWeb(), "https://item.test/item.htm?id=42");
    EXPECT_EQ(model->itemImageUrlPath(), QDText("p0.jpg"));
    auto wap = model->qdWapItem();
    EXPECT_EQ(wap->item_id, QDText("42"));
    EXPECT_EQ(wap->title(), QDText("杯子"));
    EXPECT_EQ(wap->desc, QDText("杯子"));
    // The price of 1999 cents becomes "19.99"; each image's position is its index in picsPath.
    EXPECT_EQ(wap->price(), QDText("19.99"));
    EXPECT_EQ(wap->pic_url(), QDText("p0.jpg"));
    EXPECT_EQ(wap->detail_url, QDText("https://item.test/item.htm?id=42"));
    // The list item shares the model's own seller object, not a copy of it.
    EXPECT_EQ(wap->sellerInfo, model->seller);
    ASSERT_EQ(wap->item_imgs.size(), 2u);
    EXPECT_EQ(wap->item_imgs[1]->url, QDText("p1.jpg"));
    EXPECT_EQ(wap->item_imgs[0]->position, 0u);
    EXPECT_EQ(wap->item_imgs[1]->position, 1u);
    EXPECT_EQ(model->seller->uid, QDText("123456789012"));
    EXPECT_EQ(model->seller->user_id->stringValue(), "123456789012");
    EXPECT_EQ(model->seller->nick, QDText("卖家"));
    EXPECT_EQ(model->seller->type, QDText("C"));
    EXPECT_EQ(model->seller->seller_credit->level, 7);

    // The id is a parameter of the link, never a part of its address.
    EXPECT_EQ(std::make_shared<QDKapiItemDetailModel>("1&x=/y#z")->itemLinkForWeb(),
              "https://item.test/item.htm?id=1%26x%3D%2Fy%23z");
    Configuration::clearOverrides();
}

class Seckill : public qdsdk_test::ServiceClientTest {
protected:
    // A start that many seconds after the server's time, as the marketplace writes it.
    std::string startIn(double seconds) {
        // Formats server time plus the given seconds as wall time in Asia/Shanghai, whatever the
        // default zone is.
        NSDateFormatter formatter;
        formatter.setDateFormat("yyyy-MM-dd HH:mm:ss");
        formatter.setTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        return formatter.stringFromDate(Date{VOX::timestamp().timeIntervalSince1970 + seconds});
    }
    std::shared_ptr<QDKapiItemDetailModel> seckillItem(const std::string& start, const std::string& extra = "") {
        // An item tagged "64", with the seckill start in the tag's params and buying allowed.
        return parsed(R"({"item":{"itemStatus":"正常","tag":{"value":"64","params":{"seckillstart":")" + start +
                      R"("}}}, "trade":{"buySupport":"true"})" + extra + "}");
    }
};

TEST_F(Seckill, CountdownInTheMarketplaceZoneFromServerTime) {
    // The device clock is moved and the default zone is changed, so the countdown must come from
    // server time and the Shanghai zone alone.
    VOX::setServerTimeOffset(-7200);  // the device clock is two hours ahead of the server
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(zone));
        struct Case {
            double ahead;
            QDText text;
        } cases[] = {{90061, "1天1小时1分钟"}, {59, "0分钟"}, {3600, "1小时0分钟"}, {86400 * 3 + 120, "3天2分钟"},
                     {0, std::nullopt}, {-30, std::nullopt}};
        for (auto& c : cases) EXPECT_EQ(seckillItem(startIn(c.ahead))->seckillWattingTime(), c.text) << zone << " " << c.ahead;
    }
    // A start that cannot be parsed, or is empty, gives no countdown.
    EXPECT_EQ(seckillItem("not a date")->seckillWattingTime(), std::nullopt);
    EXPECT_EQ(seckillItem("")->seckillWattingTime(), std::nullopt);
    // Not a seckill item: no countdown at all.
    EXPECT_EQ(parsed(R"({"item":{"tag":{"value":"4","params":{"seckillstart":")" + startIn(600) + R"("}}}})")
                  ->seckillWattingTime(),
              std::nullopt);
}

TEST_F(Seckill, BuyButtonTitles) {
    // Starts ten minutes after and ten minutes before the server's time.
    std::string future = startIn(600), past = startIn(-600);
    struct Case {
        std::string data;
        std::string title;
        bool canBuy, canAddToCart;
    } cases[] = {
        // 1-4: buyable.
        {R"({"item":{"itemStatus":"正常","tag":{"value":"64","params":{"seckillstart":")" + past +
             R"("}}},"trade":{"buySupport":"true","cartSupport":"true"}})", "立即秒杀", true, true},
        {R"({"item":{"itemStatus":"正常","tag":{"value":"64","params":{"seckillstart":")" + future +
             R"("}}},"trade":{"buySupport":"true"}})", "立即购买", true, false},
        {R"({"item":{"itemStatus":"正常"},"trade":{"buySupport":"true"}})", "立即购买", true, false},
        {R"({"item":{"itemStatus":"正常"},"trade":{"buySupport":"true","cartSupport":"true"},
             "swarmItemInfo":{"swarmItemStatus":"AVAIL_BUY"}})", "参团购买", true, false},
        {R"({"item":{"tag":{"value":"64"}},"trade":{"buySupport":"true"},
             "swarmItemInfo":{"swarmItemStatus":"AVAIL_BUY"}})", "参团购买", true, false},
        // 5-8: group-buy states.
        {R"({"trade":{"buySupport":"true"},"swarmItemInfo":{"swarmItemStatus":"WAIT_FOR_START"}})", "即将开始", false, false},
        {R"({"swarmItemInfo":{"swarmItemStatus":"EXIST_HOLDER"}})", "还有机会", false, false},
        {R"({"trade":{"buySupport":"true"},"swarmItemInfo":{"swarmItemStatus":"NO_STOCK"}})", "卖光了", false, false},
        {R"({"swarmItemInfo":{"swarmItemStatus":"OUT_OF_TIME"}})", "已结束", false, false},
        // 9-14: not buyable.
        {R"({"item":{"itemStatus":"下架"},"trade":{"cartSupport":"true"}})", "此宝贝已下架", false, true},
        {R"({"item":{"itemStatus":"正常"},"swarmItemInfo":{"swarmItemStatus":"other"}})", "暂不支持手机购买", false, false},
        {R"({"item":{"itemStatus":"正常","tag":{"value":"64","params":{"seckillstart":")" + future +
             R"("}}},"trade":{"tag":"8"}})", "秒杀即将开始", false, false},
        {R"({"item":{"itemStatus":"正常"},"trade":{"tag":"40","cartSupport":"true"}})", "暂不支持手机拍卖", false, true},
        {R"({"item":{"itemStatus":"正常"},"trade":{"tag":"32","cartSupport":"true"}})", "请至充值中心购买", false, true},
        {R"({"item":{"itemStatus":"正常"},"trade":{"cartSupport":"true","buySupport":"TRUE"}})", "请加入购物车", false, true},
        {R"({"item":{"itemStatus":"正常"},"trade":{"buySupport":"yes"}})", "暂不支持手机购买", false, false},
    };
    for (auto& c : cases) {
        auto model = parsed(c.data);
        EXPECT_EQ(model->titleForBuyButton(), c.title) << c.data;
        EXPECT_EQ(model->canBuy(), c.canBuy) << c.data;
        EXPECT_EQ(model->canAddToCart(), c.canAddToCart) << c.data;
    }
}

TEST(ItemDetailDerived, HostileAnswersNeverCrash) {
    // Each of these values is placed alone under each of the nine keys, 90 answers in all.
    std::vector<Value> hostile = {Value::null(), Value::array(), Value::dictionary(), Value(""), Value("元-"),
                                  Value(-1), Value(1e308), Value(true), json(R"([{"x":1},"y",null])"),
                                  json(R"({"value":"99999999999999999999","params":[1],"skus":[{"price":"1e400"}]})")};
    const char* keys[] = {"item", "trade", "promotion", "delivery", "sku", "props", "guarantees", "seller", "swarmItemInfo"};
    for (const char* key : keys) {
        for (const auto& value : hostile) {
            auto data = Value::dictionary();
            data.dictionaryPtr()->set(key, value);
            auto model = std::make_shared<QDKapiItemDetailModel>("1");
            model->itemDetailRequestDidSucceed(data);
            // Every answer, however malformed, still ends as a successful parse with status 2.
            EXPECT_EQ(model->loadStatus(), 2);
            // rfind with position 0 is a prefix test: the price range always starts with "¥". The
            // calls after it only need to return.
            EXPECT_EQ(model->itemPriceRange()->rfind("¥", 0), 0u) << key;
            model->deliveryInfo();
            model->promotionInfo();
            model->seckillWattingTime();
            model->titleForBuyButton();
            model->qdWapItem();
            model->itemImageUrlPath();
        }
    }
}

}  // namespace
