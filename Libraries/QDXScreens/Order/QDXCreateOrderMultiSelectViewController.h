// The multiple-choice list of the order form (checkbox nodes). A tapped row toggles its
// checked mark (the select delegate is not told). The right button collects the indexes
// of the checked rows, in order, into selectedItems and performs the right-button
// selector on the right-button target with that array of numbers (the form uses "完成"
// and finishCheckBoxSelect:).
#pragma once

#include <cstdint>
#include <vector>

#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectViewController.h"

class QDXCreateOrderMultiSelectViewController : public QDXCreateOrderSelectViewController {
    QD_CLASS(QDXCreateOrderMultiSelectViewController, QDXCreateOrderSelectViewController)
public:
    using QDXCreateOrderSelectViewController::QDXCreateOrderSelectViewController;
    static std::shared_ptr<QDXCreateOrderMultiSelectViewController> initWithStyle(UITableViewStyle style);

    // The row indexes of the chosen rows (the caller may fill it before showing the screen).
    std::vector<int64_t>& selectedItems() { return selectedItems_; }
    void setSelectedItems(std::vector<int64_t> items) { selectedItems_ = std::move(items); }

    void viewDidLoad() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    // Registered as "rightButtonClicked:", the right button's only action.
    void rightButtonClicked(const std::shared_ptr<NSObject>& sender);

private:
    std::vector<int64_t> selectedItems_;
};
