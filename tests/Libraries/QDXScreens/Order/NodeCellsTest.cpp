// The order form's node rows: the cell of each node kind with its height, texts and
// accessory, the separator styles, the switch row, the image and button rows, and the
// input row in a real table (date, phone, number and plain inputs; editing through the
// keyboard; a reused cell).
#include <functional>

#include "Libraries/QDXScreens/Order/QDButtonTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDCascadeTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDCellTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDCheckButtonTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDCheckboxTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDHiddenTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDImageTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDInputTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDLabelTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDLinkTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDRadioTableViewCell.h"
#include "Libraries/QDXScreens/Order/QDSelectTableViewCell.h"
#include "OrderScreensTestSupport.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using order_test::node;

// Plain background colour, compared exactly with rendered pixels.
constexpr CGPixel kNodeRowsWhite{255, 255, 255, 255};
// Separator colour, compared exactly at the first and last pixel rows of a 50-high row.
constexpr CGPixel kNodeRowsLine{230, 230, 230, 255};

// The pixels of a rectangle for which the test holds.
int countPixels(const RenderedView& shot, const CGRect& rect, const std::function<bool(CGPixel)>& test) {
    // Samples one pixel centre per point, from origin + 0.5 up to the rect's far edge; a 50 × 35
    // rect gives 1750 samples.
    int n = 0;
    for (double y = rect.origin.y + 0.5; y < CGRectGetMaxY(rect); ++y)
        for (double x = rect.origin.x + 0.5; x < CGRectGetMaxX(rect); ++x)
            if (test(shot.at(x, y))) ++n;
    return n;
}

// Blue above 200, red below 150, and blue more than 40 above green; e.g. (60, 120, 230) counts,
// (200, 200, 255) does not.
bool isBluish(CGPixel p) { return p.b > 200 && p.r < 150 && p.b > p.g + 40; }

// Cells are checked either alone, built by cellFor(), or live in a table screen built by show();
// the delegate records every message a row sends.
class NodeRows : public order_screens_test::OrderScreensTest {
protected:
    // The data source both picks each item's cell class and hands its row delegate to the rows it
    // shows.
    std::shared_ptr<OrderRowsTestDataSource> source = std::make_shared<OrderRowsTestDataSource>();
    std::shared_ptr<OrderRowsTestDelegate> delegate = std::make_shared<OrderRowsTestDelegate>();
    std::shared_ptr<OrderRowsTestScreen> screen;

    // The recording delegate is given to the data source before any table is built, so every row
    // shown by show() reports to it.
    void SetUp() override {
        OrderScreensTest::SetUp();
        source->rowDelegate = delegate;
    }
    // Presses the keyboard's dismiss key before the screen is released, for tests that leave a
    // field editing.
    void TearDown() override {
        UIKeyboard::sharedKeyboard()->pressDismissKey();
        screen.reset();
        OrderScreensTest::TearDown();
    }

    // A cell of the class the list maps the item to, showing the item, 320 wide and as
    // high as its row.
    std::shared_ptr<QDXCreateTradeTableViewCell> cellFor(const std::shared_ptr<QDXCreateOrderNodeItem>& item) {
        // The class comes from the data source with no table; the cell is made with its class name
        // as the reuse identifier, sized to 320 by the class's row height for the item (0 for a
        // hidden node), then given the item and laid out. A cell not of the order cell class fails
        // the check and yields null, which callers ASSERT on.
        Class cls = source->tableViewCellClassForObject(nullptr, item);
        auto cell = std::dynamic_pointer_cast<QDXCreateTradeTableViewCell>(TableViewCell::cellOfClass(cls, cls->name));
        EXPECT_TRUE(cell) << cls->name;
        if (!cell) return nullptr;
        cell->setFrame(CGRectMake(0, 0, 320, TableViewCell::rowHeightForObjectOfCellClass(cls, nullptr, item)));
        cell->setObject(item);
        cell->layoutIfNeeded();
        return cell;
    }

