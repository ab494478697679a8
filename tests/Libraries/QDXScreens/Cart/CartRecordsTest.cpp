// The cart's records read from gateway answers: SKU texts, entry amounts in fen,
// groups and build-order orders.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

namespace {

using test_support::json;

// Builds a cart entry from a gateway answer carrying the display part, hidden part and hidden
// data; prices are passed as fen strings, and extraDisplay is spliced inside the display object,
// so it must begin with a comma.
std::shared_ptr<NewCartItem> entry(const std::string& prom, const std::string& quantity, const std::string& old,
                                   const std::string& extraDisplay = "") {
    return QDModel::modelWithJSON<NewCartItem>(json(
        R"({"cartItemDisplayPart":{"promPrice":")" + prom + R"(","quantity":")" + quantity +
        R"(","title":"Tea","pic":"p.jpg")" +
        extraDisplay + R"(},"cartItemHiddenPart":{"oldPrice":")" + old +
        R"(","cartId":"c1","skuId":"s1","itemId":"123456789012"},"cartItemHiddenData":{"attributes":{"k":"v"}}})"));
}

// Flattens a dictionary into key and text pairs in the order the dictionary yields them; a nil or
// non-dictionary value gives an empty list rather than failing.
std::vector<std::pair<std::string, std::string>> pairs(const Value& dictionary) {
    std::vector<std::pair<std::string, std::string>> out;
    if (auto& d = dictionary.dictionaryPtr())
        for (auto& [k, v] : *d) out.emplace_back(k, v.stringValue());
    return out;
}

}  // namespace

TEST(CartRecords, SkuInfoTextsBecomeOrderedPairs) {
    using P = std::vector<std::pair<std::string, std::string>>;
    // Segments split on ';' and a name splits from its value at the first colon only, so "t:12:30"
    // keeps "12:30". A segment with no colon gets a key of spaces that grows per unnamed segment
    // (" " then "  "), and a repeated name keeps its last value.
    struct Case {
        std::string text;
        P expected;
    } cases[] = {
        {"color:red;size:L", {{"color", "red"}, {"size", "L"}}},
        {"x", {{" ", "x"}}},
        {"a:b;c", {{"a", "b"}, {" ", "c"}}},
        {"x:", {{"x", ""}}},
        {"a;b", {{" ", "a"}, {"  ", "b"}}},
        {"k:1;k:2", {{"k", "2"}}},
        {"t:12:30", {{"t", "12:30"}}},
    };
    for (auto& c : cases) {
        auto item = entry("100", "1", "100", R"(,"skuInfo":")" + c.text + R"(")");
        EXPECT_EQ(pairs(item->skuProps), c.expected) << c.text;
    }
    // Without skuInfo the props stay nil, not an empty dictionary.
    EXPECT_TRUE(entry("100", "1", "100")->skuProps.isNil());
}

TEST(CartRecords, SkuPropsStringJoinsNamedPairsInOrder) {
    auto item = entry("100", "1", "100", R"(,"skuInfo":"size:L;:x;color:red")");
    // The ":x" segment has an empty name and is left out; the named pairs are joined with ", " in
    // their original order.
    EXPECT_EQ(item->skuPropsString(), "size:L, color:red");
    EXPECT_EQ(entry("100", "1", "100")->skuPropsString(), "");
}

TEST(CartRecords, EntryAmountsFollowPromotedPriceAndQuantity) {
    // promPrice is the line amount for the whole quantity: 5000 fen over 2 gives 25.00 each.
    // oldPrice is per unit, so the saving is 30.00 - 25.00 = 5.0 and the total is 25.00 * 2 =
    // 50.0.
    auto item = entry("5000", "2", "3000");
    EXPECT_EQ(item->productPrice, "25.00");
    EXPECT_EQ(item->item->price(), "25.00");
    EXPECT_EQ(item->itemPriceString(), "25.00");
    EXPECT_TRUE(item->hasPromotion());
    EXPECT_DOUBLE_EQ(item->savePrice(), 5.0);
    EXPECT_DOUBLE_EQ(item->totalPrice(), 50.0);
    item->quantity = "3";
    // totalPrice reads the current quantity (25 * 3 = 75), while productPrice was fixed when the
    // entry was read and does not follow.
    EXPECT_DOUBLE_EQ(item->totalPrice(), 75.0);
    EXPECT_EQ(item->productPrice, "25.00");

    // 6000 / 2 = 30.00 equals the 30.00 old price, so an equal price is not a promotion.
    EXPECT_FALSE(entry("6000", "2", "3000")->hasPromotion());
    // Amounts beyond single precision keep their cents.
    auto big = entry("3333333301", "1", "3333333301");
    EXPECT_EQ(big->productPrice, "33333333.01");
    EXPECT_FALSE(big->hasPromotion());
    // 1999 fen over 3 is 6.663..., shown cut to two places as "6.66".
    EXPECT_EQ(entry("1999", "3", "700")->productPrice, "6.66");
}

TEST(CartRecords, EntryWithoutUsableQuantityStaysFinite) {
    // A zero, empty, negative or non-numeric quantity is kept as given, the promoted price is not
    // divided (5000 fen stays 50.00), and no amount becomes infinite or NaN.
    for (const char* quantity : {"0", "", "-2", "abc"}) {
        auto item = entry("5000", quantity, "3000");
        EXPECT_EQ(item->quantity, quantity);
        EXPECT_EQ(item->productPrice, "50.00") << quantity;
        EXPECT_TRUE(std::isfinite(item->itemPrice()));
        EXPECT_TRUE(std::isfinite(item->totalPrice()));
        EXPECT_TRUE(std::isfinite(item->savePrice()));
    }
    auto bare = QDModel::modelWithJSON<NewCartItem>(json(R"({"cartItemDisplayPart":{"promPrice":"900"}})"));
    EXPECT_EQ(bare->productPrice, "9.00");
    // With no quantity field the optional stays empty instead of defaulting.
    EXPECT_FALSE(bare->quantity.has_value());
}

