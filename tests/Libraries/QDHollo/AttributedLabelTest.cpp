#include <gtest/gtest.h>

#include <cfloat>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+StyleModifier.h"
#include "Libraries/QDHollo/RichText/SLAttributedLabel.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSDataDetector.h"
#include "Platform/UIKit/CTFrame.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/NSMutableAttributedString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

constexpr CGPixel kLabelWhite{255, 255, 255, 255};
constexpr CGPixel kLabelGreen{0, 255, 0, 255};
// Where the tests place their labels in the window.
constexpr CGPoint kLabelOrigin{10, 100};

// Records what a label asks and tells; answers as configured.
class RecordingLinkDelegate : public NSObject, public SLAttributedLabelDelegate {
public:
    bool follow = true;
    bool takesTaps = false;
    std::vector<std::string> asked, told;

    static std::string nameOf(const NSTextCheckingResult& link) {
        return link.resultType == NSTextCheckingTypePhoneNumber ? link.phoneNumber : link.URL;
    }
    bool attributedLabelShouldFollowLink(SLAttributedLabel*, const NSTextCheckingResult& link) override {
        asked.push_back(nameOf(link));
        return follow;
    }
    bool attributedLabelDidFollowLink(SLAttributedLabel*, const NSTextCheckingResult& link) override {
        if (!takesTaps) return false;
        told.push_back(nameOf(link));
        return true;
    }
};

// A view that counts the touches that reach it.
class TouchCountingView : public UIView {
public:
    using UIView::UIView;
    int began = 0;
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
};

class AttributedLabelTest : public HolloTest {
protected:
    void SetUp() override {
        HolloTest::SetUp();
        writeEmoticonTable({{"e_ab", "小", "/:ab"}});
        addEmoticonPicture("e_ab", {255, 0, 0, 255});
    }

    // A label in the window with Helvetica 20 (fixed metrics: 10 points a letter,
    // ascent 18, descent 6) showing the text.
    std::shared_ptr<SLAttributedLabel> makeLabel(const std::string& text, double width = 600, double height = 48) {
        auto label = std::make_shared<SLAttributedLabel>(CGRect{kLabelOrigin, {width, height}});
        label->setFont(UIFont::fontWithNameSize("Helvetica", 20));
        label->setText(text);
        window->addSubview(label);
        return label;
    }
    static CGPoint inWindow(CGPoint labelPoint) { return {labelPoint.x + kLabelOrigin.x, labelPoint.y + kLabelOrigin.y}; }
    // A press at from that moves to to and is released there (label points).
    void press(CGPoint from, CGPoint to) {
        auto touch = UITouchInjector::touchDown(window, inWindow(from));
        UITouchInjector::touchMove(touch, inWindow(to));
        UITouchInjector::touchUp(touch, inWindow(to));
    }
    static std::vector<std::string> opened() { return URLOpener::openedURLs(); }
};

TEST_F(AttributedLabelTest, TextIsTrimmedAndMeasuredWithoutItsOuterBlanks) {
    auto label = makeLabel("  hi\r\nthere\n");
    EXPECT_EQ(label->text(), "hi\nthere");
    EXPECT_EQ(label->attributedText()->string(), "hi\nthere");
    auto same = makeLabel("hi\nthere");
    EXPECT_EQ(label->sizeThatFits({170, FLT_MAX}), same->sizeThatFits({170, FLT_MAX}));
    // Two lines of 24 points, the longer 50 points wide, each rounded up past the next point.
    EXPECT_EQ(label->sizeThatFits({170, FLT_MAX}), (CGSize{51, 49}));
    // The label's font, made non-bold, is on the whole text.
    label->setFont(UIFont::fontWithNameSize("Helvetica-Bold", 12));
    auto font = label->attributedText()->attributeAtIndexEffectiveRange(kCTFontAttributeName, 4).objectAs<UIFont>();
    EXPECT_EQ(font->fontName(), "Helvetica");
    EXPECT_EQ(font->pointSize(), 12);
    // No text: nothing to measure or draw.
    auto empty = std::make_shared<SLAttributedLabel>(CGRect{{0, 0}, {100, 20}});
    EXPECT_FALSE(empty->attributedText());
    EXPECT_EQ(empty->sizeThatFits({170, FLT_MAX}), CGSizeZero);
}