    // The rows in a table screen of the key window.
    std::shared_ptr<UITableView> show(const std::vector<QDCreateTradeNodePtr>& nodes) {
        std::vector<std::shared_ptr<NSObject>> items;
        for (const auto& n : nodes) items.push_back(QDXCreateOrderNodeItem::itemWithNode(n));
        source->setItems(std::move(items));
        screen = std::make_shared<OrderRowsTestScreen>();
        screen->setDataSource(source);
        // Separators off, so every line in a shot comes from the cells' own separator styles.
        screen->tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);  // as the form's table
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        // Drains the run loop and lays the table out, so cellForRowAtIndexPath returns the visible
        // cells.
        screen->tableView()->layoutIfNeeded();
        return screen->tableView();
    }

    // The visible cell at a row of section 0, cast to Cell; it is null, with a failure labelled by
    // the row, if the row is not visible or is another class.
    template <class Cell>
    std::shared_ptr<Cell> rowCell(int64_t row) {
        auto cell = std::dynamic_pointer_cast<Cell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
        EXPECT_TRUE(cell) << row;
        return cell;
    }

    // The centre of a view in window coordinates.
    CGPoint centreInWindow(const std::shared_ptr<UIView>& view) {
        // The centre of the view's bounds converted into window coordinates, where the touch
        // injector taps.
        const CGRect b = view->bounds();
        return view->convertPointToView(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), window.get());
    }
};

// ----- every kind

