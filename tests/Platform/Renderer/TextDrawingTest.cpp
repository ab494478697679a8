// Text drawn where the Pango measurer lays it out: alignment, wrapping, colours,
// shadows, and the texts of text fields and text views.
#include <algorithm>
#include <functional>

#include "Platform/UIKit/CTFrame.h"
#include "Platform/UIKit/CTFramesetter.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/NSMutableAttributedString.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RendererTestSupport.h"

using TextDrawingTest = RendererTest;

namespace {

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const std::string& text, double size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(size));
    return label;
}

// A view that draws a text frame, flipping its context as views drawing text frames do.
struct TextFrameView : UIView {
    using UIView::UIView;
    std::shared_ptr<CTFrame> frame;
    void drawRect(const CGRect&) override {
        auto* ctx = UIGraphicsGetCurrentContext();
        ctx->translateCTM(0, bounds().size.height);
        ctx->scaleCTM(1, -1);
        frame->draw(*ctx);
    }
};

}  // namespace

// The ink of each alignment lies inside the rectangle the label computes for its text.
TEST_F(TextDrawingTest, InkFollowsTheMeasuredLayoutForEveryAlignment) {
    for (auto alignment : {UITextAlignmentLeft, UITextAlignmentCenter, UITextAlignmentRight}) {
        auto label = makeLabel(CGRectMake(0, 0, 300, 40), "中文测试 Mixed 123", 22);
        label->setTextAlignment(alignment);
        RenderedView shot(*label);
        CGRect layout = label->textRectForBoundsLimitedToNumberOfLines(label->bounds(), 1);
        CGRect ink = shot.boundsOfDiffering(label->bounds(), kWhite, 60);
        ASSERT_GT(ink.size.width, 100) << alignment;
        // Glyphs sit inside their advance boxes, a point or two in from either side.
        EXPECT_GE(ink.origin.x, layout.origin.x - 1) << alignment;
        EXPECT_LE(CGRectGetMaxX(ink), CGRectGetMaxX(layout) + 1) << alignment;
        EXPECT_LT(ink.origin.x - layout.origin.x, 4) << alignment;
        EXPECT_LT(CGRectGetMaxX(layout) - CGRectGetMaxX(ink), 4) << alignment;
        EXPECT_GE(ink.origin.y, layout.origin.y - 1) << alignment;
        EXPECT_LE(CGRectGetMaxY(ink), CGRectGetMaxY(layout) + 1) << alignment;
    }
}

// Measured by the fixed metrics of tests, the glyphs keep to the widths those metrics
// gave (digits and Latin letters are wider in the real face): a label sized to its
// text does not cut its last glyph, and centred text stays centred.
TEST_F(TextDrawingTest, TextMeasuredByOtherMetricsStaysInsideItsMeasuredWidth) {
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    for (const char* text : {"2013-05-01", "10 Mixed WM", "中文测试"}) {
        for (auto alignment : {UITextAlignmentLeft, UITextAlignmentCenter}) {
            auto label = makeLabel(CGRectMake(0, 0, 240, 30), text, 20);
            label->setTextAlignment(alignment);
            RenderedView shot(*label);
            CGRect layout = label->textRectForBoundsLimitedToNumberOfLines(label->bounds(), 1);
            CGRect ink = shot.boundsOfDiffering(label->bounds(), kWhite, 60);
            ASSERT_FALSE(CGRectIsEmpty(ink)) << text;
            EXPECT_GE(ink.origin.x, layout.origin.x - 1) << text << " " << alignment;
            EXPECT_LE(CGRectGetMaxX(ink), CGRectGetMaxX(layout) + 1) << text << " " << alignment;
            EXPECT_LT(CGRectGetMaxX(layout) - CGRectGetMaxX(ink), 6) << text << " " << alignment;
        }
    }
    TextMeasurer::setShared(nullptr);
}

