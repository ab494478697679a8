/*
 * Tests how each order-form node kind, parsed from server JSON by the suite's helpers, decides
 * whether it shows as a row, which key/value pairs it submits and what price it adds. A single
 * table covers the kinds as they arrive from the server. Separate tests then change the buyer's
 * state directly (a switch's selected flag, a single choice's cell, a checkbox's cell list) and
 * check that submission and price follow it. Service-type checkboxes rename their cells on read,
 * and prices are summed in double precision.
 */
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCell.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeHidden.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeRadio.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeSelect.h"
#include "OrderTestSupport.h"

using namespace order_test;

namespace {

// Adds nothing to OrderFormTest; it exists so these tests share that base's node-parsing helpers
// under their own suite name.
class NodeTest : public OrderFormTest {};

// What each kind shows, submits and costs as it arrives.
TEST_F(NodeTest, RowsPairsAndPricesOfEachKind) {
    // One row per JSON node; hidden nodes expect zero rows, every other kind expects exactly one.
    struct Case {
        const char* json;
        // Count of items the node asks to show; when it is 1, that item must be the node itself.
        size_t rows;
        // Expected submission as JSON text, or "null" when the node submits no pair, such as when
        // key or value is missing or a choice is off.
        const char* pairs;
        // Expected price; for a checkbox it is the sum of checked cells, e.g. 1.25 + 2.5 = 3.75,
        // while the unchecked 9 is skipped.
        double price;
    } cases[] = {
        {R"({"type":"input","key":"k","value":"v","feature":{"price":"3"}})", 1, R"({"k":"v"})", 3},
        {R"({"type":"input","key":"k","value":""})", 1, R"({"k":""})", 0},
        {R"({"type":"input","key":"k"})", 1, "null", 0},
        {R"({"type":"input","value":"v"})", 1, "null", 0},
        {R"({"type":"label","key":"k","value":"v"})", 1, R"({"k":"v"})", 0},
        {R"({"type":"label","key":"k"})", 1, "null", 0},
        {R"({"type":"hidden","key":"k","value":"v"})", 0, R"({"k":"v"})", 0},
        {R"({"type":"hidden","value":"v"})", 0, "null", 0},
        {R"({"type":"button","key":"k","value":"v","feature":{"price":"2"}})", 1, "null", 2},
        {R"({"type":"image","url":"u"})", 1, "null", 0},
        {R"({"type":"link","url":"u"})", 1, "null", 0},
        {R"({"type":"cell","value":"v","selected":true,"feature":{"price":"4.5"}})", 1, "null", 4.5},
        // A switch: on as the server says, priced only while on.
        {R"({"type":"checkButton","key":"k","value":"v","feature":{"checked":"checked","price":"5.5"}})", 1,
         R"({"k":"v"})", 5.5},
        {R"({"type":"checkButton","key":"k","value":"v","feature":{"checked":"CHECKED","price":"5.5"}})", 1, "null",
         0},
        {R"({"type":"checkButton","key":"k","value":"v","feature":{"price":"5.5"}})", 1, "null", 0},
        {R"({"type":"checkButton","key":"k","feature":{"checked":"checked"}})", 1, "null", 0},
        // Single choices: the later of two checked cells.
        {R"({"type":"select","key":"k","cell":[
             {"type":"cell","value":"a","feature":{"checked":"checked","price":"1"}},
             {"type":"cell","value":"b","feature":{"checked":"checked","price":"2"}},
             {"type":"cell","value":"c","feature":{"price":"3"}}]})", 1, R"({"k":"b"})", 2},
        {R"({"type":"radio","key":"k","cell":[
             {"type":"cell","value":"a","feature":{"checked":"checked","price":"1"}},
             {"type":"cell","value":"b","feature":{"checked":"checked","price":"2"}}]})", 1, R"({"k":"b"})", 2},
        {R"({"type":"radio","key":"k","cell":[{"type":"cell","value":"a"}]})", 1, "null", 0},
        {R"({"type":"radio","cell":[{"type":"cell","value":"a","feature":{"checked":"checked"}}]})", 1, "null", 0},
        {R"({"type":"select","key":"k","cell":[{"type":"cell","feature":{"checked":"checked","price":"1"}}]})", 1,
         "null", 1},
        // A chosen choice without a value gives no pair but its price.
        {R"({"type":"select","key":"k","cell":[{"type":"checkButton","feature":{"checked":"checked","price":"1"}}]})",
         1, "null", 1},
        {R"({"type":"select","key":"k","cell":[{"type":"image","feature":{"checked":"checked"}}]})", 1, "null", 0},
        // Several choices.
        {R"({"type":"checkbox","key":"k","cell":[
             {"type":"cell","value":"a","feature":{"checked":"checked","price":"1.25"}},
             {"type":"cell","value":"x","feature":{"price":"9"}},
             {"type":"cell","value":"b","feature":{"checked":"checked","price":"2.5"}}]})", 1, R"({"k":"a,b"})",
         3.75},
        {R"({"type":"checkbox","key":"k","cell":[{"type":"cell","value":"a"}]})", 1, "null", 0},
        {R"({"type":"checkbox","key":"k","cell":[
             {"type":"cell","value":"","feature":{"checked":"checked"}},
             {"type":"cell","feature":{"checked":"checked"}},
             {"type":"image","feature":{"checked":"checked"}}]})", 1, "null", 0},
        // Choices without a value, or with an empty one, leave no empty entry and no stray ",".
        {R"({"type":"checkbox","key":"k","cell":[
             {"type":"cell","value":"","feature":{"checked":"checked"}},
             {"type":"cell","value":"a","feature":{"checked":"checked"}},
             {"type":"cell","feature":{"checked":"checked"}},
             {"type":"cell","value":"b","feature":{"checked":"checked"}}]})", 1, R"({"k":"a,b"})", 0},
        {R"({"type":"checkbox","cell":[{"type":"cell","value":"a","feature":{"checked":"checked"}}]})", 1, "null",
         0},
    };
    // Each case is parsed afresh, so state set by one node cannot leak into the next.
    for (auto& c : cases) {
        auto n = node(c.json);
        EXPECT_EQ(n->itemsNeedShow().size(), c.rows) << c.json;
        if (c.rows) {
            // Only reached for shown kinds; indexing [0] on a hidden node's empty list would be
            // out of range.
            EXPECT_EQ(n->itemsNeedShow()[0], n);
        }
        EXPECT_EQ(submitted(*n), c.pairs) << c.json;
        // Compares with a tolerance of a few units in the last place, so a parsed 4.5 or 5.5
        // matches exactly what the literal gives.
        EXPECT_DOUBLE_EQ(n->getPrice(), c.price) << c.json;
        // Checks and look-ups see the node itself.
        EXPECT_EQ(raw(n->nodesNeedToCheck()), std::vector<const QDCreateTradeNodeType*>{n.get()}) << c.json;
    }
}