TEST_F(NodeRows, EachKindHasItsCellHeightTextsAndAccessory) {
    // Short names for the three accessories the cases expect.
    constexpr auto none = UITableViewCellAccessoryNone;
    constexpr auto disclosure = UITableViewCellAccessoryDisclosureIndicator;
    constexpr auto check = UITableViewCellAccessoryCheckmark;
    // Two checked cells and one unchecked; the checkbox detail joins the checked names with a
    // comma, "A,B", and skips C.
    const char* cellsAB = R"("cell":[{"type":"cell","name":"A","value":"a","feature":{"checked":"checked"}},
                                     {"type":"cell","name":"B","value":"b","feature":{"checked":"checked"}},
                                     {"type":"cell","name":"C","value":"c"}])";
    // Only B is checked, so the radio and select details read "B".
    const char* cellsOneChecked = R"("cell":[{"type":"cell","name":"A","value":"a"},
                                             {"type":"cell","name":"B","value":"b","feature":{"checked":"checked"}}])";
    // Inputs are 60 high, hidden nodes 0, every other kind 50. A disclosure shows only when there
    // is something to open: an empty cell list, an empty or missing desc, or a select without
    // cells gives none, while one unchecked cell still gives a disclosure with an empty detail.
    const struct Case {
        std::string json;
        Class cell;
        double height;
        std::string text;
        std::optional<std::string> detail;  // nullopt: the cell has no detail label
        UITableViewCellAccessoryType accessory;
    } cases[] = {
        {R"({"type":"input","name":"留言"})", QDInputTableViewCell::staticClass(), 60, "", std::nullopt, none},
        {R"({"type":"hidden","key":"k","value":"v"})", QDHiddenTableViewCell::staticClass(), 0, "", std::nullopt, none},
        {R"({"type":"button","name":"按钮"})", QDButtonTableViewCell::staticClass(), 50, "", std::nullopt, none},
        {R"({"type":"cascade","name":"配送","nextMeta":[{"type":"cascade","name":"A"},{"type":"label","name":"B"}]})",
         QDCascadeTableViewCell::staticClass(), 50, "配送", "请选择", none},
        {R"({"type":"cell","name":"选中","selected":true})", QDCellTableViewCell::staticClass(), 50, "选中", std::nullopt,
         check},
        {R"({"type":"cell","name":"未选"})", QDCellTableViewCell::staticClass(), 50, "未选", std::nullopt, none},
        {std::string(R"({"type":"checkbox","name":"服务",)") + cellsAB + "}", QDCheckboxTableViewCell::staticClass(), 50,
         "服务", "A,B", disclosure},
        {R"({"type":"checkbox","name":"服务","cell":[{"type":"cell","name":"A"}]})",
         QDCheckboxTableViewCell::staticClass(), 50, "服务", "", disclosure},
        {R"({"type":"checkbox","name":"服务","cell":[]})", QDCheckboxTableViewCell::staticClass(), 50, "服务", "", none},
        {R"({"type":"checkButton","name":"开关"})", QDCheckButtonTableViewCell::staticClass(), 50, "开关", std::nullopt,
         none},
        {R"({"type":"image","url":"bundle://image_cry.png"})", QDImageTableViewCell::staticClass(), 50, "",
         std::nullopt, none},
        {R"({"type":"label","name":"说明","feature":{"desc":["一","二"]}})", QDLabelTableViewCell::staticClass(), 50,
         "说明", std::nullopt, disclosure},
        {R"({"type":"label","name":"说明","feature":{"desc":[]}})", QDLabelTableViewCell::staticClass(), 50, "说明",
         std::nullopt, none},
        {R"({"type":"label","name":"说明"})", QDLabelTableViewCell::staticClass(), 50, "说明", std::nullopt, none},
        {R"({"type":"link","name":"协议","url":"http://m.test/a"})", QDLinkTableViewCell::staticClass(), 50, "协议",
         std::nullopt, disclosure},
        {std::string(R"({"type":"radio","name":"付款",)") + cellsOneChecked + "}", QDRadioTableViewCell::staticClass(),
         50, "付款", "B", disclosure},
        {R"({"type":"radio","name":"付款","cell":[]})", QDRadioTableViewCell::staticClass(), 50, "付款", "", none},
        {std::string(R"({"type":"select","name":"颜色",)") + cellsOneChecked + "}",
         QDSelectTableViewCell::staticClass(), 50, "颜色", "B", disclosure},
        {R"({"type":"select","name":"颜色","cell":[{"type":"cell","name":"A"}]})",
         QDSelectTableViewCell::staticClass(), 50, "颜色", "", disclosure},
        {R"({"type":"select","name":"颜色"})", QDSelectTableViewCell::staticClass(), 50, "颜色", "", none},
    };
    // Every detail label present must use exactly this style sheet colour, compared with isEqual.
    auto blue = QDXStyleSheet::globalColor("blueTextColor");
    for (const auto& c : cases) {
        auto item = QDXCreateOrderNodeItem::itemWithNode(node(c.json));
        auto cell = cellFor(item);
        ASSERT_TRUE(cell) << c.json;
        EXPECT_EQ(cell->getClass(), c.cell) << c.json;
        EXPECT_EQ(TableViewCell::rowHeightForObjectOfCellClass(c.cell, nullptr, item), c.height) << c.json;
        EXPECT_EQ(cell->type(), item->node()) << c.json;
        EXPECT_EQ(cell->nodeItem(), item) << c.json;
        EXPECT_EQ(cell->textLabel()->text(), c.text) << c.json;
        // Every kind, even with empty text, starts its text label 20 in.
        EXPECT_EQ(cell->textLabel()->frame().origin.x, 20) << c.json;
        EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone) << c.json;
        // A missing or unexpected detail label stops the test before the label is read.
        ASSERT_EQ(bool(cell->detailTextLabel()), c.detail.has_value()) << c.json;
        if (c.detail) {
            EXPECT_EQ(cell->detailTextLabel()->text(), *c.detail) << c.json;
            EXPECT_TRUE(cell->detailTextLabel()->textColor()->isEqual(blue)) << c.json;
        }
        EXPECT_EQ(cell->accessoryType(), c.accessory) << c.json;
    }
}

