/*
 * Tests how order-form JSON becomes models. The node kind is chosen from the "type" string through
 * a type table, and each node kind comes paired with its feature kind. The tests also cover fields
 * of particular kinds, nodes nested in cascades and radios, validators chosen the same way, the
 * whole form's sections and the unit price. Each test runs under OrderFormTest's pinned clock,
 * zone and locale. Most checks build a model from a JSON literal and compare exact classes with
 * isMemberOfClass or getClass, so a subclass would fail where a specific kind is expected.
 */
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCell.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeHidden.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeImage.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLabel.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeLink.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeRadio.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeSelect.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeValidator.h"
#include "OrderTestSupport.h"

using namespace order_test;

namespace {

class ReadingTest : public OrderFormTest {};

// Cases: no type key, an unknown name, a number, null, an array, wrong case, two class names and a
// trailing space. Every one must yield the base node.
TEST_F(ReadingTest, NodesWithoutAKnownTypeArePlainNodes) {
    // Class names, other JSON kinds and near misses pick nothing: only table rows do.
    for (const char* type : {"", R"("type":"nope",)", R"("type":5,)", R"("type":null,)", R"("type":["input"],)",
                             R"("type":"Input",)", R"("type":"QDCreateTradeNodeTypeInput",)",
                             R"("type":"QDCreateTradeNodeType",)", R"("type":"input ",)"}) {
        // The prefix goes right after the brace, so the empty case has no "type" key and every
        // other case ends in a comma before "name".
        std::string text = std::string("{") + type + R"("name":"n","key":"k","value":"v","feature":{"price":"12.5"}})";
        auto n = node(text);
        ASSERT_TRUE(n) << text;
        EXPECT_TRUE(n->isMemberOfClass(QDCreateTradeNodeType::staticClass())) << text << " " << n->className();
        EXPECT_TRUE(n->feature()->isMemberOfClass(QDCreateTradeFeature::staticClass())) << text;
        // A base node is its own single row to show and its own single node to check.
        EXPECT_EQ(raw(n->itemsNeedShow()), std::vector<const QDCreateTradeNodeType*>{n.get()}) << text;
        EXPECT_EQ(raw(n->nodesNeedToCheck()), std::vector<const QDCreateTradeNodeType*>{n.get()}) << text;
        // Even with a key and a value, a base node submits nothing.
        EXPECT_EQ(submitted(*n), "null") << text;
        // The feature's price is the text "12.5", read as the number 12.5.
        EXPECT_DOUBLE_EQ(n->getPrice(), 12.5) << text;
        // There are no validators, so the node is legal and has no invalid-node info.
        EXPECT_TRUE(n->checkIfLegal());
        EXPECT_FALSE(n->inValidNodeInfo());
    }
    // With no "feature" key the feature is null, and the price falls back to 0 instead of failing.
    auto bare = node("{}");
    EXPECT_FALSE(bare->feature());
    EXPECT_EQ(bare->getPrice(), 0);
    // A feature without a price counts 0.
    EXPECT_EQ(node(R"({"feature":{"type":"x"}})")->getPrice(), 0);
}

// One case per entry in the type table, with the node class and the feature class each type must
// give.
TEST_F(ReadingTest, EachTypeGivesItsKindWithItsFeature) {
    struct Case {
        const char* type;
        Class node;
        Class feature;
    } cases[] = {
        {"input", QDCreateTradeNodeTypeInput::staticClass(), QDCreateTradeFeatureInput::staticClass()},
        {"cascade", QDCreateTradeNodeTypeCascade::staticClass(), QDCreateTradeFeature::staticClass()},
        {"checkButton", QDCreateTradeNodeTypeCheckButton::staticClass(), QDCreateTradeFeatureCheckButton::staticClass()},
        {"select", QDCreateTradeNodeTypeSelect::staticClass(), QDCreateTradeFeature::staticClass()},
        {"label", QDCreateTradeNodeTypeLabel::staticClass(), QDCreateTradeFeatureLabel::staticClass()},
        {"hidden", QDCreateTradeNodeTypeHidden::staticClass(), QDCreateTradeFeature::staticClass()},
        {"button", QDCreateTradeNodeTypeButton::staticClass(), QDCreateTradeFeature::staticClass()},
        {"checkbox", QDCreateTradeNodeTypeCheckbox::staticClass(), QDCreateTradeFeature::staticClass()},
        {"radio", QDCreateTradeNodeTypeRadio::staticClass(), QDCreateTradeFeature::staticClass()},
        {"image", QDCreateTradeNodeTypeImage::staticClass(), QDCreateTradeFeature::staticClass()},
        {"link", QDCreateTradeNodeTypeLink::staticClass(), QDCreateTradeFeature::staticClass()},
        {"cell", QDCreateTradeNodeTypeCell::staticClass(), QDCreateTradeFeatureCell::staticClass()},
    };
    // The case count must match the table size, so a kind added to the table without a case here
    // fails.
    EXPECT_EQ(QDCreateTradeNodeType::typeAndClassDictionary().size(), std::size(cases));
    for (auto& c : cases) {
        auto n = node(std::string(R"({"type":")") + c.type + R"(","name":"x","feature":{"type":"t","price":"1"}})");
        EXPECT_EQ(n->getClass(), c.node) << c.type;
        // Each kind is a direct kind of the node base, and reachable by its own name.
        EXPECT_EQ(n->getClass()->superclass, QDCreateTradeNodeType::staticClass()) << c.type;
        // Looking up the class by its own name gives the same class.
        EXPECT_EQ(NSClassFromString(c.node->name), c.node);
        ASSERT_TRUE(n->feature()) << c.type;
        EXPECT_EQ(n->feature()->getClass(), c.feature) << c.type;
        // The feature's own "type" ("t") is kept apart from the node's type.
        EXPECT_EQ(n->feature()->type, QDText("t"));
        EXPECT_EQ(n->type, QDText(c.type));
        EXPECT_EQ(n->name, QDText("x"));
    }
}

TEST_F(ReadingTest, FieldsOfTheKinds) {
    auto input = nodeAs<QDCreateTradeNodeTypeInput>(
        R"({"type":"input","key":"k","value":"v","placeholder":"p","feature":{"style":"phone"},
            "validator":[{"type":"requiredValid","required":"true"}]})");
    EXPECT_EQ(input->placeholder, QDText("p"));
    // The style "phone" gives input style 0.
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeFeatureInput>(input->feature())->inputStyle(), 0);
    auto label = nodeAs<QDCreateTradeNodeTypeLabel>(R"({"type":"label","feature":{"desc":["a","b"]}})");
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeFeatureLabel>(label->feature())->desc,
              (std::vector<std::string>{"a", "b"}));
    auto link = nodeAs<QDCreateTradeNodeTypeLink>(R"({"type":"link","url":"http://x.test/"})");
    EXPECT_EQ(link->url, QDText("http://x.test/"));
    auto cell = nodeAs<QDCreateTradeNodeTypeCell>(
        R"({"type":"cell","value":"1","selected":true,"feature":{"checked":"checked","icon":"i"}})");
    EXPECT_TRUE(cell->selected);
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeFeatureCell>(cell->feature())->icon, QDText("i"));

    struct Style {
        const char* json;
        int style;
    } styles[] = {{R"("phone")", 0}, {R"("number")", 1}, {R"("date")", 2}, {R"("Date")", 3}, {"null", 3}, {"7", 3}};
    for (auto& s : styles) {
        auto f = QDModel::modelWithJSON<QDCreateTradeFeatureInput>(json(std::string(R"({"style":)") + s.json + "}"));
        EXPECT_EQ(f->inputStyle(), s.style) << s.json;
    }
}

