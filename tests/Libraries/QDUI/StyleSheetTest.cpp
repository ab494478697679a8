// The app style sheet: its colours, fonts, frames and named text styles by name, what
// it leaves to the framework's default sheet, and the app's font names.
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Expected colour as whole 0–255 channels, so each case can be written as integers instead of
// fractions.
struct StyleSheetRGB {
    int red, green, blue;
};

::testing::AssertionResult styleSheetColourIs(const std::shared_ptr<UIColor>& colour, StyleSheetRGB expected) {
    // A null colour fails with its own message instead of reaching the dereference below; an
    // unknown name shows up this way.
    if (!colour) return ::testing::AssertionFailure() << "no colour";
    double r = 0, g = 0, b = 0, a = 0;
    // The channels come back as fractions and are scaled by 255, then rounded, so 0.6 becomes 153
    // and small floating error cannot break the exact comparison.
    colour->getRedGreenBlueAlpha(&r, &g, &b, &a);
    const StyleSheetRGB got{int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))};
    // Alpha must be exactly 1, so a translucent colour with the right channels still fails.
    if (got.red == expected.red && got.green == expected.green && got.blue == expected.blue && a == 1)
        return ::testing::AssertionSuccess();
    // The failure reports the rounded channels and the raw alpha, so the log shows what the sheet
    // actually answered.
    return ::testing::AssertionFailure() << "colour " << got.red << ", " << got.green << ", " << got.blue << " alpha " << a;
}

class StyleSheetTest : public QDUITest {
protected:
    // A name is looked up by performing it as a selector on the global sheet, so colours and fonts
    // are reached the same way; each test casts the returned Value to the type it expects.
    Value byName(const std::string& name) { return StyleSheet::globalStyleSheet()->performSelector(name); }
    std::shared_ptr<TextStyle> textStyle(const std::string& name) {
        // dynamic_pointer_cast yields null when the selector answers a style of another kind, so
        // this returns null for non-text styles and for unknown names alike.
        return std::dynamic_pointer_cast<TextStyle>(StyleSheet::globalStyleSheet()->styleWithSelector(name));
    }
};

}  // namespace

TEST_F(StyleSheetTest, ColoursByName) {
    const struct {
        const char* name;
        StyleSheetRGB rgb;
    } cases[] = {
        {"backgroundColor", {252, 252, 252}},   {"blackColor", {0, 0, 0}},
        {"light153GrayColor", {153, 153, 153}}, {"light136GrayColor", {136, 136, 136}},
        {"light102GrayColor", {102, 102, 102}}, {"light44GrayColor", {44, 44, 44}},
        {"light34GrayColor", {34, 34, 34}},     {"whiteColor", {255, 255, 255}},
        {"waybillSeperatorColor", {213, 219, 231}}, {"darkBackgroundColor", {65, 68, 69}},
        {"oriangeColor", {255, 71, 4}},         {"grayBorderLineColor", {195, 198, 203}},
        {"darkSegmentLineColor", {57, 59, 60}}, {"gray177Color", {177, 177, 177}},
        {"gray230Color", {230, 230, 230}},      {"gray233Color", {233, 233, 233}},
        {"gray235Color", {235, 235, 235}},      {"gray237Color", {237, 237, 237}},
        {"gray252Color", {252, 252, 252}},      {"graySegmentLineColor", {72, 75, 76}},
        {"textFieldColor", {0, 120, 200}},      {"text136Color", {136, 136, 136}},
        {"blueTextColor", {0, 114, 255}},       {"loginBackgroundColor", {52, 54, 56}},
        {"detailHomeBackgroundColor", {38, 39, 40}},
        {"highlightedTextColor", {255, 255, 255}},  // the framework's default sheet answers this one
    };
    // The case name is streamed into each failure, so one loop can check every colour and still
    // say which one differs.
    for (const auto& c : cases) EXPECT_TRUE(styleSheetColourIs(byName(c.name).objectAs<UIColor>(), c.rgb)) << c.name;
    // The framework's views read the replaced background too.
    EXPECT_TRUE(styleSheetColourIs(DefaultStyleSheet::current()->backgroundColor(), {252, 252, 252}));
    // Both names resolve to 252 grey, and the global lookup must give equal colour objects for
    // them.
    EXPECT_TRUE(QDXStyleSheet::globalColor("backgroundColor")->isEqual(QDXStyleSheet::globalColor("gray252Color")));
    // An unknown name answers null, not a fallback colour.
    EXPECT_EQ(QDXStyleSheet::globalColor("noSuchColor"), nullptr);
}