TEST_F(NodeRows, ValueDetailsAreDrawnBlue) {
    // One checked cell, so the detail is that single name.
    auto box = node(R"({"type":"checkbox","name":"服务","cell":[
        {"type":"cell","name":"保险服务","feature":{"checked":"checked"}}]})");
    auto cell = cellFor(QDXCreateOrderNodeItem::itemWithNode(box));
    RenderedView shot(*cell);
    shot.save("OrderNodeRows_checkbox");
    // Both rects are converted into the cell's coordinates because the shot is of the cell; the
    // title must be drawn, more than 20 non-white pixels, but with no bluish pixel, while the
    // detail has more than 20.
    const CGRect detail = cell->detailTextLabel()->convertRectToView(cell->detailTextLabel()->bounds(), cell.get());
    const CGRect title = cell->textLabel()->convertRectToView(cell->textLabel()->bounds(), cell.get());
    EXPECT_GT(countPixels(shot, detail, isBluish), 20);
    EXPECT_EQ(countPixels(shot, title, isBluish), 0);
    EXPECT_GT(shot.countDiffering(title, kNodeRowsWhite), 20);
}

// Style 0 draws only a top line, 1 only a bottom one, 2 both, 3 and 7 neither.
TEST_F(NodeRows, SeparatorStylesDrawTheirLines) {
    const struct {
        int32_t style;
        bool top, bottom;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}, {7, false, false}};
    auto label = node(R"({"type":"label","name":"说明"})");
    // One cell gets every style in turn, so each setObject must redraw the lines and drop those of
    // the style before.
    auto cell = cellFor(QDXCreateOrderNodeItem::itemWithNode(label));  // one cell, reused
    for (const auto& c : cases) {
        cell->setObject(QDXCreateOrderNodeItem::itemWithNodeStyle(label, c.style));
        RenderedView shot(*cell);
        // Samples at both edges and the middle of the 320 width show each line runs the full row;
        // the white pixels one row inside each edge show a line is one point thick.
        for (double x : {0.5, 160.5, 319.5}) {
            EXPECT_EQ(shot.at(x, 0.5), c.top ? kNodeRowsLine : kNodeRowsWhite) << c.style << " x " << x;
            EXPECT_EQ(shot.at(x, 49.5), c.bottom ? kNodeRowsLine : kNodeRowsWhite) << c.style << " x " << x;
            EXPECT_EQ(shot.at(x, 1.5), kNodeRowsWhite) << c.style;
            EXPECT_EQ(shot.at(x, 48.5), kNodeRowsWhite) << c.style;
        }
        if (c.style == 2) shot.save("OrderNodeRows_style2");
    }
    // A bare node (no row item) draws no line.
    cell->setObject(label);
    EXPECT_EQ(cell->type(), label);
    EXPECT_FALSE(cell->nodeItem());
    RenderedView bare(*cell);
    EXPECT_EQ(bare.at(160.5, 49.5), kNodeRowsWhite);
}

