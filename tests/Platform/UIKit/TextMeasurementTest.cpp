#include <cfloat>
#include <algorithm>

#include <pango/pangocairo.h>

#include "Platform/Foundation/LRUCache.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/PangoTextMeasurer.h"
#include "Platform/UIKit/ShrinkToFit.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Support/UIKit/CountingTextMeasurer.h"
#include "UIKitTestSupport.h"

namespace {
using TextMeasurementTest = UIKitTest;
}

TEST_F(TextMeasurementTest, FixedMetricsGiveThePromisedSizes) {
    auto font = UIFont::systemFontOfSize(14);
    // Ten narrow characters at 0.5 x 14 = 7 points each; one line of 1.2 x 14 = 16.8, rounded up.
    EXPECT_EQ(sizeWithFont("abcdefghij", *font), (CGSize{70, 17}));
    EXPECT_DOUBLE_EQ(font->lineHeight(), 16.8);
    EXPECT_DOUBLE_EQ(font->ascender(), 12.6);
    EXPECT_DOUBLE_EQ(font->descender(), -4.2);
    // Chinese characters are wide: a full em each.
    EXPECT_EQ(sizeWithFont("你好", *font), (CGSize{28, 17}));
    EXPECT_EQ(sizeWithFont("", *font), CGSizeZero);
}

TEST_F(TextMeasurementTest, WrappingBreaksAtWordsThenCharacters) {
    auto font = UIFont::systemFontOfSize(10);  // 5 points a narrow character, line 12
    auto& m = TextMeasurer::shared();
    struct Case {
        const char* text;
        double width;
        UILineBreakMode mode;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 40, UILineBreakModeWordWrap, {"aaa bbb ", "ccc"}},
        {"aaa bbb ccc", 40, UILineBreakModeCharacterWrap, {"aaa bbb ", "ccc"}},
        {"aaaaaaaaaaaa", 40, UILineBreakModeWordWrap, {"aaaaaaaa", "aaaa"}},
        {"ab cdefgh", 30, UILineBreakModeWordWrap, {"ab ", "cdefgh"}},
        {"ab cdefgh", 30, UILineBreakModeCharacterWrap, {"ab cde", "fgh"}},
        {"你好世界再见", 30, UILineBreakModeWordWrap, {"你好世", "界再见"}},
        {"one\ntwo", 100, UILineBreakModeWordWrap, {"one", "two"}},
    };
    for (auto& c : cases) {
        auto lines = m.wrap(c.text, *font, c.width, c.mode);
        std::vector<std::string> got;
        for (auto& l : lines) got.push_back(std::string(c.text).substr(l.begin, l.end - l.begin));
        EXPECT_EQ(got, c.lines) << c.text << " at " << c.width;
        for (auto& l : lines) EXPECT_LE(l.width, c.width) << c.text;
    }
    // Constrained sizes: three lines of 12 points, or as many as the height holds.
    EXPECT_EQ(sizeWithFontConstrainedToSize("aaa bbb ccc ddd eee", *font, {40, 1000}), (CGSize{35, 36}));
    EXPECT_EQ(sizeWithFontConstrainedToSize("aaa bbb ccc ddd eee", *font, {40, 25}), (CGSize{40, 24}));
}

TEST_F(TextMeasurementTest, TruncationAndShrinkingToFit) {
    auto font = UIFont::systemFontOfSize(10);
    EXPECT_EQ(truncateLine("abcdefghij", *font, 30, UILineBreakModeTailTruncation), "abcde\u2026");
    EXPECT_EQ(truncateLine("abcdefghij", *font, 30, UILineBreakModeHeadTruncation), "\u2026fghij");
    EXPECT_EQ(truncateLine("abc", *font, 30, UILineBreakModeTailTruncation), "abc");
    CGFloat actual = 0;
    sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode("abcdefghij", *font, 6, &actual, 40,
                                                               UILineBreakModeTailTruncation);
    EXPECT_EQ(actual, 8);  // 10 x 4 = 40 points fit
    UILabel label(CGRectMake(0, 0, 40, 20));
    label.setFont(font);
    label.setText("abcdefghij");
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumFontSize(6);
    EXPECT_EQ(label.fittedFont()->pointSize(), 8);
    label.setNumberOfLines(0);
    label.setAdjustsFontSizeToFitWidth(false);
    EXPECT_EQ(label.sizeThatFits({40, 0}), (CGSize{40, 24}));
}

