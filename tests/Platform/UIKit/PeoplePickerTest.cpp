// The people picker: the address book's people by name, a person's numbers, and the
// delegate's say at every step (continue or not, the number's identifier, cancel).
#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/ABPeoplePickerNavigationController.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "UIKitTestSupport.h"

namespace {

class PickerDelegateLog : public NSObject, public ABPeoplePickerNavigationControllerDelegate {
    QD_CLASS(PickerDelegateLog, NSObject)
public:
    // The value this log returns when a person is chosen; false stops the picker at the list.
    bool continueAfterPerson = true;
    std::vector<std::string> calls;
    void peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController*) override {
        calls.push_back("cancel");
    }
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>& person) override {
        // compositeName is first name then last name ("Wang Lei"), which differs from the list's
        // last-name-first text.
        calls.push_back("person " + person->compositeName());
        return continueAfterPerson;
    }
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        ABPeoplePickerNavigationController*, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
        ABMultiValueIdentifier identifier) override {
        // identifier is used as an index into phones with at(), so it has to name an existing
        // number; it returns false so the picker stays where it is.
        calls.push_back("number " + std::to_string(property) + " " + person->phones.at(size_t(identifier)).value);
        return false;
    }
};
// Provides the class registration declared by QD_CLASS above.
QD_IMPLEMENT_CLASS(PickerDelegateLog)

class PeoplePicker : public UIKitWindowTest {
protected:
    // A temporary home directory for the book file, so each test writes its own address book.
    TemporaryHome home;
    std::shared_ptr<PickerDelegateLog> log = std::make_shared<PickerDelegateLog>();

    void SetUp() override {
        UIKitWindowTest::SetUp();
        // Two people: one with a mobile and a work number, one with none; the labels are in the
        // _$!<…>!$_ form, and the picker strips it when shown.
        const std::string path = home.path() + "/book.json";
        std::ofstream(path) << R"({"people":[
            {"id":1,"firstName":"Wang","lastName":"Lei","phones":[{"label":"_$!<Mobile>!$_","value":"+86 139-1234-5678"},
                                                              {"label":"_$!<Work>!$_","value":"0571-8888"}]},
            {"id":2,"firstName":"Ai","lastName":"Li","phones":[]}]})";
        // Points the address book at the file just written; TearDown clears this override.
        Configuration::setOverride("addressBook.path", Value(path));
    }
    void TearDown() override {
        // Takes the picker off the window before the overrides are cleared and the base TearDown
        // runs.
        window->setRootViewController(nullptr);
        Configuration::clearOverrides();
        UIKitWindowTest::TearDown();
    }
    // Builds a picker with the log as its delegate, makes it the root and lays it out, then
    // advances one second before its rows are read.
    std::shared_ptr<ABPeoplePickerNavigationController> shown() {
        auto picker = ABPeoplePickerNavigationController::init();
        picker->setPeoplePickerDelegate(log);
        window->setRootViewController(picker);
        window->layoutIfNeeded();
        advance(1);
        return picker;
    }
    void tapRow(ABPeoplePickerNavigationController& picker, int64_t row) {
        // The top view controller is a table view controller both on the people list and on a
        // person's numbers; ASSERT_TRUE ends the helper early if it is not.
        auto list = std::dynamic_pointer_cast<UITableViewController>(picker.topViewController());
        ASSERT_TRUE(list);
        auto table = list->tableView();
        table->layoutIfNeeded();
        // All rows are in section 0; the tap goes to the row's centre, turned into window
        // coordinates so the touch injector hits it as a finger would.
        const CGRect r = table->rectForRowAtIndexPath(NSIndexPath(0, row));
        UITouchInjector::tapAt(window, table->convertPointToView(CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)), window.get()));
        advance(1);
    }
    // detail picks the cell's detail label (the number) instead of its main label (the name or the
    // number's label).
    static std::string rowText(ABPeoplePickerNavigationController& picker, int64_t row, bool detail = false) {
        auto list = std::dynamic_pointer_cast<UITableViewController>(picker.topViewController());
        auto cell = list->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
        return detail ? cell->detailTextLabel()->text() : cell->textLabel()->text();
    }
};

TEST_F(PeoplePicker, ListsPeopleThenTheChosenPersonsNumbers) {
    auto picker = shown();
    EXPECT_EQ(picker->displayedProperties(), std::vector<ABPropertyID>{kABPersonPhoneProperty});
    ASSERT_EQ(picker->people().size(), 2u);
    // In the user's ordering (last name first by default).
    EXPECT_EQ(rowText(*picker, 0), "Lei Wang");
    EXPECT_EQ(rowText(*picker, 1), "Li Ai");

    // Row 0 is Wang Lei; the delegate returns true, so the numbers list is pushed as a second view
    // controller.
    tapRow(*picker, 0);
    EXPECT_EQ(log->calls, std::vector<std::string>{"person Wang Lei"});
    ASSERT_EQ(picker->viewControllers().size(), 2u);
    // Row 0 shows the mobile number's label with the _$!< and >!$_ around it taken off.
    EXPECT_EQ(rowText(*picker, 0), "Mobile");
    EXPECT_EQ(rowText(*picker, 1, true), "0571-8888");

    tapRow(*picker, 0);
    // The 3 is kABPersonPhoneProperty as std::to_string prints it, and the value is the first
    // phone's.
    EXPECT_EQ(log->calls.back(), "number 3 +86 139-1234-5678");
    EXPECT_EQ(picker->viewControllers().size(), 2u);  // the picker never goes by itself

    auto cancel = picker->topViewController()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->title(), "取消");
    // Calling cancel directly sends the delegate's cancel; the bar button's title was checked just
    // above.
    picker->cancel(nullptr);
    EXPECT_EQ(log->calls.back(), "cancel");
}

TEST_F(PeoplePicker, DelegateMayStopAtThePersonAndAnUnreadableBookIsEmpty) {
    log->continueAfterPerson = false;
    auto picker = shown();
    tapRow(*picker, 0);
    // With continueAfterPerson false, the numbers list is not pushed.
    EXPECT_EQ(picker->viewControllers().size(), 1u);
    // Identifier 7 has no number, so the delegate is not called; calls still holds only the person
    // entry.
    picker->selectPersonPropertyIdentifier(picker->people()[0], kABPersonPhoneProperty, 7);  // no such number
    EXPECT_EQ(log->calls.size(), 1u);

    // Overwrites the book with text that is not JSON; a new picker reads it as an address book
    // with no people.
    std::ofstream(home.path() + "/book.json") << "not json";
    EXPECT_TRUE(ABPeoplePickerNavigationController::init()->people().empty());
}

}  // namespace
