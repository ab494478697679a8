// Friend matching by phone number over the device's address book: each person's
// first mainland-China mobile number, hashed with a salt so that the number
// itself need not leave the device, lookups by phone, display names in the
// locale's name order and a few writers for person records.
//
// Phone hash: the MD5 digest text (Utils) of the cleaned 11-digit number
// followed by the salt "secrets.phoneHashSalt" of the configuration
// (kDefaultPhoneHashSalt when it is not set; the peer matches hashes made with
// that value). Whole-book reads open the book themselves and answer empty lists
// when it cannot be read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Device/ABAddressBook.h"
#include "Platform/Runtime/Value.h"

class UIImage;

class AddressBookUtils {
public:
    AddressBookUtils() = delete;

    static constexpr const char* kPhoneHashSaltKeyPath = "secrets.phoneHashSalt";
    static constexpr const char* kDefaultPhoneHashSalt = "k7&w!r4qz";

    // Records (dictionaries of strings) of the persons with a valid mobile number,
    // each once with its first valid number:
    // {"name", "phone" (hash), "mail"} in book order,
    static Array getAllContacts();
    // {"name", "phone" (hash), "rawphone" (cleaned number), "mail"} sorted by name,
    static Array getAllContactsWithPhone();
    // {"phoneMD5" (hash), "phone" (cleaned number)} in book order.
    static Array getAllContactsMD5();
    // Every person sorted by name in the user's sort ordering.
    static std::vector<std::shared_ptr<ABPerson>> sortAllContacts(const std::shared_ptr<ABAddressBook>& book);
    // The latest modification among persons with a valid mobile number; 1970 when none.
    static Date getLastUpdateTime();

    static std::string getFullName(const std::shared_ptr<ABPerson>& person);
    static std::optional<std::string> getFullNamePersonId(const std::shared_ptr<ABAddressBook>& book, int32_t recordID);
    // "Last First" in CN, TW, KR and JP locales, else the first name (or the last);
    // the organization when there are no names.
    static std::string getShortName(const std::shared_ptr<ABPerson>& person);

    static std::vector<std::string> getPhones(const std::shared_ptr<ABPerson>& person);
    static std::optional<std::vector<std::string>> getPhonesWithAddressBookAddressBook(
        int32_t recordID, const std::shared_ptr<ABAddressBook>& book);
    static bool hasPhones(const std::shared_ptr<ABPerson>& person);
    // The label of the value at index without its "_$!<" ">!$_" marks; nothing past the end.
    static std::optional<std::string> getPhoneLabelIndex(const std::vector<ABLabeledValue>& values, size_t index);
    static bool hasCellPhones(const std::shared_ptr<ABPerson>& person);
    static std::optional<std::string> getFirstCellPhoneNum(const std::shared_ptr<ABPerson>& person);
    static bool isCellPhoneNum(std::string_view phone) { return !phone.empty(); }

    static std::vector<std::string> getEmails(const std::shared_ptr<ABPerson>& person);
    static bool hasEmails(const std::shared_ptr<ABPerson>& person);
    // The empty string when there is none.
    static std::string getFirstEmail(const std::shared_ptr<ABPerson>& person);
    static std::optional<std::vector<std::string>> getEmailsWithAddressBookAddressBook(
        int32_t recordID, const std::shared_ptr<ABAddressBook>& book);

    static std::shared_ptr<UIImage> getImageByPerson(const std::shared_ptr<ABPerson>& person);
    static bool hasImageByPerson(const std::shared_ptr<ABPerson>& person);
    // The image scaled to cover the size and cropped to it around its centre.
    static std::shared_ptr<UIImage> getSmallImageSize(const std::shared_ptr<UIImage>& image, CGSize size);
    static Date copyModificationDate(const std::shared_ptr<ABPerson>& person);

    // Writers; YES on success.
    static bool addPhonePhone(const std::shared_ptr<ABPerson>& person, const std::string& phone);
    static bool addAddressStreet(const std::shared_ptr<ABPerson>& person, const std::string& street);
    static bool addImageImage(const std::shared_ptr<ABPerson>& person, const std::shared_ptr<UIImage>& image);

    // The first person in book order with a phone value equal to phone.
    static std::shared_ptr<ABPerson> getPersonByPhoneAddressBook(std::string_view phone,
                                                                 const std::shared_ptr<ABAddressBook>& book);
    static std::string getPersonNameByPhoneAddressBook(std::string_view phone,
                                                       const std::shared_ptr<ABAddressBook>& book);

    // The cleaned 11-digit mainland mobile number of a phone text, or nothing.
    static std::optional<std::string> getRightNum(std::string_view phone);
    // Whether the text is ASCII digits only (and not empty).
    static bool isNumerics(std::string_view s);
    static std::string getPhoneNumMD5(std::string_view number);
};
