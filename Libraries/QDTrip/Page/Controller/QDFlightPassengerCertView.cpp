/*
 * Builds and runs the certificate entry view. The creator sets the frame, lays out four rows of
 * caption and value, then sets type 0 and today's date as the birthday. That order matters because
 * both setters write into the value labels and setBirthday reads the stored departure date. A
 * birthday change derives the passenger type from calendar years before departure and shows it.
 * Taps on the type and birthday values reach the weakly held delegate through selectors registered
 * by name.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightPassengerCertView.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"

// The tap recognizers made in buildEntries name these selectors, so each string must match the one
// given there.
QD_REGISTER_CLASS(QDFlightPassengerCertView, b) {
    using T = QDFlightPassengerCertView;
    b.selector("onTapCertTypeField:", &T::onTapCertTypeField);
    b.selector("onTapBirthdayField:", &T::onTapBirthdayField);
}

namespace {

// Each entry row is 40 high; row n starts at y = 40 n, so the four rows fill 160.
constexpr double kCertEntryHeight = 40;
// Captions take the left 100; values start 10 further right.
constexpr double kCertCaptionWidth = 100;

std::string certViewTypeName(int64_t type) {
    static constexpr const char* kNames[] = {"身份证",   "护照",       "军人证",     "回乡证",
                                             "台胞证",   "港澳通行证", "国际海员证", "外国人永久居留证"};
    // Types 0 to 7 pick one of the eight names in order; a negative or larger type gets the
    // fallback name.
    return type >= 0 && type < 8 ? kNames[type] : "其他";
}

std::shared_ptr<UILabel> certViewLabel(const CGRect& frame, const std::string& text) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<QDFlightPassengerCertView> QDFlightPassengerCertView::initWithFrameDepartDate(
    const CGRect& frame, const std::string& departDate) {
    auto view = std::make_shared<QDFlightPassengerCertView>();
    view->setFrame(frame);
    view->departDate_ = departDate;
    view->buildEntries();
    view->setCertType(0);
    view->setBirthday(CommonUtility::dateToString(NSDateNow()));
    return view;
}

void QDFlightPassengerCertView::buildEntries() {
    // The value column takes what is left after caption and gap, clamped at zero: a 400-wide view
    // gives values 290 wide, a 90-wide view gives 0.
    const double valueWidth = std::max(0.0, bounds().size.width - kCertCaptionWidth - 10);
    auto entryFrame = [&](int entry, bool caption) {
        return caption ? CGRectMake(0, entry * kCertEntryHeight, kCertCaptionWidth, kCertEntryHeight)
                       : CGRectMake(kCertCaptionWidth + 10, entry * kCertEntryHeight, valueWidth, kCertEntryHeight);
    };
    certLabel_ = certViewLabel(entryFrame(0, true), "证件类型:");
    certField_ = certViewLabel(entryFrame(0, false), "");
    // Labels ignore touches unless enabled, so the type value must opt in for its tap to fire; the
    // birthday value's tap state is left to setCertType.
    certField_->setUserInteractionEnabled(true);
    certField_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(this, "onTapCertTypeField:"));
    certNumLabel_ = certViewLabel(entryFrame(1, true), "证件号码:");
    certNumField_ = std::make_shared<UITextField>(entryFrame(1, false));
    certNumField_->setBackgroundColor(UIColor::clearColor());
    certNumField_->setDelegate(this);
    birthdayLabel_ = certViewLabel(entryFrame(2, true), "登机人生日:");
    birthdayField_ = certViewLabel(entryFrame(2, false), "");
    birthdayField_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(this, "onTapBirthdayField:"));
    passengerTypeLabel_ = certViewLabel(entryFrame(3, true), "登机人类型:");
    passengerField_ = certViewLabel(entryFrame(3, false), "");
    for (const std::shared_ptr<UIView>& part :
         {std::shared_ptr<UIView>(certLabel_), std::shared_ptr<UIView>(certField_), std::shared_ptr<UIView>(certNumLabel_),
          std::shared_ptr<UIView>(certNumField_), std::shared_ptr<UIView>(birthdayLabel_),
          std::shared_ptr<UIView>(birthdayField_), std::shared_ptr<UIView>(passengerTypeLabel_),
          std::shared_ptr<UIView>(passengerField_)})
        addSubview(part);
}

void QDFlightPassengerCertView::setCertType(int64_t type) {
    certType_ = type;
    certField_->setText(certViewTypeName(type));
    // Only types 0 and 1 change the birthday's tap state; any other type keeps whatever the last
    // of those set, and the creator's type 0 starts it off.
    if (type == 0) birthdayField_->setUserInteractionEnabled(false);
    if (type == 1) birthdayField_->setUserInteractionEnabled(true);
}

void QDFlightPassengerCertView::setBirthday(const std::string& birthday) {
    birthdayField_->setText(birthday);
    auto born = CommonUtility::stringToDate(birthday);
    auto depart = CommonUtility::stringToDate(departDate_);
    // The infant type stands when either date fails to parse.
    int64_t type = QDFlightHelper::kInfant;
    if (born && depart) {
        auto calendar = NSCalendar::currentCalendar();
        NSDateComponents years;
        years.year = 12;
        // The thresholds are calendar dates, not fixed day counts: a passenger whose twelfth
        // birthday falls one day after departure gets adultFrom later than the departure, so the
        // child threshold decides instead.
        const Date adultFrom = calendar->dateByAddingComponents(years, *born);
        years.year = 2;
        const Date childFrom = calendar->dateByAddingComponents(years, *born);
        if (depart->timeIntervalSince1970 >= adultFrom.timeIntervalSince1970)
            type = QDFlightHelper::kAdult;
        else if (depart->timeIntervalSince1970 >= childFrom.timeIntervalSince1970)
            type = QDFlightHelper::kChild;
    }
    updatePassengerType(type);
}

void QDFlightPassengerCertView::updatePassengerType(int64_t type) {
    passengerType_ = type;
    // Types 0 to 2 are shown; any other value is still stored but leaves the label's previous
    // text.
    if (type >= 0 && type <= 2) passengerField_->setText(QDFlightHelper::getPassengerInfoByType(int(type)));
}

void QDFlightPassengerCertView::onTapCertTypeField(const std::shared_ptr<NSObject>&) {
    // The delegate is weak, so a tap with no living delegate does nothing.
    if (auto* target = delegate_.get()) target->onSelectCertType(certType_);
}

void QDFlightPassengerCertView::onTapBirthdayField(const std::shared_ptr<NSObject>&) {
    // The birthday goes out as the label's current text, in whatever format setBirthday was given.
    if (auto* target = delegate_.get()) target->onSelectBirthday(birthdayField_->text());
}
