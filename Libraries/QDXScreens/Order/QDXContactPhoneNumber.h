// Phone numbers picked from the address book for the order form and voz-up: the plain
// digits the forms take.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/ABPeoplePickerNavigationController.h"

namespace QDXContactPhoneNumber {

inline constexpr std::string_view kChinaPrefix = "+86";

// Drops a leading "+86" (only at the start), then every "(", ")", "-" and blank. Any
// other text (a short number too) stays as it is.
std::string plainNumbersFromPhoneNum(std::string_view number);
// The plain digits of the number a people picker's choice names (the person's phone
// property and the number's index); nothing for another property or an index out of range.
std::optional<std::string> plainNumberOfPersonPropertyIdentifier(const std::shared_ptr<ABPerson>& person,
                                                                 ABPropertyID property, ABMultiValueIdentifier identifier);

}  // namespace QDXContactPhoneNumber