// Switches read their selected flag each time they submit or price, so flipping the field directly
// is enough to change both.
TEST_F(NodeTest, SwitchesFollowTheBuyer) {
    auto sw = nodeAs<QDCreateTradeNodeTypeCheckButton>(
        R"({"type":"checkButton","key":"k","value":"v","feature":{"checked":"checked","disabled":"disabled","group":"g","price":"2"}})");
    // Only the exact text "checked" turns a switch on; the table shows that "CHECKED" leaves it
    // off.
    EXPECT_TRUE(sw->selected);
    // "disabled":"disabled" makes isEnabled false; below, every other spelling leaves the switch
    // enabled.
    EXPECT_FALSE(sw->isEnabled());
    sw->selected = false;
    // Off: the pair is dropped and the 2 is no longer counted.
    EXPECT_EQ(submitted(*sw), "null");
    EXPECT_EQ(sw->getPrice(), 0);
    sw->selected = true;
    EXPECT_EQ(submitted(*sw), R"({"k":"v"})");
    EXPECT_DOUBLE_EQ(sw->getPrice(), 2);
    // The group string lives on the switch-specific feature type, so the feature is down-cast to
    // read it.
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeFeatureCheckButton>(sw->feature())->group, QDText("g"));

    // Setting the feature takes the switch state from it; no feature means off and enabled.
    sw->setFeature(nullptr);
    // Clearing the feature resets both the switch state and the enabled state, rather than keeping
    // the last values.
    EXPECT_FALSE(sw->selected);
    EXPECT_TRUE(sw->isEnabled());
    // Empty, capitalised, "true" and JSON null all fail the exact-match test, so each node stays
    // enabled.
    for (const char* disabled : {R"("")", R"("Disabled")", R"("true")", "null"})
        EXPECT_TRUE(nodeAs<QDCreateTradeNodeTypeCheckButton>(
                        std::string(R"({"type":"checkButton","feature":{"disabled":)") + disabled + "}}")
                        ->isEnabled())
            << disabled;
}

