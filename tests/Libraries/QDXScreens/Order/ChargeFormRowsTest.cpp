// The voz-up form rows: the rows of each kind, the carrier and province rows, the
// account field with the last account of its kind, and the face-value buttons (places,
// heights, the default choice, a tap), shown in a real table screen.
#include <optional>

#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDTableCaptionItemCell.h"
#include "Libraries/QDUI/Views/QDTableControlCell.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDXScreens/Order/QDChargeCatListModel.h"
#include "Libraries/QDXScreens/Order/QDChargeDataSource.h"
#include "Libraries/QDXScreens/Order/QDPrepaidAmountCell.h"
#include "Libraries/QDXScreens/Order/QDPrepaidAmountItem.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Border colours of a face-value button: grey when not chosen, orange when chosen. chosenButtons
// compares its samples with these, allowing a difference of 12.
constexpr CGPixel kChargeFieldGrey{204, 204, 204, 255};
constexpr CGPixel kChargeFieldOrange{255, 71, 4, 255};

// A category whose face values are "10元", "20元", ... with ids "v10", "v20", ...
std::shared_ptr<QDChargeItem> chargeCategory(const std::string& id, size_t faceValueCount) {
    auto category = QDModel::model<QDChargeItem>();
    category->charge_id = id;
    category->charge_name = "全国" + id;
    // Counting from 1 makes the i-th value i*10: three values give 10元, 20元, 30元 with ids v10,
    // v20, v30, and zero gives a category with no face values.
    for (size_t i = 1; i <= faceValueCount; ++i) {
        auto value = QDModel::model<QDFaceValue>();
        value->faceName = std::to_string(i * 10) + "元";
        value->faceVID = "v" + std::to_string(i * 10);
        category->faceValues.push_back(value);
    }
    return category;
}

// Each test runs with its own temporary home for the stored defaults. The fixture keeps the shown
// screen so TearDown can take it out of the window.
class ChargeFormRows : public QDUITest {
protected:
    TemporaryHome home;
    std::shared_ptr<TableViewController> screen;

    // A data source over a catalogue of the kind, its first category with that many face
    // values, with the rows built as after a load.
    std::shared_ptr<QDChargeDataSource> form(std::optional<std::string> type, size_t faceValues = 4) {
        auto catalogue = std::make_shared<QDChargeCatListModel>();
        catalogue->setType(std::move(type));
        // Only the first category feeds the amount row; the second always has two values, so a
        // count of four in the rows shows which category was used.
        catalogue->setCatDataArray({chargeCategory("c1", faceValues), chargeCategory("c2", 2)});
        auto ds = QDChargeDataSource::initWithModel(catalogue);
        // Calling the load callback directly builds the rows without a table; a null table view is
        // accepted.
        ds->tableViewDidLoadModel(nullptr);
        return ds;
    }

    // The form in a table screen of the window, its model reported as loaded.
    std::shared_ptr<UITableView> show(const std::shared_ptr<QDChargeDataSource>& ds) {
        auto catalogue = ds->chargeCatListModel();
        // The catalogue is marked loaded and then reported finished once the screen is in the
        // window; draining the run loop and laying out both views lets the tests read visible
        // cells.
        catalogue->setLoadedTime(NSDateNow());
        screen = std::make_shared<TableViewController>();
        screen->setVariableHeightRows(true);
        screen->setDataSource(ds);
        // The 400-point width is what the button and separator frames checked later are measured
        // against.
        screen->view()->setFrame(CGRectMake(0, 0, 400, 420));
        window->addSubview(screen->view());
        catalogue->didFinishLoad();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        screen->view()->layoutIfNeeded();
        screen->tableView()->layoutIfNeeded();
        return screen->tableView();
    }

    static std::shared_ptr<QDPrepaidAmountCell> amountCell(const std::shared_ptr<UITableView>& table) {
        // The amount row is row 1 of section 0, just after the account row.
        return std::dynamic_pointer_cast<QDPrepaidAmountCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    }

    // Which buttons show the chosen (orange) plate, by their left frame line.
    static std::vector<int64_t> chosenButtons(const QDPrepaidAmountCell& cell) {
        // The cell is rendered and sampled half a point inside each button's left edge, at
        // mid-height, where the border colour shows; RenderedView needs a non-const reference.
        RenderedView shot(const_cast<QDPrepaidAmountCell&>(cell));
        std::vector<int64_t> chosen;
        for (const auto& button : cell.buttons()) {
            const CGRect f = button->frame();
            const CGPixel edge = shot.at(f.origin.x + 0.5, f.origin.y + f.size.height / 2);
            // Every sample must match one of the two border colours, so a sample that lands on
            // anything else fails instead of counting as not chosen.
            EXPECT_TRUE(pixelNear(edge, kChargeFieldOrange, 12) || pixelNear(edge, kChargeFieldGrey, 12))
                << "button " << button->tag();
            if (pixelNear(edge, kChargeFieldOrange, 12)) chosen.push_back(button->tag());
        }
        return chosen;
    }

