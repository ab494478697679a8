// The SKU chooser without a window: the stock maps and their keys, the rows it builds
// from the item, what a tap on a value enables and selects, the events it sends, and
// the value rows' measures with the fixed-metric measurer.
#include "BuyPanelTestSupport.h"

#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDSkuPropSelectControl.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

using namespace buy_panel_test;

namespace {

// Counts the value-changed events a control sends.
class SkuEventCounter : public NSObject {
    QD_CLASS(SkuEventCounter, NSObject)
public:
    int events = 0;
    void changed(const std::shared_ptr<NSObject>&) { ++events; }
};

}  // namespace

// Registering changed: lets the control's target-action reach the counter by that selector name.
QD_REGISTER_CLASS(SkuEventCounter, b) { b.selector("changed:", &SkuEventCounter::changed); }

namespace {

// The fixture supplies skuItem, which builds an item-detail model from SKU JSON, and
// kColourSizeSku.
class SkuSelection : public BuyPanelTest {
protected:
    // One counter listens to every chooser in a test, so table-driven tests reset it for each
    // case.
    std::shared_ptr<SkuEventCounter> counter = std::make_shared<SkuEventCounter>();

    // A chooser over the item as the panels make it: listened to, first state computed.
    std::shared_ptr<QDKapiSkuSelectionControl> chooser(const std::shared_ptr<QDKapiItemDetailModel>& model) {
        // The frame's origin 20,8 and width 466 are kept, and sizeToFit sets only the height, as
        // the stacking test checks.
        auto control = QDKapiSkuSelectionControl::initWithFrameItemDetail(CGRectMake(20, 8, 466, 400), model);
        control->addTargetActionForControlEvents(counter.get(), "changed:", UIControlEventValueChanged);
        // The first state is computed with a null sender. This can preselect single values and
        // send an event before the test taps anything.
        control->controlValueChanged(nullptr);
        control->sizeToFit();
        return control;
    }
    // Taps value j of row i as the buyer does (the row's own button action).
    static void choose(QDKapiSkuSelectionControl& control, size_t row, size_t value) {
        // The row's own button handler is called with one of its buttons, the same path a touch
        // takes. at() throws on a bad row or value index.
        auto& segment = control.propertyValueSegments().at(row);
        segment->propButtonClicked(segment->buttons().at(value));
    }
    // The enabled flags of a row's buttons.
    static std::vector<bool> enabled(QDKapiSkuSelectionControl& control, size_t row) {
        std::vector<bool> flags;
        for (auto& button : control.propertyValueSegments().at(row)->buttons()) flags.push_back(button->isEnabled());
        return flags;
    }
    static std::string selectedSkuId(QDKapiSkuSelectionControl& control) {
        // "(none)" stands for no SKU selected. A selected SKU without an id gives an empty string
        // instead.
        return control.selectedSku() ? control.selectedSku()->skuId.value_or("") : "(none)";
    }
};

TEST_F(SkuSelection, KeysListEveryPartialChoiceOfTheSkusInStock) {
    auto control = chooser(skuItem(R"({
        "props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"}]},
                 {"propId":"2","propName":"尺码","values":[{"valueId":"20","name":"S"}]}],
        "skus":[{"skuId":"101","price":"1000","quantity":"3","ppath":"1:10;2:20"},
                {"skuId":"102","price":"1000","quantity":"0","ppath":"1:11;2:21"},
                {"skuId":"103","price":"1000","quantity":"5"}]})"));
    // Only SKU 101 counts: 102 is sold out and 103 has no ppath. Its path 1:10;2:20 gives one key
    // per property left empty ("1:10;" and ";2:20") plus the full path.
    EXPECT_EQ(control->validPropertyValueComboMap(), (std::set<std::string>{"1:10;", ";2:20", "1:10;2:20"}));
    EXPECT_EQ(control->validSinglePropertyValueMap(), (std::set<std::string>{"1:10", "2:20"}));
    ASSERT_EQ(control->validSkuMap().size(), 1u) << "sold-out SKUs and SKUs without a path count for nothing";
    EXPECT_EQ(control->validSkuMap().begin()->first, "1:10;2:20");

    // Three properties, only the first chosen: two empty places follow.
    auto three = chooser(skuItem(R"({
        "props":[{"propId":"10","propName":"a","values":[{"valueId":"1","name":"x"},{"valueId":"2","name":"y"}]},
                 {"propId":"20","propName":"b","values":[{"valueId":"1","name":"p"},{"valueId":"2","name":"q"}]},
                 {"propId":"30","propName":"c","values":[{"valueId":"1","name":"u"},{"valueId":"2","name":"v"}]}],
        "skus":[{"skuId":"1","price":"100","quantity":"1","ppath":"10:1;20:1;30:1"},
                {"skuId":"2","price":"100","quantity":"1","ppath":"10:2;20:2;30:2"}]})"));
    // Choosing the first value of property 10 means its key is 10:1.
    choose(*three, 0, 0);
    // Keys keep one place per property, so with three properties a choice of 10:1 alone is written
    // with two empty places after it.
    EXPECT_TRUE(three->validPropertyValueComboMap().count("10:1;;"));
    // With 10:1 chosen, the other rows keep only what completes it.
    EXPECT_EQ(enabled(*three, 1), (std::vector<bool>{true, false}));
    EXPECT_EQ(enabled(*three, 2), (std::vector<bool>{true, false}));
    // Unselected properties are named in row order.
    EXPECT_EQ(three->unselectedPropertieNames(), (std::vector<std::string>{"b", "c"}));
}