TEST_F(ReadingTest, CascadeEntriesAndChoicesPickTheirOwnKinds) {
    auto cascade = nodeAs<QDCreateTradeNodeTypeCascade>(R"({"type":"cascade","nextMeta":[
        {"type":"input"},
        {"type":"cascade","nextMeta":[{"type":"hidden"},{"type":"cascade"}]},
        {"type":"unknown"},
        "not an object", 5, null]})");
    // Of six entries, the string, the number and null are dropped. The three objects remain,
    // including the unknown type, which becomes a base node.
    ASSERT_EQ(cascade->nextMeta.size(), 3u);
    EXPECT_TRUE(cascade->nextMeta[0]->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    auto inner = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCascade>(cascade->nextMeta[1]);
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->nextMeta.size(), 2u);
    EXPECT_TRUE(inner->nextMeta[0]->isMemberOfClass(QDCreateTradeNodeTypeHidden::staticClass()));
    // A nested cascade with no "nextMeta" of its own is still a cascade.
    EXPECT_TRUE(inner->nextMeta[1]->isMemberOfClass(QDCreateTradeNodeTypeCascade::staticClass()));
    EXPECT_TRUE(cascade->nextMeta[2]->isMemberOfClass(QDCreateTradeNodeType::staticClass()));

    // Radio cells take the kind of their own type, not a forced cell kind; the entry with no type
    // becomes a base node.
    auto radio = nodeAs<QDCreateTradeNodeTypeRadio>(
        R"({"type":"radio","cell":[{"type":"cell","value":"a"},{"type":"input","value":"b"},{"value":"c"}]})");
    ASSERT_EQ(radio->cell.size(), 3u);
    EXPECT_TRUE(radio->cell[0]->isMemberOfClass(QDCreateTradeNodeTypeCell::staticClass()));
    EXPECT_TRUE(radio->cell[1]->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    EXPECT_TRUE(radio->cell[2]->isMemberOfClass(QDCreateTradeNodeType::staticClass()));
}

