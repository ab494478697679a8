#include "Libraries/QDTrip/Page/Controller/QDFlightBirthdayController.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDFlightBirthdayController, b) {
    b.selector("onTapOKButton:", &QDFlightBirthdayController::onTapOKButton);
}

void QDFlightBirthdayController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    titleLabel_ = QDFlightPageKit::titleLabel("生日选择");
    view()->addSubview(titleLabel_);
    datePicker_ = std::make_shared<UIDatePicker>(CGRectZero);
    datePicker_->setDatePickerMode(UIDatePickerModeDate);
    const Date now = NSDateNow();
    datePicker_->setMaximumDate(now);
    datePicker_->setDate(now);
    view()->addSubview(datePicker_);
    okButton_ = QDFlightPageKit::completeButton(this, "onTapOKButton:");
    view()->addSubview(okButton_);
}

void QDFlightBirthdayController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    if (Value enter = getMetadataWithKey("enter"); enter.isDictionary()) {
        if (auto day = CommonUtility::stringToDate(enter["birthday"].stringValue())) datePicker_->setDateAnimated(*day, true);
        delMetadataWithKey("enter");
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightBirthdayController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleLabel_->setFrame(CGRectMake(10, 10, size.width - 20, 40));
    datePicker_->setFrame(CGRectMake(0, 80, size.width, 150));
    okButton_->setFrame(QDFlightPageKit::completeButtonFrame(size));
    QDTripViewController::updateLayout(orientation);
}

void QDFlightBirthdayController::onTapOKButton(const std::shared_ptr<NSObject>&) {
    auto navigator = innerNaviController();
    auto navi = getMetadataWithKey("navi").objectAs<QDTripNavigationInfo>();
    if (!navigator || !navi) return;
    auto keep = shared_from_this();
    navigator->backToPageAndDestroyWith(
        navi, Value::dictionary({{"birthday", CommonUtility::dateToString(datePicker_->date())}}));
}
