/*
 * Checks the SPPub helpers case by case: input validators, hex colour parsing, device and screen
 * facts driven by configuration overrides, paths and file operations under the test home,
 * locale-aware sorting, image compositing, aspect-fit geometry, text conversions, the pasteboard
 * and crash-message caching. Table-driven tests run every row through one loop, so a failure
 * message names the checker and the input. Fixture tests (SPPubTest, an alias of KitTest) use its
 * home directory, resources path, clock and configuration overrides. SPPubChecks and SPPubGeometry
 * need none of that and use plain TEST.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KitTestSupport.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"

namespace fs = std::filesystem;

namespace {

using SPPubTest = KitTest;

// Reads the whole file in binary mode so the UTF-8 text written by SPPub is compared byte for
// byte, with no newline translation.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a w by h UIImage whose every pixel is colour, giving the image tests known pixels to
// probe.
std::shared_ptr<UIImage> filled(int w, int h, CGPixel colour) {
    return UIImage::imageWithCGImage(CGImage::createFilled(w, h, colour));
}

// The rows fix the validator rules: an expiry is four or six digits with a month of 01 to 12 (0020
// and 1320 fail); a CVV2 is three or four digits; a mobile number is exactly eleven ASCII digits;
// isNumber passes when the first character is an ASCII digit; isAllNumber accepts empty text and
// otherwise only ASCII digits.
TEST(SPPubChecks, InputChecks) {
    struct Case {
        // A plain function pointer, so every validator with this string_view signature can share
        // one table.
        bool (*check)(std::string_view);
        const char* name;
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {SPPub::isExpDateNumber, "expiry", "1299", true},
        {SPPub::isExpDateNumber, "expiry", "122014", true},
        {SPPub::isExpDateNumber, "expiry", "0120", true},
        {SPPub::isExpDateNumber, "expiry", "0020", false},
        {SPPub::isExpDateNumber, "expiry", "1320", false},
        {SPPub::isExpDateNumber, "expiry", "12/20", false},
        {SPPub::isExpDateNumber, "expiry", "123", false},
        {SPPub::isExpDateNumber, "expiry", "12201", false},
        {SPPub::isExpDateNumber, "expiry", "", false},
        {SPPub::isCVV2Number, "cvv2", "123", true},
        {SPPub::isCVV2Number, "cvv2", "1234", true},
        {SPPub::isCVV2Number, "cvv2", "12", false},
        {SPPub::isCVV2Number, "cvv2", "12345", false},
        {SPPub::isCVV2Number, "cvv2", "12a", false},
        {SPPub::isMobileNumber, "mobile", "00000000000", true},
        {SPPub::isMobileNumber, "mobile", "13800138000", true},
        {SPPub::isMobileNumber, "mobile", "1380013800", false},
        {SPPub::isMobileNumber, "mobile", "138001380001", false},
        {SPPub::isMobileNumber, "mobile", "138 0013800", false},
        {SPPub::isMobileNumber, "mobile", "１３８００１３８０００", false},  // full-width digits
        {SPPub::isNumber, "number", "", false},
        {SPPub::isNumber, "number", "1a", true},
        {SPPub::isNumber, "number", "a1", false},
        {SPPub::isNumber, "number", "１", false},
        {SPPub::isAllNumber, "all digits", "", true},
        {SPPub::isAllNumber, "all digits", "0123", true},
        {SPPub::isAllNumber, "all digits", "12 3", false},
        {SPPub::isAllNumber, "all digits", "-1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(c.text), c.expected) << c.name << " of \"" << c.text << "\"";

    // cleanNumber drops spaces and parentheses but keeps hyphens and tabs: "(010) 1234-5678" loses
    // "(", ")" and the space to give "0101234-5678", and a leading tab survives.
    EXPECT_EQ(SPPub::cleanNumber("(010) 1234-5678"), "0101234-5678");
    EXPECT_EQ(SPPub::cleanNumber(" 138 0013 8000 "), "13800138000");
    EXPECT_EQ(SPPub::cleanNumber("\t12"), "\t12");
}

// Expected channels are on a 0 to 255 scale; the loop multiplies the 0 to 1 components by 255 to
// compare. A leading "#", "0x" or "0X" and surrounding whitespace are accepted, and malformed
// input (three digits, wrong length, a non-hex digit, empty or non-ASCII text) is expected to give
// opaque black rather than fail.
TEST_F(SPPubTest, HexColours) {
    struct Case {
        const char* text;
        double r, g, b;
    };
    const Case cases[] = {
        {"#ff8800", 255, 136, 0},   {"0x00FF00", 0, 255, 0},  {"0X0000ff", 0, 0, 255}, {" #FFFFFF\n", 255, 255, 255},
        {"123456", 0x12, 0x34, 0x56}, {"abc", 0, 0, 0},        {"#FFFFF", 0, 0, 0},      {"#GG0000", 0, 0, 0},
        {"#FF00G0", 0, 0, 0},       {"#FF88001", 0, 0, 0},   {"", 0, 0, 0},            {"#中文中文", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Seeded with -1 so a component the call leaves unwritten cannot pass as 0.
        double r = -1, g = -1, b = -1, a = -1;
        ASSERT_TRUE(SPPub::colorWithHexString(c.text)->getRedGreenBlueAlpha(&r, &g, &b, &a)) << c.text;
        EXPECT_NEAR(r * 255, c.r, 1e-9) << c.text;
        EXPECT_NEAR(g * 255, c.g, 1e-9) << c.text;
        EXPECT_NEAR(b * 255, c.b, 1e-9) << c.text;
        // Every row expects full opacity, the black fallback included.
        EXPECT_EQ(a, 1.0) << c.text;
    }
}

// Overrides and the screen scale persist through the rest of the test, so each expectation depends
// on the steps before it.
TEST_F(SPPubTest, DeviceAndScreenFacts) {
    Configuration::setOverride("device.systemVersion", "4.3.1");
    // Only major and minor count: "4.3.1" reads as 4.3.
    EXPECT_FLOAT_EQ(SPPub::getOsVersion(), 4.3f);
    EXPECT_TRUE(SPPub::isGPSControlAvaliable());
    EXPECT_TRUE(SPPub::isMultitaskingSupported());
    Configuration::setOverride("device.cameraAvailable", true);
    EXPECT_TRUE(SPPub::isCameraControlAvailable());
    Configuration::setOverride("device.cameraAvailable", false);
    EXPECT_FALSE(SPPub::isCameraControlAvailable());

    // The fixture's main screen starts at scale 1 and 768 by 1024 points, so pixels equal points.
    EXPECT_FALSE(SPPub::isRetiaScreen());
    EXPECT_EQ(SPPub::getScreenXy(), (CGSize{768, 1024}));
    EXPECT_EQ(SPPub::getScreenPixel(), (CGSize{768, 1024}));
    // At scale 2 the point size stays the same while the pixel size doubles to 1536 by 2048.
    UIScreen::mainScreen()->setScale(2);
    EXPECT_TRUE(SPPub::isRetiaScreen());
    EXPECT_EQ(SPPub::getScreenXy(), (CGSize{768, 1024}));
    EXPECT_EQ(SPPub::getScreenPixel(), (CGSize{1536, 2048}));
    // With system version 3.1, getScreenPixel gives CGSizeZero even though the scale is still 2.
    Configuration::setOverride("device.systemVersion", "3.1");
    EXPECT_EQ(SPPub::getScreenPixel(), CGSizeZero);

    // availableMemory reports megabytes: 3 MiB plus 512 KiB is 3,670,016 bytes, which reads as
    // 3.5.
    Configuration::setOverride("device.freeMemoryBytes", 3 * 1024 * 1024 + 512 * 1024);
    EXPECT_DOUBLE_EQ(SPPub::availableMemory(), 3.5);
    // Zero free bytes is reported as 2147483647 rather than 0.
    Configuration::setOverride("device.freeMemoryBytes", 0);
    EXPECT_DOUBLE_EQ(SPPub::availableMemory(), 2147483647.0);
}

// Resource paths resolve to the fixture's resources directory; document and power-search paths
// both resolve to Documents under the fixture home.
TEST_F(SPPubTest, PathsAndFiles) {
    EXPECT_EQ(SPPub::getResourcePath(), resources.string());
    EXPECT_EQ(SPPub::bundleResourcePath(), resources.string());
    EXPECT_EQ(SPPub::assembleResourcePath("a.png"), resources.string() + "/a.png");
    fs::path documents = fs::path(home->path()) / "Documents";
    EXPECT_EQ(SPPub::documentPath(), documents.string());
    EXPECT_EQ(SPPub::getPowerSearchPath(), documents.string());
    EXPECT_EQ(SPPub::assemblePowerSearchPath("x"), (documents / "x").string());

    fs::path work = fs::path(home->path()) / "work";
    EXPECT_FALSE(SPPub::isDirectoryExist(work.string()));
    // createDirectory makes the intermediate directory a, and the repeated call shows it also
    // returns true when the directory already exists.
    EXPECT_TRUE(SPPub::createDirectory((work / "a" / "b").string()));
    EXPECT_TRUE(SPPub::createDirectory((work / "a" / "b").string()));
    EXPECT_TRUE(SPPub::isDirectoryExist((work / "a").string()));

    // Writing: a missing parent is made only when asked.
    fs::path text = work / "new" / "note.txt";
    // With the flag false the write fails because work/new is missing, and the directory is not
    // created.
    EXPECT_FALSE(SPPub::writeStringToPathAutomaticallyCreateDir("中文 text", text.string(), false));
    EXPECT_FALSE(fs::exists(work / "new"));
    EXPECT_TRUE(SPPub::writeStringToPathAutomaticallyCreateDir("中文 text", text.string(), true));
    EXPECT_EQ(fileText(text), "中文 text");
    EXPECT_TRUE(SPPub::isFileExist(text.string()));
    EXPECT_TRUE(SPPub::isDirectoryExist(text.string()));  // any item counts

    // Copies.
    EXPECT_TRUE(SPPub::copyFileStrDim(text.string(), (work / "copy.txt").string()));
    // The parent now exists, so an existing file is overwritten without the flag.
    EXPECT_TRUE(SPPub::writeStringToPathAutomaticallyCreateDir("changed", text.string(), false));
    EXPECT_TRUE(SPPub::copyFileStrDim(text.string(), (work / "copy.txt").string()));  // replaces the old copy
    EXPECT_EQ(fileText(work / "copy.txt"), "changed");
    // A missing source fails the copy.
    EXPECT_FALSE(SPPub::copyFileStrDim((work / "missing").string(), (work / "copy2.txt").string()));

    // The whole tree is copied, so the changed note appears under new2.
    EXPECT_TRUE(SPPub::copyDirectoryDim((work / "new").string(), (work / "new2").string()));
    EXPECT_EQ(fileText(work / "new2" / "note.txt"), "changed");
    // A destination that cannot be written (its parent is a file) is a failure, not a success.
    EXPECT_FALSE(SPPub::copyDirectoryDim((work / "new").string(), (text / "inside").string()));
    // A missing source fails, and the destination is not created.
    EXPECT_FALSE(SPPub::copyDirectoryDim((work / "absent").string(), (work / "new3").string()));
    EXPECT_FALSE(fs::exists(work / "new3"));

    // Entries come back as bare names from the top level only, so b inside a is not listed; a
    // missing directory gives a result that tests false.
    auto names = SPPub::getDirectoryContents(work.string());
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"a", "copy.txt", "new", "new2"}));
    EXPECT_FALSE(SPPub::getDirectoryContents((work / "absent").string()));

    // Once the file is gone a second delete returns false; deleting new2 succeeds even though it
    // still holds note.txt.
    EXPECT_TRUE(SPPub::deleteExistFile((work / "copy.txt").string()));
    EXPECT_FALSE(fs::exists(work / "copy.txt"));
    EXPECT_FALSE(SPPub::deleteExistFile((work / "copy.txt").string()));
    EXPECT_TRUE(SPPub::deleteExistFile((work / "new2").string()));
}

// Under en_US, sort ignores case and character width and compares digit runs as numbers: item1,
// Item2, item10 in numeric order, with full-width "ｂ" grouped with "B".
TEST_F(SPPubTest, SortIsCaseWidthAndNumberAware) {
    NSLocale::setCurrentLocaleIdentifier("en_US");
    EXPECT_EQ(SPPub::sort({"item10", "Item2", "item1", "ｂ", "a", "B"}),
              (std::vector<std::string>{"a", "B", "ｂ", "item1", "Item2", "item10"}));
    // Empty input gives an empty list.
    EXPECT_TRUE(SPPub::sort({}).empty());
}

TEST_F(SPPubTest, PicturesAreCombinedClippedAndShadowed) {
    auto red = filled(20, 10, {255, 0, 0, 255});
    auto blue = filled(5, 5, {0, 0, 255, 255});

    // The overlay is drawn at the base's top-left and the result keeps the base size: (2,2) is
    // blue, while (10,7) lies outside the 5 by 5 overlay and stays red.
    auto both = SPPub::addImageToImage(red, blue);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), (CGSize{20, 10}));
    EXPECT_EQ(both->CGImage()->pixelAt(2, 2), (CGPixel{0, 0, 255, 255}));
    EXPECT_EQ(both->CGImage()->pixelAt(10, 7), (CGPixel{255, 0, 0, 255}));
    // A missing base gives nullptr, while a missing overlay gives an image with the base's pixels.
    EXPECT_EQ(SPPub::addImageToImage(nullptr, blue), nullptr);
    EXPECT_EQ(SPPub::addImageToImage(red, nullptr)->CGImage()->pixelAt(2, 2), (CGPixel{255, 0, 0, 255}));

    // Corners become transparent; the centre and the middle of the left edge stay opaque red.
    auto round = SPPub::roundCorners(red);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->size(), (CGSize{20, 10}));
    EXPECT_EQ(round->CGImage()->pixelAt(0, 0).a, 0);
    EXPECT_EQ(round->CGImage()->pixelAt(19, 9).a, 0);
    EXPECT_EQ(round->CGImage()->pixelAt(10, 5), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(round->CGImage()->pixelAt(0, 5).a, 255);
    EXPECT_EQ(SPPub::roundCorners(nullptr), nullptr);

    // The shadow adds 10 to each dimension (20 by 10 becomes 30 by 20); the picture covers (5,5),
    // and a black shadow to its right fades toward the far edge.
    auto shadowed = SPPub::imageWithShadow(red);
    ASSERT_TRUE(shadowed);
    EXPECT_EQ(shadowed->size(), (CGSize{30, 20}));
    auto px = [&](int x, int y) { return shadowed->CGImage()->pixelAt(x, y); };
    EXPECT_EQ(px(5, 5), (CGPixel{255, 0, 0, 255}));  // the picture itself
    EXPECT_GT(px(21, 5).a, 0);                        // a black shadow beside it
    EXPECT_EQ(px(21, 5).r, 0);
    EXPECT_LT(px(29, 5).a, px(21, 5).a);              // fading away from it
    EXPECT_EQ(SPPub::imageWithShadow(nullptr), nullptr);
}

// Fits the image into the area keeping its aspect ratio, centres it, and truncates the results to
// integers. For example, 3 by 1 in 100 by 50 scales by width to 100 by 33.33, giving height 33 and
// y = (50 - 33.33) / 2 = 8.33, truncated to 8.
TEST(SPPubGeometry, AspectFitRectangles) {
    struct Case {
        CGSize area, image;
        CGRect expected;
    };
    const Case cases[] = {
        {{100, 50}, {200, 50}, {{0, 12}, {100, 25}}},   // wider: full width, centred vertically
        {{100, 50}, {10, 20}, {{37, 0}, {25, 50}}},     // taller: full height, centred horizontally
        {{100, 50}, {30, 15}, {{0, 0}, {100, 50}}},     // the same ratio: the whole area
        {{100, 50}, {3, 1}, {{0, 8}, {100, 33}}},       // truncated, never rounded
        {{100, 50}, {0, 10}, {{0, 0}, {0, 0}}},         // an empty picture
        {{0, 50}, {10, 10}, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SPPub::rectSizeWithImageAImageSize(c.area, c.image), c.expected)
            << NSStringFromCGSize(c.area) << " " << NSStringFromCGSize(c.image);
    // The same fit inside a rect, offset by its origin: 200 by 50 fits a 100 by 50 area at (0,12),
    // moved by (10,20) to (10,32).
    EXPECT_EQ(SPPub::getImageFitRectAImageSize(CGRectMake(10, 20, 100, 50), {200, 50}), CGRectMake(10, 32, 100, 25));
}

// Only http and https with a host are accepted.
TEST_F(SPPubTest, TextConversions) {
    EXPECT_TRUE(SPPub::validateUrl("http://pay.example.com/a?b=1"));
    EXPECT_TRUE(SPPub::validateUrl("https://pay.example.com"));
    EXPECT_FALSE(SPPub::validateUrl("ftp://pay.example.com"));
    EXPECT_FALSE(SPPub::validateUrl("http:///path"));
    EXPECT_FALSE(SPPub::validateUrl("not a url"));
    EXPECT_FALSE(SPPub::validateUrl(""));

    // Elements are joined with commas inside brackets, unquoted; a non-array gives "[]".
    EXPECT_EQ(SPPub::stringFromArray(Value::array()), "[]");
    EXPECT_EQ(SPPub::stringFromArray(Value::array({"a", 1, "中"})), "[a,1,中]");
    EXPECT_EQ(SPPub::stringFromArray(Value("text")), "[]");

    // A bracketed string is split on commas with spaces trimmed, and "[]" gives one empty string.
    // Strings lacking either bracket, numbers and arrays come back unchanged; a dictionary or nil
    // gives nil.
    Value parts = SPPub::arrayFromObject(Value("[a, b ,c]"));
    EXPECT_EQ(parts, Value::array({"a", "b", "c"}));
    EXPECT_EQ(SPPub::arrayFromObject(Value("[]")), Value::array({""}));
    EXPECT_EQ(SPPub::arrayFromObject(Value("plain")), Value("plain"));
    EXPECT_EQ(SPPub::arrayFromObject(Value("[")), Value("["));
    EXPECT_EQ(SPPub::arrayFromObject(Value(5)), Value(5));
    EXPECT_EQ(SPPub::arrayFromObject(Value::array({1})), Value::array({1}));
    EXPECT_TRUE(SPPub::arrayFromObject(Value::dictionary()).isNil());
    EXPECT_TRUE(SPPub::arrayFromObject(Value()).isNil());

    // The text is read in groups of four fields: a name, two numbers that may be decimal, and a
    // fourth that must be an integer. Names of complete valid groups are returned: "a,1.5,-2,3"
    // and "b,0.25,4.0,7" both qualify; a dangling group or an empty separator adds nothing.
    EXPECT_EQ(SPPub::parserDotAExpString(",", "a,1.5,-2,3,b,0.25,4.0,7"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SPPub::parserDotAExpString(";", "x;1;2;3;y;1;2"), (std::vector<std::string>{"x"}));  // incomplete group
    EXPECT_EQ(SPPub::parserDotAExpString(",", "a,one,2,3"), (std::vector<std::string>{}));
    EXPECT_EQ(SPPub::parserDotAExpString(",", "a,1,2,3.5"), (std::vector<std::string>{}));  // the last is an integer
    EXPECT_TRUE(SPPub::parserDotAExpString("", "a,1,2,3").empty());

    // A two-string array [real, shown] becomes "*", then the shown part after its first character,
    // then the real account in brackets: ("abc","xyz") gives "*yz (abc)". A plain string passes
    // through; any other shape gives nullopt.
    EXPECT_EQ(SPPub::getShowAccount(Value::array({"abc", "xyz"})), "*yz (abc)");
    EXPECT_EQ(SPPub::getShowAccount(Value::array({"abc", ""})), "* (abc)");
    EXPECT_EQ(SPPub::getShowAccount(Value("buyer")), "buyer");
    EXPECT_EQ(SPPub::getShowAccount(Value::array({"abc"})), std::nullopt);
    EXPECT_EQ(SPPub::getShowAccount(Value::array({"abc", 1})), std::nullopt);
    EXPECT_EQ(SPPub::getShowAccount(Value(3)), std::nullopt);
    // Takes the text after the last "(" and drops the final character; text without "(" is
    // returned whole.
    EXPECT_EQ(SPPub::getRealAccount("*yz (abc)"), "abc");
    EXPECT_EQ(SPPub::getRealAccount("*yz (a(b)c)"), "b)c");  // after the last "("
    EXPECT_EQ(SPPub::getRealAccount("plain"), "plain");
    EXPECT_EQ(SPPub::getRealAccount("no bracket)"), "no bracket)");
    EXPECT_EQ(SPPub::getRealAccount("()"), "");
}

// Only string values reach the pasteboard; a number or nil is refused, and the earlier text stays.
TEST_F(SPPubTest, PasteboardAndLog) {
    EXPECT_TRUE(SPPub::copyToPasteboard(Value("6225 1234")));
    EXPECT_EQ(SPPub::getFromPasteboard(), "6225 1234");
    EXPECT_FALSE(SPPub::copyToPasteboard(Value(12)));
    EXPECT_FALSE(SPPub::copyToPasteboard(Value()));
    EXPECT_EQ(SPPub::getFromPasteboard(), "6225 1234");
    SPPub::printRunLog(std::nullopt);
    SPPub::printRunLog("run log");
}

// Timestamps are 19 characters, with "-" at index 4 and ":" at 13; the clock advances between
// reports so keys differ. Each message is stored once, under the time of its first report, as
// "type#message". A repeat is skipped even with another type, and a "#" inside the message is
// kept.
TEST_F(SPPubTest, CrashMessagesAreKeptOncePerMessage) {
    EXPECT_EQ(SPPub::currentDateStringPresentation().size(), 19u);
    std::string first = SPPub::currentDateStringPresentation();
    SPPub::cacheCrashStackWithMessageType("boom", "exception");
    clock->advance(2);
    SPPub::cacheCrashStackWithMessageType("boom", "signal");  // the same message again
    clock->advance(2);
    std::string third = SPPub::currentDateStringPresentation();
    SPPub::cacheCrashStackWithMessageType("other#part", "signal");
    clock->advance(2);
    SPPub::cacheCrashStackWithMessageType("other#part", "signal");

    // Relaunching reloads the defaults from disk, so the checks below see only what was persisted.
    home->relaunch();
    Value stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey("CallStackMsg");
    ASSERT_TRUE(stored.isDictionary());
    EXPECT_EQ(stored.count(), 2u);
    EXPECT_EQ(stored[first], Value("exception#boom"));
    EXPECT_EQ(stored[third], Value("signal#other#part"));
    EXPECT_NE(first, third);
    EXPECT_EQ(first.substr(4, 1), "-");
    EXPECT_EQ(first.substr(13, 1), ":");
}

}  // namespace
