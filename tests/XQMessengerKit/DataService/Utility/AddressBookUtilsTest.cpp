/*
 * Checks the address-book helpers against a JSON book written to the default path inside a
 * temporary home. The helpers clean phone numbers and hash them with a salt, build whole-book
 * record lists, and choose short names by locale. They also look people up by phone and record id,
 * write phones, addresses and images onto a person, and crop images to a size. The fixture pins
 * the locale, and tests that change configuration or locale rely on the teardown to restore them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/NSLocale.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/Utility/AddressBookUtils.h"

namespace {

// An independent digest text: MD5 hex in groups of eight, in angle brackets.
std::string md5DigestText(const std::string& text) {
    // The grouped text is built here from plain MD5 hex, not through the code under test, so the
    // format is checked independently. The 32 hex digits are split at 0, 8, 16 and 24 into four
    // space-separated groups.
    std::string hex = Digest::md5Hex(text);
    return "<" + hex.substr(0, 8) + " " + hex.substr(8, 8) + " " + hex.substr(16, 8) + " " + hex.substr(24, 8) + ">";
}

// The four people cover the filtering rules. Person 1 has a valid mobile and two emails, one
// unlabeled. Person 2 has only a landline and the latest modified time. Person 3 has a landline, a
// rejected 154 number, a full-width-bracketed mobile and a 145 number. Person 4 has only an
// organization and shares the 145 number with person 3.
const char* kBook = R"({"people": [
  {"id": 1, "firstName": "Lei", "lastName": "Wang",
   "phones": [{"label": "_$!<Mobile>!$_", "value": "+86 138-0000-0000"}],
   "emails": [{"label": "_$!<Home>!$_", "value": "w@example.com"}, {"label": "", "value": "x@example.com"}],
   "modified": 1300000000},
  {"id": 2, "firstName": "Desk", "lastName": "Office",
   "phones": [{"label": "_$!<Work>!$_", "value": "010-12345678"}], "modified": 1400000000},
  {"id": 3, "firstName": "San", "lastName": "Zhang",
   "phones": [{"label": "_$!<Work>!$_", "value": "010-12345678"},
              {"label": "_$!<Mobile>!$_", "value": "15412345678"},
              {"label": "_$!<Mobile>!$_", "value": "（0086）139 1234 5678"},
              {"label": "_$!<Main>!$_", "value": "14512345678"}],
   "modified": 1350000000},
  {"id": 4, "organization": "Acme",
   "phones": [{"label": "_$!<Main>!$_", "value": "14512345678"}], "modified": 1200000000}
]})";

// Each test gets a fresh temporary home, so the book file and saved state never leak between
// tests.
class AddressBookMatching : public ::testing::Test {
protected:
    void SetUp() override {
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    // Configuration overrides and the locale are process-wide, so they are reset even when a test
    // fails part way.
    void TearDown() override {
        Configuration::clearOverrides();
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    // The book's folder is created first so the atomic write has a directory to write into.
    void writeBook(const std::string& json) {
        std::filesystem::create_directories(std::filesystem::path(ABAddressBook::defaultPath()).parent_path());
        ASSERT_TRUE(AtomicFile::write(ABAddressBook::defaultPath(), json));
    }
    TemporaryHome home;
};

TEST_F(AddressBookMatching, CleaningNumbers) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // From these cases: a country prefix such as +86 or (0086) is dropped, and separators,
    // including full-width ones and the ideographic space, are removed. Only 11-digit numbers in
    // the accepted mobile ranges survive, so 150, 145, 147 and 189 pass while 154, 148 and 123
    // fail. Letters, ten digits and empty text give nothing.
    const Case cases[] = {
        {"+86 138-0000-0000", "13800000000"},
        {"（0086）139 1234 5678", "13912345678"},
        {"(0086)139,1234,5678", "13912345678"},
        {"139\u30001234－5678", "13912345678"},  // ideographic space, full-width hyphen
        {"010-12345678", std::nullopt},          // a landline: 10 digits
        {"15412345678", std::nullopt},
        {"15012345678", "15012345678"},
        {"14512345678", "14512345678"},
        {"14712345678", "14712345678"},
        {"14812345678", std::nullopt},
        {"18912345678", "18912345678"},
        {"12345678901", std::nullopt},
        {"1381234567a", std::nullopt},
        {"0.13812345678", "13812345678"},  // only the last 11 characters count
        {"", std::nullopt},
        {"1380000000", std::nullopt},
    };
    // Printing the input makes a failing case identifiable.
    for (const auto& c : cases) EXPECT_EQ(AddressBookUtils::getRightNum(c.in), c.out) << c.in;
    EXPECT_TRUE(AddressBookUtils::isNumerics("0123"));
    EXPECT_FALSE(AddressBookUtils::isNumerics("01a"));
    // Empty text does not count as numeric.
    EXPECT_FALSE(AddressBookUtils::isNumerics(""));
}

TEST_F(AddressBookMatching, PhoneHashIsTheSaltedDigestText) {
    // By default a fixed salt is appended to the number before digesting. The configuration key
    // path replaces that salt.
    EXPECT_EQ(AddressBookUtils::getPhoneNumMD5("13800000000"), md5DigestText("13800000000k7&w!r4qz"));
    Configuration::setOverride(AddressBookUtils::kPhoneHashSaltKeyPath, "pepper");
    EXPECT_EQ(AddressBookUtils::getPhoneNumMD5("13800000000"), md5DigestText("13800000000pepper"));
}

TEST_F(AddressBookMatching, WholeBookRecords) {
    writeBook(kBook);
    // All three lists leave out person 2, whose only number is a landline.
    Array all = AddressBookUtils::getAllContacts();
    ASSERT_EQ(all.size(), 3u);  // the landline-only person is left out
    EXPECT_EQ(all[0]["name"].stringValue(), "Lei Wang");
    EXPECT_EQ(all[0]["phone"].stringValue(), md5DigestText("13800000000k7&w!r4qz"));
    EXPECT_EQ(all[0]["mail"].stringValue(), "w@example.com");
    EXPECT_EQ(all[1]["name"].stringValue(), "San Zhang");
    EXPECT_EQ(all[1]["phone"].stringValue(), md5DigestText("13912345678k7&w!r4qz"));  // the first valid number
    EXPECT_EQ(all[1]["mail"].stringValue(), "");
    // A person with no first or last name is named by their organization.
    EXPECT_EQ(all[2]["name"].stringValue(), "Acme");

    Array md5 = AddressBookUtils::getAllContactsMD5();
    ASSERT_EQ(md5.size(), 3u);
    EXPECT_EQ(md5[1]["phone"].stringValue(), "13912345678");
    EXPECT_EQ(md5[1]["phoneMD5"].stringValue(), md5DigestText("13912345678k7&w!r4qz"));
    // The digest list holds exactly two keys per record, the cleaned number and its salted digest.
    EXPECT_EQ(md5[1].dictionaryPtr()->size(), 2u);

    // Sort order 1 orders by last name, putting Acme before Wang and Zhang. Here rawphone holds
    // the cleaned number, not its digest.
    Configuration::setOverride("addressBook.sortOrdering", 1);  // by last name
    Array sorted = AddressBookUtils::getAllContactsWithPhone();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]["name"].stringValue(), "Acme");
    EXPECT_EQ(sorted[1]["name"].stringValue(), "Lei Wang");
    EXPECT_EQ(sorted[1]["rawphone"].stringValue(), "13800000000");
    EXPECT_EQ(sorted[2]["rawphone"].stringValue(), "13912345678");

    // The latest change among persons with a mobile number (not the landline's later one).
    EXPECT_EQ(AddressBookUtils::getLastUpdateTime(), Date{1350000000});
}

TEST_F(AddressBookMatching, BooksWithoutMobileNumbers) {
    // A missing book gives epoch zero and empty lists rather than an error.
    EXPECT_EQ(AddressBookUtils::getLastUpdateTime(), Date{0});  // no book at all
    EXPECT_TRUE(AddressBookUtils::getAllContacts().empty());
    // A book whose only person has a landline behaves like no book.
    writeBook(R"({"people": [{"id": 1, "firstName": "Desk", "phones": [{"label": "", "value": "010-12345678"}],
                  "modified": 1400000000}]})");
    EXPECT_EQ(AddressBookUtils::getLastUpdateTime(), Date{0});
    EXPECT_TRUE(AddressBookUtils::getAllContactsWithPhone().empty());
    // Malformed JSON also gives empty results and epoch zero.
    writeBook("{not json");
    EXPECT_TRUE(AddressBookUtils::getAllContactsMD5().empty());
    EXPECT_EQ(AddressBookUtils::getLastUpdateTime(), Date{0});
}

TEST_F(AddressBookMatching, ShortNamesFollowTheLocale) {
    auto person = std::make_shared<ABPerson>();
    person->lastName = "Wang";
    person->firstName = "Lei";
    person->organization = "Acme";
    struct Case {
        const char* locale;
        const char* first;
        const char* last;
        const char* shortName;
    };
    // In Chinese and Japanese locales the last name comes first, joined by a space. In English
    // locales only the first name is used. A missing part falls back to the other one, and with
    // both empty the organization is used.
    const Case cases[] = {
        {"zh_CN", "Lei", "Wang", "Wang Lei"}, {"ja_JP", "Lei", "Wang", "Wang Lei"}, {"en_US", "Lei", "Wang", "Lei"},
        {"en", "Lei", "Wang", "Lei"},         {"zh_CN", "Lei", "", "Lei"},          {"zh_CN", "", "Wang", "Wang"},
        {"en_US", "", "Wang", "Wang"},        {"zh_CN", "", "", "Acme"},
    };
    for (const auto& c : cases) {
        NSLocale::setCurrentLocaleIdentifier(c.locale);
        person->firstName = c.first;
        person->lastName = c.last;
        EXPECT_EQ(AddressBookUtils::getShortName(person), c.shortName) << c.locale << " " << c.first << " " << c.last;
    }
    // With no names and no organization the short name is empty.
    person->organization.clear();
    EXPECT_EQ(AddressBookUtils::getShortName(person), "");
}

TEST_F(AddressBookMatching, LookupsByPhoneAndPerRecordReads) {
    writeBook(kBook);
    // `create` returns a wrapped book, and dereferencing it gives the book itself.
    auto book = *ABAddressBook::create();
    // Persons 2 and 3 share this number. Person 2 wins because lookups scan in book order, and 261
    // likewise finds person 3 before person 4.
    EXPECT_EQ(AddressBookUtils::getPersonNameByPhoneAddressBook("010-12345678", book), "Desk Office");  // first in book order
    EXPECT_EQ(AddressBookUtils::getPersonByPhoneAddressBook("14512345678", book)->recordID, 3);
    // The book stores "+86 138-0000-0000", so the cleaned form does not match. Lookups compare the
    // stored text exactly.
    EXPECT_EQ(AddressBookUtils::getPersonNameByPhoneAddressBook("13800000000", book), "");  // exact text only
    // Empty phone text or a null book yields no person.
    EXPECT_FALSE(AddressBookUtils::getPersonByPhoneAddressBook("", book));
    EXPECT_FALSE(AddressBookUtils::getPersonByPhoneAddressBook("14512345678", nullptr));

    // The full name falls back to the organization, and an unknown record id gives nullopt instead
    // of an empty name.
    EXPECT_EQ(AddressBookUtils::getFullNamePersonId(book, 4), "Acme");
    EXPECT_EQ(AddressBookUtils::getFullNamePersonId(book, 99), std::nullopt);
    // All four stored phones are returned, including the numbers the cleaning rules reject.
    EXPECT_EQ(AddressBookUtils::getPhonesWithAddressBookAddressBook(3, book)->size(), 4u);
    EXPECT_EQ(AddressBookUtils::getPhonesWithAddressBookAddressBook(99, book), std::nullopt);
    // Emails come back in stored order, including the unlabeled one.
    EXPECT_EQ(AddressBookUtils::getEmailsWithAddressBookAddressBook(1, book),
              (std::vector<std::string>{"w@example.com", "x@example.com"}));

    auto zhang = book->personWithRecordID(3);
    // Person 3 counts as having a cell phone. Person 2 does not, though it does have phones.
    EXPECT_TRUE(AddressBookUtils::hasCellPhones(zhang));
    EXPECT_FALSE(AddressBookUtils::hasCellPhones(book->personWithRecordID(2)));
    EXPECT_TRUE(AddressBookUtils::hasPhones(book->personWithRecordID(2)));
    EXPECT_FALSE(AddressBookUtils::hasEmails(zhang));
    // The stored label is unwrapped to its plain name. Index 4 is past the four phones, so the
    // result is nullopt.
    EXPECT_EQ(AddressBookUtils::getPhoneLabelIndex(zhang->phones, 0), "Work");
    EXPECT_EQ(AddressBookUtils::getPhoneLabelIndex(zhang->phones, 4), std::nullopt);
    // The modification date is the record's "modified" seconds.
    EXPECT_EQ(AddressBookUtils::copyModificationDate(zhang), Date{1350000000});
}

TEST_F(AddressBookMatching, WritersAndImages) {
    auto person = std::make_shared<ABPerson>();
    // A phone added this way gets the main label.
    EXPECT_TRUE(AddressBookUtils::addPhonePhone(person, "13800000000"));
    EXPECT_EQ(person->phones, (std::vector<ABLabeledValue>{{kABPersonPhoneMainLabel, "13800000000"}}));
    // A street-only address gets the home label and leaves city and country empty.
    EXPECT_TRUE(AddressBookUtils::addAddressStreet(person, "1 Road"));
    ASSERT_EQ(person->addresses.size(), 1u);
    EXPECT_EQ(person->addresses[0].street, "1 Road");
    EXPECT_EQ(person->addresses[0].label, kABHomeLabel);
    EXPECT_TRUE(person->addresses[0].city.empty() && person->addresses[0].country.empty());

    EXPECT_FALSE(AddressBookUtils::hasImageByPerson(person));
    EXPECT_FALSE(AddressBookUtils::getImageByPerson(person));
    // A wide image: red on the left half, blue on the right.
    std::vector<uint32_t> words(8 * 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) words[y * 8 + x] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    auto image = UIImage::imageWithCGImage(CGImage::create(8, 2, words, true));
    EXPECT_TRUE(AddressBookUtils::addImageImage(person, image));
    auto back = AddressBookUtils::getImageByPerson(person);
    ASSERT_TRUE(back);
    // The stored image round-trips pixel for pixel.
    EXPECT_TRUE(back->CGImage()->equalPixels(*image->CGImage()));

    // Scaled to cover 2 x 2 and cropped around the centre: the middle of the image.
    auto small = AddressBookUtils::getSmallImageSize(image, CGSize{2, 2});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), (CGSize{2, 2}));
    EXPECT_EQ(small->CGImage()->pixelAt(0, 0), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(small->CGImage()->pixelAt(1, 1), (CGPixel{0, 0, 255, 255}));
    // A null image or a zero width gives no result.
    EXPECT_FALSE(AddressBookUtils::getSmallImageSize(nullptr, CGSize{2, 2}));
    EXPECT_FALSE(AddressBookUtils::getSmallImageSize(image, CGSize{0, 2}));

    // Bytes that are not an image still count as "has image", but reading them gives nothing.
    person->imageData = Bytes{'x'};
    EXPECT_TRUE(AddressBookUtils::hasImageByPerson(person));
    EXPECT_FALSE(AddressBookUtils::getImageByPerson(person));  // unreadable
    // Adding a null image reports failure and removes the stored image data.
    EXPECT_FALSE(AddressBookUtils::addImageImage(person, nullptr));
    EXPECT_FALSE(person->imageData);
}

}  // namespace