    void TearDown() override {
        // The screen leaves the window before the base teardown, so no view from this test stays
        // in the window.
        if (screen) screen->view()->removeFromSuperview();
        screen.reset();
        QDUITest::TearDown();
    }
};

}  // namespace

TEST_F(ChargeFormRows, EachKindHasItsRows) {
    const struct {
        std::optional<std::string> type;
        std::vector<std::string> captions;  // the amount row as "[buttons]"
    } cases[] = {
        {"1", {"手机号码:", "[buttons]"}},
        {"2", {"网游账号:", "游戏名称:", "充值金额:"}},
        {"3", {"QQ号码:", "充值类型:", "充值面额:"}},
        {"4", {}},
        {"0", {}},
        {std::nullopt, {}},
    };
    // Type 1 gives an account row and the amount buttons; types 2 and 3 give an account row and
    // two choice rows; 4, 0 and a missing type give no rows at all.
    for (const auto& c : cases) {
        // "nil" labels the missing type in failure messages.
        const std::string name = c.type.value_or("nil");
        auto ds = form(c.type);
        std::vector<std::string> captions;
        // Rows are told apart by item class, and each item class must map to its own cell class.
        for (size_t i = 0; i < ds->items().size(); ++i) {
            const auto& row = ds->items()[i];
            Class cell = ds->tableViewCellClassForObject(nullptr, row);
            if (auto control = std::dynamic_pointer_cast<QDTableControlItem>(row)) {
                captions.push_back(control->caption());
                // Every control row holds the data source's single account field.
                EXPECT_EQ(control->control(), ds->accountTextField()) << name;
                EXPECT_EQ(cell, QDTableControlCell::staticClass()) << name;
            } else if (auto amounts = std::dynamic_pointer_cast<QDPrepaidAmountItem>(row)) {
                captions.push_back("[buttons]");
                // The amount row carries the first category's four face values, not the second's
                // two.
                EXPECT_EQ(amounts->faceValues().size(), 4u) << name;
                EXPECT_EQ(amounts->delegate(), ds) << name;
                EXPECT_EQ(amounts->selector(), "chooseFaceValue:") << name;
                EXPECT_EQ(cell, QDPrepaidAmountCell::staticClass()) << name;
            } else if (auto choice = std::dynamic_pointer_cast<QDTableCaptionItem>(row)) {
                captions.push_back(choice->caption());
                EXPECT_EQ(choice->text(), "请选择") << name;
                EXPECT_EQ(cell, QDTableCaptionItemCell::staticClass()) << name;
            } else {
                ADD_FAILURE() << name << ": an unexpected row " << i;
            }
        }
        EXPECT_EQ(captions, c.captions) << name;
    }
    // A load builds the list anew.
    auto ds = form("2");
    // form has already loaded once, and this second load still leaves three rows rather than six.
    ds->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(ds->items().size(), 3u);
}

TEST_F(ChargeFormRows, CarrierAndProvinceRowsComeOnceAndGoWithTheirChoices) {
    auto ds = form("1");
    // Tag 1 chooses the second face value; calling add twice still gives four rows, so the carrier
    // and province rows are added only once.
    ds->chooseFaceVauleWithTag(1);
    ds->addMobileSelectItems();
    ds->addMobileSelectItems();
    ASSERT_EQ(ds->items().size(), 4u);
    EXPECT_EQ(std::dynamic_pointer_cast<QDTableCaptionItem>(ds->items()[2])->caption(), "运营商:");
    EXPECT_EQ(std::dynamic_pointer_cast<QDTableCaptionItem>(ds->items()[3])->caption(), "号码所在地:");
    EXPECT_EQ(ds->prepaidAmountItem()->selectAmoutIndex(), 1);  // the reloaded row keeps the choice

    // All four carrier and area values are set and a new face value is chosen (tag 2, the third
    // value, v30) before the rows are deleted.
    ds->setChargeCatId("cat-2");
    ds->setChargeCatName("移动");
    ds->setAreaId("area-9");
    ds->setAreaName("浙江");
    ds->chooseFaceVauleWithTag(2);
    ds->deleteMobileSelectItems();
    EXPECT_EQ(ds->items().size(), 2u);
    // Deleting the rows also clears the carrier and area ids and names.
    EXPECT_FALSE(ds->chargeCatId());
    EXPECT_FALSE(ds->chargeCatName());
    EXPECT_FALSE(ds->areaId());
    EXPECT_FALSE(ds->areaName());
    EXPECT_EQ(ds->chargeFaceVID(), "v30");  // the face value stays chosen
    EXPECT_EQ(ds->prepaidAmountItem()->selectAmoutIndex(), 2);

    // The game form's two choice rows are its own: no third and fourth.
    auto game = form("2");
    // The game form already has its two choice rows, so adding two more texts leaves three rows.
    game->addSelectItemsWithText1Text2("a", "b");
    EXPECT_EQ(game->items().size(), 3u);
}