TEST_F(SkuSelection, BuildsRowsFromTheStockAndPreselectsSingleValues) {
    struct Case {
        const char* name;
        const char* sku;
        std::vector<std::vector<std::string>> titles;  // per row
        std::string selected;                          // skuId after the first state, "(none)"
        int events;
        std::vector<std::string> unselected;
    };
    // Traced: all sold out gives rows with no buttons, no SKU and no event. When 蓝 is sold out,
    // each row has one value left, so both are preselected, SKU 101 is chosen and one event is
    // sent. An empty alias falls back to the name, and two values in stock leave nothing
    // preselected.
    const std::vector<Case> cases = {
        {"all sold out",
         R"({"props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"}]},
                      {"propId":"2","propName":"尺码","values":[{"valueId":"20","name":"S"}]}],
             "skus":[{"skuId":"101","price":"1000","quantity":"0","ppath":"1:10;2:20"}]})",
         {{}, {}}, "(none)", 0, {"颜色", "尺码"}},
        {"one value each in stock",
         R"({"props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"},{"valueId":"11","name":"蓝"}]},
                      {"propId":"2","propName":"尺码","values":[{"valueId":"20","name":"S"}]}],
             "skus":[{"skuId":"101","price":"1000","quantity":"2","ppath":"1:10;2:20"},
                     {"skuId":"102","price":"1000","quantity":"0","ppath":"1:11;2:20"}]})",
         {{"红"}, {"S"}}, "101", 1, {}},
        {"an empty alias shows the name",
         R"({"props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红","valueAlias":""},
                                                               {"valueId":"11","name":"蓝","valueAlias":"海军蓝"}]}],
             "skus":[{"skuId":"101","price":"1000","quantity":"2","ppath":"1:10"},
                     {"skuId":"102","price":"1000","quantity":"2","ppath":"1:11"}]})",
         {{"红", "海军蓝"}}, "(none)", 0, {"颜色"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is reset per case because the counter is shared by all the choosers built
        // here.
        counter->events = 0;
        auto model = skuItem(c.sku);
        auto control = chooser(model);
        ASSERT_EQ(control->propertyValueSegments().size(), c.titles.size());
        // The row titles are compared with the model's own value lists, so building a chooser
        // changes the model passed in, not only the control.
        for (size_t i = 0; i < c.titles.size(); ++i) {
            std::vector<std::string> titles;
            for (auto& button : control->propertyValueSegments()[i]->buttons())
                titles.push_back(button->titleForState(UIControlStateNormal));
            EXPECT_EQ(titles, c.titles[i]);
            // The shared model keeps only the values in stock.
            EXPECT_EQ(model->skuInfo->props[i]->values().size(), c.titles[i].size());
        }
        EXPECT_EQ(selectedSkuId(*control), c.selected);
        EXPECT_EQ(counter->events, c.events);
        EXPECT_EQ(control->unselectedPropertieNames(), c.unselected);
        // The chosen values are expected only when an SKU is selected, which among these cases is
        // only the one-value-each case.
        const std::vector<std::string> chosen =
            c.selected == "(none)" ? std::vector<std::string>() : std::vector<std::string>({"红", "S"});
        EXPECT_EQ(control->selectedPropertyValues(), chosen);
    }
}

