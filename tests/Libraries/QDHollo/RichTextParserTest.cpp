/*
 * Checks how SLRichTextParser turns text holding emoticon symbols such as "/:ab" into an
 * attributed string, and what picture records it keeps. Each symbol that has a picture becomes a
 * single "." placeholder. A symbol without a picture stays as plain text. The fixture writes a
 * three-entry emoticon table but gives pictures to only two entries, so "/:zz" always takes the
 * no-picture path. The tests cover the default font, the placeholder's attributes, positions
 * counted in output characters, the font on plain stretches, and when the records are replaced.
 */
#include <gtest/gtest.h>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/RichText/SLRichTextParser.h"
#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/NSMutableAttributedString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"

namespace {

class RichTextParserTest : public HolloTest {
protected:
    void SetUp() override {
        HolloTest::SetUp();
        // The third field of each entry is the symbol the parser matches: "/:ab" later yields the
        // picture added for "e_ab". "e_none" never gets a picture.
        writeEmoticonTable({{"e_ab", "小", "/:ab"}, {"e_cd", "大", "/:cd"}, {"e_none", "无", "/:zz"}});
        // Solid colours let a single pixel tell the pictures apart: red belongs to "e_ab" and
        // green to "e_cd".
        addEmoticonPicture("e_ab", {255, 0, 0, 255});
        addEmoticonPicture("e_cd", {0, 255, 0, 255});
        // A fresh parser for every test, so its records start empty.
        parser = std::make_shared<SLRichTextParser>();
    }

    // Collects each record's location in record order, for comparison with the expected lists.
    std::vector<size_t> locations() const {
        std::vector<size_t> out;
        for (auto& info : parser->imageInfos()) out.push_back(info.location);
        return out;
    }

