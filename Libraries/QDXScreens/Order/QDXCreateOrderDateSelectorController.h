// The date and time chooser of a date input. Its rows show the chosen date: type 1 the
// day ("yyyy-MM-dd"), type 2 the time ("HH:mm"), any other type both rows, day first. A
// tapped row brings up a date picker 216 high at the bottom of the view, in date mode
// for a day row and time mode for a time row. Every turn of the picker writes the date
// into the node (in the node's own date format) and shows it in both rows; there is no
// done button.
//
// Made with the node, it writes the current date and time into a node without a value
// at once, so the form has a date even when the buyer goes back without turning.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectViewController.h"

class NSDateFormatter;
class UIDatePicker;

class QDXCreateOrderDateSelectorController : public QDXCreateOrderSelectViewController {
    QD_CLASS(QDXCreateOrderDateSelectorController, QDXCreateOrderSelectViewController)
public:
    static constexpr int32_t kDateAndTimeType = 0;
    static constexpr int32_t kDateType = 1;
    static constexpr int32_t kTimeType = 2;
    static constexpr double kDatePickerHeight = 216;
    static constexpr const char* kDayFormat = "yyyy-MM-dd";
    static constexpr const char* kTimeFormat = "HH:mm";

    QDXCreateOrderDateSelectorController() : QDXCreateOrderSelectViewController(UITableViewStylePlain) {}
    // initWithDateSelectorType:forObject: — a plain list for the node, titled with its name.
    static std::shared_ptr<QDXCreateOrderDateSelectorController> initWithDateSelectorTypeForObject(
        int32_t type, std::shared_ptr<QDCreateTradeNodeTypeInput> inputObject);

    // The picker (made on first use, at the bottom of the view).
    const std::shared_ptr<UIDatePicker>& datePicker();
    Date selectedDate() const { return selectedDate_; }
    const std::shared_ptr<NSDateFormatter>& dateFormatter() const { return dateFormatter_; }
    const std::shared_ptr<QDCreateTradeNodeTypeInput>& inputObject() const { return inputObject_; }
    int32_t currentType() const { return currentType_; }

    // Made on first use with the rows of the chosen date.
    std::shared_ptr<QDCreateOrderSelectDataSource> selectDataSource() override;
    // Replaces the rows by those of selectedDate.
    void reArrageDataSource();
    // Registered as "datePickerValueChanged:".
    void datePickerValueChanged(const std::shared_ptr<NSObject>& sender);

    void loadView() override;
    void viewDidLoad() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    // The node's own formatter, else one of this type's format (a date input without a
    // time validator has none).
    std::shared_ptr<NSDateFormatter> nodeFormatter() const;
    std::string formatted(const char* format);

    std::shared_ptr<UIDatePicker> datePicker_;
    Date selectedDate_;
    std::shared_ptr<NSDateFormatter> dateFormatter_;
    std::shared_ptr<QDCreateTradeNodeTypeInput> inputObject_;
    int32_t currentType_ = kDateAndTimeType;
};
