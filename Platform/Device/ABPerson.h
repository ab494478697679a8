// One person of the address book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

// Labels are stored in the platform's marked form; the marks are removed for display.
inline constexpr const char* kABPersonPhoneMainLabel = "_$!<Main>!$_";
inline constexpr const char* kABPersonPhoneMobileLabel = "_$!<Mobile>!$_";
inline constexpr const char* kABHomeLabel = "_$!<Home>!$_";
inline constexpr const char* kABWorkLabel = "_$!<Work>!$_";

struct ABLabeledValue {
    std::string label;
    std::string value;
    bool operator==(const ABLabeledValue&) const = default;
};

struct ABAddress {
    std::string label;
    std::string street, city, state, zip, country;
    bool operator==(const ABAddress&) const = default;
};

enum ABPersonSortOrdering : int { kABPersonSortByFirstName = 0, kABPersonSortByLastName = 1 };

class ABPerson : public NSObject {
    QD_CLASS(ABPerson, NSObject)
public:
    int32_t recordID = -1;
    std::string firstName, lastName, organization;
    std::vector<ABLabeledValue> phones;
    std::vector<ABLabeledValue> emails;
    std::vector<ABAddress> addresses;
    std::optional<Bytes> imageData;
    Date modificationDate;

    // First and last name joined by a blank in the given order; the organization
    // when both are empty; the empty string when that is empty too.
    std::string compositeName(ABPersonSortOrdering nameOrder = kABPersonSortByFirstName) const;
    // The label without its "_$!<" and ">!$_" marks.
    static std::string localizedLabel(const std::string& label);

    // Writers (each marks the person modified now).
    void setPhones(std::vector<ABLabeledValue> values);
    void setAddresses(std::vector<ABAddress> values);
    void setImageData(std::optional<Bytes> data);
    void touch();
};