// Shrinking a one-line text to fit searches the sizes rather than stepping down a point at a
// time: a 1,500-point font allowed down to 1 point is measured at a dozen sizes (each a font
// the text layer makes), and again at every redraw of a label, not at every point on the way.
// The size found is the one stepping reaches: the largest of the font's size less whole points
// (while above the smallest size) and the smallest size, at which the text fits.
TEST_F(TextMeasurementTest, ShrinkingToFitSearchesTheSizesAndFindsWhatSteppingFinds) {
    auto stepped = [](const std::string& text, double size, double minimum, double width) {
        const double smallest = std::min(std::max(minimum, 1.0), size);
        while (size > smallest && TextMeasurer::shared().lineWidth(text, *UIFont::systemFontOfSize(size)) > width + 1e-9)
            size = std::max(smallest, size - 1);
        return size;
    };
    std::string longText;
    while (longText.size() < 2000) longText += "连衣裙 spring dress ";
    const struct {
        const char* name;
        std::string text;
        double size, minimum, width;
    } cases[] = {
        {"fits at its own size", "abc", 10, 6, 100},
        {"fits exactly a step down", "abcdefghij", 10, 6, 40},
        {"fits between two steps", "abcdefghij", 10, 6, 39},
        {"fits at no size: the smallest", "abcdefghij", 10, 6, 10},
        {"no smallest size: 1 point at least", "abcdefghij", 10, 0, 10},
        {"a smallest size above the font's", "abcdefghij", 5, 9, 10},
        {"fractional sizes step by whole points", "abcdefghij", 14.3, 1.3, 50},
        {"the smallest between two steps", "abcdefghij", 14.3, 9.8, 50},
        {"1,500 points, two characters", "价格", 1500, 1, 700},
        {"1,500 points, a few characters", "价格价格价格价格 abc", 1500, 1, 333},
        {"1,500 points, a long text", longText, 1500, 1, 16000},
        {"1,500 points, fits nowhere", longText, 1500, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double expected = stepped(c.text, c.size, c.minimum, c.width);
        auto counting = std::make_shared<CountingTextMeasurer>();
        TextMeasurer::setShared(counting);
        auto font = UIFont::systemFontOfSize(c.size);
        CGFloat actual = -1;
        const CGSize size = sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(
            c.text, *font, c.minimum, &actual, c.width, UILineBreakModeTailTruncation);
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(size, sizeWithFontForWidthLineBreakMode(c.text, *font->fontWithSize(expected), c.width,
                                                          UILineBreakModeTailTruncation));
        EXPECT_LE(counting->sizes.size(), fontsToShrinkToFit(c.size, c.minimum)) << "sizes measured";

        // A label drawn again asks again, at the same sizes.
        UILabel label(CGRectMake(0, 0, c.width, 40));
        label.setFont(font);
        label.setText(c.text);
        label.setAdjustsFontSizeToFitWidth(true);
        label.setMinimumFontSize(c.minimum);
        for (int draw = 0; draw < 3; ++draw) EXPECT_EQ(label.fittedFont()->pointSize(), expected);
        EXPECT_LE(counting->sizes.size(), fontsToShrinkToFit(c.size, c.minimum)) << "sizes measured";
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    }
    EXPECT_EQ(fontsToShrinkToFit(14, 14), 1u);
    EXPECT_EQ(fontsToShrinkToFit(14, 13), 2u);
    EXPECT_LE(fontsToShrinkToFit(1500, 1), 13u);
    // Sizes too large to step through end too, after a bounded search.
    auto counting = std::make_shared<CountingTextMeasurer>();
    TextMeasurer::setShared(counting);
    CGFloat actual = 0;
    sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode("abc", *UIFont::systemFontOfSize(1e300), 1, &actual, 10,
                                                               UILineBreakModeTailTruncation);
    EXPECT_GE(actual, 1);
    EXPECT_LE(counting->sizes.size(), fontsToShrinkToFit(1e300, 1));
    EXPECT_LE(fontsToShrinkToFit(1e300, 1), 62u);

    // The text layer's widths fall with the size too: the search finds what stepping finds.
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    for (double width : {30.0, 97.0, 180.0, 333.0})
        for (const char* text : {"价格 ¥823", "Spring dress 连衣裙", "iiiiiiiiiiiiWWWW"}) {
            CGFloat found = 0;
            sizeWithFontMinFontSizeActualFontSizeForWidthLineBreakMode(text, *UIFont::systemFontOfSize(48), 2, &found,
                                                                       width, UILineBreakModeTailTruncation);
            EXPECT_EQ(found, stepped(text, 48, 2, width)) << text << " in " << width;
        }
}

TEST_F(TextMeasurementTest, FontsAreFoundOnlyWhenBuiltInOrRegistered) {
    EXPECT_TRUE(UIFont::fontWithNameSize("Arial-BoldMT", 12));
    EXPECT_TRUE(UIFont::boldSystemFontOfSize(13)->isBold());
    EXPECT_EQ(UIFont::fontWithNameSize("FZLanTingHeiS-R-GB", 12), nullptr);
    auto names = UIFont::registerFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(names.ok()) << names.error()->description();
    EXPECT_NE(std::find(names->begin(), names->end(), "DejaVuSans"), names->end());
    EXPECT_TRUE(UIFont::fontWithNameSize("DejaVuSans", 12));
    EXPECT_FALSE(UIFont::registerFontFile("/nonexistent.ttf").ok());
    UIFont::registerFont("FZLanTingHeiS-R-GB", "FZLanTingHei", kUIFontStandInFace);
    auto f = UIFont::fontWithNameSize("FZLanTingHeiS-R-GB", 16);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pointSize(), 16);
}