TEST(CartRecords, EntryReadsOnlyItsThreeObjects) {
    auto item = QDModel::modelWithJSON<NewCartItem>(
        json(R"({"cartId":"top","quantity":"9","cartItemHiddenPart":{"cartId":"c7","itemId":"42","skuId":"s"},
                 "cartItemDisplayPart":{"title":"Cup","pic":"u.jpg","quantity":"1","promPrice":"100"}})"));
    // Top-level cartId and quantity are ignored; only the hidden and display parts feed the entry.
    EXPECT_EQ(item->cartId, "c7");
    EXPECT_EQ(item->quantity, "1");
    EXPECT_EQ(item->item->num_iid()->stringValue(), "42");
    EXPECT_EQ(item->item->title(), "Cup");
    // Nothing crashes on a hostile entry.
    auto odd = QDModel::modelWithJSON<NewCartItem>(json(R"({"cartItemDisplayPart":[1],"cartItemHiddenPart":"x"})"));
    // Parts of the wrong JSON type are skipped, leaving a zero price.
    EXPECT_EQ(odd->productPrice, "0.00");
}

TEST(CartRecords, GroupHasSellerOnlyForTypeZero) {
    auto group = QDModel::modelWithJSON<NewCartSellerItem>(json(
        R"({"cartConfig":{"type":"0","id":"778","name":"shop"},"attributes":{"a":"1"},
            "cartList":[{"cartItemHiddenPart":{"cartId":"1"}},{"cartItemHiddenPart":{"cartId":"2"}}]})"));
    EXPECT_EQ(group->type, "0");
    // Only cartConfig type "0" makes a seller, taking id as user_id and name as nick; cartList
    // entries become items in order.
    ASSERT_TRUE(group->seller);
    EXPECT_EQ(group->seller->user_id->stringValue(), "778");
    EXPECT_EQ(group->seller->nick, "shop");
    ASSERT_EQ(group->items.size(), 2u);
    EXPECT_EQ(group->items[1]->cartId, "2");
    EXPECT_EQ(group->attributes["a"].stringValue(), "1");

    auto other = QDModel::modelWithJSON<NewCartSellerItem>(json(R"({"cartConfig":{"type":"1","id":"5","name":"x"}})"));
    EXPECT_EQ(other->type, "1");
    EXPECT_FALSE(other->seller);
    // A non-array cartList gives no items, and a missing cartConfig leaves type unset.
    auto bare = QDModel::modelWithJSON<NewCartSellerItem>(json(R"({"cartList":"x"})"));
    EXPECT_FALSE(bare->type.has_value());
    EXPECT_TRUE(bare->items.empty());
}

TEST(CartRecords, OrderItemReadsFeeAndPostModes) {
    auto order = QDModel::modelWithJSON<NewCartOrderItem>(json(R"({
        "cartConfig":{"type":"0","id":"9","name":"seller"},
        "cartItemManifestPartList":[{"cartItemHiddenPart":{"cartId":"11"}}],
        "cartOrderLevelPart":{"cartOrderDisplayPart":{"orderTotalPrice":"12345"},
                              "cartOrderHiddenData":{"attributes":{}}},
        "cartOrderPostPart":{"orderPostInfoPart":{"mode":"0","name":"包邮","postFee":"0"},
                             "orderPostInfoPartList":[{"mode":"0","name":"包邮","postFee":"0"},
                                                      {"mode":"1","name":"快递","postFee":"1000"}]}})"));
    // totalFee keeps the raw fen text; totalFeeWithPost converts it, 12345 fen to 123.45, and adds
    // the selected mode's fee.
    EXPECT_EQ(order->totalFee, "12345");
    ASSERT_EQ(order->items.size(), 1u);
    EXPECT_EQ(order->seller->nick, "seller");
    ASSERT_EQ(order->postModes.size(), 2u);
    EXPECT_TRUE(order->isFreeShipping());
    EXPECT_DOUBLE_EQ(order->totalFeeWithPost(), 123.45);
    EXPECT_EQ(order->selectedPostMode(), order->defaultMode);
    // Assigning defaultMode changes the selected mode: its 1000 fen fee adds 10.00, giving 133.45,
    // and the label shows the fee with two decimals.
    order->defaultMode = order->postModes[1];
    EXPECT_FALSE(order->isFreeShipping());
    EXPECT_DOUBLE_EQ(order->totalPostFee(), 10.0);
    EXPECT_DOUBLE_EQ(order->totalFeeWithPost(), 133.45);
    EXPECT_EQ(order->selectedPostModeString(), "快递 10.00 元");
    EXPECT_TRUE(order->cartOrderLevelPart.isDictionary());

    // With no post modes, shipping is not free, the total is zero and no label is produced.
    auto none = QDModel::modelWithJSON<NewCartOrderItem>(json(R"({})"));
    EXPECT_FALSE(none->isFreeShipping());
    EXPECT_DOUBLE_EQ(none->totalFeeWithPost(), 0.0);
    EXPECT_FALSE(none->selectedPostModeString().has_value());
}