TEST_F(ReadingTest, EveryWayOfMakingANodeUsesTheTable) {
    const Value input = json(R"({"type":"input","key":"k"})");
    // Through the template form, asked for the base type.
    EXPECT_TRUE(QDModel::modelWithJSON<QDCreateTradeNodeType>(input)->isKindOf<QDCreateTradeNodeTypeInput>());
    // Through a class found by name at run time.
    auto byName = QDModel::modelWithJSON(NSClassFromString("QDCreateTradeNodeType"), input);
    ASSERT_TRUE(byName);
    EXPECT_TRUE(byName->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    // The array form builds each element through the same table.
    auto list = QDModel::modelArrayWithJSON(QDCreateTradeNodeType::staticClass(),
                                            json(R"([{"type":"hidden"},{"type":"link"}])"));
    ASSERT_EQ(list.count(), 2u);
    EXPECT_TRUE(list[0].objectAs<QDCreateTradeNodeTypeHidden>());
    EXPECT_TRUE(list[1].objectAs<QDCreateTradeNodeTypeLink>());
    // Asked for one kind, a type naming another kind gives the asked kind.
    auto asked = QDModel::modelWithJSON<QDCreateTradeNodeTypeInput>(json(R"({"type":"select","key":"k"})"));
    EXPECT_TRUE(asked->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()));
    EXPECT_EQ(asked->key, QDText("k"));
    auto nested = QDModel::modelWithJSON<QDCreateTradeNodeTypeCascade>(json(R"({"type":"cascade"})"));
    EXPECT_TRUE(nested->isMemberOfClass(QDCreateTradeNodeTypeCascade::staticClass()));
}

TEST_F(ReadingTest, ValidatorsByType) {
    struct Case {
        const char* type;
        Class cls;
    } cases[] = {
        {R"("requiredValid")", QDCreateTradeValidatorRequire::staticClass()},
        {R"("compareValid")", QDCreateTradeValidatorCompare::staticClass()},
        {R"("lengthValid")", QDCreateTradeValidatorLength::staticClass()},
        {R"("regexValid")", QDCreateTradeValidatorRegex::staticClass()},
        {R"("numberValid")", QDCreateTradeValidatorNumber::staticClass()},
        {R"("timeValid")", QDCreateTradeValidatorTime::staticClass()},
        {R"("notAValidator")", QDCreateTradeValidator::staticClass()},
        {R"("QDCreateTradeValidatorRegex")", QDCreateTradeValidator::staticClass()},
        {"1", QDCreateTradeValidator::staticClass()},
        {"null", QDCreateTradeValidator::staticClass()},
    };
    // Six validator types are known; the fallback cases below add nothing to the table.
    EXPECT_EQ(QDCreateTradeValidator::typeAndClassDictionary().size(), 6u);
    for (auto& c : cases) {
        // A class name, a number or null as the type all give the base validator, since the table
        // is keyed by type names only.
        auto v = QDCreateTradeValidator::modelWithJSON(json(std::string(R"({"type":)") + c.type + "}"));
        EXPECT_EQ(v->getClass(), c.cls) << c.type;
    }
    auto input = nodeAs<QDCreateTradeNodeTypeInput>(
        R"({"type":"input","validator":[{"type":"lengthValid","maxLength":"3"},{"type":"whatever"},{},{"type":"compareValid","equalTo":"other"}]})");
    ASSERT_EQ(input->validator.size(), 4u);
    EXPECT_TRUE(input->validator[0]->isMemberOfClass(QDCreateTradeValidatorLength::staticClass()));
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeValidatorCompare>(input->validator[3])->equalTo, QDText("other"));
    // Unknown and missing kinds, and the comparison, always pass.
    for (size_t i : {1u, 2u, 3u})
        for (const Value& v : {Value(), Value(""), Value("abc"), Value::null()})
            EXPECT_TRUE(input->validator[i]->executeCheckForObject(v)) << i;
}