TEST_F(TextDrawingTest, WrappedLinesAndTruncationStayInsideTheLabel) {
    auto label = makeLabel(CGRectMake(0, 0, 120, 100), "这是一段会被折成好几行的中文文字，最后一行被截断", 18);
    label->setNumberOfLines(0);
    auto lines = label->textLines();
    ASSERT_GE(lines.size(), 3u);
    RenderedView shot(*label);
    shot.save(shotName());
    CGRect layout = label->textRectForBoundsLimitedToNumberOfLines(label->bounds(), 0);
    double lineHeight = label->font()->lineHeight();
    for (size_t i = 0; i < lines.size(); ++i) {
        CGRect band = CGRectMake(0, layout.origin.y + i * lineHeight, 120, lineHeight);
        EXPECT_GT(shot.countDiffering(band, kWhite, 60), 30) << "line " << i;
    }
    // Nothing below the last line, nothing past the right edge of the text.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, CGRectGetMaxY(layout) + 1, 120, 100), kWhite, 60), 0);
}

TEST_F(TextDrawingTest, ColoursHighlightAndShadow) {
    auto label = makeLabel(CGRectMake(0, 0, 200, 40), "红色文字", 30);
    label->setTextColor(UIColor::redColor());
    label->setBackgroundColor(UIColor::blackColor());
    auto reddest = [](const RenderedView& shot, const CGRect& r) {
        int best = 0;
        for (double y = r.origin.y; y < CGRectGetMaxY(r); ++y)
            for (double x = r.origin.x; x < CGRectGetMaxX(r); ++x) {
                CGPixel p = shot.at(x, y);
                if (p.g == 0 && p.b == 0) best = std::max(best, int(p.r));
            }
        return best;
    };
    RenderedView red(*label);
    EXPECT_EQ(reddest(red, label->bounds()), 255);

    label->setHighlightedTextColor(UIColor::greenColor());
    label->setHighlighted(true);
    RenderedView green(*label);
    EXPECT_EQ(reddest(green, label->bounds()), 0);
    EXPECT_GT(green.countDiffering(label->bounds(), {0, 0, 0, 255}, 60), 50);

    // A white shadow two points to the right: ink appears beyond the text's own right edge.
    label->setHighlighted(false);
    label->setShadowColor(UIColor::whiteColor());
    label->setShadowOffset({2, 0});
    RenderedView shadowed(*label);
    CGRect plainInk = red.boundsOfDiffering(label->bounds(), {0, 0, 0, 255}, 60);
    CGRect shadowInk = shadowed.boundsOfDiffering(label->bounds(), {0, 0, 0, 255}, 60);
    EXPECT_NEAR(CGRectGetMaxX(shadowInk), CGRectGetMaxX(plainInk) + 2, 1);
}

TEST_F(TextDrawingTest, TextFieldShowsPlaceholderTextBorderAndCaret) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 31));
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    field->setFont(UIFont::systemFontOfSize(16));
    field->setPlaceholder("请输入手机号码");
    field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
    window->setBackgroundColor(UIColor::blueColor());
    window->addSubview(field);

    RenderedView placeholder(*field);
    placeholder.save(shotName() + "_placeholder");
    // The rounded field is white inside, its corner shows the window behind (transparent here).
    EXPECT_PRED3(pixelNear, placeholder.at(100, 27), kWhite, 0);
    EXPECT_EQ(placeholder.at(0.5, 0.5).a, 0);
    // Grey placeholder ink, no black.
    CGRect text = field->textRectForBounds(field->bounds());
    CGRect ink = placeholder.boundsOfDiffering(text, kWhite, 40);
    EXPECT_GT(ink.size.width, 60);
    int darkest = 255;
    for (double x = ink.origin.x; x < CGRectGetMaxX(ink); ++x)
        for (double y = ink.origin.y; y < CGRectGetMaxY(ink); ++y) darkest = std::min<int>(darkest, placeholder.at(x, y).r);
    EXPECT_GT(darkest, 120);

    field->setText("13800138000");
    field->setTextColor(UIColor::blackColor());
    ASSERT_TRUE(field->becomeFirstResponder());
    RenderedView typed(*field);
    typed.save(shotName() + "_typed");
    CGRect typedInk = typed.boundsOfDiffering(text, kWhite, 40);
    int darkestTyped = 255;
    for (double x = typedInk.origin.x; x < CGRectGetMaxX(typedInk); ++x)
        for (double y = typedInk.origin.y; y < CGRectGetMaxY(typedInk); ++y)
            darkestTyped = std::min<int>(darkestTyped, typed.at(x, y).r);
    EXPECT_LT(darkestTyped, 40);
    // The caret stands right after the text.
    double end = text.origin.x + TextMeasurer::shared().lineWidth("13800138000", *field->font());
    CGPixel caret = typed.at(end + 1, CGRectGetMidY(text));
    EXPECT_GT(caret.b, 200);
    EXPECT_LT(caret.r, 60);

    // A password: the caret stands after the dots, not before the first one.
    field->setSecureTextEntry(true);
    field->setText("secret");
    RenderedView secret(*field);
    secret.save(shotName() + "_secure");
    const double dots = TextMeasurer::shared().lineWidth("\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF", *field->font());
    ASSERT_GT(dots, 20);
    CGPixel after = secret.at(text.origin.x + dots + 1, CGRectGetMidY(text));
    EXPECT_GT(after.b, 200);
    EXPECT_LT(after.r, 60);
    CGPixel before = secret.at(text.origin.x + 0.5, CGRectGetMidY(text) - 5);
    EXPECT_FALSE(before.b > 200 && before.r < 60) << "no caret before the dots";
    field->resignFirstResponder();
}

