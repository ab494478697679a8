/*
 * Tests NSBundle against a throwaway resources tree. The Bundle fixture writes an Info.plist,
 * plain and nested resources, 1x and 2x images, .strings tables in UTF-8 and UTF-16, a regional
 * .lproj table and a symlink pointing outside. It then points ApplicationEnvironment at that
 * folder, so NSBundle::mainBundle reads it. TearDown restores the previous resources directory.
 * The tests cover info keys, lookup by name, type and subdirectory, confinement of names to the
 * bundle, localized string fallbacks, scale-aware image lookup, and a new main bundle after the
 * directory changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A resources folder of its own for each test, with the real one restored after.
class Bundle : public ::testing::Test {
protected:
    TemporaryHome home;
    // Members initialize in declaration order. So home exists before root is built from its path,
    // and previous captures the resources directory before SetUp replaces it.
    fs::path root = fs::path(home.path()) / "Resources";
    std::string previous = ApplicationEnvironment::resourcesDirectory();

    void SetUp() override {
        writeFile(root / "Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.example.test</string>
<key>CFBundleVersion</key><string>1.9</string>
<key>CFBundleShortVersionString</key><string>1.9.0</string>
<key>CFBundleDevelopmentRegion</key><string>zh_CN</string>
</dict></plist>)");
        writeFile(root / "ticket_city.json", "[]");
        writeFile(root / "Hollo.bundle/EmoticonInfo.plist", "<plist><dict/></plist>");
        writeFile(root / "SP4QuendaRes.bundle/pay.png", "png");
        writeFile(root / "shop_check_box.png", "1x");
        writeFile(root / "shop_check_box@2x.png", "2x");
        writeFile(root / "only_double@2x.png", "2x");
        writeFile(root / "Localizable.strings", R"(/* comment */
"编 辑" = "编辑";  // trailing comment
"quote" = "say \"hi\"\n";
"unicode" = "\U4e2d\u6587";
plain = value;
)");
        // The regional table adds a key of its own and a conflicting "quote"; the tests expect the
        // top-level "quote" to win and "regional" still to be found.
        writeFile(root / "zh_CN.lproj/Localizable.strings", "\"regional\" = \"地区\";\n\"quote\" = \"overridden by the top level\";\n");
        // A UTF-16 table with a byte-order mark.
        std::u16string u16 = u"\"Loading...\" = \"加载中...\";";
        // FF FE is the little-endian byte-order mark, and each UTF-16 unit is appended low byte
        // first to match it. The text has no surrogate pairs, so one unit per character suffices.
        std::string bytes = "\xFF\xFE";
        for (char16_t c : u16) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
        writeFile(root / "TF.strings", bytes);
        writeFile(fs::path(home.path()) / "outside.txt", "secret");
        // link.txt sits inside the bundle but resolves to a file outside it, for the confinement
        // test.
        fs::create_symlink(fs::path(home.path()) / "outside.txt", root / "link.txt");
        // This is set last, so the main bundle sees the complete tree.
        ApplicationEnvironment::setResourcesDirectory(root.string());
    }
    void TearDown() override { ApplicationEnvironment::setResourcesDirectory(previous); }
};

TEST_F(Bundle, InfoDictionary) {
    auto b = NSBundle::mainBundle();
    EXPECT_EQ(b->bundlePath(), root.string());
    EXPECT_EQ(b->bundleIdentifier(), "com.example.test");
    EXPECT_EQ(b->objectForInfoDictionaryKey("CFBundleVersion").stringValue(), "1.9");
    EXPECT_EQ(b->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue(), "1.9.0");
    // A missing key gives a Value that tests false.
    EXPECT_FALSE(b->objectForInfoDictionaryKey("Missing"));
}

TEST_F(Bundle, ResourcesByNameAndType) {
    auto b = NSBundle::mainBundle();
    EXPECT_EQ(b->pathForResourceOfType("ticket_city", "json"), (root / "ticket_city.json").string());
    // A name that already carries its extension, with an empty type, finds the same file.
    EXPECT_EQ(b->pathForResourceOfType("ticket_city.json", ""), (root / "ticket_city.json").string());
    EXPECT_EQ(b->pathForResourceOfType("Hollo.bundle/EmoticonInfo", "plist"),
              (root / "Hollo.bundle/EmoticonInfo.plist").string());
    EXPECT_EQ(b->pathForResourceOfTypeInDirectory("EmoticonInfo", "plist", "Hollo.bundle"),
              (root / "Hollo.bundle/EmoticonInfo.plist").string());
    EXPECT_FALSE(b->pathForResourceOfType("ticket_city", "plist"));
    EXPECT_FALSE(b->pathForResourceOfType("Hollo.bundle", ""));  // folders are not resources

    // Folders are not resources, so value_or supplies the folder path that bundleWithPath opens as
    // a bundle of its own.
    auto sub = NSBundle::bundleWithPath(b->pathForResourceOfType("SP4QuendaRes", "bundle").value_or((root / "SP4QuendaRes.bundle").string()));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pathForResourceOfType("pay", "png"), (root / "SP4QuendaRes.bundle/pay.png").string());
    EXPECT_FALSE(NSBundle::bundleWithPath((root / "missing.bundle").string()));
    // Three PNGs sit at the top level: both check-box files and only_double@2x. pay.png inside the
    // sub-bundle is not counted.
    EXPECT_EQ(b->pathsForResourcesOfType("png").size(), 3u);
}

