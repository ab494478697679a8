/*
 * Turns a number picked from the address book into the string the forms take, with the country
 * prefix and the formatting punctuation removed.
 */
#include "QDXContactPhoneNumber.h"

namespace QDXContactPhoneNumber {

// The prefix is dropped only at the very start, and the rest is filtered character by character.
// For example, "+86 (10) 1234-5678" becomes "1012345678".
std::string plainNumbersFromPhoneNum(std::string_view number) {
    if (number.substr(0, kChinaPrefix.size()) == kChinaPrefix) number.remove_prefix(kChinaPrefix.size());
    std::string plain;
    plain.reserve(number.size());
    for (char c : number)
        if (c != '(' && c != ')' && c != '-' && c != ' ') plain.push_back(c);
    return plain;
}

}  // namespace QDXContactPhoneNumber
