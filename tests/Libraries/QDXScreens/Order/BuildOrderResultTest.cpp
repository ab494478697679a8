// The older build-order and create-trade answer records.
#include <gtest/gtest.h>

#include "Libraries/QDXScreens/Order/KAPIBuildOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeResult.h"
#include "OrderTestSupport.h"

using namespace order_test;

namespace {

// Builds a trade group straight from JSON text through the model layer.
std::shared_ptr<KAPIBuildOrderResultTradeInfo> group(const std::string& text) {
    return QDModel::modelWithJSON<KAPIBuildOrderResultTradeInfo>(json(text));
}

// A node with a price of its own.
std::string priced(const char* price) {
    // A label node with key "x" whose feature carries the given price text.
    return std::string(R"({"type":"label","key":"x","feature":{"price":")") + price + R"("}})";
}

TEST(BuildOrderResult, TradeGroupTotals) {
    // The cases cover prices from tPrice and from nodes at the group, order and item levels, a
    // switch node, an empty group, large amounts and texts that are not numbers.
    struct Case {
        const char* name;
        std::string json;
        double price;
        int64_t quantity;
    } cases[] = {
        {"one order of two items", R"({"orderGroup":[{"itemCell":[{"tPrice":"10.5","quantity":"2"},
                                                                {"tPrice":"4.5","quantity":"3"}]}]})",
         15.0, 5},
        {"nodes at every level", R"({"extInfo":[)" + priced("1.25") + R"(],"orderGroup":[
             {"extInfo":[)" + priced("2") + "," + priced("0.5") + R"(],
              "itemCell":[{"tPrice":"10","quantity":"1","extInfo":[)" + priced("3") + R"(]}]},
             {"itemCell":[{"tPrice":"0.25","quantity":"4"}]}]})",
         1.25 + 2 + 0.5 + 3 + 10 + 0.25, 5},
        {"a selected switch adds its price, one off adds none", R"({"orderGroup":[{"itemCell":[{"tPrice":"1",
             "extInfo":[{"type":"checkButton","key":"a","value":"1","feature":{"checked":"checked","price":"6"}},
                        {"type":"checkButton","key":"b","value":"1","feature":{"price":"7"}}]}]}]})",
         7, 0},
        {"no orders", R"({"groupTitle":"shop","groupPrice":"9.00"})", 0, 0},
        {"large amounts keep their cents", R"({"orderGroup":[{"itemCell":[{"tPrice":"16777217.01"},{"tPrice":"0.02"}]}]})",
         16777217.03, 0},
        {"texts that are no numbers count 0", R"({"orderGroup":[{"itemCell":[{"tPrice":"abc","quantity":"x"},{"tPrice":"2"}]},"junk"]})",
         2, 0},
    };
    // Prices are summed as given, not multiplied by quantity. The first case gives 10.5 + 4.5 = 15
    // although the quantities are 2 and 3. The second gives 1.25 + 2 + 0.5 + 3 + 10 + 0.25 = 17.
    for (auto& c : cases) {
        auto g = group(c.json);
        // The 1e-9 tolerance requires the large case to come out as 16777217.03. That amount is
        // above 2^24, where single-precision float loses whole units.
        EXPECT_NEAR(g->totalPrice(), c.price, 1e-9) << c.name;
        EXPECT_EQ(g->totalQuantity(), c.quantity) << c.name;
    }
    // Quantities add up beyond 32 bits.
    auto big = group(R"({"orderGroup":[{"itemCell":[{"quantity":"2147483647"},{"quantity":"2147483647"}]}]})");
    // 2 * 2147483647 = 4294967294, which exceeds the 32-bit signed maximum, so the total must be
    // kept in 64 bits.
    EXPECT_EQ(big->totalQuantity(), int64_t(2) * 2147483647);
}