TEST_F(Bundle, NamesNeverLeaveTheBundle) {
    auto b = NSBundle::mainBundle();
    // A parent step, an absolute path, a climb out through a subfolder and the symlink each return
    // nothing, even though outside.txt exists.
    for (const char* name : {"../outside", "/etc/passwd", "Hollo.bundle/../../outside", "link"})
        EXPECT_FALSE(b->pathForResourceOfType(name, "txt")) << name;
    EXPECT_FALSE(b->pathForResourceOfTypeInDirectory("outside", "txt", ".."));
    // Using ".." as the subdirectory lists nothing either.
    EXPECT_TRUE(b->pathsForResourcesOfType("txt", "..").empty());
}

TEST_F(Bundle, LocalizedStringsFallBackToTheKey) {
    auto b = NSBundle::mainBundle();
    EXPECT_EQ(b->localizedStringForKeyValueTable("编 辑"), "编辑");
    EXPECT_EQ(b->localizedStringForKeyValueTable("quote"), "say \"hi\"\n");
    EXPECT_EQ(b->localizedStringForKeyValueTable("unicode"), "中文");
    EXPECT_EQ(b->localizedStringForKeyValueTable("plain"), "value");
    EXPECT_EQ(b->localizedStringForKeyValueTable("regional"), "地区");
    // A key found in no table comes back as the key itself, unless a default value is given.
    EXPECT_EQ(b->localizedStringForKeyValueTable("OK"), "OK");
    EXPECT_EQ(b->localizedStringForKeyValueTable("OK", "好"), "好");
    EXPECT_EQ(b->localizedStringForKeyValueTable("Loading...", "", "TF"), "加载中...");
    // The translated text is not a key in TF, so it falls back to itself.
    EXPECT_EQ(b->localizedStringForKeyValueTable("加载中...", "", "TF"), "加载中...");
    EXPECT_EQ(b->localizedStringForKeyValueTable("x", "", "NoSuchTable"), "x");
    EXPECT_EQ(NSLocalizedString("编 辑"), "编辑");
}

TEST_F(Bundle, NamedImagesPreferTheScreensResolution) {
    auto b = NSBundle::mainBundle();
    // At scale 1 the plain file is chosen over its @2x sibling.
    auto one = b->pathForImageNamed("shop_check_box", 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->path, (root / "shop_check_box.png").string());
    EXPECT_EQ(one->scale, 1);
    // A name with its extension, at scale 2, picks the @2x file.
    auto two = b->pathForImageNamed("shop_check_box.png", 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->path, (root / "shop_check_box@2x.png").string());
    EXPECT_EQ(two->scale, 2);
    // Only a @2x file exists, so scale 1 falls back to it and reports scale 2.
    auto onlyDouble = b->pathForImageNamed("only_double", 1);
    ASSERT_TRUE(onlyDouble);
    EXPECT_EQ(onlyDouble->scale, 2);
    EXPECT_FALSE(b->pathForImageNamed("swarm_itemview_default", 2));
    EXPECT_FALSE(b->pathForImageNamed("../outside", 1));
}

TEST_F(Bundle, ChangingTheResourcesDirectoryGivesANewMainBundle) {
    // The earlier bundle keeps its own info after setResourcesDirectory, while mainBundle returns
    // one for the new folder; TearDown restores the fixture's directory.
    auto before = NSBundle::mainBundle();
    fs::path other = fs::path(home.path()) / "Other";
    writeFile(other / "Info.plist", "<plist><dict><key>CFBundleIdentifier</key><string>other</string></dict></plist>");
    ApplicationEnvironment::setResourcesDirectory(other.string());
    EXPECT_EQ(NSBundle::mainBundle()->bundleIdentifier(), "other");
    EXPECT_EQ(before->bundleIdentifier(), "com.example.test");
}

}  // namespace