TEST(PangoMeasurer, MeasuresChineseAndLatinWithRealFonts) {
    PangoTextMeasurer m;
    auto font = UIFont::systemFontOfSize(14);
    double latin = m.lineWidth("abcdefghij", *font);
    double chinese = m.lineWidth("你好你好你好", *font);
    EXPECT_GT(latin, 30);
    EXPECT_LT(latin, 140);
    EXPECT_NEAR(chinese, 6 * 14, 14);  // CJK glyphs are about one em wide
    auto metrics = m.metrics(*font);
    EXPECT_GT(metrics.ascender, 0);
    EXPECT_LT(metrics.descender, 0);
    EXPECT_GE(metrics.lineHeight, metrics.ascender - metrics.descender - 1e-9);
    auto lines = m.wrap("你好你好你好你好你好", *font, 60, UILineBreakModeWordWrap);
    EXPECT_GE(lines.size(), 2u);
    for (auto& l : lines) EXPECT_LE(l.width, 60 + 1e-6);
}

// A font is made once per face, traits and size and kept: a size met before is measured with the
// very faces Pango set up for it the first time, however many other sizes came in between (more
// than Pango's own cache keeps), and nothing of it is made again.
TEST(PangoMeasurer, KeepsAFontPerFaceTraitsAndSize) {
    PangoTextMeasurer m;
    // The face Pango holds for a font's description, marked or asked for its mark.
    auto face = [&](const UIFont& font) {
        PangoFontDescription* d = PangoTextMeasurer::describe(font);
        PangoFont* loaded = pango_font_map_load_font(pango_context_get_font_map(m.context()), m.context(), d);
        pango_font_description_free(d);
        return loaded;
    };
    auto measure = [&](const UIFont& font) {
        m.metrics(font);
        m.wrap("连衣裙 spring dress", font, 60, UILineBreakModeWordWrap);
    };
    auto font = UIFont::systemFontOfSize(14);
    measure(*font);
    PangoFont* first = face(*font);
    ASSERT_TRUE(first);
    g_object_set_data(G_OBJECT(first), "first-face", GINT_TO_POINTER(1));
    g_object_unref(first);

    for (int i = 0; i < 300; ++i) measure(*UIFont::systemFontOfSize(15 + i * 0.25));
    measure(*font);
    m.lineWidth("连衣裙", *font);
    PangoFont* again = face(*font);
    ASSERT_TRUE(again);
    EXPECT_TRUE(g_object_get_data(G_OBJECT(again), "first-face")) << "the face was made again";
    g_object_unref(again);
    EXPECT_EQ(m.fontsMade(), 301u);
    EXPECT_EQ(m.keptFonts(), 301u);

    // The same face and size by another name is the same font; bold, another face or another
    // size are fonts of their own.
    measure(*UIFont::fontWithNameSize("Helvetica", 14));
    EXPECT_EQ(m.fontsMade(), 301u);
    measure(*UIFont::boldSystemFontOfSize(14));
    measure(*UIFont::fontWithNameSize("Georgia", 14));
    measure(*UIFont::systemFontOfSize(14.5));
    EXPECT_EQ(m.fontsMade(), 304u);

    // Bounded: the least recently used are let go.
    for (size_t i = 0; i < PangoTextMeasurer::kKeptFonts; ++i) m.metrics(*UIFont::systemFontOfSize(100 + double(i) / 8));
    EXPECT_EQ(m.keptFonts(), PangoTextMeasurer::kKeptFonts);
}

