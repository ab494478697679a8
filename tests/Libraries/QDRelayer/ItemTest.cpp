// Share items: their constructors, custom values and the dictionary form the offline
// queue keeps on disk.
#include <gtest/gtest.h>

#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// Builds a 4 by 4 picture filled with a single colour. Tests can then put a real, non-null image
// into items without reading a file.
std::shared_ptr<UIImage> itemTestPicture() {
    auto context = CGContext::createBitmap(CGSizeMake(4, 4));
    context->setFillColor(CGColor::rgba(1, 0, 0));
    context->fillRect(CGRectMake(0, 0, 4, 4));
    return UIImage::imageWithCGImage(context->makeImage());
}

}  // namespace

// Checks each factory against the share type it sets and the payload fields it fills. The table
// reads URL as 1, text as 2, image as 3 and file as 4, and a default-constructed item reads 0.
TEST(RLYItemTest, ConstructorsGiveTheTypesWithTheirFields) {
    auto url = NSURL::URLWithString("http://item.example/1");
    auto picture = itemTestPicture();
    struct Case {
        std::shared_ptr<RLYItem> item;
        int type;
        bool hasURL, hasImage, hasText, hasData;
        std::optional<std::string> title;
    };
    // Each row gives the expected presence of URL, image, text and data. The title column is
    // nullopt for factories that take no title, so title() must stay empty rather than take a
    // default.
    for (const Case& c : std::initializer_list<Case>{
             {RLYItem::URL(url), 1, true, false, false, false, std::nullopt},
             {RLYItem::URLTitle(url, "宝贝"), 1, true, false, false, false, "宝贝"},
             {RLYItem::image(picture), 3, false, true, false, false, std::nullopt},
             {RLYItem::imageTitle(picture, "图"), 3, false, true, false, false, "图"},
             {RLYItem::text("你好"), 2, false, false, true, false, std::nullopt},
             {RLYItem::fileFilenameMimeTypeTitle(Bytes{1, 2}, "a.bin", "application/octet-stream", "文件"), 4, false,
              false, false, true, "文件"},
         }) {
        // The trace labels failures with the expected type number only. Rows with the same type
        // (the two URL rows, the two image rows) are told apart by their order in the table.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.item->shareType(), c.type);
        EXPECT_EQ(c.item->URL() != nullptr, c.hasURL);
        EXPECT_EQ(c.item->image() != nullptr, c.hasImage);
        EXPECT_EQ(c.item->text().has_value(), c.hasText);
        EXPECT_EQ(c.item->data().has_value(), c.hasData);
        EXPECT_EQ(c.item->title(), c.title);
        // No factory creates the custom dictionary. It appears only once a custom value is set or
        // removed.
        EXPECT_FALSE(c.item->custom());
    }
    // Without a title, the file factory still keeps the filename and MIME type, which the table
    // does not check.
    auto file = RLYItem::fileFilenameMimeTypeTitle(Bytes{1, 2}, "a.bin", "application/octet-stream", std::nullopt);
    EXPECT_EQ(file->filename(), "a.bin");
    EXPECT_EQ(file->mimeType(), "application/octet-stream");
    EXPECT_EQ(RLYItem::text("你好")->text(), "你好");
    EXPECT_EQ(RLYItem().shareType(), 0);
}

// Custom values are strings. Here customBoolForSwitchKey reads "1" as true, and reads "yes", "0"
// and a key never set as false.
TEST(RLYItemTest, CustomValuesAreSetRemovedAndReadAsSwitches) {
    RLYItem item;
    item.setCustomValueForKey("1", "autoShare");
    item.setCustomValueForKey("yes", "other");
    item.setCustomValueForKey("0", "off");
    EXPECT_EQ(item.customValueForKey("other"), "yes");
    EXPECT_TRUE(item.customBoolForSwitchKey("autoShare"));
    for (const char* key : {"other", "off", "missing"}) EXPECT_FALSE(item.customBoolForSwitchKey(key)) << key;
    // Passing nullopt removes the key. The remaining keys come back in the order they were set:
    // "other", then "off".
    item.setCustomValueForKey(std::nullopt, "autoShare");
    EXPECT_FALSE(item.customValueForKey("autoShare"));
    ASSERT_TRUE(item.custom());
    EXPECT_EQ(item.custom()->allKeys(), (std::vector<std::string>{"other", "off"}));
    // Removing from an item without values makes the (empty) dictionary.
    RLYItem bare;
    bare.setCustomValueForKey(std::nullopt, "x");
    ASSERT_TRUE(bare.custom());
    EXPECT_TRUE(bare.custom()->empty());
}