TEST_F(SkuSelection, ChoicesDisableWhatNoSkuInStockCompletes) {
    auto control = chooser(skuItem(kColourSizeSku));
    EXPECT_EQ(counter->events, 0);
    // Before any choice, every button in both rows is enabled.
    EXPECT_EQ(enabled(*control, 0), (std::vector<bool>{true, true}));
    EXPECT_EQ(enabled(*control, 1), (std::vector<bool>{true, true}));

    choose(*control, 0, 0);  // 红
    EXPECT_EQ(enabled(*control, 1), (std::vector<bool>{true, false})) << "红/M is sold out";
    EXPECT_EQ(enabled(*control, 0), (std::vector<bool>{true, true})) << "the tapped row keeps its states";
    EXPECT_EQ(selectedSkuId(*control), "(none)");
    // Choosing one property out of two selects no SKU.
    EXPECT_EQ(counter->events, 0) << "no SKU yet, none before: nothing to report";

    choose(*control, 0, 1);  // 蓝
    // Choosing 蓝 moves row 0's selection, and row 1 flips, leaving only M enabled.
    EXPECT_EQ(enabled(*control, 1), (std::vector<bool>{false, true}));

    choose(*control, 0, 0);  // 红 again, then S
    // With 红 and S both chosen, SKU 101 is selected and the first event is sent.
    choose(*control, 1, 0);
    EXPECT_EQ(selectedSkuId(*control), "101");
    EXPECT_EQ(counter->events, 1);
    EXPECT_EQ(enabled(*control, 0), (std::vector<bool>{true, false})) << "蓝/S does not exist";
    EXPECT_EQ(control->selectedPropertyValues(), (std::vector<std::string>{"红", "S"}));

    // Tapping the chosen S again clears the size: no SKU, one event.
    choose(*control, 1, 0);
    // An index of -1 means the row has no selection.
    EXPECT_EQ(control->propertyValueSegments()[1]->selectedIndex(), -1);
    EXPECT_EQ(selectedSkuId(*control), "(none)");
    EXPECT_EQ(counter->events, 2);
    EXPECT_EQ(control->unselectedPropertieNames(), (std::vector<std::string>{"尺码"}));
    // The chosen values are empty as soon as any property is unselected, even though 红 is still
    // chosen.
    EXPECT_TRUE(control->selectedPropertyValues().empty());
}

// SKU 201's path lists size before colour, yet it is still matched against the rows, which follow
// the props order.
TEST_F(SkuSelection, PathsListedInAnotherOrderAreChosenToo) {
    auto control = chooser(skuItem(R"({
        "props":[{"propId":"1","propName":"颜色","values":[{"valueId":"10","name":"红"},{"valueId":"11","name":"蓝"}]},
                 {"propId":"2","propName":"尺码","values":[{"valueId":"20","name":"S"},{"valueId":"21","name":"M"}]}],
        "skus":[{"skuId":"201","price":"1000","quantity":"2","ppath":"2:20;1:10"},
                {"skuId":"202","price":"1000","quantity":"2","ppath":"1:11;2:21"}]})"));
    choose(*control, 0, 0);
    // M is disabled because the only M in stock is 202, which is 蓝.
    EXPECT_EQ(enabled(*control, 1), (std::vector<bool>{true, false}));
    choose(*control, 1, 0);
    EXPECT_EQ(selectedSkuId(*control), "201");
    EXPECT_EQ(counter->events, 1);
}

