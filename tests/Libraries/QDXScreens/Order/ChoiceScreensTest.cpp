// The order form's choice lists on step panels 324 wide: the title strip and the right
// button, taps reaching the caller, the multiple-choice list and the date chooser with
// its picker.
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderDateSelectorController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderMultiSelectViewController.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectItemCell.h"
#include "OrderScreensTestSupport.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using order_test::nodeAs;

// Width of the step panel the list is pushed onto; push() passes it as both sizes of the content
// info, and the layout checks subtract margins from it, e.g. 324 − 20 = 304 for the title label
// and 324 − 40 = 284 for row text.
constexpr double kChoicePanelWidth = 324;
// Grey expected at a separator pixel, compared exactly with a rendered shot, e.g. at (5.5, 57.5),
// the last pixel row of the 58-point title strip.
constexpr CGPixel kChoiceScreensLine{230, 230, 230, 255};

// Each test builds one list or date chooser, sets delegates to the shared caller and, for screen
// checks, pushes it with push(); the chooser tests that only check construction never push.
class ChoiceScreens : public order_screens_test::OrderScreensTest {
protected:
    // Records what reaches the caller: single choices with their index paths, right-button taps
    // and finished index arrays; counts build up over the whole test, so later checks compare
    // against earlier totals.
    std::shared_ptr<ChoiceListTestCaller> caller = std::make_shared<ChoiceListTestCaller>();
    // Root of the step controller, so the pushed list is the second controller and
    // viewControllers().back() tells whether the list is still on top after a tap.
    std::shared_ptr<UIViewController> form = std::make_shared<UIViewController>();
    std::shared_ptr<QDStepNavigationController> steps;

    // Undoes what push() set up, the step controller and the root given to QDOrientation, before
    // the base fixture's own teardown runs.
    void TearDown() override {
        steps.reset();
        QDOrientation::setRootViewController(nullptr);
        OrderScreensTest::TearDown();
    }

    // Pushes the list on step panels in the window, 324 wide, as the form does.
    void push(const std::shared_ptr<UIViewController>& list) {
        // A fresh step controller over the same form on every call, so a second push in one test
        // replaces the first controller in the window and in QDOrientation.
        steps = QDStepNavigationController::initWithRootViewController(form);
        QDOrientation::setRootViewController(steps);
        window->setRootViewController(steps);
        // Pushed without animation and the run loop drained afterwards, so the layout checks run
        // against the list as it ends up after the push.
        steps->pushViewControllerWithContentInfoAnimated(
            list, std::make_shared<QDStepNavigationContentInfo>(kChoicePanelWidth, kChoicePanelWidth, UIEdgeInsets{}),
            false);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        // The list's own view is laid out last so the frames of the title strip, label, button and
        // table are final when the tests read them.
        list->view()->layoutIfNeeded();
    }

    // Wraps each text as a select item in the given order; the result is what the data source
    // holds, so row n is texts[n].
    static std::vector<std::shared_ptr<NSObject>> rows(std::initializer_list<const char*> texts) {
        std::vector<std::shared_ptr<NSObject>> out;
        for (const char* text : texts) out.push_back(QDXCreateOrderSelectItem::itemWithText(text));
        return out;
    }