TEST_F(ReadingTest, TheWholeForm) {
    auto form = QDModel::modelWithJSON<QDCreateTradeData>(json(R"({
        "needAddress":"true",
        "promInfo":[{"type":"checkButton","key":"p","value":"1"}],
        "virtualInfo":[{"type":"input","key":"v"}],
        "payInfo":[{"type":"radio","key":"pay"},{"type":"hidden","key":"h","value":"x"}],
        "hidden":{"itemId":"42","sign":"s"},
        "itemInfo":{"picUrl":"p.jpg","price":"21.00","promPrice":"18.00","title":"T","quantity":"3",
                    "sellerNick":"s","itemInfo":{"raw":1}},
        "extInfo":{"ext":[{"type":"input","key":"memo"}],"checkCode":"http://code.test/c.jpg",
                   "checkCodeValue":"from the server"},
        "deliverList":[{"address":{"deliverId":"9","fullName":"王"},
                        "postage":[{"desc":"快递","price":"10.00","shipping":"2"}]}],
        "unknown":[1,2]})"));
    // The string "true" turns the address on.
    EXPECT_TRUE(form->auctionNeedAddress());
    ASSERT_EQ(form->promInfo.size(), 1u);
    EXPECT_TRUE(form->promInfo[0]->isKindOf<QDCreateTradeNodeTypeCheckButton>());
    EXPECT_TRUE(form->virtualInfo[0]->isKindOf<QDCreateTradeNodeTypeInput>());
    ASSERT_EQ(form->payInfo.size(), 2u);
    EXPECT_TRUE(form->payInfo[0]->isKindOf<QDCreateTradeNodeTypeRadio>());
    // payInfo is a plain mutable vector; after the erase, the hidden node moves up to index 0.
    form->payInfo.erase(form->payInfo.begin());  // the order screen removes a pay node
    EXPECT_TRUE(form->payInfo[0]->isKindOf<QDCreateTradeNodeTypeHidden>());
    // The hidden dictionary is written back as compact JSON with the given keys and values.
    EXPECT_EQ(JSON::write(form->hidden()), R"({"itemId":"42","sign":"s"})");
    ASSERT_TRUE(form->itemInfo);
    // A price of 21.00 for a quantity of 3 gives 7.0 per unit.
    EXPECT_DOUBLE_EQ(form->itemInfo->unitPrice(), 7.0);
    EXPECT_EQ(form->itemInfo->promPrice, QDText("18.00"));
    EXPECT_TRUE(form->itemInfo->itemInfo.isDictionary());
    ASSERT_TRUE(form->extInfo);
    EXPECT_TRUE(form->extInfo->ext[0]->isKindOf<QDCreateTradeNodeTypeInput>());
    EXPECT_EQ(form->extInfo->checkCode, QDText("http://code.test/c.jpg"));
    // The JSON's "checkCodeValue" is ignored.
    EXPECT_FALSE(form->extInfo->checkCodeValue());  // typed by the buyer only
    ASSERT_EQ(form->deliverList.size(), 1u);
    EXPECT_EQ(form->deliverList[0]->address->fullName, QDText("王"));
    EXPECT_EQ(form->deliverList[0]->postage[0]->shipping, QDText("2"));

    // "TRUE" in capitals does not count, an array as "hidden" gives nil, and a missing "itemInfo"
    // gives null.
    auto other = QDModel::modelWithJSON<QDCreateTradeData>(json(R"({"needAddress":"TRUE","hidden":["a"]})"));
    EXPECT_FALSE(other->auctionNeedAddress());
    EXPECT_TRUE(other->hidden().isNil());
    EXPECT_FALSE(other->itemInfo);
}

TEST_F(ReadingTest, UnitPrice) {
    struct Case {
        const char* json;
        double unit;
    } cases[] = {{R"({"price":"21.00","quantity":"3"})", 7.0},
                 {R"({"price":"21.00","quantity":"0"})", 0},
                 {R"({"price":"21.00"})", 0},
                 {R"({"price":"21.00","quantity":"-3"})", 0},
                 {R"({"price":"abc","quantity":"2"})", 0},
                 {R"({"price":"12345678.90","quantity":"1"})", 12345678.90}};
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(QDModel::modelWithJSON<QDCreateTradeItemInfo>(json(c.json))->unitPrice(), c.unit) << c.json;
}

}  // namespace