// Select and radio share the same single-choice behaviour, so both run through one loop.
TEST_F(NodeTest, SingleChoicesFollowTheBuyerAndFallBackToTheServer) {
    for (const char* type : {"select", "radio"}) {
        // The cast to the shared single-choice base must succeed for both kinds; the ASSERT below
        // stops the iteration if it does not.
        auto n = std::dynamic_pointer_cast<QDCreateTradeSingleChoiceNode>(node(std::string(R"({"type":")") + type +
                                                                              R"(","key":"k","cell":[
            {"type":"cell","value":"a","feature":{"checked":"checked","price":"1"}},
            {"type":"cell","value":"b","feature":{"price":"2"}}]})"));
        ASSERT_TRUE(n) << type;
        // With no buyer choice yet, the selected cell is the server-checked one, cell a.
        EXPECT_EQ(n->selectedCell(), n->cell[0]);
        // The buyer's choice overrides the server: b submits "b" and prices 2 instead of 1.
        n->setSelectedCell(n->cell[1]);
        EXPECT_EQ(submitted(*n), R"({"k":"b"})");
        EXPECT_DOUBLE_EQ(n->getPrice(), 2);
        // Clearing the buyer's choice falls back to the server-checked cell rather than to
        // nothing.
        n->setSelectedCell(nullptr);
        EXPECT_EQ(n->selectedCell(), n->cell[0]) << type;
        EXPECT_EQ(submitted(*n), R"({"k":"a"})");
        // The choice is not retained: a cell that goes away leaves the server's choice.
        auto stray = node(R"({"type":"cell","value":"z"})");
        n->setSelectedCell(stray);
        EXPECT_EQ(submitted(*n), R"({"k":"z"})");
        // Dropping the test's only owner of the stray cell makes the node fall back, so the node
        // does not keep its chosen cell alive.
        stray.reset();
        EXPECT_EQ(n->selectedCell(), n->cell[0]) << type;
    }
}

TEST_F(NodeTest, CheckboxChoicesFollowTheBuyer) {
    auto box = nodeAs<QDCreateTradeNodeTypeCheckbox>(R"({"type":"checkbox","key":"k","cell":[
        {"type":"cell","value":"a","feature":{"checked":"checked","price":"1"}},
        {"type":"cell","value":"b","feature":{"price":"2"}},
        {"type":"cell","value":"c","feature":{"price":"4"}}]})");
    // The initial selection is the server-checked cells, here only a.
    EXPECT_EQ(raw(box->selectedCells()), std::vector<const QDCreateTradeNodeType*>{box->cell()[0].get()});
    // Submission follows the order of the given list, not cell order, giving "c,b" and price 4 + 2
    // = 6.
    box->setSelectedCells({box->cell()[2], box->cell()[1]});
    EXPECT_EQ(submitted(*box), R"({"k":"c,b"})");
    EXPECT_DOUBLE_EQ(box->getPrice(), 6);
    // An empty selection submits nothing and prices 0.
    box->setSelectedCells({});
    EXPECT_EQ(submitted(*box), "null");
    EXPECT_EQ(box->getPrice(), 0);
    // Chosen cells and the renaming mark cannot be set from an answer.
    auto sent = nodeAs<QDCreateTradeNodeTypeCheckbox>(
        R"({"type":"checkbox","key":"k","specialHandling":true,"selectedCells":[{"type":"cell","value":"x"}],
            "feature":{"type":"service"},"cell":[{"type":"cell","value":"a","name":"A","feature":{"price":"1"}}]})");
    // The "selectedCells" key in the answer is ignored, while the service feature still renames
    // cell A with its price.
    EXPECT_TRUE(sent->selectedCells().empty());
    EXPECT_EQ(sent->cell()[0]->name, QDText("A ￥1"));
}

