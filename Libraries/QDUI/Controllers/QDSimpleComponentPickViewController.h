// The pop-over picker of the form screens (QDStylizeMTViewController): a black bar
// with "完成" over a one-wheel picker of titles (rows 45 points, the wheel 362 wide),
// 392 x 265 in all. Turning the wheel only records the row; "完成" tells the delegate
// the row (didSelectRow) and takes the picker's view off the screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIPickerView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIToolbar;

// Optional.
class QDSimpleComponentPickViewControllerDelegate {
public:
    virtual ~QDSimpleComponentPickViewControllerDelegate() = default;
    virtual void didSelectRow(int row) {}
};

class QDSimpleComponentPickViewController : public UIViewController,
                                            public UIPickerViewDataSource,
                                            public UIPickerViewDelegate {
    QD_CLASS(QDSimpleComponentPickViewController, UIViewController)
public:
    static constexpr double kWidth = 392, kHeight = 265;
    static constexpr double kToolbarHeight = 45;
    static constexpr double kComponentWidth = 362;
    static constexpr double kRowHeight = 45;
    static constexpr const char* kDoneTitle = "完成";

    QDSimpleComponentPickViewController() = default;
    // The view (loaded) at the origin, 392 x 265.
    static std::shared_ptr<QDSimpleComponentPickViewController> initWithOrigin(CGPoint origin);

    const std::shared_ptr<UIPickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<UIToolbar>& toolBar() const { return toolBar_; }
    int selectedRow() const { return selectedRow_; }
    // Also turns the wheel to the row (not animated).
    void setSelectedRow(int row);
    const std::vector<std::string>& titlesArray() const { return titlesArray_; }
    // Row 0 first; the picker reloads only for other titles than it has.
    void setTitlesArray(const std::vector<std::string>& titles);
    QDSimpleComponentPickViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDSimpleComponentPickViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // "完成": the delegate hears the row, the view leaves its superview.
    void confirmAction();

    void viewDidLoad() override;

    int64_t numberOfComponentsInPickerView(UIPickerView* pickerView) override { return 1; }
    int64_t pickerViewNumberOfRowsInComponent(UIPickerView* pickerView, int64_t component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView* pickerView, int64_t row,
                                                                 int64_t component) override;
    double pickerViewWidthForComponent(UIPickerView* pickerView, int64_t component) override { return kComponentWidth; }
    double pickerViewRowHeightForComponent(UIPickerView* pickerView, int64_t component) override { return kRowHeight; }
    void pickerViewDidSelectRowInComponent(UIPickerView* pickerView, int64_t row, int64_t component) override;

private:
    std::shared_ptr<UIPickerView> pickerView_;
    std::shared_ptr<UIToolbar> toolBar_;
    int selectedRow_ = 0;
    std::vector<std::string> titlesArray_;
    WeakDelegate<QDSimpleComponentPickViewControllerDelegate> delegate_;
};