TEST_F(SkuSelection, ValueRowsFlowTheirButtons) {
    // Title widths with the fixed-metric measurer at 14 points: a wide character 14, a narrow one 7.
    auto row = QDSkuPropSelectControl::initWithItems({"红", "超大号加长加宽版", "S", "深蓝色"});
    std::vector<CGSize> sizes;
    for (auto& button : row->buttons()) sizes.push_back(button->bounds().size);
    // Traced: "红" is 14 + 30 = 44, raised to 67. Eight wide characters are 112 + 30 = 142. "S" is
    // 7 + 30 = 37, raised to 67. "深蓝色" is 42 + 30 = 72. Every button is 37 high.
    EXPECT_EQ(sizes, (std::vector<CGSize>{{67, 37}, {8 * 14 + 30, 37}, {67, 37}, {72, 37}}))
        << "title + 30, at least 67";
    row->setFrame(CGRectMake(0, 0, 300, 30));
    row->layoutIfNeeded();
    std::vector<CGPoint> origins;
    for (auto& button : row->buttons()) origins.push_back(button->frame().origin);
    // 67 + 10 + 142 = 219; "S" would end at 296 (fits); "深蓝色" would end at 378: next row.
    EXPECT_EQ(origins, (std::vector<CGPoint>{{0, 0}, {77, 0}, {229, 0}, {0, 42}}));
    row->sizeToFit();
    // sizeToFit keeps the 300 width and ends at the last line's bottom: 42 + 37 = 79.
    EXPECT_EQ(row->frame().size, CGSizeMake(300, 42 + 37));

    row->setSelectedIndex(1);
    EXPECT_TRUE(row->buttons()[1]->isSelected());
    // A selected button's border is grey 60/255. Selecting another index returns this one to
    // 162/255.
    EXPECT_EQ(row->buttons()[1]->layer()->borderColor(), UIColor::colorWithWhiteAlpha(60.0 / 255, 1)->CGColor());
    EXPECT_EQ(row->selectedTitle(), std::optional<std::string>("超大号加长加宽版"));
    row->setSelectedIndex(2);
    EXPECT_FALSE(row->buttons()[1]->isSelected());
    EXPECT_EQ(row->buttons()[1]->layer()->borderColor(), UIColor::colorWithWhiteAlpha(162.0 / 255, 1)->CGColor());

    // A disabled button is drawn at alpha 0.3, and enabling it again restores 1.
    row->setEnabledForIndex(false, 0);
    EXPECT_FALSE(row->buttons()[0]->isEnabled());
    EXPECT_FLOAT_EQ(row->buttons()[0]->alpha(), 0.3f);
    row->setEnabledForIndex(true, 0);
    EXPECT_FLOAT_EQ(row->buttons()[0]->alpha(), 1.0f);

    auto empty = QDSkuPropSelectControl::initWithItems({});
    empty->setFrame(CGRectMake(5, 5, 300, 30));
    // An empty row sizes to zero but keeps its origin, and it has no selected title.
    empty->sizeToFit();
    EXPECT_EQ(empty->frame(), CGRectMake(5, 5, 0, 0));
    EXPECT_EQ(empty->selectedTitle(), std::nullopt);
}

TEST_F(SkuSelection, PropertiesStackNameOverRow) {
    auto control = chooser(skuItem(kColourSizeSku));
    ASSERT_EQ(control->propertyLabels().size(), 2u);
    EXPECT_EQ(control->propertyLabels()[0]->text(), "颜色");
    // Each name label is 20 high across the full 466 width. Its value row starts 4 points lower at
    // 24 and is 37 high.
    EXPECT_EQ(control->propertyLabels()[0]->frame(), CGRectMake(0, 0, 466, 20));
    EXPECT_EQ(control->propertyValueSegments()[0]->frame(), CGRectMake(0, 24, 466, 37));
    // The next property starts 10 points after the row: 24 + 37 + 10 = 71. Its row is at 95, so
    // the control ends 95 + 37 = 132 high at its original origin.
    EXPECT_EQ(control->propertyLabels()[1]->frame(), CGRectMake(0, 24 + 37 + 10, 466, 20));
    EXPECT_EQ(control->propertyValueSegments()[1]->frame(), CGRectMake(0, 71 + 24, 466, 37));
    EXPECT_EQ(control->frame(), CGRectMake(20, 8, 466, 71 + 24 + 37));
}

}  // namespace