TEST_F(StyleSheetTest, FontsByName) {
    const struct {
        const char* name;
        const char* fontName;
        double size;
    } cases[] = {
        {"littleFont", QDFont::kMainFontName, 12},    {"smallFont", QDFont::kMainFontName, 14},
        {"smallSystemFont", "Helvetica", 14},         {"normalFont", QDFont::kMainFontName, 16},
        {"bigFont", QDFont::kMainFontName, 18},       {"size12Font", QDFont::kMainFontName, 12},
        {"size14Font", QDFont::kMainFontName, 14},    {"size20Font", QDFont::kMainFontName, 20},
        {"size24Font", QDFont::kMainFontName, 24},    {"size30Font", QDFont::kMainFontName, 30},
        {"arialBold12Font", "Arial-BoldMT", 12},
        {"arialBold13Font", "Helvetica-Bold", 13},  // the bold system font, not Arial
    };
    for (const auto& c : cases) {
        auto font = byName(c.name).objectAs<UIFont>();
        // ASSERT stops at the first missing font, because the next lines would dereference it.
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->fontName(), c.fontName) << c.name;
        EXPECT_EQ(font->pointSize(), c.size) << c.name;
    }
    // fontWithSize: takes its single argument as an array of Value; 21.5 checks that a fractional
    // size is kept as given.
    Value size[] = {Value(21.5)};
    auto sized = StyleSheet::globalStyleSheet()->performSelector("fontWithSize:", size).objectAs<UIFont>();
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->fontName(), QDFont::kMainFontName);
    EXPECT_EQ(sized->pointSize(), 21.5);
}

TEST_F(StyleSheetTest, TheAppFontsAreRegisteredNamesAndOtherNamesAreNotFound) {
    EXPECT_EQ(QDFont::fzltFontOfSize(15)->fontName(), "FZLanTingHeiS-R-GB");
    EXPECT_EQ(QDFont::fzs3FontOfSize(15)->fontName(), "FZS3JW");
    // The lower-case, spaced name must still resolve, and the font it resolves to must report
    // itself bold.
    auto black = UIFont::fontWithNameSize("arial black", 18);  // as a screen names it
    ASSERT_TRUE(black);
    EXPECT_TRUE(black->isBold());
    // A name that is not registered answers null, not a substitute font.
    EXPECT_EQ(UIFont::fontWithNameSize("FZNotShipped", 12), nullptr);
    // Installing again registers nothing twice.
    const size_t families = UIFont::familyNames().size();
    // install runs again here; the family count and the single name under FZS3JW must stay the
    // same afterwards.
    QDUIHooks::install();
    EXPECT_EQ(UIFont::familyNames().size(), families);
    EXPECT_EQ(UIFont::fontNamesForFamilyName("FZS3JW").size(), 1u);
}

TEST_F(StyleSheetTest, FramesAndTheBackButtonStyle) {
    Value y[] = {Value(100)};
    // With y = 100 the frame is (8, 99, 374, 3): its top is one point above the given y and it is
    // three points high.
    Value frame = StyleSheet::globalStyleSheet()->performSelector("separatorLineViewFrameWithY:", y);
    auto value = frame.objectAs<NSValue>();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->CGRectValue(), CGRectMake(8, 99, 374, 3));

    auto back = std::dynamic_pointer_cast<SolidFillStyle>(
        StyleSheet::globalStyleSheet()->styleWithSelectorForState("pageBackButton:", UIControlStateHighlighted));
    ASSERT_TRUE(back);
    EXPECT_TRUE(styleSheetColourIs(back->color(), {252, 252, 252}));
    // next() walks the chain; the image style has no image, is 128 by 128 and centred, and ends
    // the chain.
    auto image = std::dynamic_pointer_cast<ImageStyle>(back->next());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image(), nullptr);
    EXPECT_EQ(image->defaultImage(), nullptr);
    EXPECT_EQ(image->contentMode(), UIViewContentModeCenter);
    EXPECT_EQ(image->size(), CGSizeMake(128, 128));
    EXPECT_EQ(image->next(), nullptr);
}