TEST_F(AttributedLabelTest, AlignmentsAndLineBreakModesMapToTheTextLayouts) {
    const std::pair<int, CTTextAlignment> alignments[] = {
        {0, kCTLeftTextAlignment},      {1, kCTCenterTextAlignment},  {2, kCTRightTextAlignment},
        {3, kCTJustifiedTextAlignment}, {4, kCTNaturalTextAlignment}, {-1, kCTNaturalTextAlignment},
    };
    for (auto [ui, ct] : alignments) EXPECT_EQ(CTTextAlignmentFromUITextAlignment(ui), ct) << ui;
    const std::pair<int, CTLineBreakMode> modes[] = {
        {0, kCTLineBreakByWordWrapping},     {1, kCTLineBreakByCharWrapping},      {2, kCTLineBreakByClipping},
        {3, kCTLineBreakByTruncatingHead},   {4, kCTLineBreakByTruncatingTail},    {5, kCTLineBreakByTruncatingMiddle},
        {6, kCTLineBreakByWordWrapping},     {-3, kCTLineBreakByWordWrapping},
    };
    for (auto [ui, ct] : modes) EXPECT_EQ(CTLineBreakModeFromUILineBreakMode(ui), ct) << ui;

    // Each setter applies both settings to the whole text.
    auto label = makeLabel("abc def");
    label->setLineBreakMode(UILineBreakModeCharacterWrap);
    label->setTextAlignment(UITextAlignmentRight);
    auto style = label->attributedText()->attributeAtIndexEffectiveRange(kCTParagraphStyleAttributeName, 5)
                     .objectAs<CTParagraphStyle>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->alignment(), kCTRightTextAlignment);
    EXPECT_EQ(style->lineBreakMode(), kCTLineBreakByCharWrapping);
    EXPECT_EQ(label->textAlignment(), UITextAlignmentRight);
}

TEST_F(AttributedLabelTest, AnEmoticonIsDrawnAsItsPictureBelowAndAboveTheBaseline) {
    auto label = makeLabel("/:ab", 200, 40);
    label->setFont(UIFont::fontWithNameSize("Helvetica", 15));
    EXPECT_EQ(label->sizeThatFits({170, FLT_MAX}), (CGSize{33, 33}));
    ASSERT_EQ(label->images().size(), 1u);
    RenderedView shot(*label);
    shot.save("AttributedLabelTest_emoticon");
    // The line's ascent is the picture's 25 points, so the baseline lies at y = 25 and
    // the 32 x 32 picture reaches 7 points below it. Nothing else is visible.
    EXPECT_EQ(shot.boundsOfDiffering(label->bounds(), kLabelWhite), CGRectMake(0, 0, 32, 32));
    EXPECT_TRUE(pixelNear(shot.at(16, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(16, 31.5), {255, 0, 0, 255}));
}

TEST_F(AttributedLabelTest, EmoticonsSitInTheTextWherePlaceholdersStand) {
    auto label = makeLabel("ab/:ab cd/:ab", 300, 40);
    label->setTextColor(UIColor::blackColor());
    ASSERT_EQ(label->images().size(), 2u);
    EXPECT_EQ(label->attributedText()->string(), "ab. cd.");
    RenderedView shot(*label);
    shot.save("AttributedLabelTest_inline");
    // "ab" is 20 points, the picture 32, " cd" 30: pictures at x 20 and 82, from the
    // top (the line's ascent is the picture's) down to 32. Sampled above the letters.
    for (double x : {20.5, 51.5, 82.5, 113.5}) EXPECT_TRUE(pixelNear(shot.at(x, 4), {255, 0, 0, 255})) << x;
    for (double x : {19.5, 52.5, 81.5, 114.5}) EXPECT_TRUE(pixelNear(shot.at(x, 4), kLabelWhite)) << x;
    EXPECT_TRUE(pixelNear(shot.at(30, 32.5), kLabelWhite));
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 20, 40), kLabelWhite), 10);  // "ab" is drawn
}

