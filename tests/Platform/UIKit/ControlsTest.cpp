/*
 * Drives UIKit controls with injected touches on a test window and checks the values they settle
 * on. Titles acts as both data source and delegate of a picker and records every selection the
 * picker reports. Appearing logs appearance calls so that the tab bar test can check their order.
 * tapIn converts a point from a view's own space into window coordinates before tapping, so every
 * tap goes through hit testing. Wheel settling and other timed motion finish through advance().
 */
#include <string>
#include <vector>

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UITransitionView.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// One object answers both picker protocols. Counts and titles come from columns, the width falls
// back to the delegate's default while width is 0, every row is 45 high, and each reported
// selection is appended as (row, component).
class Titles : public NSObject, public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    std::vector<std::vector<std::string>> columns{{"北京", "上海", "广州", "深圳", "杭州", "南京", "成都", "重庆", "武汉", "西安"}};
    std::vector<std::pair<int64_t, int64_t>> selected;  // (row, component)
    double width = 0;
    int64_t numberOfComponentsInPickerView(UIPickerView*) override { return int64_t(columns.size()); }
    // Counts are read straight from columns, so a test changes columns and then reloads the
    // picker.
    int64_t pickerViewNumberOfRowsInComponent(UIPickerView*, int64_t c) override { return int64_t(columns[size_t(c)].size()); }
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView*, int64_t r, int64_t c) override {
        return columns[size_t(c)][size_t(r)];
    }
    double pickerViewWidthForComponent(UIPickerView* p, int64_t c) override {
        return width > 0 ? width : UIPickerViewDelegate::pickerViewWidthForComponent(p, c);
    }
    double pickerViewRowHeightForComponent(UIPickerView*, int64_t) override { return 45; }
    void pickerViewDidSelectRowInComponent(UIPickerView*, int64_t r, int64_t c) override { selected.emplace_back(r, c); }
};

class Appearing : public UIViewController {
public:
    // The name doubles as the controller's title.
    explicit Appearing(std::string name) : name(std::move(name)) { setTitle(this->name); }
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Logging is optional: while log is null, the calls are ignored.
    void viewWillAppear(bool) override { if (log) log->push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { if (log) log->push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { if (log) log->push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { if (log) log->push_back(name + " didDisappear"); }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
};

class ControlsTest : public UIKitWindowTest {
protected:
    // A tap in a view at a point of its own space.
    void tapIn(const std::shared_ptr<UIView>& view, CGPoint p) {
        // The tap is made on the window at the converted point, so the touch is routed by hit
        // testing rather than sent to the view directly.
        UITouchInjector::tapAt(window, view->convertPointToView(p, window.get()));
    }
};

}  // namespace

TEST_F(ControlsTest, PickerWheelsSettleOnARowAndTellTheDelegate) {
    auto titles = std::make_shared<Titles>();
    auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 100, 392, 220));
    picker->setDataSource(titles);
    picker->setDelegate(titles);
    picker->setShowsSelectionIndicator(true);
    window->addSubview(picker);
    EXPECT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
    // Each row is 8 points narrower than the 392-point picker and 45 high, as the delegate says.
    EXPECT_EQ(picker->rowSizeForComponent(0), CGSizeMake(392 - 8, 45));
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    auto view = std::dynamic_pointer_cast<UILabel>(picker->viewForRowForComponent(0, 0));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->text(), "北京");
    // Only the rows in sight have views.
    EXPECT_EQ(picker->viewForRowForComponent(9, 0), nullptr);

    // Selecting from code moves the wheel and tells nobody.
    picker->selectRowInComponentAnimated(3, 0, false);
    // Selecting from code reports nothing, yet the visible rows follow it, so row 4 now has a
    // view.
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_TRUE(titles->selected.empty());
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(picker->viewForRowForComponent(4, 0))->text(), "杭州");

    // A slow drag upward of 100 points (90 after the first 10 start the drag) rests on row 5.
    auto wheel = picker->componentView(0);
    // The touch starts at y 210, inside the picker that begins at y 100. It moves up 10 points
    // every 0.25 seconds to keep the drag slow.
    auto touch = UITouchInjector::touchDown(window, {196, 210});
    for (int i = 1; i <= 10; ++i) {
        advance(0.25);
        UITouchInjector::touchMove(touch, {196, 210.0 - 10 * i});
    }
    UITouchInjector::touchUp(touch, {196, 110});
    advance(0.5);
    // 90 points of drag at 45 points a row is 2 rows, which takes row 3 to row 5. Only the settled
    // row is reported.
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    EXPECT_EQ(titles->selected, (std::vector<std::pair<int64_t, int64_t>>{{5, 0}}));

    // A tap on the row below the band turns the wheel to it.
    tapIn(wheel, {100, std::dynamic_pointer_cast<UIScrollView>(wheel)->contentOffset().y + 110 + 45});
    advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 6);
    EXPECT_EQ(titles->selected.back(), std::make_pair(int64_t(6), int64_t(0)));

    // More components with the delegate's width; a reload keeps the selections in range.
    titles->columns.push_back({"1", "2"});
    titles->width = 100;
    titles->columns[0].resize(4);
    picker->reloadAllComponents();
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    // The second wheel starts after the first 100-point wheel and two component gaps.
    EXPECT_EQ(picker->componentView(1)->frame(), CGRectMake(UIPickerView::kComponentGap * 2 + 100, 0, 100, 220));
    // Row 6 no longer exists in a 4-row column, so the selection drops to the last row, 3.
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
}