TEST_F(NodeRows, ImageAndButtonRowsFillTheirRow) {
    // The image row shows the node's url, scaled to fill and clipped, inside the content view.
    auto image = cellFor(QDXCreateOrderNodeItem::itemWithNode(node(R"({"type":"image","url":"bundle://image_cry.png"})")));
    auto picture = std::static_pointer_cast<QDImageTableViewCell>(image)->imageView();
    EXPECT_EQ(picture->urlPath(), "bundle://image_cry.png");
    EXPECT_EQ(picture->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(picture->clipsToBounds());
    EXPECT_EQ(picture->superview(), image->contentView());
    // Relaid out at 44 high, the picture sits 20 in, 44 wide and 43 high.
    image->setFrame(CGRectMake(0, 0, 320, 44));
    image->layoutIfNeeded();
    EXPECT_EQ(picture->frame(), CGRectMake(20, 0, 44, 43));  // as made: 320 × 44

    auto buttonCell = std::static_pointer_cast<QDButtonTableViewCell>(
        cellFor(QDXCreateOrderNodeItem::itemWithNode(node(R"({"type":"button","name":"领取优惠"})"))));
    // The button carries the node's name and fills the content view.
    auto button = buttonCell->button();
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "领取优惠");
    EXPECT_EQ(button->frame(), buttonCell->contentView()->bounds());
    // The cell gives its button no target.
    EXPECT_TRUE(button->allTargets().empty());
    // After a resize to 500 × 80 the button still matches the content view in width and height.
    buttonCell->setFrame(CGRectMake(0, 0, 500, 80));
    buttonCell->layoutIfNeeded();
    EXPECT_EQ(button->frame().size.height, buttonCell->contentView()->bounds().size.height);
    EXPECT_EQ(button->frame().size.width, buttonCell->contentView()->bounds().size.width);
}

// ----- switch rows

TEST_F(NodeRows, TheSwitchFollowsTheNodeAndATurnOnlyTellsTheDelegate) {
    // checked sets the switch on and disabled turns it off for taps; each flag acts on its own.
    const struct {
        const char* feature;
        bool on, enabled;
    } cases[] = {
        {R"({"checked":"checked"})", true, true},
        {R"({"checked":"checked","disabled":"disabled"})", true, false},
        {R"({"disabled":"disabled"})", false, false},
        {"{}", false, true},
    };
    for (const auto& c : cases) {
        auto cell = std::static_pointer_cast<QDCheckButtonTableViewCell>(cellFor(QDXCreateOrderNodeItem::itemWithNode(
            node(std::string(R"({"type":"checkButton","name":"开关","feature":)") + c.feature + "}"))));
        EXPECT_EQ(cell->checkBtn()->isOn(), c.on) << c.feature;
        EXPECT_EQ(cell->checkBtn()->isEnabled(), c.enabled) << c.feature;
        // The switch is the row's accessory view.
        EXPECT_EQ(cell->accessoryView(), cell->checkBtn());
    }

    // A checked switch and a disabled one, shown in a real table so taps go through the window.
    auto on = node(R"({"type":"checkButton","name":"安全支付","key":"k","value":"v","feature":{"checked":"checked"}})");
    auto fixed = node(R"({"type":"checkButton","name":"固定","feature":{"disabled":"disabled"}})");
    show({on, fixed});
    auto row = rowCell<QDCheckButtonTableViewCell>(0);
    ASSERT_TRUE(row);
    // The tap sends exactly one message with the switch as sender and the node; the switch turns
    // off while the node's selected flag stays true.
    ASSERT_TRUE(UITouchInjector::tap(row->checkBtn()));
    ASSERT_EQ(delegate->selectors(), std::vector<std::string>{"switchButtonClicked:forObject:"});
    EXPECT_EQ(delegate->calls[0].sender, row->checkBtn());
    EXPECT_EQ(delegate->calls[0].node, on);
    EXPECT_FALSE(row->checkBtn()->isOn());  // the switch turned
    EXPECT_TRUE(std::static_pointer_cast<QDCreateTradeNodeTypeCheckButton>(on)->selected);  // the node did not

    // A tap on the disabled switch sends nothing and leaves it off.
    auto disabled = rowCell<QDCheckButtonTableViewCell>(1);
    UITouchInjector::tap(disabled->checkBtn());
    EXPECT_EQ(delegate->calls.size(), 1u);
    EXPECT_FALSE(disabled->checkBtn()->isOn());
}

// ----- input rows

QDCreateTradeNodePtr inputNode(const std::string& name, const std::string& feature, const std::string& value = "") {
    // Key k, the given name and a placeholder made from a fixed prefix plus the name; feature and
    // value are added only when non-empty, and every node gets a yyyy-MM-dd timeValid validator,
    // whatever its style.
    std::string json = R"({"type":"input","key":"k","name":")" + name + R"(","placeholder":"请填写)" + name + "\"";
    if (!feature.empty()) json += R"(,"feature":)" + feature;
    if (!value.empty()) json += R"(,"value":")" + value + "\"";
    json += R"(,"validator":[{"type":"timeValid","format":"yyyy-MM-dd"}]})";
    return node(json);
}

// A date style disables typing and shows a disclosure with no background button; phone adds the
// contact button; number asks for numbers and punctuation; no style and text style look the same.
TEST_F(NodeRows, InputRowsTakeTheLookOfTheirStyle) {
    auto date = inputNode("送达日期", R"({"style":"date"})", "2013-01-05");
    auto phone = inputNode("手机", R"({"style":"phone"})");
    auto number = inputNode("数量", R"({"style":"number"})");
    auto plain = inputNode("留言", "");
    auto text = inputNode("备注", R"({"style":"text"})");
    auto table = show({date, phone, number, plain, text});

    const struct {
        int64_t row;
        const char* title;
        bool enabled, contact, background;
        UIKeyboardType keyboard;
        UITableViewCellAccessoryType accessory;
    } cases[] = {
        {0, "送达日期", false, false, false, UIKeyboardTypeDefault, UITableViewCellAccessoryDisclosureIndicator},
        {1, "手机", true, true, true, UIKeyboardTypeDefault, UITableViewCellAccessoryNone},
        {2, "数量", true, false, true, UIKeyboardTypeNumbersAndPunctuation, UITableViewCellAccessoryNone},
        {3, "留言", true, false, true, UIKeyboardTypeDefault, UITableViewCellAccessoryNone},
        {4, "备注", true, false, true, UIKeyboardTypeDefault, UITableViewCellAccessoryNone},
    };
    for (const auto& c : cases) {
        auto cell = rowCell<QDInputTableViewCell>(c.row);
        ASSERT_TRUE(cell);
        // Every input row is 60 high: title at (20, 10), 300 × 25, field from y 36, 20 high, with
        // a Done return key.
        EXPECT_EQ(cell->frame().size.height, 60) << c.title;
        EXPECT_EQ(cell->titleLabel()->text(), c.title);
        EXPECT_EQ(cell->textField()->placeholder(), std::string("请填写") + c.title);
        EXPECT_EQ(cell->textField()->isEnabled(), c.enabled) << c.title;
        EXPECT_EQ(!cell->indicateButton()->isHidden(), c.contact) << c.title;
        EXPECT_EQ(!cell->backgroundButton()->isHidden(), c.background) << c.title;
        EXPECT_EQ(cell->textField()->keyboardType(), c.keyboard) << c.title;
        EXPECT_EQ(cell->accessoryType(), c.accessory) << c.title;
        EXPECT_EQ(cell->textField()->returnKeyType(), UIReturnKeyDone);
        EXPECT_EQ(cell->titleLabel()->frame(), CGRectMake(20, 10, 300, 25)) << c.title;
        EXPECT_EQ(cell->textField()->frame().origin.y, 36);
        EXPECT_EQ(cell->textField()->frame().size.height, 20);
    }
    // The date row shows its value even though it cannot be edited.
    EXPECT_EQ(rowCell<QDInputTableViewCell>(0)->textField()->text(), "2013-01-05");

    // The contact button sits at the right edge of the row's content.
    auto phoneCell = rowCell<QDInputTableViewCell>(1);
    // Contact button 50 × 35 at y 5, its right edge on the content's right edge.
    const CGRect contact = phoneCell->indicateButton()->frame();
    EXPECT_EQ(CGRectGetMaxX(contact), phoneCell->contentView()->bounds().size.width);
    EXPECT_EQ(contact.size, CGSizeMake(50, 35));
    EXPECT_EQ(contact.origin.y, 5);
    EXPECT_TRUE(phoneCell->indicateButton()->imageForState(UIControlStateNormal));
    // The sender is the text field, not the button, so the delegate can write the chosen number
    // into it.
    ASSERT_TRUE(UITouchInjector::tap(phoneCell->indicateButton()));
    ASSERT_EQ(delegate->selectors(), std::vector<std::string>{"showContactPhonePickerInTextField:forObject:"});
    EXPECT_EQ(delegate->calls[0].sender, phoneCell->textField());
    EXPECT_EQ(delegate->calls[0].node, phone);

    // A date row cannot be typed into: the tap goes to the row.
    auto dateCell = rowCell<QDInputTableViewCell>(0);
    // Taps on the disabled field and on the title both become row taps on row 0, no field starts
    // editing, and the delegate still has only the contact call.
    UITouchInjector::tapAt(window, centreInWindow(dateCell->textField()));
    UITouchInjector::tapAt(window, centreInWindow(dateCell->titleLabel()));
    EXPECT_FALSE(dateCell->textField()->isFirstResponder());
    EXPECT_EQ(screen->taps, (std::vector<NSIndexPath>{NSIndexPath(0, 0), NSIndexPath(0, 0)}));
    EXPECT_EQ(delegate->calls.size(), 1u);

    RenderedView shot(*screen->view());
    shot.save("OrderNodeRows_inputs");
    // The contact picture is drawn at the right of the phone row.
    const CGRect contactInView = phoneCell->indicateButton()->convertRectToView(phoneCell->indicateButton()->bounds(),
                                                                                screen->view().get());
    // More than 30 bluish pixels inside the contact button's area of the screen shot.
    EXPECT_GT(countPixels(shot, contactInView, isBluish), 30);
}

TEST_F(NodeRows, EndingAnEditStoresTheTextBeforeTheDelegateHearsOfIt) {
    // A plain row and a phone row in one table, so the edit can move from one field to the other.
    auto plain = inputNode("留言", "");
    auto phone = inputNode("手机", R"({"style":"phone"})");
    show({plain, phone});
    auto cell = rowCell<QDInputTableViewCell>(0);

    // A tap on the title puts the caret into the field.
    UITouchInjector::tapAt(window, centreInWindow(cell->titleLabel()));
    // A tap on the title starts editing and is not reported as a row tap.
    ASSERT_TRUE(cell->textField()->isFirstResponder());
    EXPECT_TRUE(screen->taps.empty());
    auto keyboard = UIKeyboard::sharedKeyboard();
    keyboard->typeText("明天送");
    // Typed text does not reach the node until editing ends.
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeNodeTypeInput>(plain)->value, QDText());
    // Return ends editing; the node already holds the text when the end message arrives, as
    // valueThen shows, and the messages come as begin, then end.
    ASSERT_TRUE(keyboard->pressReturnKey());
    EXPECT_FALSE(cell->textField()->isFirstResponder());
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeNodeTypeInput>(plain)->value, QDText("明天送"));
    ASSERT_EQ(delegate->selectors(),
              (std::vector<std::string>{"textFieldDidBeginEditing:forObject:", "textFieldDidEndEditing:forObject:"}));
    EXPECT_EQ(delegate->calls[1].sender, cell->textField());
    EXPECT_EQ(delegate->calls[1].node, plain);
    EXPECT_EQ(delegate->calls[1].valueThen, QDText("明天送"));

    // Moving to another field ends the edit the same way; a delegate without the end
    // message still gets the text into the node.
    auto partial = std::make_shared<OrderRowsBeginOnlyDelegate>();
    // The new delegate goes to the source and to both visible cells, which kept the delegate they
    // were set up with.
    source->rowDelegate = partial;
    cell->setDelegate(partial);
    auto other = rowCell<QDInputTableViewCell>(1);
    other->setDelegate(partial);
    // Tapping the phone field ends the plain row's edit: "!" is added to its value, while the
    // delegate, which lacks the end message, hears only the two begins, plain first and then
    // phone.
    UITouchInjector::tap(cell->textField());
    keyboard->typeText("!");
    UITouchInjector::tap(other->textField());
    EXPECT_TRUE(other->textField()->isFirstResponder());
    EXPECT_EQ(std::static_pointer_cast<QDCreateTradeNodeTypeInput>(plain)->value, QDText("明天送!"));
    EXPECT_EQ(partial->selectors(), (std::vector<std::string>{"textFieldDidBeginEditing:forObject:",
                                                              "textFieldDidBeginEditing:forObject:"}));
    EXPECT_EQ(partial->calls[1].node, phone);
}

