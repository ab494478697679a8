/*
 * Reads the device's address book and turns people into matching records. Each whole-book reader
 * opens the book through openBook and walks its people. recordsOfPersons keeps only the people
 * whose phones yield a number accepted by getRightNum, and a per-reader lambda builds each record.
 * getRightNum strips separators, keeps the last 11 characters and checks that they are digits with
 * an accepted prefix. getPhoneNumMD5 hashes that cleaned number with the configured salt appended.
 * The remaining functions read one person and accept null, look people up by record id or by exact
 * phone text, or replace a person's phones, address or image.
 */
#include "XQMessengerKit/DataService/Utility/AddressBookUtils.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/Utility/LocaleUtils.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"

namespace {

// Logs to stderr and returns null when the book cannot be created, so every whole-book reader
// answers an empty result instead of failing.
std::shared_ptr<ABAddressBook> openBook() {
    auto book = ABAddressBook::create();
    if (!book) {
        std::fprintf(stderr, "AddressBookUtils: the address book cannot be read\n");
        return nullptr;
    }
    return *book;
}

// Separators a phone number may be written with.
bool isPhoneSeparator(char16_t c) {
    switch (c) {
        case u'(': case u')': case u'\uFF08': case u'\uFF09':  // ASCII and full-width parentheses
        case u' ': case u'\u3000':                             // blank and ideographic space
        case u'-': case u'\uFF0D':                             // ASCII and full-width hyphen
        case u',':
            return true;
        default:
            return false;
    }
}

// Checks the first three digits of the 11-digit number. 13x and 18x pass, 15x passes except 154,
// and 14x passes only for 145 to 147. For example, "147…" is accepted while "144…" and "154…" are
// rejected.
bool isMobilePrefix(std::string_view p) {
    if (p.size() < 3 || p[0] != '1') return false;
    switch (p[1]) {
        case '3': case '8': return true;
        case '5': return p[2] != '4';
        case '4': return p[2] >= '5' && p[2] <= '7';
        default: return false;
    }
}

// One record per person with a valid mobile number (its first one), in the given order.
template <class MakeRecord>
Array recordsOfPersons(const std::vector<std::shared_ptr<ABPerson>>& persons, MakeRecord make) {
    Array out;
    for (const auto& person : persons) {
        // A person with no acceptable number adds no record; a person with several adds exactly
        // one record, built from the first acceptable number.
        if (auto number = AddressBookUtils::getFirstCellPhoneNum(person)) out.emplace_back(make(person, *number));
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- whole book

Array AddressBookUtils::getAllContacts() {
    auto book = openBook();
    if (!book) return {};
    return recordsOfPersons(book->allPeople(), [](const auto& person, const std::string& number) {
        return Dictionary{{"name", getFullName(person)}, {"phone", getPhoneNumMD5(number)}, {"mail", getFirstEmail(person)}};
    });
}

Array AddressBookUtils::getAllContactsWithPhone() {
    auto book = openBook();
    if (!book) return {};
    // Unlike the other two readers, records come out in the user's name sort order rather than
    // book order.
    return recordsOfPersons(sortAllContacts(book), [](const auto& person, const std::string& number) {
        return Dictionary{{"name", getFullName(person)},
                          {"phone", getPhoneNumMD5(number)},
                          {"rawphone", number},
                          {"mail", getFirstEmail(person)}};
    });
}

Array AddressBookUtils::getAllContactsMD5() {
    auto book = openBook();
    if (!book) return {};
    // The person is ignored here; the record carries only the hash and the cleaned number, so two
    // people sharing a number give two equal records.
    return recordsOfPersons(book->allPeople(), [](const auto&, const std::string& number) {
        return Dictionary{{"phoneMD5", getPhoneNumMD5(number)}, {"phone", number}};
    });
}

std::vector<std::shared_ptr<ABPerson>> AddressBookUtils::sortAllContacts(const std::shared_ptr<ABAddressBook>& book) {
    if (!book) return {};
    return book->allPeopleSortedByName(ABAddressBook::sortOrdering());
}

Date AddressBookUtils::getLastUpdateTime() {
    // Starts at 1970, so a book that cannot be read, or that has no qualifying person, answers the
    // epoch.
    Date latest{0};
    auto book = openBook();
    if (!book) return latest;
    for (const auto& person : book->allPeople()) {
        // Only people that would appear in the contact lists count, so a change to someone without
        // an acceptable mobile number does not move this time.
        if (!hasCellPhones(person)) continue;
        latest.timeIntervalSince1970 = std::max(latest.timeIntervalSince1970, person->modificationDate.timeIntervalSince1970);
    }
    return latest;
}

// ---------------------------------------------------------------- names

std::string AddressBookUtils::getFullName(const std::shared_ptr<ABPerson>& person) {
    return person ? person->compositeName() : std::string();
}

std::optional<std::string> AddressBookUtils::getFullNamePersonId(const std::shared_ptr<ABAddressBook>& book,
                                                                 int32_t recordID) {
    auto person = book ? book->personWithRecordID(recordID) : nullptr;
    if (!person) return std::nullopt;
    return getFullName(person);
}

std::string AddressBookUtils::getShortName(const std::shared_ptr<ABPerson>& person) {
    if (!person) return {};
    const std::string& first = person->firstName;
    const std::string& last = person->lastName;
    // When there are no names, the organization is returned, which may itself be empty.
    if (first.empty() && last.empty()) return person->organization;
    std::string country = LocaleUtils::getCountryCode();
    // In these locales the name reads surname first. For example, first "Ann" and last "Lee" give
    // "Lee Ann" here, but "Ann" in other locales; if one of the two names is empty, the other is
    // returned alone.
    if (country == "CN" || country == "TW" || country == "KR" || country == "JP") {
        if (last.empty()) return first;
        return first.empty() ? last : last + " " + first;
    }
    return first.empty() ? last : first;
}

// ---------------------------------------------------------------- phones and e-mails

std::vector<std::string> AddressBookUtils::getPhones(const std::shared_ptr<ABPerson>& person) {
    std::vector<std::string> out;
    if (!person) return out;
    for (const auto& phone : person->phones) out.push_back(phone.value);
    return out;
}

std::optional<std::vector<std::string>> AddressBookUtils::getPhonesWithAddressBookAddressBook(
    int32_t recordID, const std::shared_ptr<ABAddressBook>& book) {
    auto person = book ? book->personWithRecordID(recordID) : nullptr;
    if (!person) return std::nullopt;
    return getPhones(person);
}

bool AddressBookUtils::hasPhones(const std::shared_ptr<ABPerson>& person) { return person && !person->phones.empty(); }

std::optional<std::string> AddressBookUtils::getPhoneLabelIndex(const std::vector<ABLabeledValue>& values, size_t index) {
    if (index >= values.size()) return std::nullopt;
    // Strips both markers from the localized label, so any marker text left in it does not reach
    // the caller.
    std::string label = ABPerson::localizedLabel(values[index].label);
    label = NSString::stringByReplacingOccurrencesOfString(label, "_$!<", "");
    return NSString::stringByReplacingOccurrencesOfString(label, ">!$_", "");
}

bool AddressBookUtils::hasCellPhones(const std::shared_ptr<ABPerson>& person) {
    return getFirstCellPhoneNum(person).has_value();
}

// Tries the phones in stored order and returns the first that getRightNum accepts. A value that
// fails cleaning does not stop the search, so a later valid phone still wins.
std::optional<std::string> AddressBookUtils::getFirstCellPhoneNum(const std::shared_ptr<ABPerson>& person) {
    if (!person) return std::nullopt;
    for (const auto& phone : person->phones) {
        if (!isCellPhoneNum(phone.value)) continue;
        if (auto number = getRightNum(phone.value)) return number;
    }
    return std::nullopt;
}

std::vector<std::string> AddressBookUtils::getEmails(const std::shared_ptr<ABPerson>& person) {
    std::vector<std::string> out;
    if (!person) return out;
    for (const auto& mail : person->emails) out.push_back(mail.value);
    return out;
}

bool AddressBookUtils::hasEmails(const std::shared_ptr<ABPerson>& person) { return person && !person->emails.empty(); }

std::string AddressBookUtils::getFirstEmail(const std::shared_ptr<ABPerson>& person) {
    return hasEmails(person) ? person->emails.front().value : std::string();
}

std::optional<std::vector<std::string>> AddressBookUtils::getEmailsWithAddressBookAddressBook(
    int32_t recordID, const std::shared_ptr<ABAddressBook>& book) {
    auto person = book ? book->personWithRecordID(recordID) : nullptr;
    if (!person) return std::nullopt;
    return getEmails(person);
}

// ---------------------------------------------------------------- images and dates

std::shared_ptr<UIImage> AddressBookUtils::getImageByPerson(const std::shared_ptr<ABPerson>& person) {
    if (!person || !person->imageData || person->imageData->empty()) return nullptr;
    return UIImage::imageWithData(*person->imageData);
}

bool AddressBookUtils::hasImageByPerson(const std::shared_ptr<ABPerson>& person) {
    return person && person->imageData && !person->imageData->empty();
}

std::shared_ptr<UIImage> AddressBookUtils::getSmallImageSize(const std::shared_ptr<UIImage>& image, CGSize size) {
    // Rejects a null image, a non-positive target, and a source with no area. The last check keeps
    // the scale division from dividing by zero.
    if (!image || !(size.width > 0) || !(size.height > 0)) return nullptr;
    CGSize source = image->size();
    if (!(source.width > 0) || !(source.height > 0)) return nullptr;
    // Taking the larger ratio makes the drawn image cover the target, and centring it crops the
    // overflow. For example, a 200x100 source into 50x50 gives scale 0.5, drawn 100x50, origin
    // (-25, 0): 25 points are cut from each side.
    double scale = std::max(size.width / source.width, size.height / source.height);
    CGSize drawn{source.width * scale, source.height * scale};
    CGRect rect{{(size.width - drawn.width) / 2, (size.height - drawn.height) / 2}, drawn};
    // Uses the source image's scale, so the result keeps its pixel density.
    UIGraphicsBeginImageContextWithOptions(size, false, image->scale());
    if (!UIGraphicsGetCurrentContext()) return nullptr;
    image->drawInRect(rect);
    auto small = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return small;
}

Date AddressBookUtils::copyModificationDate(const std::shared_ptr<ABPerson>& person) {
    return person ? person->modificationDate : Date{0};
}

// ---------------------------------------------------------------- writers

bool AddressBookUtils::addPhonePhone(const std::shared_ptr<ABPerson>& person, const std::string& phone) {
    if (!person) return false;
    // Replaces every existing phone with this single main-labelled value instead of appending.
    person->setPhones({ABLabeledValue{kABPersonPhoneMainLabel, phone}});
    return true;
}

bool AddressBookUtils::addAddressStreet(const std::shared_ptr<ABPerson>& person, const std::string& street) {
    if (!person) return false;
    ABAddress address;
    address.label = kABHomeLabel;
    address.street = street;
    // Likewise, replaces every existing address with one home address holding only the street.
    person->setAddresses({address});
    return true;
}

bool AddressBookUtils::addImageImage(const std::shared_ptr<ABPerson>& person, const std::shared_ptr<UIImage>& image) {
    if (!person) return false;
    // Clears the old image first. When the new image is null or has no PNG form, the person is
    // left with no image and the call answers NO.
    person->setImageData(std::nullopt);
    auto png = image ? UIImagePNGRepresentation(image.get()) : std::nullopt;
    if (!png) return false;
    person->setImageData(std::move(*png));
    return true;
}

// ---------------------------------------------------------------- lookups by phone

std::shared_ptr<ABPerson> AddressBookUtils::getPersonByPhoneAddressBook(std::string_view phone,
                                                                        const std::shared_ptr<ABAddressBook>& book) {
    if (phone.empty() || !book) return nullptr;
    for (const auto& person : book->allPeople()) {
        for (const auto& value : person->phones) {
            // Compares the raw stored text exactly, without cleaning. So "138-0013-8000" in the
            // book does not match a search for "13800138000".
            if (value.value == phone) return person;
        }
    }
    return nullptr;
}

std::string AddressBookUtils::getPersonNameByPhoneAddressBook(std::string_view phone,
                                                              const std::shared_ptr<ABAddressBook>& book) {
    auto person = getPersonByPhoneAddressBook(phone, book);
    return person ? getFullName(person) : std::string();
}

// ---------------------------------------------------------------- number rules

std::optional<std::string> AddressBookUtils::getRightNum(std::string_view phone) {
    if (phone.empty()) return std::nullopt;
    std::u16string cleaned;
    for (char16_t c : NSString::toUTF16(phone)) {
        if (!isPhoneSeparator(c)) cleaned += c;
    }
    // At least 11 characters must remain after removing separators, because the number is taken
    // from the end.
    if (cleaned.size() <= 10) return std::nullopt;
    std::string last;
    // Only the last 11 characters are kept, so a leading country code falls away. For example,
    // "+86 138-0013-8000" cleans to "+8613800138000" (14 characters), whose last 11 are
    // "13800138000", which passes the digit and prefix checks.
    for (char16_t c : std::u16string_view(cleaned).substr(cleaned.size() - 11)) {
        // Any non-digit inside those 11 characters, such as a letter or a full-width digit,
        // rejects the whole number.
        if (c < u'0' || c > u'9') return std::nullopt;
        last += char(c);
    }
    if (!isMobilePrefix(last)) return std::nullopt;
    return last;
}

bool AddressBookUtils::isNumerics(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string AddressBookUtils::getPhoneNumMD5(std::string_view number) {
    // The salt comes from the configuration, falling back to the built-in default. Hashes
    // therefore match across devices only when both use the same salt.
    std::string salted = std::string(number) + Configuration::stringForKeyPath(kPhoneHashSaltKeyPath, kDefaultPhoneHashSalt);
    return *Utils::generateHashCodeWithDataDataLength(Utils::kHashMD5, salted);
}