TEST_F(ControlsTest, DatePickerTurnsWheelsIntoDatesWithinItsLimits) {
    NSCalendar calendar;
    // Dates are built with the same calendar the picker is checked against, and the time defaults
    // to midnight.
    auto date = [&](int y, int m, int d, int h = 0, int min = 0) {
        NSDateComponents c;
        c.year = y, c.month = m, c.day = d, c.hour = h, c.minute = min;
        return *calendar.dateFromComponents(c);
    };
    auto picker = std::make_shared<UIDatePicker>(CGRectMake(0, 808, 768, 216));
    window->addSubview(picker);
    int changes = 0;
    picker->addActionForControlEvents([&](UIControl*, UIEvent*) { ++changes; }, UIControlEventValueChanged);
    picker->setDatePickerMode(UIDatePickerModeDate);
    picker->setDate(date(2013, 1, 31, 9, 30));
    auto wheels = picker->pickerView();
    EXPECT_EQ(wheels->numberOfComponents(), 3);
    // Year rows count from kFirstYear. Day rows start at 0, so the 31st is row 30.
    EXPECT_EQ(wheels->selectedRowInComponent(0), 2013 - UIDatePicker::kFirstYear);
    EXPECT_EQ(wheels->selectedRowInComponent(2), 30);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(wheels->viewForRowForComponent(1, 1))->text(), "2月");
    // Setting the date from code sends no value-changed event.
    EXPECT_EQ(changes, 0);

    // February has no 31st: the day wheel turns back to the 28th; the time of day stays.
    auto monthWheel = std::dynamic_pointer_cast<UIScrollView>(wheels->componentView(1));
    // 108 is half the 216-point wheel, so adding 44 taps the row just below the selection, one
    // month later.
    tapIn(monthWheel, {50, monthWheel->contentOffset().y + 108 + 44});
    advance(0.5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), date(2013, 2, 28, 9, 30));
    // The 28th is row 27.
    EXPECT_EQ(wheels->selectedRowInComponent(2), 27);

    // Beyond the maximum the date stops at the maximum.
    picker->setMaximumDate(date(2013, 3, 10));
    tapIn(monthWheel, {50, monthWheel->contentOffset().y + 108 + 44});  // March
    advance(0.5);
    // Turning to March would give the 28th, which is past the maximum. The date becomes the
    // maximum itself, time of day included.
    EXPECT_EQ(picker->date(), date(2013, 3, 10));
    EXPECT_EQ(wheels->selectedRowInComponent(2), 9);

    // Time mode: hours and minutes by the interval.
    picker->setDatePickerMode(UIDatePickerModeTime);
    picker->setMinuteInterval(15);
    picker->setMaximumDate(std::nullopt);
    picker->setDate(date(2013, 3, 10, 14, 40));
    // With a 15-minute interval the minute wheel has 60 / 15 = 4 rows. 40 minutes falls in row 2,
    // the 30-minute row.
    EXPECT_EQ(wheels->numberOfRowsInComponent(1), 4);
    EXPECT_EQ(wheels->selectedRowInComponent(0), 14);
    EXPECT_EQ(wheels->selectedRowInComponent(1), 2);
    auto hourWheel = std::dynamic_pointer_cast<UIScrollView>(wheels->componentView(0));
    // Subtracting 44 taps the row above the selection, hour 13. The minute taken from row 2 is 30,
    // which gives 13:30.
    tapIn(hourWheel, {50, hourWheel->contentOffset().y + 108 - 44});  // 13
    advance(0.5);
    EXPECT_EQ(picker->date(), date(2013, 3, 10, 13, 30));
}