// The placeholder starts where typed text would: after the border and the left view, once.
TEST_F(TextDrawingTest, PlaceholderStartsAfterTheLeftView) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 300, 40));
    field->setBackgroundColor(UIColor::whiteColor());
    field->setFont(UIFont::systemFontOfSize(16));
    field->setPlaceholder("请输入支付密码");
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 60, 20)));
    field->setLeftViewMode(UITextFieldViewModeAlways);
    window->addSubview(field);
    RenderedView shot(*field);
    shot.save(shotName());
    CGRect ink = shot.boundsOfDiffering(field->bounds(), kWhite, 40);
    ASSERT_FALSE(CGRectIsEmpty(ink));
    EXPECT_GE(ink.origin.x, 60);
    EXPECT_LT(ink.origin.x, 64);
}

TEST_F(TextDrawingTest, TextViewDrawsItsTextInItsColour) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 120));
    view->setFont(UIFont::systemFontOfSize(16));
    view->setTextColor(UIColor::blueColor());
    view->setText("第一行\n第二行");
    RenderedView shot(*view);
    CGRect ink = shot.boundsOfDiffering(view->bounds(), kWhite, 60);
    EXPECT_GT(ink.size.height, 30);
    EXPECT_GT(shot.countDiffering(ink, kWhite, 60), 40);
    EXPECT_LT(shot.boundsOfDiffering(view->bounds(), kWhite, 60).origin.y, 20);
}