    std::shared_ptr<SLRichTextParser> parser;
};

TEST_F(RichTextParserTest, DefaultsAreTheSystemFontAtTwentyPoints) {
    EXPECT_EQ(parser->fontName(), UIFont::systemFontOfSize(20)->fontName());
    EXPECT_EQ(parser->fontSize(), 20);
    EXPECT_TRUE(parser->imageInfos().empty());
}

TEST_F(RichTextParserTest, ASymbolAloneBecomesOnePlaceholderReservingItsPicture) {
    auto text = parser->mutableAttributedStringFromString("/:ab");
    ASSERT_EQ(text->string(), ".");
    Dictionary attributes = text->attributesAtIndexEffectiveRange(0);
    // Exactly two attributes: a run delegate that reserves the picture's box, and a foreground
    // colour. There is no font, so the delegate alone sizes the dot.
    EXPECT_EQ(attributes.size(), 2u);
    auto delegate = attributes.get(kCTRunDelegateAttributeName).objectAs<CTRunDelegate>();
    ASSERT_TRUE(delegate);
    // Ascent 25 plus descent 7 is 32, the same as the width, so the box is square.
    EXPECT_EQ(delegate->ascent(), 25);
    EXPECT_EQ(delegate->descent(), 7);
    EXPECT_EQ(delegate->width(), 32);
    auto colour = attributes.get(kCTForegroundColorAttributeName).objectAs<UIColor>();
    ASSERT_TRUE(colour);
    // Alpha 0 makes the "." itself invisible, leaving only its reserved space.
    EXPECT_EQ(colour->alpha(), 0);
    EXPECT_FALSE(attributes.contains(kCTFontAttributeName));

    ASSERT_EQ(parser->imageInfos().size(), 1u);
    const auto& info = parser->imageInfos()[0];
    EXPECT_EQ(info.location, 0u);
    // The record's length is 1, the single placeholder, not the four characters of "/:ab".
    EXPECT_EQ(info.textFlagLen, 1u);
    ASSERT_TRUE(info.image);
    // A red pixel proves the record holds the picture of "e_ab".
    EXPECT_EQ(info.image->CGImage()->pixelAt(5, 5), (CGPixel{255, 0, 0, 255}));
}

TEST_F(RichTextParserTest, PlaceholdersCountAsOneCharacterEach) {
    struct Case {
        const char* text;
        const char* shown;
        std::vector<size_t> locations;
    };
    // Locations index the shown string. In "/:ab then /:cd." the second placeholder lands at 7,
    // because the first symbol shrank to one character and ". then " is seven long. The emoji
    // occupies two positions, so "/:cd" after it lands at 2.
    const Case cases[] = {
        {"hi/:ab", "hi.", {2}},
        {"/:ab/:ab", "..", {0, 1}},
        {"/:ab then /:cd.", ". then ..", {0, 7}},
        {"a/:zzb/:ab", "a/:zzb.", {6}},           // no picture: the symbol stays, once, as text
        {"😀/:cd!", "😀.!", {2}},
        {"/:abc", ".c", {0}},                      // "/:ab" followed by "c"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = parser->mutableAttributedStringFromString(c.text);
        EXPECT_EQ(text->string(), c.shown);
        if (!c.locations.empty()) {
            EXPECT_EQ(locations(), c.locations);
        }
    }
    // Records point at pictures in text order.
    parser->mutableAttributedStringFromString("/:cd/:ab");
    ASSERT_EQ(parser->imageInfos().size(), 2u);
    // The first record is green ("/:cd") and the second red ("/:ab"), matching their order in the
    // text.
    EXPECT_EQ(parser->imageInfos()[0].image->CGImage()->pixelAt(1, 1), (CGPixel{0, 255, 0, 255}));
    EXPECT_EQ(parser->imageInfos()[1].image->CGImage()->pixelAt(1, 1), (CGPixel{255, 0, 0, 255}));
}

TEST_F(RichTextParserTest, PlainStretchesCarryOnlyTheParsersFont) {
    parser->setFontName("Georgia");
    parser->setFontSize(15);
    auto text = parser->mutableAttributedStringFromString("hi/:ab there");
    // The ranges are "hi" (0 to 2) and " there" (3 to 9), on either side of the placeholder at 2.
    // An effective range equal to each proves that a plain stretch is one run ending at the
    // placeholder.
    for (NSRange range : {NSMakeRange(0, 2), NSMakeRange(3, 6)}) {
        NSRange effective{};
        Dictionary attributes = text->attributesAtIndexEffectiveRange(range.location, &effective);
        EXPECT_EQ(effective, range);
        EXPECT_EQ(attributes.size(), 1u);
        auto font = attributes.get(kCTFontAttributeName).objectAs<UIFont>();
        ASSERT_TRUE(font);
        EXPECT_EQ(font->fontName(), "Georgia");
        EXPECT_EQ(font->pointSize(), 15);
    }
    // A font name that is no font falls back to the system font of the size.
    parser->setFontName("No Such Font");
    auto plain = parser->mutableAttributedStringFromString("x");
    auto font = plain->attributeAtIndexEffectiveRange(kCTFontAttributeName, 0).objectAs<UIFont>();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName(), UIFont::systemFontOfSize(15)->fontName());
}

TEST_F(RichTextParserTest, TextsWithoutSymbolsLeaveTheRecordsAsTheyWere) {
    parser->mutableAttributedStringFromString("x/:ab");
    ASSERT_EQ(locations(), (std::vector<size_t>{1}));
    // An empty input gives an empty string, and like a text without symbols it keeps the record at
    // 1.
    EXPECT_EQ(parser->mutableAttributedStringFromString("")->length(), 0u);
    EXPECT_EQ(locations(), (std::vector<size_t>{1}));
    EXPECT_EQ(parser->mutableAttributedStringFromString("plain")->string(), "plain");
    EXPECT_EQ(locations(), (std::vector<size_t>{1}));
    // A symbol without a picture is still a symbol found: the records start again, empty.
    EXPECT_EQ(parser->mutableAttributedStringFromString("/:zz")->string(), "/:zz");
    EXPECT_TRUE(parser->imageInfos().empty());
}

}  // namespace