TEST_F(StyleSheetTest, NamedTextStyles) {
    const struct {
        const char* name;
        const char* fontName;
        double size;
        StyleSheetRGB colour;
    } cases[] = {
        {"tradeGrayText", QDFont::kMainFontName, 14, {102, 102, 102}},
        {"tradeGrayLittleText", QDFont::kMainFontName, 12, {102, 102, 102}},
        {"tradeGray136Text", QDFont::kMainFontName, 14, {136, 136, 136}},
        {"tradeGray136LittleText", QDFont::kMainFontName, 12, {136, 136, 136}},
        {"tradeGrayLabelTowLine", QDFont::kMainFontName, 12, {136, 136, 136}},
        {"tradeRedPriceText", "Arial-BoldMT", 14, {255, 71, 4}},
        {"tradeBlackText", QDFont::kMainFontName, 14, {0, 0, 0}},
        {"tradeBlackPriceText", "Arial-BoldMT", 14, {0, 0, 0}},
        {"tradeBlackPriceLittleText", "Arial-BoldMT", 12, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto style = textStyle(c.name);
        ASSERT_TRUE(style) << c.name;
        ASSERT_TRUE(style->font()) << c.name;
        EXPECT_EQ(style->font()->fontName(), c.fontName) << c.name;
        EXPECT_EQ(style->font()->pointSize(), c.size) << c.name;
        EXPECT_TRUE(styleSheetColourIs(style->color(), c.colour)) << c.name;
        // Each named text style is a single link, with nothing chained after it.
        EXPECT_EQ(style->next(), nullptr) << c.name;
    }
    auto twoLines = textStyle("tradeGrayLabelTowLine");
    // The two-line style is also checked for its remaining defaults; numberOfLines of 2 is what
    // sets it apart from tradeGrayText.
    EXPECT_EQ(twoLines->minimumFontSize(), 0);
    EXPECT_EQ(twoLines->shadowColor(), nullptr);
    EXPECT_EQ(twoLines->shadowOffset(), CGSizeMake(0, 0));
    EXPECT_EQ(twoLines->textAlignment(), UITextAlignmentLeft);
    EXPECT_EQ(twoLines->verticalAlignment(), UIControlContentVerticalAlignmentCenter);
    EXPECT_EQ(twoLines->lineBreakMode(), UILineBreakModeTailTruncation);
    EXPECT_EQ(twoLines->numberOfLines(), 2);

    // Names that are no style, or nothing at all, answer no style ("floated" included).
    for (const char* name : {"floated", "noSuchStyle", "blackColor", "smallFont", "highlightedTextColor"})
        EXPECT_EQ(StyleSheet::globalStyleSheet()->styleWithSelector(name), nullptr) << name;
}

TEST_F(StyleSheetTest, TheGreyOfATextStyleIsTheInstalledSheetsWhenTheStyleIsMade) {
    // A sheet of the framework alone has no greys by these names: the style has no colour.
    auto app = std::make_shared<QDXStyleSheet>();
    StyleSheet::setGlobalStyleSheet(std::make_shared<DefaultStyleSheet>());
    // The app sheet exists, but the framework's default sheet is the global one when tradeGrayText
    // is called. The grey is looked up in that installed sheet at this moment, finds no such name,
    // and leaves the colour null, while the font is still set.
    auto style = app->tradeGrayText();
    EXPECT_EQ(style->color(), nullptr);
    EXPECT_EQ(style->font()->fontName(), QDFont::kMainFontName);
}

TEST_F(StyleSheetTest, AStyledLabelDrawsASpanInItsNamedStyle) {
    auto label = std::make_shared<StyledTextLabel>(CGRectMake(0, 0, 200, 40));
    label->setBackgroundColor(UIColor::whiteColor());
    // The second span names "floated", which answers no style above, so only the first span can
    // draw in the orange-red of tradeRedPriceText.
    label->setHtml("<span class=\"tradeRedPriceText\">￥1288</span> <span class=\"floated\">件</span>");
    window->addSubview(label);
    RenderedView shot(*label);
    // The image is saved so the drawn label can be inspected by eye.
    shot.save("StyleSheetTest_redPrice");
    int red = 0;
    // Each whole point of the 200 by 40 label is compared with 255, 71, 4 within a tolerance of
    // 40. The background is white, so any matching pixel comes from the styled price text.
    for (double x = 0; x < 200; x += 1)
        for (double y = 0; y < 40; y += 1)
            if (pixelNear(shot.at(x, y), {255, 71, 4, 255}, 40)) ++red;
    // More than 10 matching points means the span's text was drawn in its named colour.
    EXPECT_GT(red, 10);
}