TEST_F(AttributedLabelTest, LinksAreColouredAndCustomLinksGoWithANewText) {
    auto label = makeLabel("see http://a.b/c now");
    auto linked = label->attributedTextWithLinks();
    auto colourAt = [&](size_t i) {
        return linked->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, i).objectAs<UIColor>();
    };
    ASSERT_TRUE(colourAt(4));
    EXPECT_TRUE(colourAt(4)->isEqual(UIColor::blueColor()));
    EXPECT_TRUE(colourAt(15)->isEqual(UIColor::blueColor()));
    EXPECT_FALSE(colourAt(3));
    EXPECT_FALSE(colourAt(16));
    EXPECT_TRUE(linked->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 4).isNil());
    // The stored text itself stays as it was.
    EXPECT_TRUE(label->attributedText()->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 4).isNil());

    label->setUnderlineLinks(true);
    label->addCustomLinkInRange("http://custom.example/x", NSMakeRange(17, 3));
    linked = label->attributedTextWithLinks();
    EXPECT_EQ(linked->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 4).integerValue(), 1);
    EXPECT_TRUE(colourAt(18)->isEqual(UIColor::blueColor()));
    EXPECT_EQ(label->linkAtCharacterIndex(18)->URL, "http://custom.example/x");
    EXPECT_EQ(label->linkAtCharacterIndex(10)->URL, "http://a.b/c");
    EXPECT_FALSE(label->linkAtCharacterIndex(16));

    label->setAttributedText(label->attributedText());
    EXPECT_TRUE(label->customLinks().empty());
    EXPECT_FALSE(label->linkAtCharacterIndex(18));

    RenderedView shot(*label);
    shot.save("AttributedLabelTest_link");
    // Link letters are blue, the others are not: "see " takes x 0 to 40, the link 40 to 160.
    auto bluePixels = [&](const CGRect& r) {
        return int(r.size.width * r.size.height) - shot.countDiffering(r, {0, 0, 255, 255}, 120);
    };
    EXPECT_GT(bluePixels(CGRectMake(40, 0, 120, 24)), 20);
    EXPECT_EQ(bluePixels(CGRectMake(0, 0, 40, 24)), 0);
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 40, 24), kLabelWhite), 20);
}

TEST_F(AttributedLabelTest, TheDelegateMayChooseTheLinksColourAndUnderline) {
    class Colouring : public NSObject, public SLAttributedLabelDelegate {
    public:
        std::optional<std::shared_ptr<UIColor>> colorForLinkUnderlineStyle(const NSTextCheckingResult& link,
                                                                            int32_t* style) override {
            if (link.URL.find("plain") != std::string::npos) {
                *style = 0;
                return std::shared_ptr<UIColor>();  // no colour at all
            }
            *style = kCTUnderlineStyleDouble;
            return UIColor::greenColor();
        }
    };
    auto delegate = std::make_shared<Colouring>();
    auto label = makeLabel("http://x.y/green and http://x.y/plain");
    label->setUnderlineLinks(true);
    label->setDelegate(delegate);
    auto linked = label->attributedTextWithLinks();
    EXPECT_TRUE(linked->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 3).objectAs<UIColor>()->isEqual(
        UIColor::greenColor()));
    EXPECT_EQ(linked->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 3).integerValue(), 9);
    EXPECT_TRUE(linked->attributeAtIndexEffectiveRange(kCTForegroundColorAttributeName, 30).isNil());
    EXPECT_TRUE(linked->attributeAtIndexEffectiveRange(kCTUnderlineStyleAttributeName, 30).isNil());
}

