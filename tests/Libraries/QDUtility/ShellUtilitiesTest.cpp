// The shell's small utilities: hexadecimal forms, pinyin first letters, the retina
// rewrite of picture URLs and its tables, hardware names, the responder-chain
// search, hashes and the user nick holder.
#include <gtest/gtest.h>

#include "Libraries/QDUtility/NSData+HexDump.h"
#include "Libraries/QDUtility/NSString+HASHAddition.h"
#include "Libraries/QDUtility/Plist.h"
#include "Libraries/QDUtility/QDPinyinUtility.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Libraries/QDUtility/UIDeviceHardware.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

TEST(ShellUtilities, HexForms) {
    // Lowercase pairs with no separators; no bytes give an empty string.
    EXPECT_EQ(HexDump::hexval({0x0A, 0xFF}), "0aff");
    EXPECT_EQ(HexDump::hexval({}), "");
    EXPECT_EQ(HexDump::hexdump({}), "");
    Bytes data;
    // Bytes 0 to 9 become '0' to '9', byte 10 a space, and bytes 11 to 19 become 'a' + i, i.e. 'l'
    // to 's'.
    for (int i = 0; i < 20; ++i) data.push_back(uint8_t(i < 10 ? '0' + i : i == 10 ? ' ' : 'a' + i));
    // 16 bytes to a row with the hexadecimal offset in brackets, two uppercase groups of 8, then
    // the text in two groups where the space shows as '.'; the short second row is padded so its
    // text lines up.
    EXPECT_EQ(HexDump::hexdump(data),
              "[0000]   30 31 32 33 34 35 36 37   38 39 20 6C 6D 6E 6F 70   01234567 89.lmnop\n"
              "[0010]   71 72 73 74                                         qrst\n");
}

TEST(ShellUtilities, PinyinFirstLetters) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> letter;
    } cases[] = {
        {"重庆", "C"},  // 重 alone reads zhong
        {"厦门", "X"},  // 厦 alone reads sha
        {"长沙", "C"},
        {"长春市", "C"},
        {"长城", "Z"},  // the table's default reading of 长
        {"厦", "S"},
        {"北京", "B"},
        {"上海", "S"},
        {"阿坝", "A"},
        {"鄂尔多斯", "E"},
        {"abc", "#"},
        {"\xF0\xA0\x80\x80", "#"},  // beyond the table
        {"\xE9\xBE\xA6", "#"},      // U+9FA6, just past it
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        // Empty or missing text gives no letter; text outside the table gives '#'.
        EXPECT_EQ(QDPinyinUtility::pinYinFirstLetterOfString(c.text), c.letter);
    }
    // The per-character lookup answers a lowercase letter, while the string version answers
    // uppercase.
    EXPECT_EQ(QDPinyinUtility::letterOfCharacter(0x4E00), 'y');  // 一
    EXPECT_EQ(QDPinyinUtility::letterOfCharacter(0x9FA5), 'y');  // 龥 yu
    int letters = 0;
    for (char32_t c = QDPinyinUtility::kFirstCharacter; c <= QDPinyinUtility::kLastCharacter; ++c)
        letters += QDPinyinUtility::letterOfCharacter(c) != '#';
    // More than 20800 characters of the table's range have a letter.
    EXPECT_GT(letters, 20800);  // nearly every character has a reading
}

