/*
 * Checks how a cart line, a seller's cart order and the auction order form are built from JSON
 * answers through QDModel::modelWithJSON, and what their derived prices and texts come to. Each
 * test parses a literal or a Value dictionary, then reads computed accessors such as
 * itemPriceString, selectedPostModeString and totalFeeWithPost. The order tests change
 * selectedOrderPostMode and freePostFee between calls, which shows that those accessors read the
 * current fields on each call. The last test hands each model to fillWithHostileAnswers with a
 * body that calls the same accessors.
 */
#include "Libraries/QDSDK/Classes/Models/QDAddressAndPostageModel.h"
#include "Libraries/QDSDK/Classes/Models/QDCartItem.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

// Empty subclass of ModelsTest, giving the cart tests their own suite name.
class CartTest : public ModelsTest {};

// One cart line with unitPrice in cents as a string and four SKU properties, of which one has no
// propertyText and two share a name. It also holds a nested item with its seller, and the item's
// pictUrl is relative.
const char* kLine = R"({"cartId":"c1","quantity":"2","unitPrice":"1999","stockCount":"10",
    "skuDO":{"propertyList":[{"propertyText":"颜色","actualValueText":"红"},{"actualValueText":"无名"},
                             {"propertyText":"尺码","actualValueText":"L"},{"propertyText":"颜色","actualValueText":"蓝"}]},
    "itemDOApi":{"itemId":"123456789012","title":"连衣裙","pictUrl":"i1/T1.jpg",
                 "sellerDOApi":{"userId":"998877","nick":"卖家","email":"s@x"}}})";

TEST_F(CartTest, CartLineBuildsItsItemSellerAndChoices) {
    auto line = QDModel::modelWithJSON<QDCartItem>(json(kLine));
    // unitPrice is read as cents, so 1999 / 100 gives 19.99, and the string form keeps two
    // decimals.
    EXPECT_DOUBLE_EQ(line->itemPrice(), 19.99);
    EXPECT_EQ(line->itemPriceString(), "19.99");
    ASSERT_TRUE(line->seller);
    EXPECT_EQ(line->seller->user_id->stringValue(), "998877");
    EXPECT_EQ(line->seller->nick, QDText("卖家"));
    EXPECT_EQ(line->seller->email, QDText("s@x"));
    ASSERT_TRUE(line->item);
    EXPECT_EQ(line->item->num_iid()->stringValue(), "123456789012");
    EXPECT_EQ(line->item->title(), QDText("连衣裙"));
    // itemDOApi has no price key, so the item's price text is filled from the cart line's own
    // price.
    EXPECT_EQ(line->item->price(), QDText("19.99"));
    // The item's nick is taken from the seller object nested in itemDOApi.
    EXPECT_EQ(line->item->nick, QDText("卖家"));
    // The relative pictUrl is prefixed with an image host to form a full URL.
    EXPECT_EQ(line->item->pic_url(), QDText("http://img01.pic.test/tps/i1/T1.jpg"));
    // The replaced 颜色 entry keeps the position of its first appearance, so it still comes before
    // 尺码.
    EXPECT_EQ(line->skuPropsString(), "颜色:蓝, 尺码:L");  // a later entry replaces, the unnamed one is left out
    // The map still counts three keys because the unnamed entry is kept under the empty string,
    // even though the joined text skips it.
    EXPECT_EQ(line->skuProps.count(), 3u);
    EXPECT_EQ(line->skuProps[""], Value("无名"));
}

TEST_F(CartTest, CartLinePrices) {
    // 1677721599 cents gives 16777215.99, a value a 32-bit float could not hold to the cent. The
    // text "abc" is no number and reads as 0.00.
    const std::pair<const char*, const char*> cases[] = {
        {"1999", "19.99"}, {"1", "0.01"}, {"0", "0.00"}, {"1677721599", "16777215.99"}, {"abc", "0.00"},
    };
    for (auto& [cents, text] : cases) {
        auto line = QDModel::modelWithJSON<QDCartItem>(Value::dictionary({{"unitPrice", cents}}));
        EXPECT_EQ(line->itemPriceString(), text) << cents;
        // Even when only unitPrice is given, line->item exists and its price text matches the
        // line's.
        EXPECT_EQ(line->item->price(), QDText(text)) << cents;
    }
    // An empty object still yields a seller and an item, so the fields below can be read without
    // null checks; only their ids and picture stay unset.
    auto bare = QDModel::modelWithJSON<QDCartItem>(json("{}"));
    EXPECT_EQ(bare->skuProps.count(), 0u);
    EXPECT_EQ(bare->skuPropsString(), "");
    EXPECT_FALSE(bare->seller->user_id);
    EXPECT_FALSE(bare->item->num_iid());
    EXPECT_FALSE(bare->item->pic_url());
}

