/*
 * Tests the factory that reads two emoticon tables from bundle property lists: type 0 holds static
 * pictures and type 1 holds gifs, while types 2 and 3 hold nothing and every other type falls back
 * to type 0. Per table it builds an info list sorted by file name, a symbol list ordered longest
 * first, and images for only those entries whose picture file exists. All of this, including the
 * trie behind matchEmotionsResult, is kept for the launch and read again only after a cache reset
 * or a relaunch. matchEmotionsResult fills a Dictionary that maps UTF-16 start positions, written
 * as strings, to the static symbols it finds in a text.
 */
#include <gtest/gtest.h>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Emoticon/EmoticonFactory.h"
#include "Libraries/QDHollo/Emoticon/GifImage.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/CoreGraphics/TestGif.h"

namespace {

class EmoticonFactoryTest : public HolloTest {
protected:
    // The static entries are written out of name order, with symbols of differing lengths where
    // "/:ab" is a prefix of "/:abcd", so that both sortings and the longest-match scan have
    // something to check. The gif "wave" has two frames and "nod" has one.
    void writeFixtureTables() {
        writeEmoticonTable({
            {"e_b", "大", "/:abcd"},
            {"e_a", "小", "/:ab"},
            {"e_c", "问", "/:q"},
            {"e_d", "长", "/:longest"},
        });
        for (const char* name : {"e_a", "e_b", "e_c", "e_d"}) addEmoticonPicture(name);
        writeGifTable({{"wave", "挥手", "hi+there"}, {"nod", "点头", "[nod]"}});
        addBundleFile("wave@2x.gif", makeTestGif(4, 4, {{0, 0, 4, 4, 1, 20}, {0, 0, 4, 4, 2, 20}}));
        addBundleFile("nod@2x.gif", makeTestGif(4, 4, {{0, 0, 4, 4, 3, 50}}));
    }