    // Taps a row of the list's table.
    void tapRow(const std::shared_ptr<QDXCreateOrderSelectViewController>& list, int64_t row) {
        // Lays the table out first so rectForRowAtIndexPath gives the row's real place; the tap
        // lands at x 100, inside any row of a 324-wide panel, at the row's vertical middle
        // converted to window coordinates, and the run loop is drained so the delegate call has
        // happened before the checks.
        auto table = list->tableView();
        table->layoutIfNeeded();
        const CGRect r = table->rectForRowAtIndexPath(NSIndexPath(0, row));
        UITouchInjector::tapAt(window, table->convertPointToView(CGPointMake(100, CGRectGetMidY(r)), window.get()));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    // Taps a row of a picker wheel, `steps` rows below the one selected.
    void turnWheel(const std::shared_ptr<UIDatePicker>& picker, int64_t component, int steps) {
        // The component view must be a scroll view; ASSERT_TRUE inside this void helper returns
        // from the helper only, and the calling test goes on.
        auto wheel = std::dynamic_pointer_cast<UIScrollView>(picker->pickerView()->componentView(component));
        ASSERT_TRUE(wheel);
        // The selected row sits at the vertical middle of the wheel's visible area, so a tap at
        // contentOffset.y + middle + steps × row height hits the row `steps` below it; e.g. steps
        // 2 on the hour wheel moves 08:00 to 10:00. advance(0.5) runs before the checks that
        // follow a turn.
        const double middle = wheel->bounds().size.height / 2;
        const CGPoint p = CGPointMake(wheel->bounds().size.width / 2,
                                      wheel->contentOffset().y + middle + steps * UIPickerView::kDefaultRowHeight);
        UITouchInjector::tapAt(window, wheel->convertPointToView(p, window.get()));
        advance(0.5);
    }

    // Titles of the data source's rows in order, skipping any row that is not a select item; the
    // date chooser tests compare these with the node's formatted date and time.
    static std::vector<std::string> titles(const std::shared_ptr<QDXCreateOrderSelectViewController>& list) {
        std::vector<std::string> out;
        for (const auto& row : list->selectDataSource()->items())
            if (auto item = std::dynamic_pointer_cast<QDXCreateOrderSelectItem>(row)) out.push_back(item->title());
        return out;
    }
};

// ----- single choice

TEST_F(ChoiceScreens, WithoutTitleAndRightButtonTheTableHasTheWholeView) {
    // With neither title nor right button the view holds only the table, which fills the whole
    // 324-wide view.
    auto list = QDXCreateOrderSelectViewController::initWithStyle(UITableViewStylePlain);
    list->selectDataSource()->setItems(rows({"快递 10.00", "EMS 20.00"}));
    push(list);
    EXPECT_EQ(list->view()->bounds().size.width, kChoicePanelWidth);
    EXPECT_EQ(list->tableView()->frame(), list->view()->bounds());
    EXPECT_FALSE(list->titleLabel());
    EXPECT_FALSE(list->rightButton());
    EXPECT_EQ(list->view()->subviews().size(), 1u);  // the table alone
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    // A footer view is set even for a short list, and rows are sized per item rather than with one
    // fixed height.
    EXPECT_TRUE(list->tableView()->tableFooterView());
    EXPECT_TRUE(list->variableHeightRows());
}

TEST_F(ChoiceScreens, TheTitleStripHoldsTheTitleAndTheRightButton) {
    auto list = QDXCreateOrderSelectViewController::initWithStyle(UITableViewStylePlain);
    list->setTitle("收货地址");
    list->setRightButtonTitle("管理地址");
    list->setRightButtonDelegate(caller);
    list->setRightButtonSelector("addressManageBtnClicked:");
    list->selectDataSource()->setItems(rows({"张三 浙江杭州", "李四 北京"}));
    push(list);

    const CGRect view = list->view()->bounds();
    auto strip = list->titleView();
    // The strip is 58 high at the top; the table starts at 58 and takes the rest of the view's
    // height.
    EXPECT_EQ(strip->frame(), CGRectMake(0, 0, kChoicePanelWidth, 58));
    EXPECT_EQ(list->tableView()->frame(), CGRectMake(0, 58, kChoicePanelWidth, view.size.height - 58));
    // The label starts 20 in and runs to the right edge, 324 − 20 = 304 wide, over the strip's
    // full height.
    EXPECT_EQ(list->titleLabel()->frame(), CGRectMake(20, 0, kChoicePanelWidth - 20, 58));
    EXPECT_EQ(list->titleLabel()->text(), "收货地址");
    EXPECT_EQ(list->titleLabel()->font()->pointSize(), 20);

    // "管理地址": 4 characters of 16 points → 64 wide; the button is 104 wide, 20 from the right.
    auto button = list->rightButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), strip);
    // x = 324 − 64 − 60 = 200 and width 104 = 64 + 40, so the right edge lands at 304, which the
    // next check states as 20 from the panel's edge.
    EXPECT_EQ(button->frame(), CGRectMake(kChoicePanelWidth - 64 - 60, 14, 104, 34));
    EXPECT_EQ(CGRectGetMaxX(button->frame()), kChoicePanelWidth - 20);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "管理地址");
    EXPECT_EQ(button->titleLabel()->font()->pointSize(), 14);
    // Normal and highlighted states must both have a background image, and different ones.
    EXPECT_TRUE(button->backgroundImageForState(UIControlStateNormal));
    EXPECT_TRUE(button->backgroundImageForState(UIControlStateHighlighted));
    EXPECT_NE(button->backgroundImageForState(UIControlStateNormal),
              button->backgroundImageForState(UIControlStateHighlighted));

    // The shot is also saved for inspection; the label area and the button area, inset by 2 to
    // skip its edge, each need more than 20 non-white pixels.
    RenderedView shot(*list->view());
    shot.save("OrderChoiceScreens_title_strip");
    EXPECT_EQ(shot.at(5.5, 57.5), kChoiceScreensLine);
    EXPECT_GT(shot.countDiffering(list->titleLabel()->frame(), {255, 255, 255, 255}), 20);
    EXPECT_GT(shot.countDiffering(CGRectInset(button->frame(), 2, 2), {255, 255, 255, 255}), 20);  // plate and title

    // The tap reaches the caller's manage action exactly once and records no choice, so the button
    // is not taken for a row selection.
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(caller->manageTaps, 1);
    EXPECT_TRUE(caller->choices.empty());
}