// Widths beyond Pango's integer units (FLT_MAX is the usual "no bound") lay the text out on one line.
TEST(PangoMeasurer, AnUnboundedWidthDoesNotWrap) {
    PangoTextMeasurer m;
    auto font = UIFont::systemFontOfSize(14);
    const double one = m.lineWidth("满100减20 包邮", *font);
    for (double width : {double(FLT_MAX), 3e6, 1e300}) {
        auto lines = m.wrap("满100减20 包邮", *font, width, UILineBreakModeWordWrap);
        ASSERT_EQ(lines.size(), 1u) << width;
        EXPECT_NEAR(lines[0].width, one, 1e-6) << width;
    }
}

// A carriage return and line feed break the line once and draw nothing.
TEST_F(TextMeasurementTest, CarriageReturnLineFeedBreaksTheLineOnce) {
    auto font = UIFont::systemFontOfSize(10);
    auto lines = layoutTextInSize("ab\r\ncd", *font, {200, 100}, UILineBreakModeWordWrap, 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "ab");
    EXPECT_EQ(lines[1].text, "cd");
    auto one = layoutTextInSize("ab\r\ncd", *font, {200, 100}, UILineBreakModeWordWrap, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text.find('\r'), std::string::npos);
}

// Measurements are remembered in bounded caches: filled far past their bound they keep
// as many entries and as many bytes as before, and still answer what the measurer says.
TEST_F(TextMeasurementTest, RememberedMeasurementsStayWithinTheirBound) {
    auto& cache = TextMeasurer::cache();
    auto font = UIFont::systemFontOfSize(10);
    const std::string probe = "item number 3 连衣裙";
    CGSize probeSize = sizeWithFont(probe, *font);
    auto probeLines = layoutTextInSize(probe, *font, {60, 40}, UILineBreakModeTailTruncation, 0);
    EXPECT_EQ(probeSize, (CGSize{100, 12}));
    ASSERT_EQ(probeLines.size(), 2u);

    cache.setCapacity(50);
    auto fill = [&](int from) {
        for (int i = from; i < from + 500; ++i) {
            std::string text = "item number " + std::to_string(i) + " 连衣裙";
            sizeWithFont(text, *font);
            layoutTextInSize(text, *font, {60, 40}, UILineBreakModeTailTruncation, 0);
        }
    };
    fill(0);
    size_t entries = cache.entryCount(), bytes = cache.approximateBytes();
    EXPECT_LE(entries, 4u * 50);
    fill(100000);
    EXPECT_EQ(cache.entryCount(), entries);
    EXPECT_LE(cache.approximateBytes(), bytes + bytes / 10);
    // Forgotten or kept, the answers are the measurer's.
    EXPECT_EQ(sizeWithFont(probe, *font), probeSize);
    auto lines = layoutTextInSize(probe, *font, {60, 40}, UILineBreakModeTailTruncation, 0);
    ASSERT_EQ(lines.size(), probeLines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, probeLines[i].text);
    cache.setCapacity(TextMeasurementCache::kCapacity);

    // Another measurer forgets everything measured with the one before.
    EXPECT_EQ(sizeWithFont("iiiiiiiiii", *font).width, 50);
    TextMeasurer::setShared(nullptr);
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_LT(sizeWithFont("iiiiiiiiii", *font).width, 40);

    // The Pango measurer's shaped lines are bounded too.
    PangoTextMeasurer pango;
    for (size_t i = 0; i < PangoTextMeasurer::kLineLayouts + 200; ++i) pango.lineWidth("line " + std::to_string(i), *font);
    EXPECT_EQ(pango.keptLineLayouts(), PangoTextMeasurer::kLineLayouts);
    // A text longer than any drawn line (measured to be cut) is shaped for the call alone.
    PangoTextMeasurer fresh;
    const std::string longText(PangoTextMeasurer::kKeptLineBytes + 1, 'x');
    EXPECT_GT(fresh.lineWidth(longText, *font), 1000);
    EXPECT_EQ(fresh.keptLineLayouts(), 0u);
    EXPECT_GT(fresh.lineWidth(longText.substr(0, 10), *font), 0);
    EXPECT_EQ(fresh.keptLineLayouts(), 1u);
}

