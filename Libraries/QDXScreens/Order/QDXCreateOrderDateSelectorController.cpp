/*
 * Date input chooser. The factory seeds selectedDate from the node's value, or from now.
 * reArrageDataSource renders that date into one or two rows, and a tapped row shows the picker,
 * which is made on first use. Each picker change writes the date back into the node, then rebuilds
 * and reloads the rows. nodeFormatter gives the node's format for reading and writing the value,
 * while formatted uses dateFormatter_ only for the row texts.
 */
#include "QDXCreateOrderDateSelectorController.h"

#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectItem.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDatePicker.h"

QD_REGISTER_CLASS(QDXCreateOrderDateSelectorController, b) {
    b.selector("datePickerValueChanged:", &QDXCreateOrderDateSelectorController::datePickerValueChanged);
}

namespace {

// Must equal the selector registered above, or picker changes reach no method.
constexpr const char* kDateSelectorPickerAction = "datePickerValueChanged:";
constexpr const char* kDateSelectorDateAndTimeFormat = "yyyy-MM-dd HH:mm";

}  // namespace

std::shared_ptr<QDXCreateOrderDateSelectorController> QDXCreateOrderDateSelectorController::initWithDateSelectorTypeForObject(
    int32_t type, std::shared_ptr<QDCreateTradeNodeTypeInput> inputObject) {
    auto controller = std::make_shared<QDXCreateOrderDateSelectorController>();
    controller->currentType_ = type;
    controller->inputObject_ = std::move(inputObject);
    const auto& node = controller->inputObject_;
    auto formatter = controller->nodeFormatter();
    std::optional<Date> given;
    // given stays empty for a missing or empty value, so the chooser then starts at the current
    // date.
    if (node && !QDDataItem::isEmpty(node->value)) given = formatter->dateFromString(*node->value);
    controller->selectedDate_ = given.value_or(NSDateNow());
    // Only an empty node is written, and in the node's own format so the form can read the value
    // back the same way.
    if (node && QDDataItem::isEmpty(node->value)) node->value = formatter->stringFromDate(controller->selectedDate_);
    if (node) controller->setTitle(QDDataItem::textOrEmpty(node->name));
    return controller;
}

std::shared_ptr<NSDateFormatter> QDXCreateOrderDateSelectorController::nodeFormatter() const {
    // The node's formatter comes first so the stored value keeps the node's format. Otherwise a
    // formatter is made on every call from the type.
    if (inputObject_)
        if (auto formatter = inputObject_->currentDateFormatter()) return formatter;
    auto formatter = std::make_shared<NSDateFormatter>();
    // Type 0 and any unknown type use the combined day-and-time format; for example, type 2 gives
    // "HH:mm".
    formatter->setDateFormat(currentType_ == kDateType   ? kDayFormat
                             : currentType_ == kTimeType ? kTimeFormat
                                                         : kDateSelectorDateAndTimeFormat);
    return formatter;
}

const std::shared_ptr<UIDatePicker>& QDXCreateOrderDateSelectorController::datePicker() {
    if (datePicker_) return datePicker_;
    // The frame uses the view's bounds at the first call. For example, a view 320 wide and 480
    // high puts the 216-high picker at y 264. The autoresizing mask then keeps it at the bottom at
    // full width.
    const CGRect bounds = view()->bounds();
    datePicker_ = std::make_shared<UIDatePicker>(
        CGRectMake(0, bounds.size.height - kDatePickerHeight, bounds.size.width, kDatePickerHeight));
    datePicker_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    // The picker reports each change to this screen through the selector registered above.
    datePicker_->addTargetActionForControlEvents(this, kDateSelectorPickerAction, UIControlEventValueChanged);
    return datePicker_;
}

std::shared_ptr<QDCreateOrderSelectDataSource> QDXCreateOrderDateSelectorController::selectDataSource() {
    if (!selectDataSource_) {
        // The source must be assigned before reArrageDataSource runs, because that call reads
        // selectDataSource(), which would otherwise make another source and call back in.
        selectDataSource_ = std::make_shared<QDCreateOrderSelectDataSource>();
        reArrageDataSource();
    }
    return selectDataSource_;
}

std::string QDXCreateOrderDateSelectorController::formatted(const char* format) {
    // Rows can be built before loadView has made the formatter, for example when the base screen
    // asks for its source early.
    if (!dateFormatter_) dateFormatter_ = std::make_shared<NSDateFormatter>();
    // One formatter is shared, so each call sets its format first. Type 0 renders the day and then
    // the time from the same date.
    dateFormatter_->setDateFormat(format);
    return dateFormatter_->stringFromDate(selectedDate_);
}

void QDXCreateOrderDateSelectorController::reArrageDataSource() {
    std::vector<std::shared_ptr<NSObject>> rows;
    if (currentType_ == kDateType) {
        rows.push_back(QDXCreateOrderSelectItem::itemWithText(formatted(kDayFormat)));
    } else if (currentType_ == kTimeType) {
        rows.push_back(QDXCreateOrderSelectItem::itemWithText(formatted(kTimeFormat)));
    } else {
        // Combined type: row 0 is the day and row 1 the time, matching the picker mode chosen by
        // row on a tap.
        rows.push_back(QDXCreateOrderSelectItem::itemWithText(formatted(kDayFormat)));
        rows.push_back(QDXCreateOrderSelectItem::itemWithText(formatted(kTimeFormat)));
    }
    selectDataSource()->setItems(std::move(rows));
}

void QDXCreateOrderDateSelectorController::loadView() {
    QDXCreateOrderSelectViewController::loadView();
    auto footer = std::make_shared<UIView>(CGRectZero);
    footer->setBackgroundColor(UIColor::clearColor());
    tableView()->setTableFooterView(footer);
    // Replaces any formatter made earlier; since formatted sets the format on each call, nothing
    // else is lost.
    dateFormatter_ = std::make_shared<NSDateFormatter>();
}

void QDXCreateOrderDateSelectorController::viewDidLoad() {
    QDXCreateOrderSelectViewController::viewDidLoad();
    setVariableHeightRows(true);
}

void QDXCreateOrderDateSelectorController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>&,
                                                                      const NSIndexPath& indexPath) {
    auto picker = datePicker();
    // Single types ignore which row was tapped; for the combined type, row 0 opens date mode and
    // row 1 time mode.
    if (currentType_ == kTimeType) picker->setDatePickerMode(UIDatePickerModeTime);
    else if (currentType_ == kDateType) picker->setDatePickerMode(UIDatePickerModeDate);
    else picker->setDatePickerMode(indexPath.row() == 0 ? UIDatePickerModeDate : UIDatePickerModeTime);
    // The picker opens on the current choice rather than on whatever it showed before.
    picker->setDate(selectedDate_);
    view()->addSubview(picker);
}

void QDXCreateOrderDateSelectorController::datePickerValueChanged(const std::shared_ptr<NSObject>&) {
    // A change that arrives before the picker exists is ignored.
    if (!datePicker_) return;
    selectedDate_ = datePicker_->date();
    // The node gets nodeFormatter's format, which can differ from the day and time formats shown
    // in the rows.
    if (inputObject_) inputObject_->value = nodeFormatter()->stringFromDate(selectedDate_);
    // The rows are rebuilt from the new date and the table reloaded, so both rows show the turned
    // value.
    reArrageDataSource();
    tableView()->reloadData();
}