TEST_F(ControlsTest, SegmentedControlSelectsByTapAndSharesWidths) {
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"宝贝", "店铺", "团购"});
    segments->setFrame(CGRectMake(10, 10, 300, 40));
    window->addSubview(segments);
    std::vector<int64_t> changes;
    segments->addActionForControlEvents(
        [&](UIControl* c, UIEvent*) { changes.push_back(static_cast<UISegmentedControl*>(c)->selectedSegmentIndex()); },
        UIControlEventValueChanged);
    EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);
    segments->setWidthForSegmentAtIndex(60, 0);
    segments->layoutIfNeeded();
    // Fixing segment 0 at 60 points leaves 240 for the other two, 120 each, so segment 1 spans x
    // 60 to 180.
    EXPECT_EQ(segments->segmentViewAtIndex(1)->frame(), CGRectMake(60, 0, 120, 40));
    // x 100 lands in segment 1 and x 250 in segment 2.
    tapIn(segments, {100, 20});
    tapIn(segments, {100, 20});  // no change, nothing sent
    tapIn(segments, {250, 20});
    EXPECT_EQ(changes, (std::vector<int64_t>{1, 2}));
    EXPECT_TRUE(segments->segmentViewAtIndex(2)->isSelected());
    segments->setEnabledForSegmentAtIndex(false, 0);
    tapIn(segments, {30, 20});
    // A disabled segment ignores taps, so the selection stays at 2.
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    segments->setSelectedSegmentIndex(0);
    // Setting the index from code sends no value-changed event.
    EXPECT_EQ(changes.size(), 2u);
    segments->insertSegmentWithTitleAtIndexAnimated("新", 0, false);
    // Inserting in front of the selection shifts it from 0 to 1.
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(segments->titleForSegmentAtIndex(0), "新");
    segments->setMomentary(true);
    tapIn(segments, {250, 20});
    EXPECT_EQ(changes.back(), 3);
    // A momentary control reports the tapped segment, here 3, but does not keep it selected.
    EXPECT_FALSE(segments->segmentViewAtIndex(3)->isSelected());
}

TEST_F(ControlsTest, ToolbarLaysOutItemsAroundFlexibleSpacesAndSendsActions) {
    struct Target : NSObject {
        int done = 0;
    };
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, 392, 45));
    toolbar->setBarStyle(UIBarStyleBlack);
    // The black bar style sets a black background.
    EXPECT_TRUE(toolbar->backgroundColor()->isEqual(UIColor::blackColor()));
    window->addSubview(toolbar);
    int taps = 0;
    auto doneItem = std::make_shared<UIBarButtonItem>("完成", UIBarButtonItemStyleDone, nullptr, "");
    auto fixed = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFixedSpace, nullptr, "");
    fixed->setWidth(30);
    auto custom = std::make_shared<UIView>(CGRectMake(0, 0, 50, 20));
    // The leading flexible space takes all the spare width, which pushes every item after it to
    // the right.
    toolbar->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr, ""), doneItem,
                       fixed, std::make_shared<UIBarButtonItem>(custom)});
    toolbar->layoutIfNeeded();
    auto button = std::dynamic_pointer_cast<UIButton>(doneItem->itemView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "完成");
    // Everything sits at the right: the custom view 12 from the edge, the fixed space before it.
    EXPECT_EQ(custom->frame(), CGRectMake(392 - 12 - 50, 12.5, 50, 20));
    // With 12-point gaps, the custom view spans 330 to 380 and sits at y (45 − 20) / 2 = 12.5. The
    // fixed space spans 288 to 318, and the button ends at 392 − 12 − 50 − 12 − 30 − 12 = 276.
    EXPECT_EQ(CGRectGetMaxX(button->frame()), 392 - 12 - 50 - 12 - 30 - 12);
    // The handler goes on the item's button after layout, and the real tap fires it once.
    button->addActionForControlEvents([&](UIControl*, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(taps, 1);
    // A system item shows its title.
    auto cancel = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemCancel, nullptr, "");
    // A system item builds its own button, titled from the system item alone.
    EXPECT_EQ(std::dynamic_pointer_cast<UIButton>(cancel->itemView())->currentTitle(), "取消");
}