TEST_F(ChargeFormRows, TheAccountFieldFitsItsKindAndStartsWithItsLastAccount) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Each kind keeps its own last account under its own key; the account field of that kind
    // starts with the stored text.
    defaults->setObjectForKey(Value("13800138000"), "charge_previous_mobile_account");
    defaults->setObjectForKey(Value("player@net"), "charge_previous_game_account");
    defaults->setObjectForKey(Value("10001"), "charge_previous_qq_account");
    // The values are written out before the relaunch, so the next start finds them.
    ASSERT_TRUE(defaults->synchronize());
    home.relaunch();  // what the next start reads

    // The phone field is 160 wide and the others 200; phone and QQ use the number pad. Kind 5 has
    // no stored key, so its field starts empty.
    const struct {
        const char* type;
        double width;
        UIKeyboardType keyboard;
        const char* text;
    } cases[] = {
        {"1", 160, UIKeyboardTypeNumberPad, "13800138000"},
        {"2", 200, UIKeyboardTypeDefault, "player@net"},
        {"3", 200, UIKeyboardTypeNumberPad, "10001"},
        {"5", 200, UIKeyboardTypeDefault, ""},
    };
    for (const auto& c : cases) {
        auto field = form(c.type)->accountTextField();
        ASSERT_TRUE(field) << c.type;
        EXPECT_EQ(field->frame(), CGRectMake(100, 14, c.width, 22)) << c.type;
        EXPECT_EQ(field->keyboardType(), c.keyboard) << c.type;
        EXPECT_EQ(field->returnKeyType(), UIReturnKeyNext) << c.type;
        EXPECT_EQ(field->placeholder(), "请输入") << c.type;
        EXPECT_EQ(field->text(), c.text) << c.type;
    }
    auto ds = form("2");
    EXPECT_EQ(ds->accountTextField(), ds->accountTextField());  // made once

    // Once the QQ key is removed, a new QQ form's field starts empty.
    NSUserDefaults::standardUserDefaults()->removeObjectForKey("charge_previous_qq_account");
    EXPECT_EQ(form("3")->accountTextField()->text(), "");
}

TEST_F(ChargeFormRows, FaceValueButtonsStandThreeToALineAndTheRowGrows) {
    auto table = show(form("1", 4));
    auto cell = amountCell(table);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->buttons().size(), 4u);
    for (size_t g = 0; g < 4; ++g) {
        const auto& button = cell->buttons()[g];
        EXPECT_EQ(button->tag(), int64_t(g));
        // Buttons sit three to a line, each 116 by 37, on a 128 by 47 grid starting at (10, 20):
        // button 3 opens the second line at (10, 67).
        EXPECT_EQ(button->frame(), CGRectMake(double(g % 3) * 128 + 10, double(g / 3) * 47 + 20, 116, 37)) << g;
        EXPECT_EQ(button->currentTitle(), std::to_string((g + 1) * 10) + "元");
        EXPECT_EQ(button->superview(), cell->contentView());
    }
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    // Two lines of buttons make the row 124 high; the separator runs from 8 to 382 near its
    // bottom.
    EXPECT_EQ(cell->frame().size.height, 124);
    EXPECT_EQ(cell->separatorLineView()->frame(), CGRectMake(8, 120, 374, 3));

    // The height is 30 with no buttons, plus 47 for each line of three: 1 to 3 values give 77, 4
    // to 6 give 124, and 7 gives 171.
    for (const auto& [count, height] : {std::pair<size_t, double>{1, 77}, {3, 77}, {4, 124}, {6, 124}, {7, 171}, {0, 30}}) {
        auto ds = form("1", count);
        EXPECT_EQ(ds->tableViewRowHeightForObject(nullptr, ds->prepaidAmountItem()), height) << count;
    }
}