    // Wraps the out-parameter call so that each case can compare the found positions directly.
    static Dictionary match(const std::string& text) {
        Dictionary found;
        EmoticonFactory::matchEmotionsResult(text, found);
        return found;
    }
};

TEST_F(EmoticonFactoryTest, InfoListIsSortedByFileNameAndSymbolListIsLongestFirst) {
    writeFixtureTables();
    auto info = EmoticonFactory::shareEmoticonsInfoWithType(0);
    ASSERT_TRUE(info);
    std::vector<std::string> names, symbols;
    for (auto& e : *info) names.push_back(e->fileName());
    EXPECT_EQ(names, (std::vector<std::string>{"e_a", "e_b", "e_c", "e_d"}));
    // After sorting, index 1 is e_b, so its symbol and description must have moved along with it.
    EXPECT_EQ((*info)[1]->emoticon(), "/:abcd");
    EXPECT_EQ((*info)[1]->comments(), "大");

    auto list = EmoticonFactory::shareEmoticonsSymbolsWithType(0);
    ASSERT_TRUE(list);
    // The symbols come out by length: 9, 6, 4 and 3 characters.
    EXPECT_EQ(*list, (std::vector<std::string>{"/:longest", "/:abcd", "/:ab", "/:q"}));
    // Kept: the second request gets the same objects.
    EXPECT_EQ(EmoticonFactory::shareEmoticonsInfoWithType(0), info);
    EXPECT_EQ(EmoticonFactory::shareEmoticonsSymbolsWithType(0), list);
}

TEST_F(EmoticonFactoryTest, GifSymbolsAreFoundOnlyInTheirAmpersandForm) {
    writeFixtureTables();
    // A "+" in the gif table is stored as "&", so only the "&" form finds the entry.
    auto entry = EmoticonFactory::getEmoticonInfoByEmoticonWithType("hi&there", 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fileName(), "wave");
    EXPECT_FALSE(EmoticonFactory::getEmoticonInfoByEmoticonWithType("hi+there", 1));
    // The tables are apart: a gif symbol is no static one and the other way round.
    EXPECT_FALSE(EmoticonFactory::getEmoticonInfoByEmoticonWithType("hi&there", 0));
    EXPECT_FALSE(EmoticonFactory::getEmoticonInfoByEmoticonWithType("/:ab", 1));
    EXPECT_EQ(EmoticonFactory::getEmoticonInfoByEmoticonWithType("/:ab", 0)->fileName(), "e_a");
}

TEST_F(EmoticonFactoryTest, TableTypesTwoAndThreeHaveNothingAndOtherTypesAreTheStaticTable) {
    writeFixtureTables();
    // Every accessor returns null for these two types, including the initialiser and the image
    // lookup.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(EmoticonFactory::shareEmoticonsInfoWithType(type));
        EXPECT_FALSE(EmoticonFactory::shareEmoticonsSymbolsWithType(type));
        EXPECT_FALSE(EmoticonFactory::shareEmoticonImagesWithType(type));
        EXPECT_FALSE(EmoticonFactory::initEmoticonsInfoWithType(type));
        EXPECT_FALSE(EmoticonFactory::getEmoticonInfoByEmoticonWithType("/:ab", type));
        EXPECT_FALSE(EmoticonFactory::getEmoticonImageWithType("e_a", type));
    }
    // Types 7 and -1 get the very same cached objects as type 0, not copies.
    for (int type : {7, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(EmoticonFactory::shareEmoticonsInfoWithType(type), EmoticonFactory::shareEmoticonsInfoWithType(0));
        EXPECT_EQ(EmoticonFactory::shareEmoticonImagesWithType(type), EmoticonFactory::shareEmoticonImagesWithType(0));
        EXPECT_EQ(EmoticonFactory::getEmoticonInfoByEmoticonWithType("/:q", type)->fileName(), "e_c");
    }
}

// Missing files give empty containers rather than null for both tables, while single lookups give
// null.
TEST_F(EmoticonFactoryTest, MissingOrDamagedTableFilesGiveEmptyTables) {
    // No table files at all.
    EXPECT_TRUE(EmoticonFactory::shareEmoticonsInfoWithType(0)->empty());
    EXPECT_TRUE(EmoticonFactory::shareEmoticonsSymbolsWithType(1)->empty());
    EXPECT_TRUE(EmoticonFactory::shareEmoticonImagesWithType(0)->empty());
    EXPECT_FALSE(EmoticonFactory::getEmoticonInfoByEmoticonWithType("/:ab", 0));
    EXPECT_FALSE(EmoticonFactory::getAnimateEmoticonImage("wave"));
    EXPECT_TRUE(match("/:ab /:abcd").empty());

    // A relaunch reads the files again: one that is no property list, and entries that
    // are not [description, symbol], leave out only what is broken.
    addBundleFile("GifEmoticonInfo.plist", std::string("not a property list"));
    addBundleFile("EmoticonInfo.plist",
                  std::string("<plist version=\"1.0\"><dict>"
                              "<key>ok</key><array><string>好</string><string>/:ok</string></array>"
                              "<key>short</key><array><string>only a description</string></array>"
                              "<key>number</key><array><string>数</string><integer>5</integer></array>"
                              "<key>flat</key><string>/:flat</string>"
                              "</dict></plist>"));
    // Without this reset the empty tables read above would stay cached, and the new files would
    // never be read.
    ApplicationEnvironment::resetCaches();
    auto info = EmoticonFactory::shareEmoticonsInfoWithType(0);
    // Only "ok" survives: "short" has one element, "number" has an integer as its symbol, and
    // "flat" is not an array.
    ASSERT_EQ(info->size(), 1u);
    EXPECT_EQ((*info)[0]->fileName(), "ok");
    EXPECT_TRUE(EmoticonFactory::shareEmoticonsInfoWithType(1)->empty());
}

TEST_F(EmoticonFactoryTest, ImagesHoldOnlyEntriesWhosePictureWasFound) {
    // One entry in each table has no file behind it.
    writeEmoticonTable({{"e_a", "小", "/:ab"}, {"e_missing", "无", "/:zz"}});
    addEmoticonPicture("e_a", {0, 0, 255, 255});
    writeGifTable({{"wave", "挥手", "hi+there"}, {"gone", "无", "[gone]"}});
    addBundleFile("wave@2x.gif", makeTestGif(4, 4, {{0, 0, 4, 4, 1, 20}, {0, 0, 4, 4, 2, 20}}));

    auto images = EmoticonFactory::shareEmoticonImagesWithType(0);
    ASSERT_EQ(images->size(), 1u);
    auto picture = EmoticonFactory::getEmoticonImageWithType("e_a", 0);
    ASSERT_TRUE(picture);
    // The sampled pixel is the fill colour handed to addEmoticonPicture, which shows that the
    // picture was loaded from that file.
    EXPECT_EQ(picture->CGImage()->pixelAt(10, 10), (CGPixel{0, 0, 255, 255}));
    EXPECT_FALSE(EmoticonFactory::getEmoticonImageWithType("e_missing", 0));

    auto gif = EmoticonFactory::getAnimateEmoticonImage("wave");
    ASSERT_TRUE(gif);
    // The gif keeps its "@2x" file name, and its two frames match the two frames written to the
    // test gif.
    EXPECT_EQ(gif->localImagName(), "wave@2x");
    EXPECT_EQ(gif->aryImageFrames().size(), 2u);
    EXPECT_FALSE(EmoticonFactory::getAnimateEmoticonImage("gone"));
    // The gif images hold one entry, because "gone" has no file.
    EXPECT_EQ(EmoticonFactory::shareEmoticonImagesWithType(1)->size(), 1u);
}

// The scan follows the trie as far as the text allows and never backs up to a shorter symbol it
// passed. So "/:abc!" yields nothing even though "/:ab" is a prefix of it, while "/:x/:ab" resumes
// after the failed walk and finds "/:ab" at 3.
TEST_F(EmoticonFactoryTest, SymbolScanFindsTheLongestWalkWithoutSteppingBack) {
    writeFixtureTables();
    struct Case {
        const char* text;
        Dictionary expected;
    };
    // Keys are the symbols' start positions as strings: the emoji counts 2 UTF-16 units and each
    // Chinese character counts 1.
    const Case cases[] = {
        {"/:abc!", {}},                                   // the walk ends on "abc", which holds no symbol
        {"/:ab!", {{"0", "/:ab"}}},
        {"/:abcd/:ab", {{"0", "/:abcd"}, {"6", "/:ab"}}},
        {"/:ab/:q", {{"0", "/:ab"}, {"4", "/:q"}}},        // no gap between symbols
        {"xx /:", {}},                                    // "/:" at the end starts nothing
        {"/:", {}},
        {"/", {}},
        {"", {}},
        {"/:/:ab", {{"2", "/:ab"}}},
        {"😀/:ab", {{"2", "/:ab"}}},                       // positions count UTF-16 units
        {"你好/:q吗", {{"2", "/:q"}}},
        {"/:longest/:longes", {{"0", "/:longest"}}},
        {"/:x/:ab", {{"3", "/:ab"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(match(c.text), c.expected);
    }
    // The gif table takes no part in the scan.
    EXPECT_TRUE(match("/:hi&there hi&there [nod]").empty());
}

TEST_F(EmoticonFactoryTest, TablesAreReadAgainForANewLaunch) {
    // The first match call loads the table and trie for this launch, so the rewrite that follows
    // goes unseen until the relaunch.
    writeEmoticonTable({{"e_a", "小", "/:ab"}});
    EXPECT_EQ(match("/:ab").size(), 1u);
    writeEmoticonTable({{"e_b", "大", "/:cd"}});
    // Kept for the launch, the trie too.
    EXPECT_EQ(EmoticonFactory::shareEmoticonsInfoWithType(0)->front()->fileName(), "e_a");
    EXPECT_EQ(match("/:cd").size(), 0u);
    home->relaunch();
    EXPECT_EQ(EmoticonFactory::shareEmoticonsInfoWithType(0)->front()->fileName(), "e_b");
    EXPECT_EQ(match("/:cd").size(), 1u);
    EXPECT_EQ(match("/:ab").size(), 0u);
}

TEST_F(EmoticonFactoryTest, TheApplicationTablesHoldEnoughEmoticonsWithPictures) {
    // The project's own bundle: every static entry has its picture and a "/:" symbol,
    // every gif entry decodes, and at least one gif symbol is written with "+".
    ApplicationEnvironment::setResourcesDirectory("");
    auto info = EmoticonFactory::shareEmoticonsInfoWithType(0);
    // The shipped static table must have at least 48 entries, and each of them must have its
    // picture.
    ASSERT_GE(info->size(), 48u);
    EXPECT_EQ(EmoticonFactory::shareEmoticonImagesWithType(0)->size(), info->size());
    for (auto& e : *info) {
        EXPECT_EQ(e->emoticon().rfind("/:", 0), 0u) << e->fileName();
        Dictionary found;
        // The leading "a" puts the symbol at position 1, and the trailing " b" shows that the walk
        // stops at the symbol's end.
        EmoticonFactory::matchEmotionsResult("a" + e->emoticon() + " b", found);
        EXPECT_EQ(found.get("1").stringValue(), e->emoticon());
    }
    auto gifs = EmoticonFactory::shareEmoticonsInfoWithType(1);
    ASSERT_FALSE(gifs->empty());
    EXPECT_EQ(EmoticonFactory::shareEmoticonImagesWithType(1)->size(), gifs->size());
    bool ampersand = false;
    for (auto& e : *gifs) {
        // Stored gif symbols carry "&" where the table wrote "+", so finding one shows that at
        // least one symbol is written with "+".
        ampersand = ampersand || e->emoticon().find('&') != std::string::npos;
        // An animation: several 64-pixel frames over some time.
        auto gif = EmoticonFactory::getAnimateEmoticonImage(e->fileName());
        ASSERT_TRUE(gif) << e->fileName();
        ASSERT_GT(gif->aryImageFrames().size(), 1u) << e->fileName();
        // Only the first frame's width is checked against 64.
        EXPECT_EQ(gif->aryImageFrames()[0]->CGImage()->width(), 64) << e->fileName();
        EXPECT_GT(gif->animateDuration(), 0.0) << e->fileName();
    }
    EXPECT_TRUE(ampersand);
}

}  // namespace