TEST(BuildOrderResult, ReadsEveryLevel) {
    // One answer fills every level: address, trade, order, item, invalid group, pay nodes, hidden
    // fields, extra nodes and check code.
    auto result = QDModel::modelWithJSON<KAPIBuildOrderResult>(json(R"({
      "address":{"deliverId":"d1","fullName":"王"},
      "tradeGroup":[{"groupTitle":"店","groupPrice":"15","groupId":"g1",
        "orderGroup":[{"orderId":"o1","insureType":"1","extInfo":[{"type":"input","key":"memo"}],
          "itemCell":[{"sku":"红","sPrice":"5","tPrice":"10","quantity":"2","itemId":"i1","pic":"p","skuId":"s1",
                       "shopName":"店","maxAmount":"9","title":"T","sellerNick":"n"}]}]}],
      "invalidGroup":[{"shopName":"坏店","sellerName":"s","invalidItem":[{"sku":"k","price":"1","quantity":"1",
                                                                       "reason":"sold out","title":"t","pic":"p"}]}],
      "payInfo":[{"type":"checkButton","key":"securityPay","value":"1"},{"type":"mystery","key":"m"}],
      "tradeHidden":{"h":"1"},
      "extInfo":[{"type":"input","key":"e"}],
      "checkCode":"http://code/1.png",
      "checkCodeValue":"from the answer"})"));
    ASSERT_TRUE(result->address);
    EXPECT_EQ(result->address->deliverId, QDText("d1"));
    ASSERT_EQ(result->tradeGroup.size(), 1u);
    auto& trade = *result->tradeGroup[0];
    EXPECT_EQ(trade.groupId, QDText("g1"));
    ASSERT_EQ(trade.orderGroup.size(), 1u);
    auto& order = *trade.orderGroup[0];
    EXPECT_EQ(order.orderId, QDText("o1"));
    EXPECT_EQ(order.insureType, QDText("1"));
    ASSERT_EQ(order.extInfo.size(), 1u);
    // An "input" node becomes the input node class.
    EXPECT_TRUE(order.extInfo[0]->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    ASSERT_EQ(order.itemCell.size(), 1u);
    auto& item = *order.itemCell[0];
    // Item fields are read through valueForKey and compared as text, so each listed key must exist
    // on the item.
    for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"sku", "红"}, {"sPrice", "5"}, {"tPrice", "10"}, {"quantity", "2"}, {"itemId", "i1"}, {"pic", "p"},
             {"skuId", "s1"}, {"shopName", "店"}, {"maxAmount", "9"}, {"title", "T"}, {"sellerNick", "n"}})
        EXPECT_EQ(item.valueForKey(name).asString(), QDText(value)) << name;
    ASSERT_TRUE(result->invalidGroup());
    ASSERT_EQ(result->invalidGroup()->size(), 1u);
    // invalidGroup() returns a pointer to the list, so absence and emptiness can be told apart.
    auto& invalid = *result->invalidGroup()->at(0);
    EXPECT_EQ(invalid.shopName, QDText("坏店"));
    ASSERT_EQ(invalid.invalidItem.size(), 1u);
    EXPECT_EQ(invalid.invalidItem[0]->reason, QDText("sold out"));
    // Node kinds come from the node table; an unknown kind is a plain node.
    ASSERT_EQ(result->payInfo.size(), 2u);
    EXPECT_TRUE(result->payInfo[0]->isMemberOfClass(QDCreateTradeNodeTypeCheckButton::staticClass()));
    // isMemberOfClass checks the exact class, so the unknown "mystery" kind must be the base node
    // type and not a subclass.
    EXPECT_TRUE(result->payInfo[1]->isMemberOfClass(QDCreateTradeNodeType::staticClass()));
    EXPECT_EQ(result->tradeHidden["h"].asString(), QDText("1"));
    EXPECT_EQ(result->extInfo.size(), 1u);
    EXPECT_EQ(result->checkCode, QDText("http://code/1.png"));
    // checkCodeValue stays empty even though the answer contains that key.
    EXPECT_FALSE(result->checkCodeValue());  // only the holder sets it

    // Without "invalidGroup" it stays nil; an empty list is a list.
    EXPECT_FALSE(QDModel::modelWithJSON<KAPIBuildOrderResult>(json(R"({"tradeGroup":[]})"))->invalidGroup());
    // An empty list yields an empty list object, not nil.
    auto none = QDModel::modelWithJSON<KAPIBuildOrderResult>(json(R"({"invalidGroup":[]})"));
    ASSERT_TRUE(none->invalidGroup());
    EXPECT_TRUE(none->invalidGroup()->empty());
    // Wrong kinds are ignored.
    auto wrong = QDModel::modelWithJSON<KAPIBuildOrderResult>(
        json(R"({"invalidGroup":"x","tradeGroup":{"a":1},"address":[1],"payInfo":5})"));
    EXPECT_FALSE(wrong->invalidGroup());
    EXPECT_TRUE(wrong->payInfo.empty());
}

TEST(BuildOrderResult, CreateTradeResultReadsItsTexts) {
    auto result = QDModel::modelWithJSON<QDCreateTradeResult>(json(R"({"bizOrderId":"b","coinwellOrderId":"c",
      "buyerNumId":"1","buyerNick":"bn","sellerNick":"sn","reason":"r","extraInfo":"e"})"));
    // Each text field is read back through valueForKey.
    for (auto [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"bizOrderId", "b"}, {"coinwellOrderId", "c"}, {"buyerNumId", "1"}, {"buyerNick", "bn"},
             {"sellerNick", "sn"}, {"reason", "r"}, {"extraInfo", "e"}})
        EXPECT_EQ(result->valueForKey(name).asString(), QDText(value)) << name;
    // The older create-trade request finds the class by its name.
    EXPECT_EQ(NSClassFromString("QDCreateTradeResult"), QDCreateTradeResult::staticClass());
}

}  // namespace