TEST_F(NodeRows, AReusedInputCellResetsEverythingItShows) {
    // Starts as a date row, whose field is disabled, so each later step must turn back on what the
    // date style turned off.
    auto cell = std::static_pointer_cast<QDInputTableViewCell>(
        cellFor(QDXCreateOrderNodeItem::itemWithNode(inputNode("送达日期", R"({"style":"date"})", "2013-01-05"))));
    EXPECT_FALSE(cell->textField()->isEnabled());

    const struct {
        QDCreateTradeNodePtr input;
        bool contact;
        UIKeyboardType keyboard;
    } steps[] = {
        {inputNode("手机", R"({"style":"phone"})", "138"), true, UIKeyboardTypeDefault},
        {inputNode("数量", R"({"style":"number"})"), false, UIKeyboardTypeNumbersAndPunctuation},
        {inputNode("留言", ""), false, UIKeyboardTypeDefault},
    };
    // Each node must enable the field, show the background button, drop the accessory, show the
    // contact button only for phone and set its keyboard.
    for (const auto& s : steps) {
        cell->setObject(QDXCreateOrderNodeItem::itemWithNode(s.input));
        const std::string title = *s.input->name;
        EXPECT_EQ(cell->titleLabel()->text(), title);
        EXPECT_TRUE(cell->textField()->isEnabled()) << title;
        EXPECT_FALSE(cell->backgroundButton()->isHidden()) << title;
        EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone) << title;
        EXPECT_EQ(!cell->indicateButton()->isHidden(), s.contact) << title;
        EXPECT_EQ(cell->textField()->keyboardType(), s.keyboard) << title;
        // A node without a value shows an empty field, not the previous node's text.
        EXPECT_EQ(cell->textField()->text(), QDDataItem::textOrEmpty(s.input->valueText())) << title;
    }
}

