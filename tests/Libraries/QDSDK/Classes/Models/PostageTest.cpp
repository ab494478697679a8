/*
 * Checks how postage modes are built from an item's own fees and from a postage template for a
 * buyer's division, and how one mode becomes a price text, a name and a mobile-site id. Each test
 * runs with the fixture's host overrides. Modes are flattened into type/price/increase triples, so
 * one EXPECT_EQ checks a whole list, its order included. A last test fills both models from
 * hostile answers and calls the same methods, which must not crash.
 */
#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Libraries/QDSDK/Classes/Models/QDPostage.h"
#include "ModelsTestSupport.h"

using namespace models_test;

namespace {

// Inherits the configuration overrides that are set before each test and cleared after it.
class PostageTest : public ModelsTest {};

// Comparing lists of these checks the order of the modes and every value, an absent increase
// included.
struct Mode {
    QDText type, price, increase;
    bool operator==(const Mode&) const = default;
};

std::vector<Mode> modes(const std::vector<std::shared_ptr<QDPostageMode>>& list) {
    std::vector<Mode> out;
    for (auto& m : list) out.push_back({m->type, m->price, m->increase});
    return out;
}

// gtest finds this through argument lookup, so a failing comparison prints each mode as
// type/price/increase, with nil for an absent field.
void PrintTo(const Mode& m, std::ostream* os) {
    *os << m.type.value_or("nil") << "/" << m.price.value_or("nil") << "/" << m.increase.value_or("nil");
}

// An item's fees give an express mode and then a post mode, neither with an increase; an item with
// no fees gives an empty list.
TEST_F(PostageTest, ModesFromAnItemsOwnFees) {
    auto item = QDModel::modelWithJSON<QDItem>(json(R"({"express_fee":"10","post_fee":"6"})"));
    EXPECT_EQ(modes(QDPostage::postageModesForAuction(*item)),
              (std::vector<Mode>{{"express", "10", std::nullopt}, {"post", "6", std::nullopt}}));
    auto none = QDModel::modelWithJSON<QDItem>(json("{}"));
    EXPECT_TRUE(QDPostage::postageModesForAuction(*none).empty());
}

TEST_F(PostageTest, ModesOfATemplateForADivision) {
    auto postage = QDModel::modelWithJSON<QDPostage>(json(R"({
        "express_price":"10","express_increase":"5","ems_price":"20","post_price":"6","post_increase":"0",
        "postage_modes":[
            {"id":"m1","type":"ems","dests":"330000","price":"15"},
            {"id":"m2","type":"express","dests":"310000,330000","price":"8","increase":"2"},
            {"id":"m3","type":"express","dests":"330000","price":"9"}]})"));
    // Division 330106 matches destinations 330000 here. Express takes m2, the first express mode
    // that lists it, not m3; ems takes m1 with no increase; post has no match and keeps the
    // template's 6 and 0. Unmatched, too short or empty divisions fall back to the template
    // prices, and each case here comes out as express, ems, post.
    struct Case {
        const char* division;
        std::vector<Mode> expected;
    } cases[] = {
        {"330106", {{"express", "8", "2"}, {"ems", "15", std::nullopt}, {"post", "6", "0"}}},
        {"110101", {{"express", "10", "5"}, {"ems", "20", std::nullopt}, {"post", "6", "0"}}},
        {"3", {{"express", "10", "5"}, {"ems", "20", std::nullopt}, {"post", "6", "0"}}},  // too short: no province
        {"", {{"express", "10", "5"}, {"ems", "20", std::nullopt}, {"post", "6", "0"}}},
    };
    for (auto& c : cases) EXPECT_EQ(modes(postage->postageModesForDivision(c.division)), c.expected) << c.division;
    EXPECT_EQ(postage->postageModesForDivision("330106")[0]->id, QDText("m2"));  // the first match itself
}

// Destination ÁB0000 matches division ab12, so case and accents are folded and only the leading
// characters are compared; a template with no modes and no prices gives no list.
TEST_F(PostageTest, DestinationsMatchIgnoringCaseAndDiacritics) {
    auto postage = QDModel::modelWithJSON<QDPostage>(json(R"({"express_price":"10",
        "postage_modes":[{"type":"express","dests":"ÁB0000","price":"1"}]})"));
    EXPECT_EQ(postage->postageModesForDivision("ab12")[0]->price, QDText("1"));
    EXPECT_TRUE(QDModel::modelWithJSON<QDPostage>(json("{}"))->postageModesForDivision("330106").empty());
}

TEST_F(PostageTest, TextsAndIdsOfModes) {
    struct Case {
        const char* json;
        const char* postageString;
        const char* wapModeId;
        QDText modeName;
    } cases[] = {
        {R"({"type":"express","price":"10","increase":"0"})", "10元", "2", "快递"},
        {R"({"type":"express","postage_id":"7","price":"10","increase":"5"})", "首件10元, 加件5元", "4", "快递"},
        {R"({"type":"ems","price":"20","increase":"0.5"})", "首件20元, 加件0.5元", "7", "EMS"},
        {R"({"type":"post","price":"6"})", "6元", "1", "平邮"},
        {R"({"type":"ship","price":"6","increase":"-1"})", "6元", "0", std::nullopt},
        {R"({})", "元", "0", std::nullopt},
    };
    // Increase 0, absent or -1 gives a single figure such as 6元; a positive increase gives the
    // first-item and added-item text. An express mode with a postage_id gets id 4 instead of 2,
    // and types other than express, ems and post get id 0 and no name.
    for (auto& c : cases) {
        auto m = QDModel::modelWithJSON<QDPostageMode>(json(c.json));
        EXPECT_EQ(m->postageString(), c.postageString) << c.json;
        EXPECT_EQ(m->wapModeId(), c.wapModeId) << c.json;
        EXPECT_EQ(m->modeName(), c.modeName) << c.json;
    }
    // The static lookup falls back to 运费, where modeName() of an unknown type gives no name at
    // all.
    EXPECT_EQ(QDPostageMode::modeNameForType(std::nullopt), "运费");
    EXPECT_EQ(QDPostageMode::modeNameForType("ship"), "运费");
    // Numeric types are looked up in this table; 7 and -1 fall outside it and give 2.
    const std::pair<int, const char*> ids[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "7"}, {4, "3"},
                                               {5, "4"}, {6, "5"}, {7, "2"}, {-1, "2"}};
    for (auto& [type, id] : ids) EXPECT_EQ(QDPostageMode::wapModeIdForType(type), id) << type;
}

// Both division lookups run, one with a full code and one with a code too short to yield a
// province.
TEST_F(PostageTest, HostileAnswersNeverCrash) {
    fillWithHostileAnswers<QDPostage>([](QDPostage& p) {
        p.postageModesForDivision("330106");
        p.postageModesForDivision("3");
    });
    fillWithHostileAnswers<QDPostageMode>([](QDPostageMode& m) {
        m.postageString();
        m.wapModeId();
        m.modeName();
    });
}

}  // namespace