TEST(LRUCache, ForgetsTheEntryUsedLeastRecently) {
    LRUCache<int> cache(3);
    cache.insert("a", 1);
    cache.insert("b", 2);
    cache.insert("c", 3);
    ASSERT_TRUE(cache.find("a"));  // now "b" is the least recently used
    cache.insert("d", 4);
    EXPECT_FALSE(cache.find("b"));
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("d"), 4);
    cache.insert("a", 10);  // replaces, no eviction
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(*cache.find("a"), 10);
    EXPECT_EQ(cache.keyBytes(), 3u);
    cache.setCapacity(1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.find("a"));
}

namespace {

// Words of Latin and Chinese letters, a line feed now and then: about `bytes` bytes.
std::string longMixedText(size_t bytes, bool lineFeeds) {
    static const char* const kWords[] = {"连衣裙", "spring", "纯棉", "dress", "韩版修身款式", "2013", "新款", "a"};
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i) {
        text += kWords[(i * 5) % 8];
        text += lineFeeds && i % 37 == 36 ? "\n" : " ";
    }
    return text;
}

std::vector<std::string> codePointPrefixes(const std::string& text, size_t most) {
    std::vector<std::string> out{""};
    for (size_t i = 0; i < text.size() && out.size() <= most;) {
        i += (uint8_t(text[i]) < 0x80) ? 1 : (uint8_t(text[i]) < 0xE0) ? 2 : (uint8_t(text[i]) < 0xF0) ? 3 : 4;
        out.push_back(text.substr(0, i));
    }
    return out;
}