// Attributed text laid out by the framesetter, drawn by a view that flips its
// context as views drawing text frames do: runs in their colours, upright, on the
// frame's lines from the top.
TEST_F(TextDrawingTest, TextFrameRunsAreDrawnInTheirColoursOnTheirLines) {
    auto text = std::make_shared<NSMutableAttributedString>("红色文字蓝色下划线");
    text->addAttributeValueRange(kCTFontAttributeName, UIFont::systemFontOfSize(24), NSMakeRange(0, 9));
    text->addAttributeValueRange(kCTForegroundColorAttributeName, UIColor::redColor(), NSMakeRange(0, 4));
    text->addAttributeValueRange(kCTForegroundColorAttributeName, UIColor::blueColor(), NSMakeRange(4, 5));
    text->addAttributeValueRange(kCTUnderlineStyleAttributeName, int64_t(kCTUnderlineStyleSingle), NSMakeRange(4, 5));
    auto view = std::make_shared<TextFrameView>(CGRectMake(0, 0, 130, 120));
    view->setBackgroundColor(UIColor::whiteColor());
    view->frame = CTFramesetter::createWithAttributedString(*text)->createFrame(NSMakeRange(0, 0), view->bounds());
    ASSERT_GE(view->frame->lines().size(), 2u);
    RenderedView shot(*view);
    shot.save(shotName());
    int red = 0, blue = 0;
    CGRect redInk = CGRectNull, blueInk = CGRectNull;
    for (double y = 0; y < 120; ++y)
        for (double x = 0; x < 130; ++x) {
            CGPixel p = shot.at(x, y);
            CGRect dot = CGRectMake(x, y, 1, 1);
            if (p.r > 150 && p.g < 90 && p.b < 90) ++red, redInk = CGRectUnion(redInk, dot);
            if (p.b > 150 && p.r < 90 && p.g < 90) ++blue, blueInk = CGRectUnion(blueInk, dot);
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(blue, 40);
    // The first line is at the top; the blue run continues below it.
    double lineHeight = UIFont::systemFontOfSize(24)->lineHeight();
    EXPECT_LT(CGRectGetMaxY(redInk), lineHeight + 2);
    EXPECT_GT(CGRectGetMaxY(blueInk), lineHeight);
    EXPECT_LT(CGRectGetMaxY(blueInk), 3 * lineHeight);
}

// A line that ends with a line break (typed or pasted: LF, CR, CR LF, the Unicode line and
// paragraph separators) draws no glyph for it: its first line looks as the text before the
// break does alone.
TEST_F(TextDrawingTest, ALineBreakInATextFrameDrawsNoGlyph) {
    auto framed = [](const std::string& string) {
        auto text = std::make_shared<NSMutableAttributedString>(string);
        text->addAttributeValueRange(kCTFontAttributeName, UIFont::systemFontOfSize(20), NSMakeRange(0, text->length()));
        auto view = std::make_shared<TextFrameView>(CGRectMake(0, 0, 200, 80));
        view->setBackgroundColor(UIColor::whiteColor());
        view->frame = CTFramesetter::createWithAttributedString(*text)->createFrame(NSMakeRange(0, 0), view->bounds());
        return view;
    };
    auto alone = framed("你好");
    RenderedView expected(*alone);
    const double line = UIFont::systemFontOfSize(20)->lineHeight();
    for (const char* mark : {"\n", "\r", "\r\n", "\u2028", "\u2029"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(mark)));
        auto view = framed(std::string("你好") + mark + "再见");
        ASSERT_EQ(view->frame->lines().size(), 2u);
        RenderedView shot(*view);
        int differing = 0;
        for (double y = 0.5; y < line; ++y)
            for (double x = 0.5; x < 200; ++x)
                if (!pixelNear(shot.at(x, y), expected.at(x, y), 8)) ++differing;
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shot.countDiffering(CGRectMake(0, line, 200, line), kWhite, 60), 20) << "the second line is drawn";
    }
}

// Emoji typed or received come from the emoji face the text layer falls back to, drawn in
// its colours (a face without the character would draw a box of hex digits in the text's
// black): in labels, text fields, text views and text frames alike.
TEST_F(TextDrawingTest, EmojiAreDrawnInColourWhereverTextIsDrawn) {
    const CGRect frame = CGRectMake(0, 0, 260, 50);
    auto font = UIFont::systemFontOfSize(30);
    std::vector<std::pair<std::string, std::function<std::shared_ptr<UIView>(const std::string&)>>> surfaces = {
        {"label", [&](const std::string& text) {
             auto label = makeLabel(frame, text, 30);
             label->setBackgroundColor(UIColor::whiteColor());
             return std::static_pointer_cast<UIView>(label);
         }},
        {"text field", [&](const std::string& text) {
             auto field = std::make_shared<UITextField>(frame);
             field->setFont(font);
             field->setBackgroundColor(UIColor::whiteColor());
             field->setText(text);
             return std::static_pointer_cast<UIView>(field);
         }},
        {"text view", [&](const std::string& text) {
             auto view = std::make_shared<UITextView>(frame);
             view->setFont(font);
             view->setBackgroundColor(UIColor::whiteColor());
             view->setText(text);
             return std::static_pointer_cast<UIView>(view);
         }},
        {"text frame", [&](const std::string& text) {
             auto attributed = std::make_shared<NSMutableAttributedString>(text);
             attributed->addAttributeValueRange(kCTFontAttributeName, font, NSMakeRange(0, attributed->length()));
             auto view = std::make_shared<TextFrameView>(frame);
             view->setBackgroundColor(UIColor::whiteColor());
             view->frame = CTFramesetter::createWithAttributedString(*attributed)->createFrame(NSMakeRange(0, 0), view->bounds());
             return std::static_pointer_cast<UIView>(view);
         }},
    };
    for (const char* emoji : {"😀", "👍", "🎉"}) {
        for (auto& [surface, make] : surfaces) {
            SCOPED_TRACE(std::string(surface) + " " + emoji);
            auto view = make(std::string("很好用") + emoji);
            RenderedView shot(*view);
            // The emoji follows the three characters, each no wider than the font's size.
            int coloured = 0, colouredBefore = 0;
            for (double y = 0.5; y < frame.size.height; ++y)
                for (double x = 0.5; x < frame.size.width; ++x) {
                    CGPixel p = shot.at(x, y);
                    const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
                    if (high - low > 80) ++(x < 3 * 30 - 10 ? colouredBefore : coloured);
                }
            EXPECT_GT(coloured, 60);
            EXPECT_EQ(colouredBefore, 0) << "colour only where the emoji is";
            if (coloured <= 60) shot.save(shotName() + "_" + std::to_string(coloured));
        }
    }
}

