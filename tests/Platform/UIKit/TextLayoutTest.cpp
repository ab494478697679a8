/*
 * Tests attributed strings and text layout against the fixed-metric 20-point font. It covers
 * attribute runs kept in UTF-16 ranges through edits, a line measured around an inline run sized
 * by a delegate, and line breaking, alignment and frame fitting. Each test builds an attributed
 * string, hands it to a framesetter, and checks the lines, run positions, origins and hit-testing
 * that come back. Frame coordinates have y up, so a first line's origin lies at the frame height
 * less its ascent. The run drawer is process-wide, so the test that sets it resets it before
 * asserting.
 */
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/CTFramesetter.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/NSMutableAttributedString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "UIKitTestSupport.h"

namespace {

// The fixture gives each test one font, so every width, ascent and descent below follows from its
// fixed metrics.
class TextLayoutTest : public UIKitTest {
protected:
    // Fixed metrics at 20 points: narrow characters 10 wide, wide ones 20; ascent 18, descent 6.
    std::shared_ptr<UIFont> font = UIFont::systemFontOfSize(20);
    Dictionary withFont() { return Dictionary{{kCTFontAttributeName, Value(font)}}; }
    // Turns each line back into its text by cutting the line's string range out of the source
    // string, so the breaks can be compared as plain strings.
    std::vector<std::string> lineTexts(const std::vector<std::shared_ptr<CTLine>>& lines, const NSAttributedString& s) {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(s.attributedSubstringFromRange(l->stringRange())->string());
        return out;
    }
};

}  // namespace

TEST_F(TextLayoutTest, MutableStringsKeepAttributeRunsInUTF16Ranges) {
    // The emoji takes two UTF-16 units, so five characters of text count as length 5 and the emoji
    // spans indexes 1 to 2.
    NSMutableAttributedString s("a😀bc", withFont());
    EXPECT_EQ(s.length(), 5u);
    // Colouring range (1, 2) covers just the emoji, splitting the text into runs [0,1), [1,3) and
    // [3,5).
    s.addAttributeValueRange(kCTForegroundColorAttributeName, Value(UIColor::redColor()), NSMakeRange(1, 2));
    auto runs = s.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].range, NSMakeRange(1, 2));
    EXPECT_TRUE(runs[1].attributes.contains(kCTFontAttributeName));
    NSRange effective;
    EXPECT_TRUE(s.attributeAtIndexEffectiveRange(kCTFontAttributeName, 2, &effective).isObject());
    EXPECT_EQ(effective, NSMakeRange(0, 5));  // the font holds over the whole text
    // Inserted text takes the attributes of the character before it.
    s.replaceCharactersInRangeWithString(NSMakeRange(3, 0), "xy");
    EXPECT_EQ(s.string(), "a😀xybc");
    // Index 3 follows the emoji's second unit, which is red, so the two inserted units join the
    // red run: (1, 2) grows to (1, 4).
    EXPECT_EQ(s.runs()[1].range, NSMakeRange(1, 4));
    // Equal neighbours merge again; ranges past the end are cut.
    s.removeAttributeRange(kCTForegroundColorAttributeName, NSMakeRange(0, 100));
    EXPECT_EQ(s.runs().size(), 1u);
    // Range (1, 2) is the emoji's surrogate pair, so deleting it removes one whole character.
    s.deleteCharactersInRange(NSMakeRange(1, 2));
    EXPECT_EQ(s.string(), "axybc");
    // Only "bc" remains from index 3 of the five units, so a length of 10 is clipped to 2.
    auto sub = s.attributedSubstringFromRange(NSMakeRange(3, 10));
    EXPECT_EQ(sub->string(), "bc");
    EXPECT_TRUE(sub->attributesAtIndexEffectiveRange(0).contains(kCTFontAttributeName));
    NSMutableAttributedString other;
    other.appendAttributedString(*sub);
    EXPECT_TRUE(other.isEqualToAttributedString(*sub));
}

TEST_F(TextLayoutTest, InlineImageRunMeasuresWithItsDelegateAndIndexesByPoint) {
    NSMutableAttributedString s("ab", withFont());
    Dictionary placeholder{{kCTRunDelegateAttributeName, Value(CTRunDelegate::create(25, 7, 32))},
                           {kCTForegroundColorAttributeName, Value(UIColor::clearColor())}};
    s.appendAttributedString(NSAttributedString(".", placeholder));
    s.appendAttributedString(NSAttributedString("cd", withFont()));
    auto setter = CTFramesetter::createWithAttributedString(s);
    // An empty range lays out the whole string.
    auto frame = setter->createFrame(NSMakeRange(0, 0), CGRectMake(0, 0, 200, 100));
    ASSERT_EQ(frame->lines().size(), 1u);
    auto& line = frame->lines()[0];
    double ascent = 0, descent = 0;
    // The width is 20 for "ab", 32 for the delegate's run and 20 for "cd", giving 72. The line
    // takes the larger ascent (25 over 18) and the larger descent (7 over 6).
    EXPECT_DOUBLE_EQ(line->typographicBounds(&ascent, &descent, nullptr), 72);
    EXPECT_DOUBLE_EQ(ascent, 25);
    EXPECT_DOUBLE_EQ(descent, 7);
    // The frame is 100 high and the ascent is 25, so the baseline sits at y = 75.
    EXPECT_EQ(frame->lineOrigins()[0], CGPointMake(0, 75));
    auto& runs = line->glyphRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1]->stringRange(), NSMakeRange(2, 1));
    EXPECT_DOUBLE_EQ(runs[1]->position().x, 20);
    EXPECT_DOUBLE_EQ(runs[1]->width(), 32);
    EXPECT_TRUE(runs[1]->runDelegate());
    // 20 plus the image's 32 gives 52.
    EXPECT_DOUBLE_EQ(runs[2]->position().x, 52);
    // Character indexes under points (frame coordinates, y up).
    EXPECT_EQ(frame->stringIndexForPosition({30, 80}), 2u);   // left half of the image
    EXPECT_EQ(frame->stringIndexForPosition({40, 70}), 3u);   // right half: the caret goes after it
    EXPECT_EQ(frame->stringIndexForPosition({500, 75}), 5u);  // beyond the end
    // The line spans y from 75 - 7 = 68 to 100, so y = 60 lies outside it.
    EXPECT_EQ(frame->stringIndexForPosition({30, 60}), NSNotFound);  // below the line
    EXPECT_DOUBLE_EQ(line->offsetForStringIndex(3), 52);
    NSRange fit;
    // The fitted height is the line's ascent plus descent, 25 + 7 = 32.
    EXPECT_EQ(setter->suggestFrameSizeWithConstraints(NSMakeRange(0, 0), {170, 1e9}, &fit), CGSizeMake(72, 32));
    EXPECT_EQ(fit, NSMakeRange(0, 5));

    // The run drawer sees each run at its baseline.
    std::vector<CGPoint> drawn;
    CTFrame::setRunDrawer([&](CGContext&, const NSAttributedString&, const CTRun&, CGPoint p) { drawn.push_back(p); });
    auto context = CGContext::createBitmap({10, 10});
    frame->draw(*context);
    CTFrame::setRunDrawer(nullptr);
    EXPECT_EQ(drawn, (std::vector<CGPoint>{{0, 75}, {20, 75}, {52, 75}}));
}