// What the lines of a text in a box are, the slow way: the whole text wrapped, the lines the
// box holds taken, and the last of them, when text remains, the longest beginning of the rest
// (with "…" for the truncating mode) that fits the width.
std::vector<std::string> wholeWrapLines(const std::string& text, const UIFont& font, CGSize size, UILineBreakMode mode,
                                        int maxLines) {
    auto& m = TextMeasurer::installed();
    auto lines = m.wrap(text, font, size.width, mode);
    size_t limit = lines.size();
    if (maxLines > 0) limit = std::min(limit, size_t(maxLines));
    limit = std::min(limit, std::max<size_t>(1, size_t((size.height + 1e-9) / m.metrics(font).lineHeight)));
    std::vector<std::string> out;
    for (size_t i = 0; i < limit; ++i) {
        std::string line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (i + 1 == limit && limit < lines.size()) {
            std::string rest = text.substr(lines[i].begin);
            std::replace(rest.begin(), rest.end(), '\n', ' ');
            line.clear();
            for (auto& prefix : codePointPrefixes(rest, 400)) {
                std::string candidate = prefix;
                if (mode == UILineBreakModeTailTruncation) {
                    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
                    candidate += "\u2026";
                }
                if (m.lineWidth(candidate, font) <= size.width + 1e-9) line = candidate;
            }
        }
        while (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

}  // namespace

// A long text is wrapped only as far as its box shows it, a piece at a time; the lines it
// shows are those of the whole text wrapped, with real fonts too (a piece's end cuts words).
TEST_F(TextMeasurementTest, ALongTextShowsTheLinesOfItsWholeWrap) {
    for (bool pango : {false, true}) {
        if (pango) TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
        const struct {
            const char* name;
            std::string text;
            CGSize size;
            UILineBreakMode mode;
            int maxLines;
        } cases[] = {
            {"three lines", longMixedText(6000, false), {200, 1000}, UILineBreakModeTailTruncation, 3},
            {"a box's lines", longMixedText(6000, true), {200, 170}, UILineBreakModeWordWrap, 0},
            {"a narrow box", longMixedText(6000, true), {37, 400}, UILineBreakModeWordWrap, 0},
            {"forty lines", longMixedText(20000, true), {321, 5000}, UILineBreakModeTailTruncation, 40},
            {"one long word", std::string(9000, 'w'), {150, 60}, UILineBreakModeCharacterWrap, 0},
            {"all of a short text", longMixedText(300, true), {200, 5000}, UILineBreakModeWordWrap, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pango ? " (Pango)" : ""));
            for (double size : {10.0, 14.0}) {
                auto font = UIFont::systemFontOfSize(size);
                std::vector<std::string> got;
                for (auto& line : layoutTextInSize(c.text, *font, c.size, c.mode, c.maxLines)) got.push_back(line.text);
                EXPECT_EQ(got, wholeWrapLines(c.text, *font, c.size, c.mode, c.maxLines)) << size << " points";
                EXPECT_FALSE(got.empty());
            }
        }
        // Cut to one line, from either end or in the middle, of a text far longer than the line.
        auto font = UIFont::systemFontOfSize(12);
        const std::string text = longMixedText(50000, false);
        auto& m = TextMeasurer::installed();
        for (auto mode : {UILineBreakModeTailTruncation, UILineBreakModeHeadTruncation, UILineBreakModeMiddleTruncation}) {
            const std::string line = truncateLine(text, *font, 180, mode);
            EXPECT_LE(m.lineWidth(line, *font), 180 + 1e-9) << mode;
            EXPECT_GT(m.lineWidth(line, *font), 180 - 3 * 12) << mode << ": " << line;
            if (mode == UILineBreakModeTailTruncation) EXPECT_EQ(line.rfind("\u2026"), line.size() - 3);
            if (mode == UILineBreakModeHeadTruncation) EXPECT_EQ(line.find("\u2026"), 0u);
            if (mode == UILineBreakModeMiddleTruncation)
                EXPECT_EQ(text.substr(text.size() - 5), line.substr(line.size() - 5)) << "ends as the text ends";
        }
    }
}

// One line is measured no wider than the widest line shown: a button titled with a million
// characters (a damaged answer's SKU value) is laid out having measured a few thousand of
// them, and shrinking a label's font to fit one does not measure it whole at each size.
TEST_F(TextMeasurementTest, AHugeOneLineTextIsMeasuredOnlyAsFarAsTheWidestLine) {
    auto font = UIFont::systemFontOfSize(10);  // a Latin letter 5 points wide, a Chinese one 10
    std::string chinese;
    while (chinese.size() < (size_t(1) << 20)) chinese += "藏青";
    const struct {
        const char* name;
        std::string text;
        CGFloat width;
        size_t mostBytes;
    } cases[] = {
        {"a short title", "abc", 15, 8 * 3},
        {"just narrower than the widest line", std::string(3276, 'x'), 16380, 8 * 3276},
        {"just wider", std::string(3277, 'x'), kUIMaxLineWidth, 8 * 3277},
        {"a million letters", std::string(size_t(1) << 20, 'x'), kUIMaxLineWidth, 256 * 1024},
        {"a million bytes of Chinese", chinese, kUIMaxLineWidth, 256 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto counting = std::make_shared<CountingTextMeasurer>();
        TextMeasurer::setShared(counting);
        EXPECT_EQ(sizeWithFont(c.text, *font).width, c.width);

        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(CGRectMake(0, 0, 120, 40));
        button->titleLabel()->setFont(font);
        button->setTitleForState(c.text, UIControlStateNormal);
        button->sizeToFit();
        button->layoutIfNeeded();
        EXPECT_EQ(button->frame().size.width, c.width);

        UILabel label(CGRectMake(0, 0, 200, 20));
        label.setFont(font);
        label.setText(c.text);
        label.setAdjustsFontSizeToFitWidth(true);
        label.setMinimumFontSize(4);
        EXPECT_LE(label.fittedFont()->pointSize(), 10);
        EXPECT_LE(counting->bytes, c.mostBytes) << "bytes measured";
    }
}
