// The cart-bag helper over a small cart-bag object graph of the test's own, reached by
// property name only.
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDCartBagHelper.h"

namespace {

// Builds a small cart-bag object graph of test classes and drives QDCartBagHelper's static
// functions over it. A list holds valid groups plus one invalid group, and each group holds items
// made of hidden, display, price and additional parts. The QD_PROPERTIES lines register the exact
// property names, including ItemList and addtionDictionary, through which the helper reaches these
// objects. The helper's selection is static state that outlives a test, so the fixture clears it
// in both SetUp and TearDown and rebuilds the graph for each test.
class TestBagHidden : public NSObject {
    QD_CLASS(TestBagHidden, NSObject)
public:
    // The key for lookup, deletion, selection and price updates.
    QDText cartId;
};

class TestBagDisplay : public NSObject {
    QD_CLASS(TestBagDisplay, NSObject)
public:
    // Text parsed as a number. Empty, missing or negative quantities add nothing to quantity sums.
    QDText quantity;
};

class TestBagPrice : public NSObject {
    QD_CLASS(TestBagPrice, NSObject)
public:
    // tprice is the line price used in the line total. The other three are overwritten by price
    // updates.
    QDText tprice, originalPrice, unitPrice, descendPrice;
};

class TestBagAdditional : public NSObject {
    QD_CLASS(TestBagAdditional, NSObject)
public:
    // Counted once per piece. For example, tprice "200", quantity "2" and 15 here give 200 + 15 ×
    // 2 = 230.
    float afterSaleTotalPrice = 0;
    QDText afterSaleString;
};

class TestBagItem : public NSObject {
    QD_CLASS(TestBagItem, NSObject)
public:
    std::shared_ptr<TestBagHidden> itemHiddenPart = std::make_shared<TestBagHidden>();
    std::shared_ptr<TestBagDisplay> itemDisplayPart = std::make_shared<TestBagDisplay>();
    std::shared_ptr<TestBagPrice> price = std::make_shared<TestBagPrice>();
    std::shared_ptr<TestBagAdditional> additionalDisplayPart = std::make_shared<TestBagAdditional>();
    // Read by isAllItemsSelectedInGroupItem, which does not consult the helper's selection array.
    bool isSelected = false;
    // Summed over selected items for the selected total. For example, a1 10, a2 5 and b1 7 give
    // 22.
    float itemTotalPrice = 0;
};

class TestBagGroupInfo : public NSObject {
    QD_CLASS(TestBagGroupInfo, NSObject)
public:
    QDText groupId;
    // Replaced by the promotion info of an update addressed to this group.
    Value groupPromotionInfo;
};

class TestBagGroup : public NSObject {
    QD_CLASS(TestBagGroup, NSObject)
public:
    // Capitalised because the helper looks the list up by this exact name.
    Value ItemList;
    std::shared_ptr<TestBagGroupInfo> groupInfo = std::make_shared<TestBagGroupInfo>();
    // Read by the list-wide quantity sums, while the per-group sum counts item quantities instead.
    uint32_t totalQuantity = 0;
    // Read by totalPriceInCartBagList. totalPriceInGroupItem adds item totals instead.
    float totalPrice = 0;
};

class TestBagList : public NSObject {
    QD_CLASS(TestBagList, NSObject)
public:
    // Becomes nil, not an empty array, once the last valid group is gone.
    Value validGroupList;
    // Set to null once its last line is deleted.
    std::shared_ptr<TestBagGroup> invalidGroup;
};

class TestBagUpdateEntry : public NSObject {
    QD_CLASS(TestBagUpdateEntry, NSObject)
public:
    // Matched to an item by cartId. The four prices are then copied onto that item's price part.
    QDText cartId, originalPrice, unitPrice, tprice, descendPrice;
};

class TestBagUpdateInfo : public NSObject {
    QD_CLASS(TestBagUpdateInfo, NSObject)
public:
    QDText groupId;
    Value groupPromotionInfo;
    Value itemList;
};

class TestBagAddition : public NSObject {
    QD_CLASS(TestBagAddition, NSObject)
public:
    // Holds the after-sale text under "售后服务", in the form name, full-width colon, price, with
    // entries separated by commas.
    Value addtionDictionary;
};

}  // namespace

