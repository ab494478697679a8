/*
 * Gives an ABPerson its display name and readable label text, and stamps its modification date
 * whenever a setter replaces a list or the image.
 */
#include "ABPerson.h"

#include "Platform/RunLoop/Clock.h"

// Registers four fields as named properties.
QD_REGISTER_CLASS(ABPerson, b) {
    b.property("recordID", &ABPerson::recordID);
    b.property("firstName", &ABPerson::firstName);
    b.property("lastName", &ABPerson::lastName);
    b.property("organization", &ABPerson::organization);
}

// With firstName "A" and lastName "B", last-name order gives "B A" and first-name order gives "A
// B". With both names empty, the organization is returned.
std::string ABPerson::compositeName(ABPersonSortOrdering nameOrder) const {
    const std::string& a = nameOrder == kABPersonSortByLastName ? lastName : firstName;
    const std::string& b = nameOrder == kABPersonSortByLastName ? firstName : lastName;
    if (a.empty() && b.empty()) return organization;
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

std::string ABPerson::localizedLabel(const std::string& label) {
    std::string s = label;
    // "_$!<Mobile>!$_" becomes "Mobile". Each marker is stripped only when present, so a plain
    // label comes back unchanged.
    if (s.rfind("_$!<", 0) == 0) s.erase(0, 4);
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ">!$_") == 0) s.erase(s.size() - 4);
    return s;
}

void ABPerson::touch() {
    modificationDate = Date{Clock::currentTimeIntervalSince1970()};
}

void ABPerson::setPhones(std::vector<ABLabeledValue> values) {
    phones = std::move(values);
    touch();
}

void ABPerson::setAddresses(std::vector<ABAddress> values) {
    addresses = std::move(values);
    touch();
}

void ABPerson::setImageData(std::optional<Bytes> data) {
    imageData = std::move(data);
    touch();
}
