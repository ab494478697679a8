/*
 * Checks what each QDCreateTradeInfo initializer leaves set or unset: buy-now with or without a
 * SKU, the full buy-now form with extra properties, and cart checkout. It then checks that the
 * setters used by the form and the buy panel hold their values.
 */
#include <gtest/gtest.h>

#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"

namespace {

TEST(TradeInfoTest, Initialisers) {
    // With no SKU the SKU id stays unset, the quantity defaults to 1 and buyNow is the text
    // "true".
    auto buy = QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId("1001", std::nullopt);
    EXPECT_EQ(buy->itemId(), QDText("1001"));
    EXPECT_FALSE(buy->skuId());
    EXPECT_EQ(buy->quantity(), 1);
    EXPECT_EQ(buy->buyNow(), QDText("true"));
    // Pointers to each optional field, so one loop can check that none is set.
    for (auto* unset : {&buy->serviceId(), &buy->activityId(), &buy->tgKey(), &buy->selectedAddressId(),
                        &buy->imageUrl(), &buy->cartIds()})
        EXPECT_FALSE(*unset);
    EXPECT_TRUE(buy->extraProperties().empty());
    EXPECT_TRUE(buy->skuArray().empty());

    auto full = QDCreateTradeInfo::initWithAuctionIdAndQuantityAndSelectedSkuIdAndServiceIdAndActivityIdAndtgKeyAndExtraProperty(
        "1001", 3, "77", "svc", "act", "tg", {{"swarmKey", "sk"}, {"zvn", "z"}});
    EXPECT_EQ(full->quantity(), 3);
    EXPECT_EQ(full->skuId(), QDText("77"));
    EXPECT_EQ(full->serviceId(), QDText("svc"));
    EXPECT_EQ(full->activityId(), QDText("act"));
    EXPECT_EQ(full->tgKey(), QDText("tg"));
    EXPECT_EQ(full->extraProperties().at("swarmKey"), "sk");
    EXPECT_EQ(full->buyNow(), QDText("true"));

    // A cart purchase has no item id and a quantity of 0, and buyNow is "false".
    auto cart = QDCreateTradeInfo::initWithCartIds("c1,c2");
    EXPECT_EQ(cart->cartIds(), QDText("c1,c2"));
    EXPECT_EQ(cart->buyNow(), QDText("false"));
    EXPECT_FALSE(cart->itemId());
    EXPECT_EQ(cart->quantity(), 0);

    // The form writes the chosen address back; the buy panel sets what it knows.
    buy->setSelectedAddressId("addr-9");
    buy->setQuantity(2);
    buy->setImageUrl("http://img.test/p.jpg_120x120.jpg");
    buy->setSkuArray({"红色", "XL"});
    EXPECT_EQ(buy->selectedAddressId(), QDText("addr-9"));
    EXPECT_EQ(buy->quantity(), 2);
    EXPECT_EQ(buy->skuArray().size(), 2u);
}

}  // namespace