TEST_F(ChoiceScreens, ATappedRowGoesToTheCallerAndTheListStays) {
    auto list = QDXCreateOrderSelectViewController::initWithStyle(UITableViewStylePlain);
    list->setTitle("运送方式");
    list->setSelectDelegate(caller);
    auto items = rows({"快递:10.00", "EMS:20.00", "平邮:5.00"});
    // Row 1 is marked before the items are set, to show below that a tap on another row leaves the
    // marks as they were.
    std::static_pointer_cast<QDTitleTableItem>(items[1])->setChecked(true);
    list->selectDataSource()->setItems(items);
    push(list);

    // The caller gets the tapped item itself and its index path (section 0, row 2); the list stays
    // on top of the steps.
    tapRow(list, 2);
    ASSERT_EQ(caller->choices.size(), 1u);
    EXPECT_EQ(caller->choices[0].object, items[2]);
    EXPECT_EQ(caller->choices[0].indexPath, NSIndexPath(0, 2));
    EXPECT_EQ(steps->viewControllers().back(), list);
    // The list changes no mark by itself.
    EXPECT_TRUE(std::static_pointer_cast<QDTitleTableItem>(items[1])->checked());
    EXPECT_FALSE(std::static_pointer_cast<QDTitleTableItem>(items[2])->checked());
    RenderedView shot(*list->view());
    shot.save("OrderChoiceScreens_single");

    // Without a select delegate nothing happens.
    list->setSelectDelegate(nullptr);
    // With the select delegate cleared, the tap records nothing more: the count stays at the one
    // choice from before, and the list stays.
    tapRow(list, 0);
    EXPECT_EQ(caller->choices.size(), 1u);
    EXPECT_EQ(steps->viewControllers().back(), list);
}

TEST_F(ChoiceScreens, ChoiceRowsGrowWithTheirText) {
    // The table only gives the measurement its 324 width; it is never put in a window.
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, kChoicePanelWidth, 400), UITableViewStylePlain);
    const Class cell = QDXCreateOrderSelectItemCell::staticClass();
    // Width 324 − 40 = 284: 17 characters of 16 points per line, lines of 19.2 points,
    // measured heights rounded up.
    const std::string ten = "一二三四五六七八九十";
    const struct {
        std::string text;
        double height;
    } cases[] = {
        {"", 50},
        {"快递", 50},                 // one line: 20 + 30
        {ten + ten, 69},              // 17 + 3 characters: 39 + 30
        {ten + ten + ten + ten, 88},  // 17 + 17 + 6: 58 + 30
    };
    // The empty text measures 50, the same as one line, so a row never gets lower than one line;
    // failures are labelled with the case's text.
    for (const auto& c : cases)
        EXPECT_EQ(TableViewCell::rowHeightForObjectOfCellClass(cell, table.get(), QDXCreateOrderSelectItem::itemWithText(c.text)),
                  c.height)
            << c.text;
}

// ----- multiple choice

