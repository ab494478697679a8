// The system people picker over the device's address book (ABAddressBook): a list of
// the people by name, then the chosen person's values of the displayed properties (only
// phone numbers are offered). Every step asks the picker's delegate (not retained):
//
// - choosing a person: peoplePickerNavigationControllerShouldContinueAfterSelectingPerson;
//   YES shows that person's numbers, NO stays;
// - choosing a number: ...ShouldContinueAfterSelectingPersonPropertyIdentifier with the
//   property and the number's identifier (its index in ABPerson::phones);
// - the "取消" button: peoplePickerNavigationControllerDidCancel.
//
// The picker never dismisses itself; its presenter takes it away. An address book that
// cannot be read shows an empty list. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Device/ABAddressBook.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/WeakDelegate.h"

using ABPropertyID = int32_t;
using ABMultiValueIdentifier = int32_t;
inline constexpr ABPropertyID kABPersonPhoneProperty = 3;

class ABPeoplePickerNavigationController;

class ABPeoplePickerNavigationControllerDelegate {
public:
    virtual ~ABPeoplePickerNavigationControllerDelegate() = default;
    virtual void peoplePickerNavigationControllerDidCancel(ABPeoplePickerNavigationController* picker) = 0;
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person) = 0;
    virtual bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        ABPeoplePickerNavigationController* picker, const std::shared_ptr<ABPerson>& person, ABPropertyID property,
        ABMultiValueIdentifier identifier) = 0;
};

class ABPeoplePickerNavigationController : public UINavigationController {
    QD_CLASS(ABPeoplePickerNavigationController, UINavigationController)
public:
    static constexpr const char* kCancelTitle = "取消";

    // The list of the device's address book (made by init()).
    ABPeoplePickerNavigationController() = default;
    static std::shared_ptr<ABPeoplePickerNavigationController> init();

    const std::shared_ptr<ABAddressBook>& addressBook() const { return addressBook_; }
    // Only kABPersonPhoneProperty is shown (the default).
    const std::vector<ABPropertyID>& displayedProperties() const { return displayedProperties_; }
    void setDisplayedProperties(std::vector<ABPropertyID> properties) { displayedProperties_ = std::move(properties); }
    ABPeoplePickerNavigationControllerDelegate* peoplePickerDelegate() const { return peoplePickerDelegate_.get(); }
    void setPeoplePickerDelegate(WeakDelegate<ABPeoplePickerNavigationControllerDelegate> d) {
        peoplePickerDelegate_ = std::move(d);
    }

    // The people shown, sorted by the user's ordering.
    std::vector<std::shared_ptr<ABPerson>> people() const;
    // What a tap on a person's row or a number's row does.
    void selectPerson(const std::shared_ptr<ABPerson>& person);
    void selectPersonPropertyIdentifier(const std::shared_ptr<ABPerson>& person, ABPropertyID property,
                                        ABMultiValueIdentifier identifier);
    // Registered as "cancel:" (the cancel button).
    void cancel(const std::shared_ptr<NSObject>& sender);

private:
    std::shared_ptr<ABAddressBook> addressBook_;
    std::vector<ABPropertyID> displayedProperties_{kABPersonPhoneProperty};
    WeakDelegate<ABPeoplePickerNavigationControllerDelegate> peoplePickerDelegate_;
};
