// The records of an item-detail answer: filling by key, nested classes, exact flags,
// the promotion's wording and price, and the numbers read from texts.
#include "ItemDetailTestSupport.h"

#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDelivery.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemPromotion.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSkuInfo.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemTrade.h"

using namespace itemdetail_test;

namespace {

// Each case parses an item and checks two readers. tagValue takes tag.value whether it is a string
// ("68") or a number (64), and gives 0 when the tag has no value. isSkuItem is true only for the
// exact string "true", so "TRUE", "1" and "true " with a trailing space all read false.
TEST(ItemDetailRecords, TagValuesAndExactFlags) {
    struct Case {
        const char* item;
        int32_t tag;
        bool sku;
    } cases[] = {
        {R"({"tag":{"params":{"seckillstart":"2026-01-01 10:00:00"}}})", 0, false},
        {R"({"tag":{"value":"68"},"sku":"true"})", 68, true},
        {R"({"tag":{"value":64},"sku":"TRUE"})", 64, false},
        {R"({"sku":"1"})", 0, false},
        {R"({"sku":"true "})", 0, false},
        {R"({})", 0, false},
    };
    for (auto& c : cases) {
        auto item = QDModel::modelWithJSON<QDKapiItem>(json(c.item));
        EXPECT_EQ(item->tagValue(), c.tag) << c.item;
        EXPECT_EQ(item->isSkuItem(), c.sku) << c.item;
    }
    // The first case's tag is a nested object, built with its own class. tagParam reads from that
    // object's params and gives nullopt for a key that is not there.
    auto tagged = QDModel::modelWithJSON<QDKapiItem>(json(cases[0].item));
    ASSERT_TRUE(tagged->tag);
    EXPECT_EQ(tagged->tag->getClass(), QDKapiItemTag::staticClass());
    EXPECT_EQ(tagged->tagParam("seckillstart"), QDText("2026-01-01 10:00:00"));
    EXPECT_EQ(tagged->tagParam("other"), std::nullopt);
    // A quantity sent as a string is parsed to a number, and a missing quantity reads as 0.
    EXPECT_EQ(QDModel::modelWithJSON<QDKapiItem>(json(R"({"quantity":"17"})"))->quantityValue(), 17);
    EXPECT_EQ(QDModel::modelWithJSON<QDKapiItem>(json("{}"))->quantityValue(), 0);

    // On a trade the tag is a plain string on the record itself, not an object with a value as on
    // the item. Both flags are true only for the exact string "true", so "True", "yes", JSON true
    // and 1 all read false.
    struct TradeCase {
        const char* trade;
        int32_t tag;
        bool cart, buy;
    } trades[] = {
        {R"({})", 0, false, false},
        {R"({"tag":"40","cartSupport":"true","buySupport":"True"})", 40, true, false},
        {R"({"cartSupport":"yes","buySupport":"true"})", 0, false, true},
        {R"({"cartSupport":true,"buySupport":1})", 0, false, false},
    };
    for (auto& c : trades) {
        auto trade = QDModel::modelWithJSON<QDKapiItemTrade>(json(c.trade));
        EXPECT_EQ(trade->tagValue(), c.tag) << c.trade;
        EXPECT_EQ(trade->isCartSupport(), c.cart) << c.trade;
        EXPECT_EQ(trade->isBuySupport(), c.buy) << c.trade;
    }
}

// price drops every "元" wherever it stands, so "元1元0元" gives "10", and a missing price gives
// nullopt. promotionDetail joins the description and the ext values with commas. A description
// equal to the name is left out, so "A"/"A" with an empty ext gives "".
TEST(ItemDetailRecords, PromotionPriceWordingAndDetail) {
    struct Case {
        const char* promotion;
        QDText price;
        std::string detail;
    } cases[] = {
        {R"({"name":"满减","price":"12.50元"})", "12.50", ""},
        {R"({"price":"12.50"})", "12.50", ""},
        {R"({"price":"元1元0元"})", "10", ""},
        {R"({"name":"A","description":"A","ext":{}})", std::nullopt, ""},
        {R"({"name":"A","ext":{"k":"x"}})", std::nullopt, "x"},
        {R"({"name":"A","description":"d","ext":{"k":"x"}})", std::nullopt, "d,x"},
        {R"({"name":"A","description":"d","ext":{"b":"y","a":"x"}})", std::nullopt, "d,y,x"},
        {R"({"description":"d"})", std::nullopt, "d"},
    };
    // The last ext case expects "y" before "x", which is the order the keys appear in the JSON and
    // not their alphabetical order.
    for (auto& c : cases) {
        auto promotion = QDModel::modelWithJSON<QDKapiItemPromotion>(json(c.promotion));
        EXPECT_EQ(promotion->price(), c.price) << c.promotion;
        EXPECT_EQ(promotion->promotionDetail(), c.detail) << c.promotion;
    }
    // description() returns the parsed field, and key-value lookup of "description" gives the same
    // text.
    auto worded = QDModel::modelWithJSON<QDKapiItemPromotion>(json(R"({"description":"满100减20"})"));
    EXPECT_EQ(worded->description(), "满100减20");
    EXPECT_EQ(worded->valueForKey("description"), Value("满100减20"));
    auto plain = QDModel::modelWithJSON<QDKapiItemPromotion>(json("{}"));
    // With no description key, description() does not fall back to the field's empty value. The
    // test only checks that the result is non-empty.
    EXPECT_FALSE(plain->description().empty());  // the object's own description
}

// priceString reads the price as cents and prints it with the yen sign and two decimals: "1999"
// gives ¥19.99. Non-numeric text gives ¥0.00 and a quantity of 0.
TEST(ItemDetailRecords, SkuPricesAndQuantities) {
    struct Case {
        const char* sku;
        std::string price;
        int32_t quantity;
    } cases[] = {
        {R"({"price":"1999","quantity":"3"})", "¥19.99", 3},
        {R"({})", "¥0.00", 0},
        {R"({"price":1677721699})", "¥16777216.99", 0},
        {R"({"price":"abc","quantity":"x"})", "¥0.00", 0},
    };
    for (auto& c : cases) {
        auto sku = QDModel::modelWithJSON<QDKapiItemSku>(json(c.sku));
        EXPECT_EQ(sku->priceString(), c.price) << c.sku;
        EXPECT_EQ(sku->quantityCount(), c.quantity) << c.sku;
    }
    // The yen sign in these expectations is the U+00A5 code point, so the comparisons use the same
    // bytes the formatter writes.
    EXPECT_EQ(std::string("¥"), "\u00A5");
}

TEST(ItemDetailRecords, NestedRecordsAreBuiltWithTheirClasses) {
    auto delivery = QDModel::modelWithJSON<QDKapiItemDelivery>(json(
        R"({"deliveryFeeType":"1","destination":"杭州","deliveryFees":[{"title":"快递 10元"},{},"x"]})"));
    // Of the three fee entries, both objects become fee records, even the empty one. The string
    // "x" is dropped, which leaves two.
    ASSERT_EQ(delivery->deliveryFees.size(), 2u);
    EXPECT_EQ(delivery->deliveryFees[0]->getClass(), QDKapiItemDeliveryFee::staticClass());
    EXPECT_EQ(delivery->deliveryFees[0]->title, QDText("快递 10元"));
    // The empty object still yields a fee, just with no title.
    EXPECT_EQ(delivery->deliveryFees[1]->title, std::nullopt);

    auto info = QDModel::modelWithJSON<QDKapiItemSkuInfo>(json(R"({
        "props":[{"propId":"1627207","propName":"颜色","values":[{"valueId":"28341","name":"黑","valueAlias":"曜石黑"}]}],
        "skus":[{"skuId":"9","price":"1000","quantity":"2","ppath":"1627207:28341"}]})"));
    // Props become property records whose values are property-value records, and skus become SKU
    // records. Each SKU's ppath links it to a "propId:valueId" pair.
    ASSERT_EQ(info->props.size(), 1u);
    EXPECT_EQ(info->props[0]->getClass(), QDKapiItemProperty::staticClass());
    ASSERT_EQ(info->props[0]->values().size(), 1u);
    auto value = info->props[0]->values()[0];
    EXPECT_EQ(value->getClass(), QDKapiItemPropertyValue::staticClass());
    EXPECT_EQ(value->valueAlias, QDText("曜石黑"));
    ASSERT_EQ(info->skus.size(), 1u);
    EXPECT_EQ(info->skus[0]->getClass(), QDKapiItemSku::staticClass());
    EXPECT_EQ(info->skus[0]->ppath, QDText("1627207:28341"));

    // setValues replaces the whole list, so an empty list clears it.
    info->props[0]->setValues({});
    EXPECT_TRUE(info->props[0]->values().empty());

    // Broken kinds leave the records empty instead of failing.
    auto broken = QDModel::modelWithJSON<QDKapiItemSkuInfo>(json(R"({"props":"x","skus":[1,null,"a"]})"));
    // A props value that is not an array gives no props. SKU entries that are not objects (1,
    // null, "a") are each skipped.
    EXPECT_TRUE(broken->props.empty());
    EXPECT_TRUE(broken->skus.empty());
    auto item = QDModel::modelWithJSON<QDKapiItem>(json(R"({"tag":"64","picsPath":{"a":1},"price":null})"));
    // On the item, a tag given as a bare string is not read as a tag, so tagValue is 0. A picsPath
    // of the wrong kind and a null price leave their fields empty rather than failing the parse.
    EXPECT_EQ(item->tagValue(), 0);
    EXPECT_EQ(item->price, std::nullopt);
}

}  // namespace
