/*
 * Tests a cascade order node in two modes: as alternatives to choose among, and as a plain group
 * of entries. In each mode the tests check which rows it shows, which key/value pairs it submits,
 * which nodes it checks and which failure it reports. Each test parses a node from JSON text with
 * the order-test helpers, then drives it through setSelectedMeta, checkIfLegal and
 * inValidNodeInfo. Row lists are compared as node pointers, so the tests check that the very nodes
 * come back, not just equal content.
 */
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "OrderTestSupport.h"

using namespace order_test;

namespace {

class CascadeTest : public OrderFormTest {};

using Rows = std::vector<const QDCreateTradeNodeType*>;

// The outer cascade has two entries and one of them is a cascade, which makes it incompatible, so
// its entries behave as alternatives rather than a group.
TEST_F(CascadeTest, AlternativesCountOnlyOnceChosen) {
    auto cascade = nodeAs<QDCreateTradeNodeTypeCascade>(R"({"type":"cascade","name":"配送","key":"c","value":"0","nextMeta":[
        {"type":"cascade","name":"A","key":"a","value":"1","nextMeta":[
            {"type":"input","name":"A1","key":"a1","value":"x"},
            {"type":"hidden","key":"a2","value":"y"},
            {"type":"input","name":"A3","key":"a3","validator":[{"type":"requiredValid","required":"true"}]}]},
        {"type":"input","name":"B","key":"b","value":"z"}]})");
    // The rest of the test depends on this: the alternative behaviour applies only to an
    // incompatible cascade, as the next test's table shows.
    ASSERT_TRUE(cascade->isIncompatible());
    // The cast needs no check because the JSON makes the first entry a cascade.
    auto a = std::static_pointer_cast<QDCreateTradeNodeTypeCascade>(cascade->nextMeta[0]);
    auto b = cascade->nextMeta[1];

    // Before a choice: one row, its own pair, nothing to check, and the choice is asked for.
    EXPECT_EQ(raw(cascade->itemsNeedShow()), Rows{cascade.get()});
    EXPECT_EQ(submitted(*cascade), R"({"c":"0"})");
    EXPECT_TRUE(cascade->nodesNeedToCheck().empty());
    // No choice is itself a failure, even though nothing is listed for checking.
    EXPECT_FALSE(cascade->checkIfLegal());
    auto info = cascade->inValidNodeInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->reason(), QDCreateOrderInvalidReasonNoChoice);
    EXPECT_EQ(raw(info->invalidNodes()), Rows{cascade.get()});
    // The description joins the fixed prompt with the cascade's name: name 配送 gives 请选择配送.
    EXPECT_EQ(info->invalidReasonDescription(), "请选择配送");

    // After choosing A: its row, then A's rows; only A's pairs; A's nodes and failures.
    cascade->setSelectedMeta(a);
    EXPECT_EQ(raw(cascade->itemsNeedShow()), (Rows{cascade.get(), a->nextMeta[0].get(), a->nextMeta[1].get(),
                                                   a->nextMeta[2].get()}));
    // A3 has no value, so it adds no pair; the hidden a2 still submits, and the outer c:0 is gone
    // once a choice exists.
    EXPECT_EQ(submitted(*cascade), R"({"a":"1","a1":"x","a2":"y"})");
    // The list starts with the chosen cascade a, not the outer one, followed by a's entries in
    // order.
    EXPECT_EQ(raw(cascade->nodesNeedToCheck()),
              (Rows{a.get(), a->nextMeta[0].get(), a->nextMeta[1].get(), a->nextMeta[2].get()}));
    EXPECT_FALSE(cascade->checkIfLegal());
    info = cascade->inValidNodeInfo();
    ASSERT_TRUE(info);
    // A3 is required and empty, so the message is built from its name A3.
    EXPECT_EQ(info->invalidReasonDescription(), "A3不能为空");
    // Setting the value through the input type is enough: the next checkIfLegal and
    // inValidNodeInfo calls see it.
    std::static_pointer_cast<QDCreateTradeNodeTypeInput>(a->nextMeta[2])->value = "filled";
    EXPECT_TRUE(cascade->checkIfLegal());
    EXPECT_FALSE(cascade->inValidNodeInfo());

    // Choosing B: B's row and pair only.
    cascade->setSelectedMeta(b);
    EXPECT_EQ(raw(cascade->itemsNeedShow()), (Rows{cascade.get(), b.get()}));
    EXPECT_EQ(submitted(*cascade), R"({"b":"z"})");
    // b is a plain input, so it is checked alone, with no cascade ahead of it.
    EXPECT_EQ(raw(cascade->nodesNeedToCheck()), Rows{b.get()});

    // The choice is not retained.
    auto stray = node(R"({"type":"input","key":"s","value":"t"})");
    // Any node can be chosen, even one that is not among the entries.
    cascade->setSelectedMeta(stray);
    EXPECT_EQ(submitted(*cascade), R"({"s":"t"})");
    stray.reset();
    EXPECT_EQ(submitted(*cascade), R"({"c":"0"})");
}