TEST_F(ChoiceScreens, MultipleChoiceTogglesRowsAndSendsTheCheckedIndexes) {
    // The right button's only target is the list; the list collects the checked rows and passes
    // the index array to the caller's finish selector.
    auto list = QDXCreateOrderMultiSelectViewController::initWithStyle(UITableViewStylePlain);
    list->setTitle("服务");
    list->setRightButtonTitle("完成");
    list->setRightButtonDelegate(caller);
    list->setRightButtonSelector("finishCheckBoxSelect:");
    list->setSelectDelegate(caller);
    auto items = rows({"包装", "保险", "安装"});
    list->selectDataSource()->setItems(items);
    // Set before the push; the first finish below still sends an empty array and empties
    // selectedItems, so what is sent comes from the rows' checked marks and replaces this list.
    list->setSelectedItems({1});
    push(list);
    auto button = list->rightButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->allTargets(), std::vector<NSObject*>{list.get()});

    // Each tap flips the row's mark, so two taps on row 0 leave it unchecked, and no single choice
    // is reported.
    tapRow(list, 0);
    EXPECT_TRUE(std::static_pointer_cast<QDTitleTableItem>(items[0])->checked());
    tapRow(list, 0);
    EXPECT_FALSE(std::static_pointer_cast<QDTitleTableItem>(items[0])->checked());
    EXPECT_TRUE(caller->choices.empty());

    UITouchInjector::tap(button);
    ASSERT_EQ(caller->finished.size(), 1u);
    ASSERT_TRUE(caller->finished[0].isArray());
    EXPECT_TRUE(caller->finished[0].arrayPtr()->empty());
    EXPECT_TRUE(list->selectedItems().empty());

    // Rows are tapped 2 then 0, but the sent indexes come in row order, {0, 2}.
    tapRow(list, 2);
    tapRow(list, 0);
    RenderedView shot(*list->view());
    shot.save("OrderChoiceScreens_multiple");
    UITouchInjector::tap(button);
    ASSERT_EQ(caller->finished.size(), 2u);
    std::vector<int64_t> sent;
    for (const auto& n : *caller->finished[1].arrayPtr()) sent.push_back(n.longLongValue());
    EXPECT_EQ(sent, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(list->selectedItems(), (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(steps->viewControllers().back(), list);

    // Without a target nothing is sent, but the indexes are still collected.
    list->setRightButtonDelegate(nullptr);
    // With the button target cleared the finish sends nothing, so finished stays at 2, yet row 1's
    // new mark still makes selectedItems {0, 1, 2}.
    tapRow(list, 1);
    UITouchInjector::tap(button);
    EXPECT_EQ(caller->finished.size(), 2u);
    EXPECT_EQ(list->selectedItems(), (std::vector<int64_t>{0, 1, 2}));
}

// ----- date and time

std::shared_ptr<QDCreateTradeNodeTypeInput> dateInput(const std::string& format, const std::string& value = "") {
    // A date-style input node whose timeValid validator carries `format`; the value key is added
    // only for a non-empty value, so dateInput("HH:mm") makes a node with no value at all.
    std::string json = R"({"type":"input","key":"d","name":"送达时间","feature":{"style":"date"},)"
                       R"("validator":[{"type":"timeValid","format":")" +
                       format + "\"}]";
    if (!value.empty()) json += R"(,"value":")" + value + "\"";
    return nodeAs<QDCreateTradeNodeTypeInput>(json + "}");
}

// Type 0 gives a date row and a time row, type 1 a date row, type 2 a time row; an empty node gets
// the current time written into it in the validator's format when the chooser is made, with no
// push needed.
TEST_F(ChoiceScreens, TheDateChooserWritesNowIntoAnEmptyNodeAtOnce) {
    const struct {
        std::string format;
        int32_t type;
        std::string value;
        std::vector<std::string> rows;
    } cases[] = {
        {"yyyy-MM-dd HH:mm", 0, "2013-01-01 08:00", {"2013-01-01", "08:00"}},
        {"yyyy-MM-dd", 1, "2013-01-01", {"2013-01-01"}},
        {"HH:mm", 2, "08:00", {"08:00"}},
    };
    for (const auto& c : cases) {
        auto input = dateInput(c.format);
        auto chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(c.type, input);
        EXPECT_EQ(input->value, QDText(c.value)) << c.format;
        EXPECT_EQ(chooser->selectedDate(), Date{order_test::kNow}) << c.format;
        EXPECT_EQ(chooser->title(), "送达时间");
        EXPECT_EQ(chooser->currentType(), c.type);
        EXPECT_EQ(titles(chooser), c.rows) << c.format;
    }
    // A node with a value keeps it; the chooser starts at that date.
    auto given = dateInput("yyyy-MM-dd HH:mm", "2013-02-03 10:15");
    // The node's value is kept and the chooser's date is that value read with the validator's
    // format.
    auto chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(0, given);
    EXPECT_EQ(given->value, QDText("2013-02-03 10:15"));
    EXPECT_EQ(chooser->selectedDate(), Date{1359857700.0});
    EXPECT_EQ(titles(chooser), (std::vector<std::string>{"2013-02-03", "10:15"}));
    // A value that does not read as a date stays; the chooser starts now.
    auto unreadable = dateInput("yyyy-MM-dd", "明天");
    // The value that cannot be read as a date is left as it is, and the single date row shows the
    // current date instead.
    chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(1, unreadable);
    EXPECT_EQ(unreadable->value, QDText("明天"));
    EXPECT_EQ(titles(chooser), std::vector<std::string>{"2013-01-01"});
    // A date input without a time validator is written in the format of the type.
    auto bare = nodeAs<QDCreateTradeNodeTypeInput>(R"({"type":"input","feature":{"style":"date"}})");
    // With no validator the time-only type writes "08:00", its own hour and minute format.
    QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(2, bare);
    EXPECT_EQ(bare->value, QDText("08:00"));
}