TEST(ShellUtilities, RetinaRewriteOfPictureURLs) {
    Value table = Value::dictionary({{"_160x160.jpg", "_310x310.jpg"}, {"_80x80.jpg", "_160x160.jpg"}});
    struct Case {
        std::string url, expected;
    } cases[] = {
        {"http://img.test/a.jpg_160x160.jpg", "http://img.test/a.jpg_310x310.jpg"},
        {"http://img.test/a.JPG_160x160.jpg", "http://img.test/a.JPG_310x310.jpg"},  // the name ends in .JPG
        {"http://img.test/a.jpg", "http://img.test/a.jpg"},                          // no size suffix
        {"http://img.test/a.jpg_100x100.jpg", "http://img.test/a.jpg_100x100.jpg"},  // not in the table
        {"http://img.test/a.png", "http://img.test/a.png"},
        {"http://img.test/a.JPG", "http://img.test/a.JPG"},
        {"", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Only a size suffix found in the table is replaced, whatever the case of the name's
        // extension; other URLs and the empty string come back unchanged.
        EXPECT_EQ(Plist::retinaURL(c.url, table), c.expected);
    }
    auto plist = Plist::instance();
    EXPECT_EQ(plist, Plist::instance());
    // On this scale-1 screen urlForDisplay leaves even a table suffix alone.
    EXPECT_FALSE(plist->retinaDisplay());  // a scale-1 screen: URLs stay as they are
    EXPECT_EQ(plist->urlForDisplay("http://img.test/a.jpg_160x160.jpg"), "http://img.test/a.jpg_160x160.jpg");
    // The built-in table holds the 160 x 160 suffix as a string.
    EXPECT_TRUE(plist->retinaCorrespondenceDic()["_160x160.jpg"].isString());
    EXPECT_EQ(plist->logisticsCompanyDic()["顺丰速运"], Value("logistics_logo_sf"));
    // The built-in picture list is empty.
    EXPECT_EQ(plist->jpgArray().count(), 0u);
}

TEST(ShellUtilities, HardwareNames) {
    UIDeviceHardware hardware;
    EXPECT_EQ(hardware.platform(), "iPad2,1");  // the configured machine
    // For the configured machine the display name is the machine identifier itself.
    EXPECT_EQ(hardware.platformString(), "iPad2,1");
    EXPECT_EQ(UIDeviceHardware::platformStringForMachine("iPad1,1"), "iPad");
    EXPECT_EQ(UIDeviceHardware::platformStringForMachine("iPhone3,2"), "iPhone 4");
    EXPECT_EQ(UIDeviceHardware::platformStringForMachine("iPod4,1"), "iPod Touch 4G");
    EXPECT_EQ(UIDeviceHardware::platformStringForMachine("i386"), "Simulator");
    EXPECT_EQ(UIDeviceHardware::systemMajorVersion(), 6);
    EXPECT_FALSE(UIDeviceHardware::isRetinaDisplay());
}

TEST(ShellUtilities, FirstViewControllerAlongTheResponderChain) {
    auto controller = std::make_shared<UIViewController>();
    auto child = std::make_shared<UIView>();
    auto grandchild = std::make_shared<UIView>();
    controller->view()->addSubview(child);
    child->addSubview(grandchild);
    // The search walks up from a nested view to the controller owning the view, and the
    // controller's own view finds it too.
    EXPECT_EQ(FindUIViewController::firstAvailableUIViewController(*grandchild), controller);
    EXPECT_EQ(FindUIViewController::firstAvailableUIViewController(*controller->view()), controller);
    auto lone = std::make_shared<UIView>();
    // A view with no controller above it gives none.
    EXPECT_EQ(FindUIViewController::firstAvailableUIViewController(*lone), nullptr);
}

TEST(ShellUtilities, HashesAndUserNick) {
    EXPECT_EQ(HASHAddition::stringFromMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HASHAddition::stringFromSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Empty input gives no digest rather than the digest of empty data.
    EXPECT_EQ(HASHAddition::stringFromMD5(""), std::nullopt);
    EXPECT_EQ(HASHAddition::stringFromSHA1(""), std::nullopt);
    QDUserHelper::setUserNick("buyer");
    EXPECT_EQ(QDUserHelper::userNick(), "buyer");
    // An empty nick is kept as an empty string.
    QDUserHelper::setUserNick("");
    EXPECT_EQ(QDUserHelper::userNick(), "");
}

}  // namespace