TEST_F(ControlsTest, TabBarControllerSwitchesControllersInItsTransitionView) {
    std::vector<std::string> log;
    auto a = std::make_shared<Appearing>("a");
    auto b = std::make_shared<Appearing>("b");
    a->log = b->log = &log;
    // b sits inside a navigation controller, so the second tab's controller is nav and not b.
    auto nav = std::make_shared<UINavigationController>(b);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({a, nav});
    window->setRootViewController(tabs);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(a->tabBarController(), tabs);
    auto transition = tabs->transitionView();
    ASSERT_TRUE(transition);
    EXPECT_TRUE(transition->isKindOfClass(NSClassFromString("UITransitionView")));
    EXPECT_EQ(a->view()->superview(), transition);
    CGRect v = tabs->view()->bounds();
    // The tab bar takes the bottom 49 points, and the transition view takes the rest.
    EXPECT_EQ(tabs->tabBar()->frame(), CGRectMake(0, v.size.height - 49, v.size.width, 49));
    EXPECT_EQ(transition->frame(), CGRectMake(0, 0, v.size.width, v.size.height - 49));
    // Only the first tab's controller, selected by default, gets appearance calls.
    EXPECT_EQ(log, (std::vector<std::string>{"a willAppear", "a didAppear"}));

    // A tap on the second tab.
    struct Delegate : NSObject, UITabBarControllerDelegate {
        bool allow = true;
        std::vector<UIViewController*> selected;
        bool tabBarControllerShouldSelectViewController(UITabBarController*, UIViewController*) override { return allow; }
        void tabBarControllerDidSelectViewController(UITabBarController*, UIViewController* c) override {
            selected.push_back(c);
        }
    };
    auto delegate = std::make_shared<Delegate>();
    tabs->setDelegate(delegate);
    log.clear();
    advance(0);  // the pending layout pass places the tab buttons
    ASSERT_EQ(tabs->tabBar()->itemButtons().size(), 2u);
    EXPECT_EQ(tabs->tabBar()->itemButtons()[1]->currentTitle(), "");  // the navigation controller has no title
    // The tap asks the delegate, switches tabs and tells the delegate. a fully disappears before
    // b, nav's top controller, appears.
    ASSERT_TRUE(UITouchInjector::tap(tabs->tabBar()->itemButtons()[1]));
    EXPECT_EQ(tabs->selectedViewController(), nav);
    EXPECT_EQ(delegate->selected, (std::vector<UIViewController*>{nav.get()}));
    EXPECT_EQ(log, (std::vector<std::string>{"a willDisappear", "a didDisappear", "b willAppear", "b didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);

    // The delegate may refuse; the bar goes back to the selected tab.
    delegate->allow = false;
    // With allow false the tap is refused, the selection stays at 1 and the bar's selected item
    // goes back to nav's.
    ASSERT_TRUE(UITouchInjector::tap(tabs->tabBar()->itemButtons()[0]));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), nav->tabBarItem());
    delegate->allow = true;
    // A tap on the selected tab of a navigation controller goes back to its root.
    nav->pushViewControllerAnimated(std::make_shared<Appearing>("c"), false);
    // A tap on the tab that is already selected pops the navigation controller to its root.
    // advance lets the pop finish.
    ASSERT_TRUE(UITouchInjector::tap(tabs->tabBar()->itemButtons()[1]));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Rotation only when every controller agrees (the navigation controller asks its top).
    EXPECT_TRUE(tabs->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    window->setRootViewController(nullptr);
}