TEST_F(TextLayoutTest, LinesBreakAtOpportunitiesAlignAndFitTheFrame) {
    NSMutableAttributedString s("hello world\nfoo 你好吗", withFont());
    auto setter = CTFramesetter::createWithAttributedString(s);
    // 90 points: the blank after "hello" hangs; ideographs break between each other.
    auto lines = setter->linesForWidth(NSMakeRange(0, 0), 90);
    // At 90 points "hello world" needs 110, so the break falls after the blank. "foo 你好" fills 80
    // and 吗 would make it 100.
    EXPECT_EQ(lineTexts(lines, s), (std::vector<std::string>{"hello ", "world\n", "foo 你好", "吗"}));
    // The hanging blank is one narrow character, 10 wide.
    EXPECT_DOUBLE_EQ(lines[0]->trailingWhitespaceWidth(), 10);
    // Without a width only line feeds break.
    EXPECT_EQ(lineTexts(setter->linesForWidth(NSMakeRange(0, 0), 0), s),
              (std::vector<std::string>{"hello world\n", "foo 你好吗"}));
    // A word wider than the line breaks between characters; character wrap breaks anywhere.
    NSMutableAttributedString word("abcdefgh ij", withFont());
    // "abcdef" would need 60, so the word is cut after five characters. "fgh " fits in 40, with
    // the blank hanging.
    EXPECT_EQ(lineTexts(CTFramesetter::createWithAttributedString(word)->linesForWidth({0, 0}, 50), word),
              (std::vector<std::string>{"abcde", "fgh ", "ij"}));
    word.addAttributeValueRange(kCTParagraphStyleAttributeName,
                                Value(CTParagraphStyle::create(kCTCenterTextAlignment, kCTLineBreakByCharWrapping)),
                                NSMakeRange(0, word.length()));
    EXPECT_EQ(lineTexts(CTFramesetter::createWithAttributedString(word)->linesForWidth({0, 0}, 100), word),
              (std::vector<std::string>{"abcdefgh i", "j"}));

    // The frame takes the lines that fit its height, centred by the paragraph style.
    auto wordSetter = CTFramesetter::createWithAttributedString(word);
    // One line needs 18 + 6 = 24 and a second would need 48, so a height of 30 holds only the
    // first line, units 0 to 10.
    auto frame = wordSetter->createFrame({0, 0}, CGRectMake(0, 0, 100, 30));
    ASSERT_EQ(frame->lines().size(), 1u);
    EXPECT_EQ(frame->visibleStringRange(), NSMakeRange(0, 10));
    frame = wordSetter->createFrame({0, 0}, CGRectMake(0, 0, 100, 50));
    ASSERT_EQ(frame->lines().size(), 2u);
    EXPECT_EQ(frame->lineOrigins()[0], CGPointMake(0, 50 - 18));
    // The second line starts one line height (24) lower. The centred "j" is 10 wide, so it starts
    // at (100 - 10) / 2 = 45.
    EXPECT_EQ(frame->lineOrigins()[1], CGPointMake(45, 50 - 24 - 18));
    NSRange fit;
    // Two 24-point lines fit in 50, so the height is 48. The width is 50 because "hello " (60)
    // drops its trailing blank. Range 12 covers "hello world\n".
    EXPECT_EQ(setter->suggestFrameSizeWithConstraints({0, 0}, {90, 50}, &fit), CGSizeMake(50, 48));
    EXPECT_EQ(fit, NSMakeRange(0, 12));

    // A paragraph that clips stays on one line.
    NSMutableAttributedString clip("one two three", withFont());
    clip.addAttributeValueRange(kCTParagraphStyleAttributeName,
                                Value(CTParagraphStyle::create(kCTLeftTextAlignment, kCTLineBreakByTruncatingTail)),
                                NSMakeRange(0, clip.length()));
    EXPECT_EQ(CTFramesetter::createWithAttributedString(clip)->linesForWidth({0, 0}, 40).size(), 1u);
}
