// Phone numbers picked from the address book for the order form and voz-up: the plain
// digits the forms take.
#pragma once

#include <string>
#include <string_view>

namespace QDXContactPhoneNumber {

inline constexpr std::string_view kChinaPrefix = "+86";

// Drops a leading "+86" (only at the start), then every "(", ")", "-" and blank. Any
// other text (a short number too) stays as it is.
std::string plainNumbersFromPhoneNum(std::string_view number);

}  // namespace QDXContactPhoneNumber