// Service checkboxes append each cell's positive price to its name, dropping a leading "+" but
// otherwise keeping the text as sent ("12.5" stays "12.5").
TEST_F(NodeTest, ServiceChoicesShowTheirPriceOnce) {
    auto box = nodeAs<QDCreateTradeNodeTypeCheckbox>(R"({"type":"checkbox","key":"k","feature":{"type":"service"},"cell":[
        {"type":"cell","name":"N","value":"1","feature":{"price":"+30.00"}},
        {"type":"cell","name":"Z","value":"2","feature":{"price":"0"}},
        {"type":"cell","name":"M","value":"3"},
        {"type":"cell","name":"F","value":"4","feature":{"price":"-5"}},
        {"type":"cell","name":"P","value":"5","feature":{"price":"12.5"}},
        {"type":"cell","name":"E","value":"6","feature":{"price":""}},
        {"type":"cell","value":"7","feature":{"price":"1"}},
        {"type":"image","name":"I","feature":{"price":"3"}}]})");
    // The renaming has not happened yet; it runs when cell() is first read in the loop below.
    EXPECT_FALSE(box->specialHandling());
    std::vector<QDText> names;
    // Two passes check that a second read does not append the price again.
    for (int pass = 0; pass < 2; ++pass) {
        names.clear();
        for (auto& c : box->cell()) names.push_back(c->name);
        // Zero, missing, negative and empty prices leave the name alone; a nameless cell gets a
        // leading space, and the rule also covers a non-cell image.
        EXPECT_EQ(names, (std::vector<QDText>{"N ￥30.00", "Z", "M", "F", "P ￥12.5", "E", " ￥1", "I ￥3"})) << pass;
    }
    // After the first read the flag records that the renaming was done, which is what keeps the
    // second pass unchanged.
    EXPECT_TRUE(box->specialHandling());
    // A checkbox of another feature type keeps its names.
    auto plain = nodeAs<QDCreateTradeNodeTypeCheckbox>(
        R"({"type":"checkbox","feature":{"type":"other"},"cell":[{"type":"cell","name":"N","feature":{"price":"+30.00"}}]})");
    // Any feature type other than "service" leaves names as they came, and the flag stays false
    // even after cell() is read.
    EXPECT_EQ(plain->cell()[0]->name, QDText("N"));
    EXPECT_FALSE(plain->specialHandling());
}

// Amounts are added in double precision: cents stay right for every amount.
TEST_F(NodeTest, PricesKeepTheirCents) {
    // 1234567.89 + 0.01 must show as 1234567.90.
    auto box = nodeAs<QDCreateTradeNodeTypeCheckbox>(R"({"type":"checkbox","key":"k","cell":[
        {"type":"cell","value":"a","feature":{"checked":"checked","price":"1234567.89"}},
        {"type":"cell","value":"b","feature":{"checked":"checked","price":"0.01"}}]})");
    EXPECT_EQ(QDDataItem::moneyString(box->getPrice()), "1234567.90");
    // 16777217 is above 2^24, the largest range in which a float holds every integer, so a
    // single-precision sum could not keep .03 here.
    auto sw = node(R"({"type":"checkButton","feature":{"checked":"checked","price":"16777217.03"}})");
    EXPECT_EQ(QDDataItem::moneyString(sw->getPrice()), "16777217.03");
}

}  // namespace