TEST_F(ChargeFormRows, TheFourthFaceValueIsChosenWhenTheFormLoads) {
    const struct {
        size_t faceValues;
        int32_t chosen;            // -1: none
        const char* faceVID;       // nullptr: none
    } cases[] = {
        {6, 3, "v40"}, {4, 3, "v40"}, {3, 2, "v30"}, {2, 1, "v20"}, {1, 0, "v10"}, {0, -1, nullptr},
    };
    for (const auto& c : cases) {
        auto ds = form("1", c.faceValues);
        EXPECT_EQ(ds->prepaidAmountItem()->selectAmoutIndex(), c.chosen) << c.faceValues;
        if (c.faceVID) {
            EXPECT_EQ(ds->selectFaceValueIndex(), c.chosen) << c.faceValues;
            EXPECT_EQ(ds->chargeFaceVID(), c.faceVID) << c.faceValues;
            EXPECT_EQ(ds->chargeFaceName(), std::to_string((c.chosen + 1) * 10) + "元") << c.faceValues;
        } else {
            EXPECT_FALSE(ds->chargeFaceVID()) << c.faceValues;
            EXPECT_FALSE(ds->chargeFaceName()) << c.faceValues;
        }
    }
    // Without any category nothing is chosen either; a tag outside the face values changes nothing.
    auto catalogue = std::make_shared<QDChargeCatListModel>();
    catalogue->setType("1");
    auto empty = QDChargeDataSource::initWithModel(catalogue);
    empty->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(empty->items().size(), 2u);
    EXPECT_FALSE(empty->chargeFaceVID());
    auto ds = form("1", 4);
    // Tag 4 is one past the four values and -1 is below zero; both are ignored, so the default v40
    // stays.
    ds->chooseFaceVauleWithTag(4);
    ds->chooseFaceVauleWithTag(-1);
    EXPECT_EQ(ds->chargeFaceVID(), "v40");
}

TEST_F(ChargeFormRows, ATappedFaceValueIsChosenAndShownAlone) {
    auto ds = form("1", 5);
    auto table = show(ds);
    auto cell = amountCell(table);
    ASSERT_TRUE(cell);
    // With five values the default index 3 is the only orange button.
    EXPECT_EQ(chosenButtons(*cell), std::vector<int64_t>{3});
    RenderedView(*screen->view()).save("ChargeFormRowsTest_phoneLoaded");

    // A real tap on button 1 chooses index 1; the name and id follow, and the orange border moves
    // to that button.
    ASSERT_TRUE(UITouchInjector::tap(cell->buttons()[1]));
    EXPECT_EQ(ds->selectFaceValueIndex(), 1);
    EXPECT_EQ(ds->chargeFaceName(), "20元");
    EXPECT_EQ(ds->chargeFaceVID(), "v20");
    EXPECT_EQ(chosenButtons(*cell), std::vector<int64_t>{1});

    // Only a button chooses: the row's own tap hands the item over, which changes nothing.
    ds->chooseFaceValue(ds->prepaidAmountItem());
    EXPECT_EQ(ds->chargeFaceVID(), "v20");

    // With the carrier and province rows the form is four rows; the face-value row keeps the tap.
    ds->addMobileSelectItems();
    // The table is reloaded after the rows are added and again after their texts are set, so the
    // cells show both.
    table->reloadData();
    table->layoutIfNeeded();
    // The carrier name is set on the data source, while the texts shown are set on the caption
    // items directly.
    ds->setChargeCatName("移动");
    std::dynamic_pointer_cast<QDTableCaptionItem>(ds->items()[2])->setText("中国移动");
    std::dynamic_pointer_cast<QDTableCaptionItem>(ds->items()[3])->setText("浙江");
    table->reloadData();
    table->layoutIfNeeded();
    // The four rows are the account row, the amount row, then the carrier and province rows.
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    cell = amountCell(table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(chosenButtons(*cell), std::vector<int64_t>{1});
    RenderedView shot(*screen->view());
    shot.save("ChargeFormRowsTest_phoneWithCarrier");
    // The captions and texts are drawn in their columns.
    auto carrier = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(2, 0));
    ASSERT_TRUE(carrier);
    // More than 50 non-white pixels inside the carrier cell show that its caption and text were
    // drawn.
    EXPECT_GT(shot.countDiffering(table->convertRectToView(carrier->frame(), screen->view().get()), {255, 255, 255, 255}), 50);
}

TEST_F(ChargeFormRows, TheGameAndQQFormsShowTheirCaptions) {
    for (const char* type : {"2", "3"}) {
        auto table = show(form(type));
        ASSERT_EQ(table->numberOfRowsInSection(0), 3) << type;
        RenderedView shot(*screen->view());
        shot.save(std::string("ChargeFormRowsTest_kind") + type);
        auto account = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
        ASSERT_TRUE(account) << type;
        // The account row is 51 high for both kinds.
        EXPECT_EQ(account->frame().size.height, 51) << type;
        // The screen is removed on each pass before the next show replaces it; TearDown removes
        // the last one.
        screen->view()->removeFromSuperview();
    }
}
