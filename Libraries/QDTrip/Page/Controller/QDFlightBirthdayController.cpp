/*
 * Builds and runs the birthday page. viewDidLoad creates the back button, the title, a date-only
 * picker and the complete button. viewWillAppear moves the picker to the "birthday" handed in
 * under the "enter" metadata, then deletes that entry so it is read only once. Both buttons return
 * through QDFlightPageKit::backToOpener: OK sends {"birthday": the picked day as text}, and back
 * sends an empty value. Frames are recomputed from the view's width on each appearance.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightBirthdayController.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UILabel.h"

// The buttons made in viewDidLoad name these selectors, so each action must be registered here to
// reach its method.
QD_REGISTER_CLASS(QDFlightBirthdayController, b) {
    b.selector("onTapOKButton:", &QDFlightBirthdayController::onTapOKButton);
    b.selector("onTapBackButton:", &QDFlightBirthdayController::onTapBackButton);
}

void QDFlightBirthdayController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    // Back leaves the page without a choice, as the certificate list's does.
    backButton_ = QDFlightPageKit::backButton(this, "onTapBackButton:");
    view()->addSubview(backButton_);
    titleLabel_ = QDFlightPageKit::titleLabel("生日选择");
    titleLabel_->setTextAlignment(UITextAlignmentLeft);
    view()->addSubview(titleLabel_);
    // The zero frame is replaced in updateLayout.
    datePicker_ = std::make_shared<UIDatePicker>(CGRectZero);
    datePicker_->setDatePickerMode(UIDatePickerModeDate);
    const Date now = NSDateNow();
    // The cap and the starting day are both the moment the view was built, so no later day can be
    // picked; the cap is not moved forward afterwards.
    datePicker_->setMaximumDate(now);
    datePicker_->setDate(now);
    view()->addSubview(datePicker_);
    okButton_ = QDFlightPageKit::completeButton(this, "onTapOKButton:");
    view()->addSubview(okButton_);
}

void QDFlightBirthdayController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // Deleting "enter" after use keeps a later appearance from jumping the picker back over the
    // user's own choice.
    if (Value enter = getMetadataWithKey("enter"); enter.isDictionary()) {
        // An empty or unreadable birthday gives no date, and the picker stays where it is.
        if (auto day = CommonUtility::stringToDate(enter["birthday"].stringValue())) datePicker_->setDateAnimated(*day, true);
        delMetadataWithKey("enter");
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightBirthdayController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    backButton_->setFrame(QDFlightPageKit::kBackButtonFrame);
    // For a width of 320, the title is 240 wide from x 70.
    titleLabel_->setFrame(CGRectMake(70, 10, size.width - 80, 40));
    datePicker_->setFrame(CGRectMake(0, 80, size.width, 150));
    okButton_->setFrame(QDFlightPageKit::completeButtonFrame(size));
    QDTripViewController::updateLayout(orientation);
}

void QDFlightBirthdayController::onTapOKButton(const std::shared_ptr<NSObject>&) {
    // The day goes back as text made by CommonUtility::dateToString, the counterpart of the
    // stringToDate used on entry.
    QDFlightPageKit::backToOpener(*this,
                                  Value::dictionary({{"birthday", CommonUtility::dateToString(datePicker_->date())}}));
}

void QDFlightBirthdayController::onTapBackButton(const std::shared_ptr<NSObject>&) {
    // The empty Value tells the opener that no day was chosen.
    QDFlightPageKit::backToOpener(*this, Value());
}