// For three addresses (an escaped path, an escaped UTF-8 path with an escaped query, and a plain
// one), an item with every field set is turned into its dictionary and read back. Only shareType,
// custom, URL, title, text and tags survive, in that key order; image, data, MIME type and
// filename are dropped.
TEST(RLYItemTest, TheDictionaryFormKeepsTextAndLinkButNoPictureOrFile) {
    for (const char* address : {"http://h/a%20b", "http://item.example/%E5%AE%9D?id=1&x=%25", "https://h/plain"}) {
        SCOPED_TRACE(address);
        auto item = RLYItem::URLTitle(NSURL::URLWithString(address), "标题");
        ASSERT_TRUE(item->URL());
        item->setText("文字");
        item->setTags("标签");
        item->setCustomValueForKey("1", "autoShare");
        item->setImage(itemTestPicture());
        item->setData(Bytes{1});
        item->setMimeType("image/png");
        item->setFilename("p.png");
        Dictionary form = item->dictionaryRepresentation();
        EXPECT_EQ(form.allKeys(), (std::vector<std::string>{"shareType", "custom", "URL", "title", "text", "tags"}));
        auto back = RLYItem::itemFromDictionary(form);
        EXPECT_EQ(back->shareType(), 1);
        ASSERT_TRUE(back->URL());
        // For each of the three addresses, the rebuilt URL's absoluteString equals the original
        // escaped address, even though the stored form holds it unescaped.
        EXPECT_EQ(back->URL()->absoluteString(), address);
        EXPECT_EQ(back->title(), "标题");
        EXPECT_EQ(back->text(), "文字");
        EXPECT_EQ(back->tags(), "标签");
        EXPECT_EQ(back->customValueForKey("autoShare"), "1");
        EXPECT_FALSE(back->image());
        EXPECT_FALSE(back->data());
        EXPECT_FALSE(back->mimeType());
        EXPECT_FALSE(back->filename());
    }
    // The URL is kept readable, its escapes replaced.
    EXPECT_EQ(RLYItem::URL(NSURL::URLWithString("http://h/a%20b"))->dictionaryRepresentation().get("URL"),
              Value("http://h/a b"));
    // Fields that are absent stay absent.
    EXPECT_EQ(RLYItem::text("t")->dictionaryRepresentation().allKeys(), (std::vector<std::string>{"shareType", "text"}));
}

// A dictionary with mistyped entries. The string "3" is still read as share type 3, the number URL
// and the array title are dropped, and text is kept. Inside custom, only string values are kept,
// so "b", holding an integer, is lost.
TEST(RLYItemTest, ADictionaryOfTheWrongKindsGivesAnItemWithoutThem) {
    Dictionary odd{{"shareType", Value("3")},
                   {"URL", Value(int64_t(7))},
                   {"title", Value::array({"x"})},
                   {"text", Value("文字")},
                   {"custom", Value::dictionary({{"a", Value("1")}, {"b", Value(int64_t(2))}})}};
    auto item = RLYItem::itemFromDictionary(odd);
    EXPECT_EQ(item->shareType(), 3);
    EXPECT_FALSE(item->URL());
    EXPECT_FALSE(item->title());
    EXPECT_EQ(item->text(), "文字");
    EXPECT_EQ(item->customValueForKey("a"), "1");
    EXPECT_FALSE(item->customValueForKey("b"));
    // An empty dictionary gives share type 0, the same as a default-constructed item.
    EXPECT_EQ(RLYItem::itemFromDictionary(Dictionary())->shareType(), 0);
}