// Every kind in one table, as the form shows them together.
TEST_F(NodeRows, AllKindsInOneTable) {
    auto table = show({
        node(R"({"type":"label","name":"配送方式","feature":{"desc":["快递"]}})"),
        node(R"({"type":"select","name":"颜色","cell":[{"type":"cell","name":"红色","feature":{"checked":"checked"}}]})"),
        node(R"({"type":"radio","name":"付款方式","cell":[{"type":"cell","name":"在线支付","feature":{"checked":"checked"}}]})"),
        node(R"({"type":"checkbox","name":"服务","cell":[{"type":"cell","name":"A","feature":{"checked":"checked"}},
                 {"type":"cell","name":"B","feature":{"checked":"checked"}}]})"),
        node(R"({"type":"cascade","name":"配送","nextMeta":[{"type":"cascade","name":"A"},{"type":"label","name":"B"}]})"),
        node(R"({"type":"checkButton","name":"匿名购买","feature":{"checked":"checked"}})"),
        inputNode("手机号码", R"({"style":"phone"})", "13800000000"),
        inputNode("送达日期", R"({"style":"date"})", "2013-01-05"),
        node(R"({"type":"hidden","key":"k","value":"v"})"),
        node(R"({"type":"cell","name":"已选","selected":true})"),
        node(R"({"type":"link","name":"服务协议","url":"http://m.test/a"})"),
        node(R"({"type":"button","name":"领取优惠"})"),
        node(R"({"type":"image","url":"bundle://image_cry.png"})"),
    });
    EXPECT_EQ(table->numberOfRowsInSection(0), 13);
    // The hidden node at row 8 takes no height.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 8)).size.height, 0);
    RenderedView shot(*screen->view());
    shot.save("OrderNodeRows_all_kinds");
    // The bottom line of the first row and the text of the select row's detail.
    EXPECT_EQ(shot.at(300.5, 49.5), kNodeRowsLine);
    auto select = rowCell<QDSelectTableViewCell>(1);
    const CGRect detail = select->detailTextLabel()->convertRectToView(select->detailTextLabel()->bounds(),
                                                                        screen->view().get());
    // The select row's detail shows its checked name in blue, more than 20 bluish pixels.
    EXPECT_GT(countPixels(shot, detail, isBluish), 20);
}

}  // namespace