TEST_F(AttributedLabelTest, APressFollowsItsLinkWhenItStaysNearOrEndsOnTheSameLink) {
    // "see " is 40 points; the link runs from x 40 to 340; " now" follows.
    const std::string link = "http://example.com/a/long/path";
    auto label = makeLabel("see " + link + " now");
    struct Case {
        const char* what;
        CGPoint from, to;
        bool follows;
    };
    const Case cases[] = {
        {"a tap", {100, 12}, {100, 12}, true},
        {"slides 9 points", {100, 12}, {109, 12}, true},
        {"slides 9 points down", {100, 12}, {100, 21}, true},
        {"slides 15 points onto other text", {330, 12}, {345, 12}, false},
        {"slides 15 points along the link", {100, 12}, {115, 12}, true},
        {"slides far along the link", {60, 12}, {300, 12}, true},
        {"starts on plain text", {20, 12}, {20, 12}, false},
        {"starts on plain text, ends on the link", {20, 12}, {60, 12}, false},
        {"slides off the label", {100, 12}, {100, 80}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        URLOpener::clearOpenedURLs();
        press(c.from, c.to);
        EXPECT_EQ(opened(), c.follows ? std::vector<std::string>{link} : std::vector<std::string>{});
        EXPECT_FALSE(label->activeLink());
    }
}

TEST_F(AttributedLabelTest, TheDelegateDecidesWhetherAndHowALinkIsFollowed) {
    auto label = makeLabel("see http://a.b/c now");
    auto delegate = std::make_shared<RecordingLinkDelegate>();
    label->setDelegate(delegate);

    delegate->follow = false;
    press({60, 12}, {60, 12});
    press({60, 12}, {75, 12});
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"http://a.b/c", "http://a.b/c"}));
    EXPECT_TRUE(delegate->told.empty());

    // A delegate that takes taps gets them instead of the opening; a long press that
    // ends on the link still opens it.
    delegate->follow = true;
    delegate->takesTaps = true;
    press({60, 12}, {60, 12});
    EXPECT_EQ(delegate->told, (std::vector<std::string>{"http://a.b/c"}));
    EXPECT_TRUE(opened().empty());
    press({60, 12}, {75, 12});
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://a.b/c"}));
    EXPECT_EQ(delegate->told.size(), 1u);

    // Once the delegate is gone the label opens links itself.
    delegate.reset();
    URLOpener::clearOpenedURLs();
    press({60, 12}, {60, 12});
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://a.b/c"}));
}

TEST_F(AttributedLabelTest, PhoneNumbersAreLinksOnlyWhereTheTelephoneCanBeCalled) {
    const std::string text = "call 13800000000 now";
    {
        auto label = makeLabel(text);
        EXPECT_EQ(label->automaticallyAddLinksForType(), uint64_t(NSTextCheckingTypeLink));
        EXPECT_FALSE(label->linkAtCharacterIndex(7));
        press({80, 12}, {80, 12});
        EXPECT_TRUE(opened().empty());
        label->removeFromSuperview();
    }
    URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https", "tel"});
    auto label = makeLabel(text);
    EXPECT_EQ(label->automaticallyAddLinksForType(), uint64_t(NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber));
    press({80, 12}, {80, 12});
    EXPECT_EQ(opened(), (std::vector<std::string>{"tel:13800000000"}));
    // Switching detection off leaves no link to follow.
    URLOpener::clearOpenedURLs();
    label->setAutomaticallyAddLinksForType(0);
    press({80, 12}, {80, 12});
    EXPECT_TRUE(opened().empty());
}

TEST_F(AttributedLabelTest, TouchesOffTheLinksCanPassToTheViewBelow) {
    auto below = std::make_shared<TouchCountingView>(CGRect{kLabelOrigin, {600, 48}});
    window->addSubview(below);
    auto label = makeLabel("see http://a.b/c now");
    press({20, 12}, {20, 12});
    EXPECT_EQ(below->began, 0);  // the label takes every touch by default

    label->setOnlyCatchTouchesOnLinks(true);
    press({20, 12}, {20, 12});
    EXPECT_EQ(below->began, 1);
    press({60, 12}, {60, 12});
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(opened(), (std::vector<std::string>{"http://a.b/c"}));
    // Lines catch their links 5 points above and below.
    EXPECT_EQ(label->hitTest({60, 28}, nullptr), label);
    EXPECT_FALSE(label->hitTest({60, 31}, nullptr));
}

