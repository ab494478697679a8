// Four labelled entries of a passenger's certificate: type, number, birthday and
// passenger type. The passenger type follows the birthday by calendar years against
// the departure date given at creation (12 years or more an adult, 2 or more a child,
// else an infant). Taps on the type and the birthday go to the delegate; type 0 (the
// resident ID card) makes the birthday ignore taps, type 1 makes it take them again.
// No screen places it.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

class QDFlightPassengerCertView;
class UILabel;

class QDFlightPassengerCertViewDelegate {
public:
    virtual ~QDFlightPassengerCertViewDelegate() = default;
    virtual void onSelectCertType(int64_t certType) {}
    virtual void onSelectBirthday(const std::string& birthday) {}
};

class QDFlightPassengerCertView : public UIView, public UITextFieldDelegate {
    QD_CLASS(QDFlightPassengerCertView, UIView)
public:
    QDFlightPassengerCertView() = default;
    // initWithFrame:DepartDate: the entries, type 0 and today as the birthday.
    static std::shared_ptr<QDFlightPassengerCertView> initWithFrameDepartDate(const CGRect& frame,
                                                                             const std::string& departDate);

    void setCertType(int64_t type);
    void setBirthday(const std::string& birthday);
    void updatePassengerType(int64_t type);
    // Answers no data.
    Value getCertData() const { return Value(); }

    void onTapCertTypeField(const std::shared_ptr<NSObject>& sender);
    void onTapBirthdayField(const std::shared_ptr<NSObject>& sender);

    QDFlightPassengerCertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDFlightPassengerCertViewDelegate> d) { delegate_ = std::move(d); }

    int64_t certType() const { return certType_; }
    int64_t passengerType() const { return passengerType_; }
    const std::shared_ptr<UILabel>& certField() const { return certField_; }
    const std::shared_ptr<UITextField>& certNumField() const { return certNumField_; }
    const std::shared_ptr<UILabel>& birthdayField() const { return birthdayField_; }
    const std::shared_ptr<UILabel>& passengerField() const { return passengerField_; }

private:
    void buildEntries();

    std::shared_ptr<UILabel> certLabel_;
    std::shared_ptr<UILabel> certField_;
    int64_t certType_ = 0;
    std::shared_ptr<UILabel> certNumLabel_;
    std::shared_ptr<UITextField> certNumField_;
    std::shared_ptr<UILabel> birthdayLabel_;
    std::shared_ptr<UILabel> birthdayField_;
    int64_t passengerType_ = 0;
    std::shared_ptr<UILabel> passengerTypeLabel_;
    std::shared_ptr<UILabel> passengerField_;
    std::string departDate_;
    WeakDelegate<QDFlightPassengerCertViewDelegate> delegate_;
};