TEST_F(ChoiceScreens, EachRowOpensThePickerInItsModeAndATurnRewritesNodeAndRows) {
    auto input = dateInput("yyyy-MM-dd HH:mm");
    auto chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(0, input);
    push(chooser);
    EXPECT_EQ(chooser->titleLabel()->text(), "送达时间");
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 2);

    tapRow(chooser, 0);
    auto picker = chooser->datePicker();
    const CGRect view = chooser->view()->bounds();
    EXPECT_EQ(picker->superview(), chooser->view());
    // The picker sits at the bottom of the chooser's view, full panel width and 216 high: y = view
    // height − 216.
    EXPECT_EQ(picker->frame(), CGRectMake(0, view.size.height - 216, kChoicePanelWidth, 216));
    EXPECT_EQ(picker->datePickerMode(), UIDatePickerModeDate);
    EXPECT_EQ(picker->date(), Date{order_test::kNow});

    turnWheel(picker, 2, 1);  // the day wheel, one day on
    // One turn rewrites the node's value and the rows' titles together.
    EXPECT_EQ(input->value, QDText("2013-01-02 08:00"));
    EXPECT_EQ(titles(chooser), (std::vector<std::string>{"2013-01-02", "08:00"}));

    tapRow(chooser, 1);
    // The time row reuses the same picker, switched to time mode and brought to the front, since
    // back() of subviews is the topmost.
    EXPECT_EQ(picker, chooser->datePicker());
    EXPECT_EQ(picker->datePickerMode(), UIDatePickerModeTime);
    EXPECT_EQ(chooser->view()->subviews().back(), picker);
    turnWheel(picker, 0, 2);  // the hour wheel, two hours on
    EXPECT_EQ(input->value, QDText("2013-01-02 10:00"));
    EXPECT_EQ(titles(chooser), (std::vector<std::string>{"2013-01-02", "10:00"}));
    // Laid out so cellForRowAtIndexPath gives the visible cell; its label shows 10:00 as well, so
    // the shown row changes too, not just the data source.
    chooser->tableView()->layoutIfNeeded();
    auto time = std::dynamic_pointer_cast<QDXCreateOrderSelectItemCell>(
        chooser->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 1)));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->titleLabel()->text(), "10:00");

    RenderedView shot(*chooser->view());
    shot.save("OrderChoiceScreens_date");
    // More than 200 non-white pixels inside the picker's frame mean the wheels are drawn.
    EXPECT_GT(shot.countDiffering(picker->frame(), {255, 255, 255, 255}), 200);
}

TEST_F(ChoiceScreens, TimeOnlyAndDateOnlyChoosersShowOneRowAndOneMode) {
    auto time = dateInput("HH:mm", "09:30");
    auto chooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(2, time);
    push(chooser);
    EXPECT_EQ(titles(chooser), std::vector<std::string>{"09:30"});
    tapRow(chooser, 0);
    EXPECT_EQ(chooser->datePicker()->datePickerMode(), UIDatePickerModeTime);
    turnWheel(chooser->datePicker(), 1, 1);  // the minute wheel
    // One step on the minute wheel: 09:30 becomes 09:31, written back in the node's HH:mm format.
    EXPECT_EQ(time->value, QDText("09:31"));
    EXPECT_EQ(titles(chooser), std::vector<std::string>{"09:31"});

    auto day = dateInput("yyyy-MM-dd", "2013-03-04");
    auto dayChooser = QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(1, day);
    // The second push replaces the step controller that held the time chooser.
    push(dayChooser);
    tapRow(dayChooser, 0);
    EXPECT_EQ(dayChooser->datePicker()->datePickerMode(), UIDatePickerModeDate);
    turnWheel(dayChooser->datePicker(), 1, 1);  // the month wheel
    // One step on the month wheel keeps the day and year: 2013-03-04 becomes 2013-04-04.
    EXPECT_EQ(day->value, QDText("2013-04-04"));
}

}  // namespace
