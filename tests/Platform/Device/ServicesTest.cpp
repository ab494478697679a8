/*
 * Tests the device service objects: the photo album, the general pasteboard, the URL opener, local
 * notifications and the address book. The album and address-book tests hold a TemporaryHome for
 * their whole body, and every file they write or read is reached through folderPath() or
 * defaultPath(). The URL and notification tests share process-wide static state, so each clears or
 * resets it at its start and again at its end. The pasteboard test measures its change count
 * against the value it finds, not against zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Device/ABAddressBook.h"
#include "Platform/Device/LocalNotificationCenter.h"
#include "Platform/Device/PhotoAlbum.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// Pictures are numbered in save order, and savedPhotoPaths() lists only those numbered files, in
// that order. A stray notes.txt is written between the two saves to show that other files in the
// folder are skipped.
TEST(PhotoAlbumTest, PicturesAreNumberedFilesUnlessTheAlbumRefuses) {
    TemporaryHome home;
    EXPECT_TRUE(PhotoAlbum::savedPhotoPaths().empty());
    Bytes first{1, 2, 3}, second{4, 5};
    auto one = PhotoAlbum::savePNGData(first);
    ASSERT_TRUE(one);
    // The first picture in an empty album gets the number 0001, padded to four digits.
    EXPECT_EQ(*one, PhotoAlbum::folderPath() + "/IMG_0001.png");
    // A file of another name in the folder is no picture of the album.
    std::ofstream(PhotoAlbum::folderPath() + "/notes.txt") << "x";
    auto two = PhotoAlbum::savePNGData(second);
    ASSERT_TRUE(two);
    EXPECT_EQ(PhotoAlbum::savedPhotoPaths(), (std::vector<std::string>{*one, *two}));
    std::ifstream in(*two, std::ios::binary);
    // The file holds exactly the bytes that were passed in, here 04 05.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x04\x05"));

    // The failure switch is global, so it is turned off again before the ASSERT below. An early
    // return from that ASSERT would otherwise leave it on for later tests.
    PhotoAlbum::setSavingFails(true);
    auto refused = PhotoAlbum::savePNGData(first);
    PhotoAlbum::setSavingFails(false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error()->domain(), PhotoAlbum::kErrorDomain);
    // A refused save leaves no file behind, so the album still counts two pictures.
    EXPECT_EQ(PhotoAlbum::savedPhotoPaths().size(), 2u);
}

TEST(Pasteboard, StringAndImage) {
    auto board = UIPasteboard::generalPasteboard();
    // The general pasteboard is shared, so the count is read relative to its current value. Each
    // setter adds one, which is why two sets give before + 2.
    int64_t before = board->changeCount();
    board->setString("http://m.quenda.example/item.htm?id=1");
    EXPECT_EQ(board->string(), "http://m.quenda.example/item.htm?id=1");
    board->setImage(Value(Bytes{1, 2}));
    // Setting an image drops the string held before, so string() is empty afterwards.
    EXPECT_FALSE(board->string());
    EXPECT_TRUE(board->image().isData());
    EXPECT_EQ(board->changeCount(), before + 2);
}

TEST(URLOpenerTest, RecordsAndAnswersFromTheSchemes) {
    URLOpener::clearOpenedURLs();
    URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "ITMS-APPS"});
    EXPECT_TRUE(URLOpener::canOpenURL("HTTP://example.com/"));
    EXPECT_TRUE(URLOpener::canOpenURL("itms-apps://itunes.example/app/id1"));
    EXPECT_FALSE(URLOpener::canOpenURL("tel:0"));
    // Text with no "scheme:" and text with an empty scheme before the colon are never openable.
    EXPECT_FALSE(URLOpener::canOpenURL("no scheme here"));
    EXPECT_FALSE(URLOpener::canOpenURL(":nothing"));
    EXPECT_TRUE(URLOpener::openURL("http://example.com/a"));
    // A refused openURL is not recorded; openedURLs() below holds only the one accepted URL.
    EXPECT_FALSE(URLOpener::openURL("tel:10086"));
    EXPECT_EQ(URLOpener::openedURLs(), std::vector<std::string>{"http://example.com/a"});
    // An empty list means nothing is openable. That differs from nullopt, which goes back to the
    // configured schemes.
    URLOpener::setOpenableSchemes(std::vector<std::string>{});
    EXPECT_FALSE(URLOpener::canOpenURL("http://example.com/"));
    URLOpener::setOpenableSchemes(std::nullopt);  // back to the configuration
    EXPECT_TRUE(URLOpener::canOpenURL("https://example.com/"));
    // The recorded URLs are cleared so that later tests start with none.
    URLOpener::clearOpenedURLs();
}

TEST(LocalNotifications, RecordedWithTheBadge) {
    // The center is static; reset() starts the test from empty lists and a zero badge.
    LocalNotificationCenter::reset();
    auto n = std::make_shared<UILocalNotification>();
    n->alertBody = "新消息";
    n->fireDate = Date{1300000000};
    n->applicationIconBadgeNumber = 3;
    n->userInfo = Value::dictionary({{"sessionId", "x"}});
    LocalNotificationCenter::scheduleLocalNotification(n);
    LocalNotificationCenter::presentLocalNotificationNow(n);
    LocalNotificationCenter::setApplicationIconBadgeNumber(5);
    // Presenting the same notification neither removes it from the scheduled list nor adds it
    // there again, so exactly one stays scheduled.
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(LocalNotificationCenter::presentedLocalNotifications()[0]->alertBody, "新消息");
    // The explicit badge call wins over the notification's own badge number of 3.
    EXPECT_EQ(LocalNotificationCenter::applicationIconBadgeNumber(), 5);
    LocalNotificationCenter::cancelLocalNotification(n);
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().empty());
    // reset() also puts the badge back to 0, not only the lists.
    LocalNotificationCenter::reset();
    EXPECT_EQ(LocalNotificationCenter::applicationIconBadgeNumber(), 0);
}

TEST(AddressBook, ReadWriteAndSort) {
    TemporaryHome home;
    // No file: an empty book.
    auto empty = ABAddressBook::create();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE((*empty)->allPeople().empty());

    // The file's folder must exist before the ofstream can write the fixture.
    fs::create_directories(fs::path(ABAddressBook::defaultPath()).parent_path());
    std::ofstream(ABAddressBook::defaultPath()) << R"({"people": [
      {"id": 7, "firstName": "Lei", "lastName": "Wang",
       "phones": [{"label": "_$!<Mobile>!$_", "value": "+86 139-1234-5678"}, {"label": "_$!<Home>!$_", "value": "010-12345678"}],
       "emails": [{"label": "_$!<Work>!$_", "value": "wang@example.com"}], "modified": 1300000000},
      {"firstName": "", "lastName": "", "organization": "Acme", "image": "AAEC"},
      {"id": 3, "firstName": "Ann", "lastName": "Zhao"},
      "not a person"
    ]})";
    auto book = ABAddressBook::create();
    ASSERT_TRUE(book.ok()) << book.error()->description();
    auto& people = (*book)->allPeople();
    // The string entry is not an object and is dropped, leaving three people.
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0]->compositeName(), "Lei Wang");
    EXPECT_EQ(people[0]->compositeName(kABPersonSortByLastName), "Wang Lei");
    // When both names are empty, compositeName() falls back to the organization.
    EXPECT_EQ(people[1]->compositeName(), "Acme");
    // The entry without an id gets one past the largest id in the file (7 + 1 = 8), not one past 3
    // and not its position.
    EXPECT_EQ(people[1]->recordID, 8);  // a fresh id after the largest
    // The "image" field is Base64 text, decoded here to the bytes 0, 1, 2.
    EXPECT_EQ(*people[1]->imageData, (Bytes{0, 1, 2}));
    EXPECT_EQ(people[0]->phones[0].value, "+86 139-1234-5678");
    // localizedLabel() turns the wrapped system label into its plain word.
    EXPECT_EQ(ABPerson::localizedLabel(people[0]->phones[0].label), "Mobile");
    EXPECT_EQ(people[0]->modificationDate.timeIntervalSince1970, 1300000000);
    EXPECT_EQ((*book)->personWithRecordID(3)->firstName, "Ann");
    EXPECT_FALSE((*book)->personWithRecordID(99));

    // In last-name order, the organization-only entry sorts by "Acme", which puts it before both
    // last names.
    auto byLast = (*book)->allPeopleSortedByName(kABPersonSortByLastName);
    EXPECT_EQ(byLast[0]->organization, "Acme");
    EXPECT_EQ(byLast[1]->lastName, "Wang");
    EXPECT_EQ(byLast[2]->lastName, "Zhao");

    // Writers, then a fresh read of the file.
    people[0]->setPhones({{kABPersonPhoneMainLabel, "13912345678"}});
    people[0]->setAddresses({{kABHomeLabel, "长安街 1 号", "", "", "", ""}});
    people[0]->setImageData(Bytes{9, 9});
    EXPECT_GT(people[0]->modificationDate.timeIntervalSince1970, 1300000000);
    // addPerson() appends to the book and returns the new entry, which is edited in place before
    // save().
    auto added = (*book)->addPerson();
    added->firstName = "New";
    ASSERT_TRUE((*book)->save().ok());
    // A second create() reads the saved file again, so these checks cover the save format and not
    // memory.
    auto again = ABAddressBook::create();
    ASSERT_TRUE(again.ok());
    ASSERT_EQ((*again)->allPeople().size(), 4u);
    auto wang = (*again)->personWithRecordID(7);
    EXPECT_EQ(wang->phones, (std::vector<ABLabeledValue>{{kABPersonPhoneMainLabel, "13912345678"}}));
    EXPECT_EQ(wang->addresses[0].street, "长安街 1 号");
    EXPECT_EQ(*wang->imageData, (Bytes{9, 9}));
    // The person added last is also last after reading back: the file keeps the order of the
    // people.
    EXPECT_EQ((*again)->allPeople()[3]->firstName, "New");
}

TEST(AddressBook, UnreadableFileIsAnErrorAndStaysUntouched) {
    TemporaryHome home;
    fs::create_directories(fs::path(ABAddressBook::defaultPath()).parent_path());
    // The text is cut off inside the array, so it is not valid JSON.
    std::ofstream(ABAddressBook::defaultPath()) << "{\"people\": [";
    auto book = ABAddressBook::create();
    EXPECT_FALSE(book.ok());
    std::ifstream in(ABAddressBook::defaultPath());
    std::string content((std::istreambuf_iterator<char>(in)), {});
    // The failed read leaves the file byte for byte as it was; it is not replaced with an empty
    // book.
    EXPECT_EQ(content, "{\"people\": [");
}

}  // namespace