// The cases show that order does not matter, that one cascade entry alone is not enough, and that
// a list with no cascade, an empty list or null all give false.
TEST_F(CascadeTest, IncompatibleNeedsSeveralEntriesAndAnExactCascade) {
    struct Case {
        const char* entries;
        bool incompatible;
    } cases[] = {
        {R"([{"type":"cascade"},{"type":"input"}])", true},
        {R"([{"type":"input"},{"type":"cascade"}])", true},
        {R"([{"type":"cascade"}])", false},
        {R"([{"type":"input"},{"type":"hidden"}])", false},
        {R"([])", false},
        {"null", false},
    };
    for (auto& c : cases) {
        // Each case splices its text into the same cascade JSON, so the null case yields
        // nextMeta:null.
        auto cascade = nodeAs<QDCreateTradeNodeTypeCascade>(std::string(R"({"type":"cascade","nextMeta":)") + c.entries + "}");
        EXPECT_EQ(cascade->isIncompatible(), c.incompatible) << c.entries;
    }
}

TEST_F(CascadeTest, AGroupShowsAndSubmitsItsEntries) {
    // One entry that is a cascade: that cascade's rows.
    auto single = nodeAs<QDCreateTradeNodeTypeCascade>(R"({"type":"cascade","key":"c","value":"0","nextMeta":[
        {"type":"cascade","nextMeta":[{"type":"input","key":"i","value":"1"},{"type":"label","key":"l","value":"2"}]}]})");
    auto inner = std::static_pointer_cast<QDCreateTradeNodeTypeCascade>(single->nextMeta[0]);
    // A single cascade entry is expanded: the inner cascade has no row of its own, and the outer
    // c:0 is submitted along with the inner pairs, the label's included.
    EXPECT_EQ(raw(single->itemsNeedShow()), (Rows{inner->nextMeta[0].get(), inner->nextMeta[1].get()}));
    EXPECT_EQ(submitted(*single), R"({"c":"0","i":"1","l":"2"})");
    // One entry, any other kind: the entry itself (also a hidden one); no cascade to check.
    auto one = nodeAs<QDCreateTradeNodeTypeCascade>(
        R"({"type":"cascade","nextMeta":[{"type":"hidden","key":"h","value":"1"}]})");
    EXPECT_EQ(raw(one->itemsNeedShow()), Rows{one->nextMeta[0].get()});
    // The outer cascade is not listed for checking here, only its lone entry.
    EXPECT_EQ(raw(one->nodesNeedToCheck()), Rows{one->nextMeta[0].get()});

    // Several entries: the entries themselves, a hidden one included, not expanded; the
    // cascade is checked along with them; a later pair replaces an earlier one.
    auto group = nodeAs<QDCreateTradeNodeTypeCascade>(R"({"type":"cascade","key":"k","value":"own","nextMeta":[
        {"type":"input","key":"k","value":"first"},
        {"type":"hidden","key":"h","value":"1"},
        {"type":"input","key":"k","value":"last"},
        {"type":"image"}]})");
    Rows entries;
    for (auto& e : group->nextMeta) entries.push_back(e.get());
    EXPECT_EQ(raw(group->itemsNeedShow()), entries);
    // The group and both inputs use key k; the last input's value wins while k keeps its first
    // place, and the image entry adds no pair.
    EXPECT_EQ(submitted(*group), R"({"k":"last","h":"1"})");
    // Unlike the single-entry case, the group itself leads the check list.
    Rows checked{group.get()};
    checked.insert(checked.end(), entries.begin(), entries.end());
    EXPECT_EQ(raw(group->nodesNeedToCheck()), checked);

    // Empty or missing entries: no rows, an empty dictionary, nothing but nothing to check.
    for (const char* text : {R"({"type":"cascade","nextMeta":[]})", R"({"type":"cascade"})"}) {
        // The base type is enough here, since only base methods are called.
        auto empty = node(text);
        EXPECT_TRUE(empty->itemsNeedShow().empty()) << text;
        EXPECT_EQ(submitted(*empty), "{}") << text;
        EXPECT_TRUE(empty->nodesNeedToCheck().empty()) << text;
        // With nothing to check, the node counts as legal.
        EXPECT_TRUE(empty->checkIfLegal());
    }
}

TEST_F(CascadeTest, AGroupReportsItsFirstFailingEntry) {
    auto group = nodeAs<QDCreateTradeNodeTypeCascade>(R"({"type":"cascade","nextMeta":[
        {"type":"input","name":"ok","value":"1","validator":[{"type":"requiredValid","required":"true"}]},
        {"type":"input","name":"long","value":"123456","validator":[{"type":"lengthValid","maxLength":"5"}]},
        {"type":"input","name":"empty","validator":[{"type":"requiredValid","required":"true"}]}]})");
    // Entries are checked in order and the first failure wins: ok passes, long has six characters
    // against maxLength 5, so the empty third entry is never reported.
    EXPECT_FALSE(group->checkIfLegal());
    auto info = group->inValidNodeInfo();
    ASSERT_TRUE(info);
    // The info holds the failing entry itself, the same shared pointer as in nextMeta.
    EXPECT_EQ(info->invalidNodes()[0], group->nextMeta[1]);
    EXPECT_EQ(info->invalidReasonDescription(), "long的长度不能超过5");
}

}  // namespace