QD_PROPERTIES(TestBagHidden, cartId)
QD_PROPERTIES(TestBagDisplay, quantity)
QD_PROPERTIES(TestBagPrice, tprice, originalPrice, unitPrice, descendPrice)
QD_PROPERTIES(TestBagAdditional, afterSaleTotalPrice, afterSaleString)
QD_PROPERTIES(TestBagItem, itemHiddenPart, itemDisplayPart, price, additionalDisplayPart, isSelected, itemTotalPrice)
QD_PROPERTIES(TestBagGroupInfo, groupId, groupPromotionInfo)
QD_PROPERTIES(TestBagGroup, ItemList, groupInfo, totalQuantity, totalPrice)
QD_PROPERTIES(TestBagList, validGroupList, invalidGroup)
QD_PROPERTIES(TestBagUpdateEntry, cartId, originalPrice, unitPrice, tprice, descendPrice)
QD_PROPERTIES(TestBagUpdateInfo, groupId, groupPromotionInfo, itemList)
QD_PROPERTIES(TestBagAddition, addtionDictionary)

namespace {

using H = QDCartBagHelper;

// Quantity defaults to "1" and the line total to 0.
std::shared_ptr<TestBagItem> item(const std::string& cartId, const std::string& quantity = "1", float total = 0) {
    auto made = std::make_shared<TestBagItem>();
    made->itemHiddenPart->cartId = cartId;
    made->itemDisplayPart->quantity = quantity;
    made->itemTotalPrice = total;
    return made;
}

// Wraps the items in an array Value, because ItemList is read as an array.
std::shared_ptr<TestBagGroup> group(const std::string& groupId, std::vector<std::shared_ptr<TestBagItem>> items) {
    auto made = std::make_shared<TestBagGroup>();
    made->groupInfo->groupId = groupId;
    Array list;
    for (auto& i : items) list.push_back(Value(i));
    made->ItemList = Value(std::move(list));
    return made;
}

// Expects every element to be a TestBagItem with a cartId set.
std::vector<std::string> cartIds(const Value& items) {
    std::vector<std::string> ids;
    for (auto& i : *items.arrayPtr()) ids.push_back(*i.objectAs<TestBagItem>()->itemHiddenPart->cartId);
    return ids;
}

class CartBagHelper : public ::testing::Test {
protected:
    // Quantities 2, 1 and 3 and totals 10, 5 and 7 for the valid lines. x1 belongs only to the
    // invalid group.
    std::shared_ptr<TestBagItem> a1 = item("a1", "2", 10), a2 = item("a2", "1", 5), b1 = item("b1", "3", 7),
                                 x1 = item("x1", "4", 100);
    std::shared_ptr<TestBagGroup> groupA = group("A", {a1, a2}), groupB = group("B", {b1}), invalid = group("X", {x1});
    std::shared_ptr<TestBagList> list = std::make_shared<TestBagList>();

