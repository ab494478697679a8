#include "QDXContactPhoneNumber.h"

namespace QDXContactPhoneNumber {

std::string plainNumbersFromPhoneNum(std::string_view number) {
    if (number.substr(0, kChinaPrefix.size()) == kChinaPrefix) number.remove_prefix(kChinaPrefix.size());
    std::string plain;
    plain.reserve(number.size());
    for (char c : number)
        if (c != '(' && c != ')' && c != '-' && c != ' ') plain.push_back(c);
    return plain;
}

std::optional<std::string> plainNumberOfPersonPropertyIdentifier(const std::shared_ptr<ABPerson>& person,
                                                                 ABPropertyID property, ABMultiValueIdentifier identifier) {
    if (!person || property != kABPersonPhoneProperty || identifier < 0 || size_t(identifier) >= person->phones.size())
        return std::nullopt;
    return plainNumbersFromPhoneNum(person->phones[size_t(identifier)].value);
}

}  // namespace QDXContactPhoneNumber
