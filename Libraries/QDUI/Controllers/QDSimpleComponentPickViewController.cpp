/*
 * Builds a toolbar with a right-aligned done button over a one-wheel picker and keeps the chosen
 * row in selectedRow_. On confirm it reports that row to the delegate and removes the view.
 */
#include "Libraries/QDUI/Controllers/QDSimpleComponentPickViewController.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIToolbar.h"

// Binds confirmAction to the selector name the done button is given in viewDidLoad, so a tap
// reaches it.
QD_REGISTER_CLASS(QDSimpleComponentPickViewController, b) {
    b.selector("confirmAction", &QDSimpleComponentPickViewController::confirmAction);
}

std::shared_ptr<QDSimpleComponentPickViewController> QDSimpleComponentPickViewController::initWithOrigin(CGPoint origin) {
    auto picker = std::make_shared<QDSimpleComponentPickViewController>();
    // Asking for view() loads it, so the toolbar and wheel exist before the frame is set.
    picker->view()->setFrame(CGRectMake(origin.x, origin.y, kWidth, kHeight));
    return picker;
}

void QDSimpleComponentPickViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    toolBar_ = std::make_shared<UIToolbar>(CGRectMake(0, 0, kWidth, kToolbarHeight));
    toolBar_->setBarStyle(UIBarStyleBlack);
    // The flexible space pushes the done button to the bar's right edge.
    toolBar_->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr, std::string()),
                        std::make_shared<UIBarButtonItem>(kDoneTitle, UIBarButtonItemStyleDone, this, "confirmAction")});
    view()->addSubview(toolBar_);

    // The wheel fills the rest below the bar: 265 - 45 = 220 points high.
    pickerView_ = std::make_shared<UIPickerView>(CGRectMake(0, kToolbarHeight, kWidth, kHeight - kToolbarHeight));
    pickerView_->setBackgroundColor(UIColor::redColor());
    pickerView_->setAutoresizingMask(UIViewAutoresizingNone);
    pickerView_->setShowsSelectionIndicator(true);
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    view()->addSubview(pickerView_);
    // A row stored before the view loaded is reset to 0 here.
    setSelectedRow(0);
}

void QDSimpleComponentPickViewController::setSelectedRow(int row) {
    selectedRow_ = row;
    // Before viewDidLoad there is no wheel, so only the stored row changes.
    if (pickerView_) pickerView_->selectRowInComponentAnimated(row, 0, false);
}

void QDSimpleComponentPickViewController::setTitlesArray(const std::vector<std::string>& titles) {
    // The row goes back to 0 even when the titles are the same and no reload follows.
    setSelectedRow(0);
    if (titles == titlesArray_) return;
    titlesArray_ = titles;
    if (pickerView_) pickerView_->reloadAllComponents();
}

void QDSimpleComponentPickViewController::confirmAction() {
    // Holds a strong reference so the controller stays alive through the delegate call and the
    // removal.
    auto keep = weakSelf<QDSimpleComponentPickViewController>().lock();
    if (auto* delegate = this->delegate()) delegate->didSelectRow(selectedRow_);
    // viewIfLoaded does not create a view just to remove it.
    if (auto view = viewIfLoaded()) view->removeFromSuperview();
}

int64_t QDSimpleComponentPickViewController::pickerViewNumberOfRowsInComponent(UIPickerView*, int64_t) {
    return int64_t(titlesArray_.size());
}

std::optional<std::string> QDSimpleComponentPickViewController::pickerViewTitleForRowForComponent(UIPickerView*,
                                                                                                int64_t row, int64_t) {
    // Rows outside the titles get no title.
    if (row < 0 || row >= int64_t(titlesArray_.size())) return std::nullopt;
    return titlesArray_[size_t(row)];
}

void QDSimpleComponentPickViewController::pickerViewDidSelectRowInComponent(UIPickerView*, int64_t row, int64_t) {
    // Only records the row; nothing is reported until the done button is tapped.
    selectedRow_ = int(row);
}