    void SetUp() override {
        // Clears any selection left by another test before this one's state is built.
        H::clearSelectItems();
        list->validGroupList = Value::array({Value(groupA), Value(groupB)});
        list->invalidGroup = invalid;
    }
    void TearDown() override { H::clearSelectItems(); }
};

// The line total is tprice plus after-sale price times quantity. For example, 199.5 + 0.5 × 3 =
// 201, a missing tprice counts as 0, and a missing quantity counts no after-sale.
TEST_F(CartBagHelper, LineTotalAddsTheAfterSalePricePerPiece) {
    struct Case {
        QDText tprice, quantity;
        float afterSale, total;
    } cases[] = {
        {"200", "2", 15, 230},
        {"200", "1", 0, 200},
        {"199.5", "3", 0.5f, 201},
        {std::nullopt, "2", 15, 30},
        {"200", std::nullopt, 15, 200},  // no quantity: no after-sale service counted
    };
    for (auto& c : cases) {
        auto line = item("c");
        line->price->tprice = c.tprice;
        line->itemDisplayPart->quantity = c.quantity;
        line->additionalDisplayPart->afterSaleTotalPrice = c.afterSale;
        EXPECT_FLOAT_EQ(H::itemTotalPriceInListItem(line), c.total);
    }
    auto line = item("c");
    line->additionalDisplayPart->afterSaleTotalPrice = 15;
    line->additionalDisplayPart->afterSaleString = "延保";
    EXPECT_FLOAT_EQ(H::afterSalePriceInListItem(line), 15);
    EXPECT_EQ(H::afterSaleStringInListItem(line), std::optional<std::string>("延保"));
}

// Lookup searches the valid groups first and then the invalid group. An unknown id or a null list
// gives nullptr.
TEST_F(CartBagHelper, LookUpWalksTheValidGroupsThenTheInvalidOne) {
    EXPECT_EQ(H::cartBagItemWithCartIdInCartBagList("a2", list), a2);
    EXPECT_EQ(H::cartBagItemWithCartIdInCartBagList("b1", list), b1);
    EXPECT_EQ(H::cartBagItemWithCartIdInCartBagList("x1", list), x1);
    EXPECT_EQ(H::cartBagItemWithCartIdInCartBagList("zz", list), nullptr);
    EXPECT_EQ(H::cartBagItemWithCartIdInCartBagList("a1", nullptr), nullptr);
    EXPECT_TRUE(H::hasItemWithCartIdInGroupItem("a2", groupA));
    EXPECT_FALSE(H::hasItemWithCartIdInGroupItem("b1", groupA));
    auto withoutId = item("q");
    withoutId->itemHiddenPart->cartId.reset();
    // Items without a cartId are skipped, so the other ids keep their order.
    EXPECT_EQ(H::relatedCartIdsInGroupItem(group("Q", {a1, withoutId, a2})), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(CartBagHelper, DeletingEmptiesGroupsAndLists) {
    // Selected first to show that deleting a line also removes it from the selection.
    H::selectItem(a1);
    H::deleteCartBagItemWithCartIdInCartBagList("a1", list);
    EXPECT_FALSE(H::isItemSeleted(a1));
    EXPECT_EQ(cartIds(groupA->ItemList), std::vector<std::string>{"a2"});
    // Group A still holds a2, so both valid groups remain.
    EXPECT_EQ(list->validGroupList.count(), 2u);

    // The last line of a group takes the group with it.
    H::deleteCartBagItemWithCartIdInCartBagList("b1", list);
    ASSERT_EQ(list->validGroupList.count(), 1u);
    EXPECT_EQ(list->validGroupList[0].object(), groupA);
    // The last line of the only valid group leaves no valid list at all.
    H::deleteCartBagItemWithCartIdInCartBagList("a2", list);
    EXPECT_TRUE(list->validGroupList.isNil());
    // The same for the invalid group.
    H::deleteCartBagItemWithCartIdInCartBagList("x1", list);
    EXPECT_EQ(list->invalidGroup, nullptr);
    // Nothing left to find: nothing changes.
    H::deleteCartBagItemWithCartIdInCartBagList("x1", list);
    EXPECT_TRUE(list->validGroupList.isNil());
}

// When two groups hold the same cartId, only the match in the later group is removed, and group A
// keeps its a1.
TEST_F(CartBagHelper, DeletingAnIdHeldTwiceUsesTheLastGroup) {
    auto twin = item("a1");
    auto groupC = group("C", {twin, item("c2")});
    list->validGroupList = Value::array({Value(groupA), Value(groupC)});
    H::deleteCartBagItemWithCartIdInCartBagList("a1", list);
    EXPECT_EQ(cartIds(groupA->ItemList), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(cartIds(groupC->ItemList), std::vector<std::string>{"c2"});
}

// An update goes to the group whose id it names. Its entries overwrite the matching items' prices,
// and its promotion info replaces that group's.
TEST_F(CartBagHelper, PriceUpdatesGoToTheNamedGroupElseTheInvalidOne) {
    auto entry = std::make_shared<TestBagUpdateEntry>();
    entry->cartId = "b1";
    entry->originalPrice = "30";
    entry->unitPrice = "25";
    entry->tprice = "75";
    entry->descendPrice = "5";
    auto update = std::make_shared<TestBagUpdateInfo>();
    update->groupId = "B";
    update->groupPromotionInfo = Value("满100减10");
    update->itemList = Value::array({Value(entry)});
    H::updateCartBagListWithUpdateInfoInCartBagList(update, list);
    EXPECT_EQ(groupB->groupInfo->groupPromotionInfo, Value("满100减10"));
    EXPECT_EQ(b1->price->tprice, std::optional<std::string>("75"));
    EXPECT_EQ(b1->price->originalPrice, std::optional<std::string>("30"));
    EXPECT_EQ(b1->price->unitPrice, std::optional<std::string>("25"));
    EXPECT_EQ(b1->price->descendPrice, std::optional<std::string>("5"));
    // Groups not named in the update keep their promotion info.
    EXPECT_TRUE(groupA->groupInfo->groupPromotionInfo.isNil());

    // No group of that id: the invalid group's lines are updated.
    update->groupId = "none";
    entry->cartId = "x1";
    H::updateCartBagListWithUpdateInfoInCartBagList(update, list);
    EXPECT_EQ(x1->price->tprice, std::optional<std::string>("75"));
    EXPECT_EQ(invalid->groupInfo->groupPromotionInfo, Value("满100减10"));
    // Without an invalid group nothing happens.
    list->invalidGroup = nullptr;
    entry->cartId = "a1";
    H::updateCartBagListWithUpdateInfoInCartBagList(update, list);
    EXPECT_FALSE(a1->price->tprice);
}

TEST_F(CartBagHelper, Selection) {
    EXPECT_TRUE(H::seletedItems().isNil());
    EXPECT_FALSE(H::isItemSeleted(a1));
    EXPECT_EQ(H::selectedItemsQuantity(), 0u);
    // Selecting the same item twice keeps a single entry.
    H::selectItem(a1);
    H::selectItem(a1);
    // The array held here keeps showing later selection changes, so the helper hands out a shared
    // array rather than a snapshot.
    Value selected = H::seletedItems();
    ASSERT_EQ(selected.count(), 1u);
    H::deSelectItemWithCartId("zz");
    EXPECT_EQ(selected.count(), 1u);

    // a1 is already selected and is not added twice. The result follows list order: a1, a2, b1.
    H::selectAllItemInCartBagList(list);  // the invalid group's lines are left out
    EXPECT_EQ(cartIds(selected), (std::vector<std::string>{"a1", "a2", "b1"}));  // the same array, in order
    // Quantities 2 + 1 + 3 = 6.
    EXPECT_EQ(H::selectedItemsQuantity(), 6u);
    EXPECT_FLOAT_EQ(H::totalPriceofSelectedItemsInCartBagList(list), 22);
    EXPECT_FLOAT_EQ(H::totalPriceofSelectedItemsInCartBagList(nullptr), 22);  // the list is not consulted

    H::deSelectItemWithCartId("a2");
    EXPECT_EQ(cartIds(selected), (std::vector<std::string>{"a1", "b1"}));
    // Removes a1, the only line of group A still selected.
    H::deselectAllItemsInGroupItem(groupA);
    EXPECT_EQ(cartIds(selected), std::vector<std::string>{"b1"});
    // Selecting a group works for the invalid group too, although selecting the whole list skips
    // it.
    H::selectAllItemsInGroupItem(invalid);
    EXPECT_TRUE(H::isItemSeleted(x1));

    H::deselectAllItemInCartBagList(nullptr);  // empties, the array stays
    EXPECT_EQ(H::seletedItems().count(), 0u);
    EXPECT_FALSE(H::seletedItems().isNil());
    // Clearing drops the array itself, and deselecting afterwards does not bring it back.
    H::clearSelectItems();
    EXPECT_TRUE(H::seletedItems().isNil());
    H::deSelectItem(a1);  // nothing to deselect from
    EXPECT_TRUE(H::seletedItems().isNil());
}

TEST_F(CartBagHelper, Sums) {
    groupA->totalQuantity = 3;
    groupA->totalPrice = 15.5f;
    groupB->totalQuantity = 3;
    groupB->totalPrice = 21;
    invalid->totalQuantity = 4;
    // Adds the groups' totalQuantity fields, 3 + 3 = 6, rather than item quantities.
    EXPECT_EQ(H::totalQuantyOfValidItemsInCartBagList(list), 6u);
    EXPECT_EQ(H::totalQuantyOfInvalidItemsInCartBagList(list), 4u);
    // Counts valid lines, not pieces: a1, a2 and b1 make 3.
    EXPECT_EQ(H::totalValidItemsCountInCartBagList(list), 3u);
    EXPECT_FLOAT_EQ(H::totalPriceInCartBagList(list), 36.5f);
    EXPECT_EQ(H::totalQuantityInGroupItem(groupA), 3u);
    // Adds the item totals 10 + 5 = 15 and ignores the group's totalPrice field of 15.5.
    EXPECT_FLOAT_EQ(H::totalPriceInGroupItem(groupA), 15);
    list->invalidGroup = nullptr;
    EXPECT_EQ(H::totalQuantyOfInvalidItemsInCartBagList(list), 0u);
    // Empty, missing and negative quantities add nothing.
    EXPECT_EQ(H::totalQuantityInGroupItem(group("Q", {item("q1", ""), item("q2", "-3"), item("q3", "2")})), 2u);

    // Nothing is marked selected yet, so the group is not fully selected.
    EXPECT_FALSE(H::isAllItemsSelectedInGroupItem(groupA));
    a1->isSelected = a2->isSelected = true;
    EXPECT_TRUE(H::isAllItemsSelectedInGroupItem(groupA));
    // A group with no items counts as all selected.
    EXPECT_TRUE(H::isAllItemsSelectedInGroupItem(group("E", {})));
}

TEST_F(CartBagHelper, AfterSaleServices) {
    auto content = std::make_shared<TestBagAddition>();
    // With no dictionary, the checks give false, nil, nullopt and 0.
    EXPECT_FALSE(H::hasAfterSaleInAddtionContent(content));
    EXPECT_TRUE(H::afterSaleItemsInAddtionContent(content).isNil());
    EXPECT_FALSE(H::afterSaleStringInAddtionContent(content));
    EXPECT_FLOAT_EQ(H::afterSaleTotalPriceInAddtionContent(content), 0);

    content->addtionDictionary = Value::dictionary({{"售后服务", "延保一年：15,上门安装：20.5"}});
    EXPECT_TRUE(H::hasAfterSaleInAddtionContent(content));
    // The text is split at commas, then each entry at the full-width colon into a name and price
    // pair.
    EXPECT_EQ(H::afterSaleItemsInAddtionContent(content),
              Value::array({Value::array({"延保一年", "15"}), Value::array({"上门安装", "20.5"})}));
    EXPECT_EQ(H::afterSaleStringInAddtionContent(content), std::optional<std::string>("延保一年,上门安装"));
    // 15 + 20.5 = 35.5.
    EXPECT_FLOAT_EQ(H::afterSaleTotalPriceInAddtionContent(content), 35.5f);

    // A service without a price adds nothing; an empty text holds no service.
    content->addtionDictionary = Value::dictionary({{"售后服务", "免费维修,延保：10"}});
    EXPECT_EQ(H::afterSaleStringInAddtionContent(content), std::optional<std::string>("免费维修,延保"));
    EXPECT_FLOAT_EQ(H::afterSaleTotalPriceInAddtionContent(content), 10);
    content->addtionDictionary = Value::dictionary({{"售后服务", ""}});
    // The key is present, so the content has after-sale, but an empty text yields no items.
    EXPECT_TRUE(H::hasAfterSaleInAddtionContent(content));
    EXPECT_TRUE(H::afterSaleItemsInAddtionContent(content).isNil());
    // A value that is not text yields no items.
    content->addtionDictionary = Value::dictionary({{"售后服务", 5}});
    EXPECT_TRUE(H::afterSaleItemsInAddtionContent(content).isNil());
}

}  // namespace