TEST_F(CartTest, SellersOrderWithDeliveryModes) {
    auto order = QDModel::modelWithJSON<QDCartOrderItem>(json(R"({"realAllTotalFee":"10000","totalFee":"11000",
        "memo":"请尽快","anonymous":"true","sellerDOApi":{"userId":"5","nick":"店主"},
        "cartInfoListApi":[{"cartDOApi":{"cartId":"a","unitPrice":"100"}},{"cartDOApi":{"cartId":"b"}},"x"],
        "orderPostInfoListApi":[{"mode":"2","name":"快递","postFee":"1000"},{"mode":"7","name":"EMS","postFee":"2050"}]})"));
    // The string "x" in cartInfoListApi produces no line, so only the two cartDOApi entries count.
    ASSERT_EQ(order->items.size(), 2u);
    EXPECT_EQ(order->items[0]->cartId, QDText("a"));
    EXPECT_EQ(order->items[0]->itemPriceString(), "1.00");
    EXPECT_EQ(order->seller->nick, QDText("店主"));
    EXPECT_TRUE(order->anonymous);
    // With no selection in the answer, the first entry of orderPostInfoListApi is chosen.
    EXPECT_EQ(order->selectedOrderPostMode, QDText("2"));
    // postFee 1000 is in cents and renders as 10.00 followed by the unit.
    EXPECT_EQ(order->selectedPostModeString(), QDText("快递 10.00 元"));
    EXPECT_DOUBLE_EQ(order->totalPostFee(), 10.0);
    // The sum is realAllTotalFee plus the chosen postFee: 10000 + 1000 cents = 110.00. The EMS
    // case below gives 100 + 20.50 = 120.5, which shows that totalFee is not the base.
    EXPECT_DOUBLE_EQ(order->totalFeeWithPost(), 110.0);
    order->selectedOrderPostMode = "7";
    EXPECT_EQ(order->selectedPostModeString(), QDText("EMS 20.50 元"));
    EXPECT_DOUBLE_EQ(order->totalFeeWithPost(), 120.5);
    // A mode that matches no entry leaves no selected mode, no text and zero postage.
    order->selectedOrderPostMode = "9";
    EXPECT_FALSE(order->selectedPostMode());
    EXPECT_FALSE(order->selectedPostModeString());
    EXPECT_DOUBLE_EQ(order->totalPostFee(), 0);

    // freePostFee as the string "true" overrides the chosen mode: postage becomes zero and the
    // text becomes the free-shipping label.
    order->freePostFee = "true";
    order->selectedOrderPostMode = "7";
    EXPECT_TRUE(order->isFreeShipping());
    EXPECT_DOUBLE_EQ(order->totalPostFee(), 0);
    EXPECT_EQ(order->selectedPostModeString(), QDText("免运费"));
}

TEST_F(CartTest, OrderWithoutDeliveryModes) {
    // With no delivery list the selection defaults to "0", which matches no mode. The total is
    // then realAllTotalFee alone: 1677721599 cents = 16777215.99.
    auto order = QDModel::modelWithJSON<QDCartOrderItem>(json(R"({"realAllTotalFee":"1677721599"})"));
    EXPECT_EQ(order->selectedOrderPostMode, QDText("0"));
    EXPECT_FALSE(order->selectedPostMode());
    EXPECT_DOUBLE_EQ(order->totalPostFee(), 0);
    EXPECT_DOUBLE_EQ(order->totalFeeWithPost(), 16777215.99);
    EXPECT_TRUE(order->items.empty());
    // A seller object exists even when sellerDOApi is absent.
    ASSERT_TRUE(order->seller);
}

TEST_F(CartTest, DeliveryModeTexts) {
    // postFee is in cents: 1000 gives 10.00, 5 gives 0.05 and a missing fee gives 0.00.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"快递","postFee":"1000"})", "快递 10.00 元"},
        {R"({"name":"EMS","postFee":"5"})", "EMS 0.05 元"},
        {R"({"name":"平邮"})", "平邮 0.00 元"},
    };
    for (auto& [text, mode] : cases)
        EXPECT_EQ(QDModel::modelWithJSON<QDCartOrderPostMode>(json(text))->modeString(), mode) << text;
}

TEST_F(CartTest, OrderFormDeliveryOptions) {
    // In the first address, area is the literal string "null" and adds nothing to division, and
    // status "1" makes it the default.
    auto form = QDModel::modelWithJSON<QDAddressAndPostageForAuctionModel>(json(R"({"needAddress":"true","quantity":"2",
        "deliverList":[{"address":{"deliverId":"d1","province":"浙江","city":"杭州","area":"null","status":"1"},
                        "postage":[{"desc":"快递","price":"10","shipping":"2"},{"desc":"EMS","price":"20","shipping":"7"}]},
                       {"address":{"deliverId":"d2"},"postage":[]}]})"));
    EXPECT_TRUE(form->auctionNeedAddress());
    ASSERT_EQ(form->deliverList.size(), 2u);
    auto& first = form->deliverList[0];
    EXPECT_EQ(first->address->division(), "浙江杭州");
    EXPECT_TRUE(first->address->isDefault());
    ASSERT_EQ(first->postage.size(), 2u);
    EXPECT_EQ(first->postage[1]->shipping, QDText("7"));
    EXPECT_TRUE(form->deliverList[1]->postage.empty());
    // Only the exact lowercase string "true" counts; "false", a missing key, "TRUE" and the number
    // 1 all read as false.
    for (const char* flag : {R"({"needAddress":"false"})", R"({})", R"({"needAddress":"TRUE"})", R"({"needAddress":1})"})
        EXPECT_FALSE(QDModel::modelWithJSON<QDAddressAndPostageForAuctionModel>(json(flag))->auctionNeedAddress()) << flag;
}

// Each call passes a model type, a body that calls its derived accessors and, for some models, a
// list of keys; no call may crash.
TEST_F(CartTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDCartItem>([](QDCartItem& line) {
        line.itemPriceString();
        line.skuPropsString();
    }, {"itemDOApi"});
    fillWithHostileAnswers<QDCartOrderItem>([](QDCartOrderItem& order) {
        order.totalFeeWithPost();
        order.selectedPostModeString();
    }, {"cartInfoListApi", "sellerDOApi", "orderPostInfoListApi"});
    // The order-form model gets an empty body, so only its parsing is exercised.
    fillWithHostileAnswers<QDAddressAndPostageForAuctionModel>([](QDAddressAndPostageForAuctionModel&) {});
}

}  // namespace
