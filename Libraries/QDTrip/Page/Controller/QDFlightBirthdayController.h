// The birthday page of the add-passenger form, shown in the passenger container's page
// navigator: a date picker (latest date the moment the page was built) set to the
// "birthday" it is opened with ("yyyy-MM-dd"; an empty or unreadable one leaves it on
// today). OK hands the picked day back under "birthday" to the page that opened it and
// drops this page; the back button returns to it without a day.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

class UIButton;
class UIDatePicker;
class UILabel;

class QDFlightBirthdayController : public QDTripViewController {
    QD_CLASS(QDFlightBirthdayController, QDTripViewController)
public:
    QDFlightBirthdayController() = default;
    // Builds the views (whether the screen is made with init or initWithFrame:).
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;
    void onTapOKButton(const std::shared_ptr<NSObject>& sender);
    void onTapBackButton(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UIDatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<UIButton>& okButton() const { return okButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIDatePicker> datePicker_;
    std::shared_ptr<UIButton> okButton_;
    std::shared_ptr<UIButton> backButton_;
};
