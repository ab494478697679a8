/*
 * Tests the Constructors and StyleModifier helpers on attributed strings. The constructors return
 * null for missing input and make independent copies. Measured sizes grow to the next whole point.
 * Setting a font strips bold and finds family faces by their traits. Bold can be toggled over a
 * range run by run. Colour, underline and paragraph-style setters replace whatever was there.
 * Every check reads attributes back through attributeAtIndexEffectiveRange, mostly by way of
 * styleFontAt.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+Constructors.h"
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+StyleModifier.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace {

using StyleModifierTest = HolloTest;

// Reads the font at one index; the result is null when that run has no font attribute.
std::shared_ptr<UIFont> styleFontAt(const NSAttributedString& text, size_t index) {
    return text.attributeAtIndexEffectiveRange(kCTFontAttributeName, index).objectAs<UIFont>();
}

TEST_F(StyleModifierTest, ConstructorsCopyAndAnswerNothingForNothing) {
    // A missing string and a null attributed string both give null, not an empty string.
    EXPECT_FALSE(Constructors::attributedStringWithString(std::nullopt));
    EXPECT_FALSE(Constructors::attributedStringWithAttributedString(nullptr));
    auto plain = Constructors::attributedStringWithString("abc");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->string(), "abc");
    // Built from a plain string, it carries no attributes at all.
    EXPECT_TRUE(plain->attributesAtIndexEffectiveRange(0).empty());
    StyleModifier::setTextIsUnderlined(*plain, true);
    // The copy is taken while the text is underlined. Clearing the original afterwards leaves the
    // copy at 1, so the copy shares no attributes with it.
    auto copy = Constructors::attributedStringWithAttributedString(plain);
    StyleModifier::setTextIsUnderlined(*plain, false);
    EXPECT_EQ(copy->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 1).integerValue(), 1);
    EXPECT_EQ(plain->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 1).integerValue(), 0);
}

TEST_F(StyleModifierTest, SizesAreRoundedUpToTheNextWholePoint) {
    // One reserved box of 100.2 x 17.6 points.
    Dictionary attributes;
    // Ascent 10 plus descent 7.6 makes the box 17.6 tall, and it is 100.2 wide; growing each to
    // the next whole point gives 101 by 18.
    attributes.set(kCTRunDelegateAttributeName, Value(CTRunDelegate::create(10, 7.6, 100.2)));
    NSMutableAttributedString box(".", attributes);
    EXPECT_EQ(Constructors::sizeConstrainedToSize(&box, {300, 300}), (CGSize{101, 18}));
    // The range starts at NSNotFound, so the check proves the call wrote it: the whole
    // one-character string fits.
    NSRange fit{NSNotFound, 0};
    EXPECT_EQ(Constructors::sizeConstrainedToSizeFitRange(&box, {300, 300}, &fit), (CGSize{101, 18}));
    EXPECT_EQ(fit, NSMakeRange(0, 1));
    // A null string measures as zero rather than failing.
    EXPECT_EQ(Constructors::sizeConstrainedToSize(nullptr, {300, 300}), CGSizeZero);

    // Text in Helvetica 10 (fixed metrics: 5 points a letter, 12 a line) wraps to the width.
    auto text = Constructors::attributedStringWithString("abcd efgh");
    StyleModifier::setFontNameSize(*text, "Helvetica", 10);
    // Nine characters at 5 points is 45 wide and one line is 12 tall. Even whole values move up by
    // one, giving 46 by 13. At width 30 "abcd " wraps, leaving "abcd" (20, giving 21) and two
    // lines (24, giving 25).
    EXPECT_EQ(Constructors::sizeConstrainedToSize(text.get(), {1000, 1000}), (CGSize{46, 13}));
    EXPECT_EQ(Constructors::sizeConstrainedToSize(text.get(), {30, 1000}), (CGSize{21, 25}));
    // A height of 12 holds only the first line, so the fit covers "abcd " with its space, five
    // characters.
    Constructors::sizeConstrainedToSizeFitRange(text.get(), {30, 12}, &fit);
    EXPECT_EQ(fit, NSMakeRange(0, 5));
}

TEST_F(StyleModifierTest, FontsAreMadeNonBoldAndFamilyFacesFoundByTraits) {
    auto text = Constructors::attributedStringWithString("abcdef");
    StyleModifier::setFontNameSize(*text, "Helvetica-Bold", 14);
    // A bold face name is set as its non-bold face, across the whole string and at size 14.
    EXPECT_EQ(styleFontAt(*text, 0)->fontName(), "Helvetica");
    EXPECT_EQ(styleFontAt(*text, 5)->pointSize(), 14);
    // The range version also drops bold, from BoldOblique to Oblique. Index 4, just past the
    // range, keeps Helvetica.
    StyleModifier::setFontRange(*text, UIFont::fontWithNameSize("Helvetica-BoldOblique", 9), NSMakeRange(2, 2));
    EXPECT_EQ(styleFontAt(*text, 2)->fontName(), "Helvetica-Oblique");
    EXPECT_EQ(styleFontAt(*text, 4)->fontName(), "Helvetica");
    // An unknown name falls back to the system font at the requested size.
    StyleModifier::setFontNameSize(*text, "No Such Font", 11);
    EXPECT_EQ(styleFontAt(*text, 0)->fontName(), UIFont::systemFontOfSize(11)->fontName());
    EXPECT_EQ(styleFontAt(*text, 0)->pointSize(), 11);

    struct Case {
        const char* family;
        bool bold, italic;
        const char* expected;  // the face, or "" when the text keeps its font
    };
    // Each case first resets the whole text to Helvetica 11 and then applies the family over
    // indices 1 to 3. Index 0 must stay Helvetica. Index 2 gets the found face at 16, or keeps
    // Helvetica 11 when no face with those traits is found.
    const Case cases[] = {
        {"Helvetica", true, true, "Helvetica-BoldOblique"},
        {"Helvetica", true, false, "Helvetica-Bold"},
        {"Arial", false, true, "Arial-ItalicMT"},
        {"Georgia", false, true, ""},
        {"No Such Family", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        StyleModifier::setFontNameSize(*text, "Helvetica", 11);
        StyleModifier::setFontFamilySizeBoldItalicRange(*text, c.family, 16, c.bold, c.italic, NSMakeRange(1, 3));
        EXPECT_EQ(styleFontAt(*text, 0)->fontName(), "Helvetica");
        EXPECT_EQ(styleFontAt(*text, 2)->fontName(), *c.expected ? c.expected : "Helvetica");
        EXPECT_EQ(styleFontAt(*text, 2)->pointSize(), *c.expected ? 16 : 11);
    }
}

TEST_F(StyleModifierTest, BoldChangesOnlyTheRunsInTheRange) {
    // Three four-character runs (Helvetica 10, Helvetica-Oblique 12, Georgia 14). The bold range 2
    // to 9 cuts into all three.
    auto text = Constructors::attributedStringWithString("aaaabbbbcccc");
    StyleModifier::setFontNameSize(*text, "Helvetica", 10);
    StyleModifier::setFontRange(*text, UIFont::fontWithNameSize("Helvetica-Oblique", 12), NSMakeRange(4, 4));
    StyleModifier::setFontRange(*text, UIFont::fontWithNameSize("Georgia", 14), NSMakeRange(8, 4));
    StyleModifier::setTextBoldRange(*text, true, NSMakeRange(2, 8));
    // Bold is added to each run's own font and keeps its other traits: Oblique becomes
    // BoldOblique. Only indices 8 and 9 of the Georgia run lie in the range. Sizes are kept, as
    // the checks on 5 and 9 show.
    const char* expected[] = {"Helvetica", "Helvetica", "Helvetica-Bold", "Helvetica-Bold",
                              "Helvetica-BoldOblique", "Helvetica-BoldOblique", "Helvetica-BoldOblique",
                              "Helvetica-BoldOblique", "Georgia-Bold", "Georgia-Bold", "Georgia", "Georgia"};
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(styleFontAt(*text, i)->fontName(), expected[i]) << i;
    EXPECT_EQ(styleFontAt(*text, 5)->pointSize(), 12);
    EXPECT_EQ(styleFontAt(*text, 9)->pointSize(), 14);

    // Clearing it again; a range past the end and runs without a font are harmless.
    text->appendAttributedString(NSAttributedString("plain"));
    // A length of 100 reaches far past the 17 characters; clearing bold restores each run's
    // non-bold face.
    StyleModifier::setTextBoldRange(*text, false, NSMakeRange(0, 100));
    EXPECT_EQ(styleFontAt(*text, 3)->fontName(), "Helvetica");
    EXPECT_EQ(styleFontAt(*text, 6)->fontName(), "Helvetica-Oblique");
    EXPECT_EQ(styleFontAt(*text, 9)->fontName(), "Georgia");
    // Index 13 lies in the appended text, which stays without a font rather than gaining one.
    EXPECT_FALSE(styleFontAt(*text, 13));
}

TEST_F(StyleModifierTest, ColoursUnderlinesAndParagraphStylesReplaceWhatWasThere) {
    auto text = Constructors::attributedStringWithString("abcdef");
    // Red over the whole string, then blue over indices 1 and 2 only.
    StyleModifier::setTextColor(*text, UIColor::redColor());
    StyleModifier::setTextColorRange(*text, UIColor::blueColor(), NSMakeRange(1, 2));
    EXPECT_TRUE(text->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 0).objectAs<UIColor>()->isEqual(
        UIColor::redColor()));
    EXPECT_TRUE(text->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 2).objectAs<UIColor>()->isEqual(
        UIColor::blueColor()));
    // A null colour removes the attribute, so the index reads nil instead of a stored colour.
    StyleModifier::setTextColorRange(*text, nullptr, NSMakeRange(0, 1));
    EXPECT_TRUE(text->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 0).isNil());

    StyleModifier::setTextIsUnderlinedRange(*text, true, NSMakeRange(0, 3));
    // Single underline (1) over indices 0 to 2, then index 2 is replaced by the double style,
    // whose value is 9. Index 4 was never underlined and reads nil.
    StyleModifier::setTextUnderlineStyleRange(*text, kCTUnderlineStyleDouble, NSMakeRange(2, 1));
    EXPECT_EQ(text->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 0).integerValue(), 1);
    EXPECT_EQ(text->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 2).integerValue(), 9);
    EXPECT_TRUE(text->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 4).isNil());

    // A whole-string paragraph style, then indices 4 and 5 are overridden. Index 0 must equal a
    // freshly created style with the first pair of settings.
    StyleModifier::setTextAlignmentLineBreakMode(*text, kCTRightTextAlignment, kCTLineBreakByClipping);
    StyleModifier::setTextAlignmentLineBreakModeRange(*text, kCTCenterTextAlignment, kCTLineBreakByCharWrapping,
                                                      NSMakeRange(4, 2));
    auto style = text->attributeAtIndexEffectiveRange(kCTParagraphStyleAttributeName, 0).objectAs<CTParagraphStyle>();
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->isEqual(CTParagraphStyle::create(kCTRightTextAlignment, kCTLineBreakByClipping)));
    style = text->attributeAtIndexEffectiveRange(kCTParagraphStyleAttributeName, 5).objectAs<CTParagraphStyle>();
    EXPECT_EQ(style->alignment(), kCTCenterTextAlignment);
    EXPECT_EQ(style->lineBreakMode(), kCTLineBreakByCharWrapping);
}

}  // namespace