TEST_F(AttributedLabelTest, APressedLinkOverTwoLinesIsHighlightedOnEachLine) {
    // 20 letters a line. The link has no break opportunity, so it starts the second
    // line and breaks between letters: 20 on the second line, 14 on the third.
    auto label = makeLabel("see www.abcdefghijklmnopqrstuvwxyz.com ok", 200, 72);
    label->setHighlightedLinkColor(UIColor::greenColor());
    auto touch = UITouchInjector::touchDown(window, inWindow({100, 36}));
    ASSERT_TRUE(label->activeLink());
    EXPECT_EQ(label->activeLink()->range(), NSMakeRange(4, 34));
    RenderedView shot(*label);
    shot.save("AttributedLabelTest_highlight");
    UITouchInjector::touchCancel(touch);
    EXPECT_FALSE(label->activeLink());

    // Nothing behind the first line.
    EXPECT_TRUE(pixelNear(shot.at(45, 12), kLabelWhite));
    EXPECT_TRUE(pixelNear(shot.at(150, 12), kLabelWhite));
    // The second line is green from end to end, 1 point beyond its line box.
    for (double x : {0.5, 100.0, 199.5}) EXPECT_TRUE(pixelNear(shot.at(x, 23.5), kLabelGreen)) << x;
    // The third line: green below the link's 14 letters (x 0 to 140, and 1 point more), white after.
    EXPECT_TRUE(pixelNear(shot.at(0.5, 71.5), kLabelGreen));
    EXPECT_TRUE(pixelNear(shot.at(140.5, 71.5), kLabelGreen));
    EXPECT_TRUE(pixelNear(shot.at(142.5, 71.5), kLabelWhite));
    EXPECT_TRUE(pixelNear(shot.at(175, 71.5), kLabelWhite));
    // Without the press there is no highlight.
    RenderedView after(*label);
    EXPECT_TRUE(pixelNear(after.at(199.5, 23.5), kLabelWhite));
}

TEST_F(AttributedLabelTest, TheTextBlockCanBeCentredOrExtendedDownwards) {
    struct Case {
        const char* text;
        bool centre, extend;
        CGRect expected;  // where the layout lies in the 200 x 40 label
    };
    const Case cases[] = {
        {"ab", false, false, CGRectMake(0, 0, 200, 40)},
        {"ab", true, false, CGRectMake(0, 8, 200, 40)},                       // (40 - 24) / 2 lower
        {"ab\ncd\nef", false, true, CGRectMake(0, 0, 200, 72)},              // grown by 32 at the bottom
        {"ab\ncd\nef", true, true, CGRectMake(0, 0, 200, 72)},
        {"ab", false, true, CGRectMake(0, 0, 200, 40)},                       // never shrunk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = makeLabel(c.text, 200, 40);
        label->setCenterVertically(c.centre);
        label->setExtendBottomToFit(c.extend);
        RenderedView shot(*label);
        EXPECT_EQ(label->drawingRectInView(), c.expected);
        // The first line's letters start at the layout's top.
        CGRect ink = shot.boundsOfDiffering(label->bounds(), kLabelWhite);
        EXPECT_GE(ink.origin.y, c.expected.origin.y);
        EXPECT_LT(ink.origin.y, c.expected.origin.y + 24);
        label->removeFromSuperview();
    }
}

TEST_F(AttributedLabelTest, ChangesDropTheLayoutAndTheNextDrawingMakesItAgain) {
    auto label = makeLabel("see http://a.b/c now");
    RenderedView first(*label);
    ASSERT_TRUE(label->textFrame());
    auto frame = label->textFrame();
    RenderedView again(*label);
    EXPECT_EQ(label->textFrame(), frame);  // reused while nothing changes
    label->setFrame(CGRect{kLabelOrigin, {100, 48}});
    EXPECT_FALSE(label->textFrame());
    RenderedView narrow(*label);
    ASSERT_TRUE(label->textFrame());
    EXPECT_GE(label->textFrame()->lines().size(), 2u);
    label->setHighlighted(true);
    EXPECT_FALSE(label->textFrame());
}

}  // namespace
