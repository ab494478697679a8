// What the tests of the order form's rows and choice screens share: the UI fixture with
// a pinned time of day, locale and time zone; a delegate that records the calls the rows
// make by name; a list that shows node row items with the cells the list data source
// maps their nodes to (as the confirm-order form does) and makes the delegate theirs; a
// table screen that records taps; and a caller of the choice lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderNodeItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectDelegate.h"
#include "OrderTestSupport.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Support/Network/RequestsEnded.h"

class UISwitch;
class UITextField;

// Records every row call with the node's value at that moment; answers none of them by
// name (the two classes below register them).
class OrderRowsCallLog : public NSObject {
    QD_CLASS(OrderRowsCallLog, NSObject)
public:
    struct Call {
        std::string selector;
        std::shared_ptr<NSObject> sender;
        std::shared_ptr<QDCreateTradeNodeType> node;
        QDText valueThen;  // the node's value when the call came
    };
    std::vector<Call> calls;

    void textFieldDidBeginEditingForObject(const std::shared_ptr<UITextField>& field,
                                           const std::shared_ptr<QDCreateTradeNodeType>& node);
    void textFieldDidEndEditingForObject(const std::shared_ptr<UITextField>& field,
                                         const std::shared_ptr<QDCreateTradeNodeType>& node);
    void switchButtonClickedForObject(const std::shared_ptr<UISwitch>& button,
                                      const std::shared_ptr<QDCreateTradeNodeType>& node);
    void showContactPhonePickerInTextFieldForObject(const std::shared_ptr<UITextField>& field,
                                                    const std::shared_ptr<QDCreateTradeNodeType>& node);

    std::vector<std::string> selectors() const;

protected:
    void record(const char* selector, std::shared_ptr<NSObject> sender, const std::shared_ptr<QDCreateTradeNodeType>& node);
};

// Answers every row call.
class OrderRowsTestDelegate : public OrderRowsCallLog {
    QD_CLASS(OrderRowsTestDelegate, OrderRowsCallLog)
};

// Answers only the begin of editing.
class OrderRowsBeginOnlyDelegate : public OrderRowsCallLog {
    QD_CLASS(OrderRowsBeginOnlyDelegate, OrderRowsCallLog)
};

// Node row items shown with the cells of their nodes; every node cell gets the delegate.
class OrderRowsTestDataSource : public QDListDataSource {
    QD_CLASS(OrderRowsTestDataSource, QDListDataSource)
public:
    WeakRef<NSObject> rowDelegate;

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
};

// A table screen of variable-height rows that records the rows tapped.
class OrderRowsTestScreen : public TableViewController {
    QD_CLASS(OrderRowsTestScreen, TableViewController)
public:
    std::vector<NSIndexPath> taps;
    OrderRowsTestScreen() { setVariableHeightRows(true); }
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>&, const NSIndexPath& indexPath) override {
        taps.push_back(indexPath);
    }
};

// The caller of a choice list: records the rows chosen and what the right button sends
// ("finishCheckBoxSelect:" and "addressManageBtnClicked:", by name).
class ChoiceListTestCaller : public NSObject, public QDXCreateOrderSelectDelegate {
    QD_CLASS(ChoiceListTestCaller, NSObject)
public:
    struct Choice {
        std::shared_ptr<NSObject> object;
        NSIndexPath indexPath;
    };
    std::vector<Choice> choices;
    std::vector<Value> finished;  // the arrays finishCheckBoxSelect: got
    int manageTaps = 0;

    void didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                               const NSIndexPath& indexPath) override {
        choices.push_back({object, indexPath});
    }
    void finishCheckBoxSelect(const Value& indexes) { finished.push_back(indexes); }
    void addressManageBtnClicked(const std::shared_ptr<NSObject>&) { ++manageTaps; }
};

namespace order_screens_test {

// The UI fixture at 2013-01-01 08:00 in Shanghai, zh_CN.
class OrderScreensTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        NSDateSetClock(&order_test::fixedNow);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        // A screen entered sends its page's trace; the test ends once such requests have run out
        // (one still under way when the process ends is left holding itself).
        NSRunLoop::mainRunLoop()->runUntil(test_support::requestsEnded, 10);
        NSDateSetClock(nullptr);
        NSTimeZone::setDefaultTimeZone(nullptr);
        NSLocale::setCurrentLocaleIdentifier(NSLocale::kDefaultCurrentLocaleIdentifier);
        QDUITest::TearDown();
    }
};

}  // namespace order_screens_test