// Layouts are remembered between frames: a label drawn, then changed, draws exactly
// as a label made afresh in its new state.
TEST_F(TextDrawingTest, AChangedLabelDrawsAsAFreshOne) {
    struct Change {
        const char* name;
        std::function<void(UILabel&)> apply;
    } changes[] = {
        {"text", [](UILabel& l) { l.setText("夏装新款 短袖T恤 包邮"); }},
        {"font", [](UILabel& l) { l.setFont(UIFont::boldSystemFontOfSize(22)); }},
        {"width", [](UILabel& l) { l.setFrame(CGRectMake(0, 0, 120, 44)); }},
        {"lines", [](UILabel& l) {
             l.setFrame(CGRectMake(0, 0, 150, 88));
             l.setNumberOfLines(0);
         }},
    };
    for (const Change& c : changes) {
        auto label = makeLabel(CGRectMake(0, 0, 260, 44), "2013春装新款 韩版修身纯棉连衣裙", 17);
        RenderedView before(*label);
        c.apply(*label);
        RenderedView after(*label);
        auto fresh = makeLabel(CGRectMake(0, 0, 260, 44), "2013春装新款 韩版修身纯棉连衣裙", 17);
        c.apply(*fresh);
        TextMeasurer::cache().clear();
        RenderedView expected(*fresh);
        ASSERT_TRUE(after.valid() && expected.valid()) << c.name;
        EXPECT_FALSE(before.image()->equalPixels(*after.image())) << c.name;
        EXPECT_TRUE(after.image()->equalPixels(*expected.image())) << c.name;
    }
}

namespace {

// A label that draws its text 40 points in from the left of what it is given.
class TextDrawingInsetLabel : public UILabel {
public:
    using UILabel::UILabel;
    std::vector<CGRect> given;
    void drawTextInRect(const CGRect& rect) override {
        given.push_back(rect);
        UILabel::drawTextInRect(UIEdgeInsetsInsetRect(rect, UIEdgeInsetsMake(0, 40, 0, 0)));
    }
};

}  // namespace

// As on the platform, drawTextInRect gets the whole bounds and places the text in it,
// so a subclass can inset the rectangle or draw across all of it.
TEST_F(TextDrawingTest, SubclassesGetTheBoundsToDrawTheirTextIn) {
    auto label = std::make_shared<TextDrawingInsetLabel>(CGRectMake(0, 0, 200, 40));
    label->setText("中文");
    label->setFont(UIFont::systemFontOfSize(20));
    RenderedView shot(*label);
    ASSERT_EQ(label->given.size(), 1u);
    EXPECT_EQ(label->given[0], label->bounds());
    CGRect ink = shot.boundsOfDiffering(label->bounds(), kWhite, 60);
    EXPECT_GE(ink.origin.x, 40);
    CGRect layout = label->textRectForBoundsLimitedToNumberOfLines(label->bounds(), 1);
    EXPECT_GE(ink.origin.y, layout.origin.y - 1) << "still centred vertically";
    EXPECT_LE(CGRectGetMaxY(ink), CGRectGetMaxY(layout) + 1);
}
