/*
 * Registers the order-row test doubles with the class runtime and implements the call log and data
 * source they use. Registration decides which row calls each delegate answers by name. The full
 * delegate registers all four selectors and the begin-only one registers just the begin of
 * editing, although both inherit the same four methods. Every logged call goes through record,
 * which stores the node's value text as it is at that moment. The data source gives node row items
 * their node's cell class and gives each trade cell it builds the shared row delegate.
 */
#include "OrderScreensTestSupport.h"

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITextField.h"

QD_IMPLEMENT_CLASS(OrderRowsCallLog)
QD_REGISTER_CLASS(OrderRowsTestDelegate, b) {
    b.selector("textFieldDidBeginEditing:forObject:", &OrderRowsTestDelegate::textFieldDidBeginEditingForObject);
    b.selector("textFieldDidEndEditing:forObject:", &OrderRowsTestDelegate::textFieldDidEndEditingForObject);
    b.selector("switchButtonClicked:forObject:", &OrderRowsTestDelegate::switchButtonClickedForObject);
    b.selector("showContactPhonePickerInTextField:forObject:",
               &OrderRowsTestDelegate::showContactPhonePickerInTextFieldForObject);
}
// Only this one selector is reachable by name here, so a row that asks whether the delegate
// answers the other three is told no.
QD_REGISTER_CLASS(OrderRowsBeginOnlyDelegate, b) {
    b.selector("textFieldDidBeginEditing:forObject:", &OrderRowsBeginOnlyDelegate::textFieldDidBeginEditingForObject);
}

QD_IMPLEMENT_CLASS(OrderRowsTestDataSource)
QD_IMPLEMENT_CLASS(OrderRowsTestScreen)
QD_REGISTER_CLASS(ChoiceListTestCaller, b) {
    b.selector("finishCheckBoxSelect:", &ChoiceListTestCaller::finishCheckBoxSelect);
    b.selector("addressManageBtnClicked:", &ChoiceListTestCaller::addressManageBtnClicked);
}

void OrderRowsCallLog::record(const char* selector, std::shared_ptr<NSObject> sender,
                                   const std::shared_ptr<QDCreateTradeNodeType>& node) {
    // The value text is read now, so a later change to the node does not alter the logged entry; a
    // null node logs nullopt.
    calls.push_back({selector, std::move(sender), node, node ? node->valueText() : std::nullopt});
}

void OrderRowsCallLog::textFieldDidBeginEditingForObject(const std::shared_ptr<UITextField>& field,
                                                              const std::shared_ptr<QDCreateTradeNodeType>& node) {
    record("textFieldDidBeginEditing:forObject:", field, node);
}

void OrderRowsCallLog::textFieldDidEndEditingForObject(const std::shared_ptr<UITextField>& field,
                                                            const std::shared_ptr<QDCreateTradeNodeType>& node) {
    record("textFieldDidEndEditing:forObject:", field, node);
}

void OrderRowsCallLog::switchButtonClickedForObject(const std::shared_ptr<UISwitch>& button,
                                                         const std::shared_ptr<QDCreateTradeNodeType>& node) {
    record("switchButtonClicked:forObject:", button, node);
}

void OrderRowsCallLog::showContactPhonePickerInTextFieldForObject(
    const std::shared_ptr<UITextField>& field, const std::shared_ptr<QDCreateTradeNodeType>& node) {
    record("showContactPhonePickerInTextField:forObject:", field, node);
}

// Names come back in call order with repeats kept, so a test can compare the exact sequence of
// calls.
std::vector<std::string> OrderRowsCallLog::selectors() const {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.selector);
    return out;
}

Class OrderRowsTestDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                          const std::shared_ptr<NSObject>& object) {
    // A node row item is looked up by its node, so the list picks the same cell class for it that
    // a bare node would get; any other object goes to the base lookup unchanged.
    if (auto item = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(object))
        return QDListDataSource::tableViewCellClassForObject(tableView, item->node());
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<UITableViewCell> OrderRowsTestDataSource::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                       const NSIndexPath& indexPath) {
    auto cell = QDListDataSource::tableViewCellForRowAtIndexPath(tableView, indexPath);
    // The delegate is set each time a row is served, so reused cells get it too; cells that are
    // not trade cells are returned as they are. The data source keeps the delegate only as a
    // WeakRef, so the test must hold its own reference.
    if (auto row = std::dynamic_pointer_cast<QDXCreateTradeTableViewCell>(cell)) row->setDelegate(rowDelegate);
    return cell;
}
