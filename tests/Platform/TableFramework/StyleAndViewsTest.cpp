/*
 * Exercises the table framework's styles and styled views against a test style sheet that is
 * installed as the global sheet around each test and answers only the selectors it registers.
 * Styles form chains through each style's next style: views draw and measure by walking the chain
 * from its first style, and the tests render views into bitmaps and check pixels. Styles are also
 * built by class name and key-value setting. Styled text layout, the styled text label, remote
 * image loading from the loopback server with its URL rewriter, the activity label and the
 * drag-refresh header are checked through their public state after the main loop runs.
 */
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Style/BlendStyle.h"
#include "Platform/TableFramework/Style/BoxStyle.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/TableFramework/Style/FourBorderStyle.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Style/RoundedRectangleShape.h"
#include "Platform/TableFramework/Style/ShapeStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/TableFramework/Views/StyledView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "TableFrameworkTestSupport.h"

namespace {

// The app-like sheet: named text styles by selector, one taking the control state.
class TestStyleSheet : public DefaultStyleSheet {
    QD_CLASS(TestStyleSheet, DefaultStyleSheet)
public:
    std::shared_ptr<Style> redPrice() {
        return TextStyle::styleWithFontColor(UIFont::boldSystemFontOfSize(20), UIColor::redColor());
    }
    std::shared_ptr<Style> grayText() { return TextStyle::styleWithFontColor(UIFont::systemFontOfSize(10), UIColor::grayColor()); }
    // Only state 1 gives black; every other state gives white, which is the fill the stateless
    // lookup of "backButton" also reaches.
    std::shared_ptr<Style> backButton(int state) {
        return SolidFillStyle::styleWithColor(state == 1 ? UIColor::blackColor() : UIColor::whiteColor());
    }
};

// Draws the view's layer into a fresh bitmap the size of its bounds and returns the image for
// pixel checks.
CGImageRef render(UIView& view) {
    auto ctx = CGContext::createBitmap(view.bounds().size);
    view.layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

// Keeps the delegate callbacks in arrival order, so a test can compare the whole sequence, such as
// start then loaded.
struct ImageLoadRecorder : NSObject, RemoteImageViewDelegate {
    std::vector<std::string> calls;
    void imageViewDidStartLoad(RemoteImageView*) override { calls.push_back("start"); }
    void imageViewDidLoadImage(RemoteImageView*, const std::shared_ptr<UIImage>&) override { calls.push_back("loaded"); }
    void imageViewDidFailLoadWithError(RemoteImageView*, const std::shared_ptr<NSError>&) override { calls.push_back("failed"); }
};

}  // namespace

// Only these three names can be looked up. The trailing colon marks the method that takes a state,
// and the lookups below reach it by the bare name "backButton".
QD_REGISTER_CLASS(TestStyleSheet, b) {
    b.selector("redPrice", &TestStyleSheet::redPrice);
    b.selector("grayText", &TestStyleSheet::grayText);
    b.selector("backButton:", &TestStyleSheet::backButton);
}

class StyleTest : public TableFrameworkUITest {
protected:
    // The sheet is set after the base setup and cleared before the base teardown, so no test's
    // sheet stays global for the next test.
    void SetUp() override {
        TableFrameworkUITest::SetUp();
        StyleSheet::setGlobalStyleSheet(std::make_shared<TestStyleSheet>());
    }
    void TearDown() override {
        StyleSheet::setGlobalStyleSheet(nullptr);
        TableFrameworkUITest::TearDown();
    }
};

TEST_F(StyleTest, StyleSheetAnswersRegisteredSelectorsOnly) {
    auto sheet = StyleSheet::globalStyleSheet();
    auto red = std::dynamic_pointer_cast<TextStyle>(sheet->styleWithSelector("redPrice"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->font()->pointSize(), 20);
    // Each lookup calls the registered method again, so two lookups give different objects.
    EXPECT_NE(sheet->styleWithSelector("redPrice"), red) << "made afresh on every call";
    auto pressed = std::dynamic_pointer_cast<SolidFillStyle>(sheet->styleWithSelectorForState("backButton", 1));
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->color()->CGColor(), UIColor::blackColor()->CGColor());
    EXPECT_NE(sheet->styleWithSelector("backButton"), nullptr) << "the normal state";
    // Unregistered names, the empty name and the name of a default-sheet colour method all give
    // null, because only registered selectors are answered.
    for (const char* missing : {"noSuchStyle", "", "description", "highlightedTextColor"})
        EXPECT_EQ(sheet->styleWithSelector(missing), nullptr) << missing;
    // Colours the app does not define come from the default sheet.
    EXPECT_NE(DefaultStyleSheet::current()->highlightedTextColor(), nullptr);
}

TEST_F(StyleTest, StylesAreBuiltByClassNameAndKey) {
    // Each object is made from its class name and set by key. Putting one style under another's
    // "next" key links the chain shape style → image style → blend style → fill.
    auto shape = NSObjectCreateByName("RoundedRectangleShape");
    ASSERT_NE(shape, nullptr);
    for (const char* key : {"vozLeftRadius", "vozRightRadius", "bottomRightRadius", "bottomLeftRadius"})
        shape->setValueForKey(Value(6), key);
    auto image = NSObjectCreateByName("ImageStyle");
    // The size is given as text in braces and parsed into a CGSize.
    image->setValueForKey(Value("{48.5,30}"), "size");
    image->setValueForKey(Value(1), "contentMode");
    auto fill = NSObjectCreateByName("SolidFillStyle");
    fill->setValueForKey(Value(UIColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.5)), "color");
    auto blend = NSObjectCreateByName("BlendStyle");
    blend->setValueForKey(Value(20), "blendMode");
    blend->setValueForKey(Value(fill), "next");
    image->setValueForKey(Value(blend), "next");
    auto shaped = NSObjectCreateByName("ShapeStyle");
    shaped->setValueForKey(Value(shape), "shape");
    shaped->setValueForKey(Value(image), "next");

    // Only the bottom-left radius is read back.
    auto rounded = std::dynamic_pointer_cast<RoundedRectangleShape>(shape);
    EXPECT_EQ(rounded->bottomLeftRadius(), 6);
    auto imageStyle = std::dynamic_pointer_cast<ImageStyle>(image);
    EXPECT_EQ(imageStyle->size(), CGSizeMake(48.5, 30));
    EXPECT_EQ(imageStyle->contentMode(), UIViewContentModeScaleAspectFit);
    auto chain = std::dynamic_pointer_cast<Style>(shaped);
    // firstStyle<T> walks the chain from the shape style and returns the first style of that type,
    // here past the shape and image styles.
    EXPECT_EQ(chain->firstStyle<BlendStyle>()->blendMode(), 20);
    EXPECT_EQ(chain->firstStyle<SolidFillStyle>(), fill);

    // Sizes that do not parse give zero; other content modes are refused.
    for (const char* bad : {"{1,2", "1,2", "{a,b}", "{1,2,3}", "{1e400,2}"}) {
        imageStyle->setValueForKey(Value(bad), "size");
        EXPECT_EQ(imageStyle->size(), CGSizeZero) << bad;
    }
    // An out-of-range mode leaves the earlier value in place.
    imageStyle->setValueForKey(Value(99), "contentMode");
    EXPECT_EQ(imageStyle->contentMode(), UIViewContentModeScaleAspectFit);
}

TEST_F(StyleTest, StyledViewDrawsItsChainAndMeasuresIt) {
    auto view = std::make_shared<StyledView>(CGRectMake(0, 0, 40, 40));
    // A radius of 10 on a 40 x 40 view cuts the corners, so pixel (0, 0) stays clear while the
    // middle of the top edge is filled.
    view->setStyle(ShapeStyle::styleWithShape(RoundedRectangleShape::shapeWithRadius(10),
                                              SolidFillStyle::styleWithColor(UIColor::redColor())));
    auto image = render(*view);
    EXPECT_EQ(image->pixelAt(20, 20), (CGPixel{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(0, 0).a, 0) << "the rounded corner is left out";
    EXPECT_EQ(image->pixelAt(20, 0).a, 255);

    // Four borders of 2 points: the edge colours, the middle untouched.
    view->setStyle(FourBorderStyle::styleWithColors(UIColor::blueColor(), nullptr, UIColor::greenColor(), nullptr, 2));
    image = render(*view);
    EXPECT_EQ(image->pixelAt(20, 1), (CGPixel{0, 0, 255, 255}));
    EXPECT_EQ(image->pixelAt(20, 39).g, 255);
    EXPECT_EQ(image->pixelAt(1, 20).a, 0);

    // Measuring: box margins and padding around an image of a given size, borders.
    view->setStyle(BoxStyle::styleWithMarginPadding(UIEdgeInsetsMake(1, 2, 3, 4), UIEdgeInsetsMake(5, 5, 5, 5),
                                                    ImageStyle::styleWithImageURL("", nullptr, UIViewContentModeCenter,
                                                                                  CGSizeMake(128, 128))));
    // Width is 128 + left 2 + right 4 + padding 5 + 5 = 144, and height is 128 + top 1 + bottom 3
    // + 10 = 142. The size passed in does not cap it.
    EXPECT_EQ(view->sizeThatFits(CGSizeMake(500, 500)), CGSizeMake(128 + 2 + 4 + 10, 128 + 1 + 3 + 10));
}

TEST_F(StyleTest, SourceAtopBlendDarkensOnlyOpaquePixels) {
    // Left half opaque white, right half transparent.
    std::vector<uint32_t> words(20 * 10, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) words[size_t(y * 20 + x)] = 0xFFFFFFFFu;
    auto picture = std::make_shared<UIImage>(CGImage::create(20, 10, words));
    auto view = std::make_shared<StyledView>(CGRectMake(0, 0, 20, 10));
    // The picture is drawn first, and then the half-transparent black fill is drawn under blend
    // mode 20.
    view->setStyle(ImageStyle::styleWithImage(
        picture, BlendStyle::styleWithBlend(20, SolidFillStyle::styleWithColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.5)))));
    auto image = render(*view);
    const CGPixel left = image->pixelAt(5, 5), right = image->pixelAt(15, 5);
    EXPECT_EQ(left.a, 255);
    EXPECT_NEAR(left.r, 128, 2) << "white darkened by half-transparent black";
    EXPECT_EQ(right.a, 0) << "transparent pixels stay transparent";
}

TEST_F(StyleTest, StyledButtonUsesTheStateLookWithNormalFallback) {
    auto button = std::make_shared<StyledButton>(CGRectMake(0, 0, 30, 30));
    // The normal look carries a text style with no font or colour, so the title is measured in the
    // button's font. The highlighted look has a fill only.
    button->setStyleForState(SolidFillStyle::styleWithColor(UIColor::whiteColor(), TextStyle::styleWithFontColor(nullptr, nullptr)), 0);
    button->setStyleForState(SolidFillStyle::styleWithColor(UIColor::blackColor()), UIControlStateHighlighted);
    button->setTitleForState("OK", 0);
    EXPECT_EQ(button->currentTitle(), "OK");
    EXPECT_EQ(render(*button)->pixelAt(2, 2), (CGPixel{255, 255, 255, 255}));
    // Highlighting switches to the highlighted fill, but the title falls back to the one set for
    // the normal state.
    button->setHighlighted(true);
    EXPECT_EQ(render(*button)->pixelAt(2, 2), (CGPixel{0, 0, 0, 255}));
    EXPECT_EQ(button->currentTitle(), "OK") << "the normal title";
    button->setHighlighted(false);
    // The text style measures the title in the button's font: "OK" at 12 points is 12 wide.
    EXPECT_EQ(button->sizeThatFits(CGSizeZero).width, 12);
}

TEST_F(StyleTest, StyledTextLaysOutSpansImagesAndLineBreaks) {
    auto resources = makeResources();
    writeFile(resources + "/badge.png", pngBytes(16, 16));
    // Seven runs: "Pay:", the blank, "12", the 50 x 20 image, the badge image, the line break and
    // the trailing text. The span classes name the sheet's text styles.
    auto text = StyledText::textFromXHTML(
        "<span class=\"grayText\">Pay:</span> <span class=\"redPrice\">12</span><img class=\"floated\" width=\"50\" "
        "height=\"20\"/><img src=\"bundle://badge.png\"/><br/>next &amp; &nbsp;line");
    ASSERT_EQ(text->runs().size(), 7u);
    EXPECT_EQ(text->runs()[0].className, "grayText");
    EXPECT_EQ(text->runs()[3].kind, StyledTextRun::Image);
    EXPECT_EQ(text->runs()[3].width, 50);
    EXPECT_EQ(text->runs()[5].kind, StyledTextRun::LineBreak);
    // The entities are decoded: &amp; becomes "&" and &nbsp; becomes U+00A0.
    EXPECT_EQ(text->runs()[6].text, "next & \u00a0line");

    text->setFont(UIFont::systemFontOfSize(10));
    const auto& frames = text->frames();
    // "Pay:" 10pt grey (4 narrow = 20), blank at the base font (5), "12" bold 20pt (2 narrow = 20),
    // a 50 x 20 blank image, the 16 x 16 badge, then the second line.
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(frames[0].text, "Pay:");
    EXPECT_EQ(frames[0].color->CGColor(), UIColor::grayColor()->CGColor());
    EXPECT_EQ(frames[0].frame.origin.x, 0);
    EXPECT_EQ(frames[0].frame.size.width, 20);
    EXPECT_EQ(frames[1].text, " ");
    EXPECT_EQ(frames[2].text, "12");
    EXPECT_EQ(frames[2].font->pointSize(), 20);
    // 20 for "Pay:" plus the 5-point blank puts "12" at x = 25.
    EXPECT_EQ(frames[2].frame.origin.x, 25);
    EXPECT_EQ(frames[3].kind, StyledTextRun::Image);
    EXPECT_EQ(frames[3].frame, CGRectMake(45, 0, 50, 20)) << "the tallest thing on the line sets its baseline";
    // 45 + 50 = 95.
    EXPECT_EQ(frames[4].frame.origin.x, 95);
    EXPECT_EQ(frames[4].frame.size, CGSizeMake(16, 16));
    ASSERT_NE(frames[4].image, nullptr);
    // The 16-point badge has its top at 20 - 16 = 4.
    EXPECT_EQ(frames[4].frame.origin.y + 16, 20) << "images stand on the baseline";
    const double baseline = 20;
    EXPECT_DOUBLE_EQ(frames[2].frame.origin.y, baseline - 18) << "20pt text: ascender 18 above the baseline";
    EXPECT_EQ(frames[5].line, 1u);
    EXPECT_EQ(frames[5].text, "next & \u00a0line");
    EXPECT_DOUBLE_EQ(frames[5].frame.origin.y, 20 + 6);  // line 1 descends 6 (20pt), next line ascender 9 - 9
    // The widest line ends at 95 + 16 = 111.
    EXPECT_EQ(text->size().width, 111);

    // A narrow width breaks at blanks and between CJK characters.
    auto cjk = StyledText::textWithString("ab cd 中文字");
    cjk->setFont(UIFont::systemFontOfSize(10));
    // At width 22, "ab" (10) + blank (5) + "cd" (10) = 25 does not fit, so each word gets its own
    // line. The CJK characters are 10 each, so two fit in 20 and the third wraps.
    cjk->setWidth(22);
    std::vector<std::string> lines;
    for (const auto& f : cjk->frames()) {
        if (lines.size() <= f.line) lines.resize(f.line + 1);
        lines[f.line] += f.text;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "中文", "字"})) << "no blank at the end of a line";
    EXPECT_EQ(cjk->lineWidths(), (std::vector<double>{10, 10, 20, 10}));
}

TEST_F(StyleTest, StyledTextRefusesWhatItCannotReadSafely) {
    struct Case {
        std::string source;
        std::string plain;
    };
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<span>";
    deep += "x";
    // Each case except the last is not read as markup: a bare "<", a DOCTYPE with an entity
    // declaration, an unclosed span and spans nested 70 deep all come back as their literal
    // source. Plain b and i tags are stripped.
    for (Case c : {Case{"a < b", "a < b"}, Case{"<!DOCTYPE x [<!ENTITY e \"boom\">]>&e;", "<!DOCTYPE x [<!ENTITY e \"boom\">]>&e;"},
                   Case{"<span>open", "<span>open"}, Case{deep, deep}, Case{"<b>bold</b> and <i>it</i>", "bold and it"}}) {
        auto text = StyledText::textFromXHTML(c.source);
        EXPECT_EQ(text->plainText(), c.plain) << c.source;
    }
}

TEST_F(StyleTest, StyledTextLabelSizesToItsTextWithInsets) {
    auto label = std::make_shared<StyledTextLabel>(CGRectMake(0, 0, 200, 10));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setContentInset(UIEdgeInsetsMake(2, 3, 4, 5));
    label->setHtml("<span class=\"grayText\">ab</span><br/>cd");
    const CGSize size = label->sizeThatFits(CGSizeMake(200, 0));
    // The two lines "ab" and "cd" are 10 wide and 24 high together; the insets add left 3 + right
    // 5 = 8 and top 2 + bottom 4 = 6.
    EXPECT_EQ(size, CGSizeMake(10 + 8, 24 + 6));
    label->sizeToFit();
    EXPECT_EQ(label->frame().size, size);
    // Drawn through the renderer's text drawer: nothing to check but that it runs.
    render(*label);
}

TEST_F(StyleTest, RemoteImageViewShowsTheDefaultThenThePicture) {
    const std::string png = pngBytes(8, 6);
    auto gate = std::make_shared<TestGate>();
    // The response is held until the gate opens, so the load is still in flight while the same
    // path is set a second time.
    server.route("/pic.png", [png, gate](auto&) { return TestHTTPResponse::bytes(png, "image/png").waitFor(gate); });
    server.route("/broken.png", [](auto&) { return TestHTTPResponse::text("nope", 404); });
    auto placeholder = std::make_shared<UIImage>(CGImage::createFilled(2, 2, CGPixel{1, 2, 3, 255}));
    auto recorder = std::make_shared<ImageLoadRecorder>();
    auto view = std::make_shared<RemoteImageView>(CGRectMake(0, 0, 50, 50));
    view->setDelegate(recorder);
    view->setDefaultImage(placeholder);
    // With autoresizing, the view takes the loaded picture's 8 x 6 size once the load ends.
    view->setAutoresizesToImage(true);
    view->setUrlPath(url("/pic.png"));
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_TRUE(view->isLoading());
    // Setting the path it already has starts nothing; requestCount stays at 1.
    view->setUrlPath(url("/pic.png"));  // the same path: no second load
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "loaded"}));
    ASSERT_NE(view->loadedImage(), nullptr);
    EXPECT_EQ(view->image(), view->loadedImage());
    EXPECT_EQ(view->frame().size, CGSizeMake(8, 6));

    // unsetImage goes back to the default; the picture then comes from memory at once.
    view->unsetImage();
    EXPECT_EQ(view->image(), placeholder);
    // Clearing the path first makes the next set count as a new path. Because the picture is then
    // available at once, no load starts.
    view->setUrlPath("");
    view->setUrlPath(url("/pic.png"));
    EXPECT_FALSE(view->isLoading());
    EXPECT_NE(view->image(), placeholder);

    // A failure keeps the default image and tells the delegate.
    recorder->calls.clear();
    // The 404 ends in the failed callback, and the default image stays shown.
    view->setUrlPath(url("/broken.png"));
    ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "failed"}));
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(StyleTest, RemoteImageViewLoadsEveryPathThroughTheInstalledRewriter) {
    const std::string png = pngBytes(4, 4);
    server.route("/a.jpg_320x320.jpg", [png](auto&) { return TestHTTPResponse::bytes(png, "image/jpeg"); });
    std::vector<std::string> seen;
    // Records every path handed to it and replaces the last "_160x160.jpg" with "_320x320.jpg".
    // The fixture teardown removes it, so the reference to the local vector is dropped when the
    // test ends.
    RemoteImageView::setURLRewriter([&seen](const std::string& url) {
        seen.push_back(url);
        std::string from = "_160x160.jpg";
        size_t at = url.rfind(from);
        return at == std::string::npos ? url : url.substr(0, at) + "_320x320.jpg";
    });
    auto view = std::make_shared<RemoteImageView>(CGRectMake(0, 0, 50, 50));
    view->setUrlPath(url("/a.jpg_160x160.jpg"));
    // The view keeps and loads the rewritten path, not the one it was given.
    EXPECT_EQ(view->urlPath(), url("/a.jpg_320x320.jpg"));
    ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().path, "/a.jpg_320x320.jpg");
    EXPECT_NE(view->loadedImage(), nullptr);
    // The same picture given again is the one shown: no new load. An empty path is not rewritten.
    view->setUrlPath(url("/a.jpg_160x160.jpg"));
    EXPECT_FALSE(view->isLoading());
    view->setUrlPath("");
    // The rewriter was called once for each non-empty path; the empty path never reached it.
    EXPECT_EQ(seen, (std::vector<std::string>{url("/a.jpg_160x160.jpg"), url("/a.jpg_160x160.jpg")}));

    // Without a rewriter a path is used as given.
    RemoteImageView::setURLRewriter(nullptr);
    EXPECT_EQ(RemoteImageView::rewrittenURLPath("http://127.0.0.1/p.jpg_160x160.jpg"), "http://127.0.0.1/p.jpg_160x160.jpg");
}

TEST_F(StyleTest, ActivityLabelStylesAndDragRefreshStatuses) {
    // The gray style has no box view and animates from the start.
    auto grey = std::make_shared<ActivityLabel>(CGRectMake(0, 0, 300, 100), ActivityLabelStyleGray, "加载中...");
    grey->layoutIfNeeded();
    EXPECT_EQ(grey->boxView(), nullptr);
    EXPECT_TRUE(grey->isAnimating());
    const CGRect spinner = grey->activityIndicator()->frame(), text = grey->textLabel()->frame();
    EXPECT_LT(spinner.origin.x, text.origin.x) << "spinner, then the text";
    // The midpoint of the span from the spinner's left edge to the text's right edge falls within
    // 1 point of 150, half the 300-point width.
    EXPECT_NEAR(spinner.origin.x + (text.origin.x + text.size.width - spinner.origin.x) / 2, 150, 1) << "centred together";

    auto box = std::make_shared<ActivityLabel>(CGRectMake(0, 0, 300, 100), ActivityLabelStyleWhiteBox, "Loading...");
    box->layoutIfNeeded();
    ASSERT_NE(box->boxView(), nullptr);
    // In the box style the text sits inside the box, and the box takes the label's fitted size.
    EXPECT_EQ(box->textLabel()->superview(), box->boxView());
    EXPECT_EQ(box->boxView()->frame().size, box->sizeThatFits(CGSizeZero));
    box->setIsAnimating(false);
    EXPECT_TRUE(box->activityIndicator()->isHidden());

    auto header = std::make_shared<DragRefreshHeaderView>(CGRectMake(0, -400, 320, 400));
    // The texts of the framework's strings table, in the bundle's language.
    EXPECT_EQ(header->statusLabel()->text(), TableFrameworkStrings::localizedString("Pull down to update..."));
    header->setStatus(DragRefreshHeaderStatusReleaseToReload);
    EXPECT_EQ(header->statusLabel()->text(), TableFrameworkStrings::localizedString("Release to update..."));
    header->setStatus(DragRefreshHeaderStatusLoading);
    EXPECT_TRUE(header->activityView()->isAnimating());
    EXPECT_TRUE(header->arrowImageView()->isHidden());
    // Status 7 is not one of the known statuses, so the loading status stays.
    header->setStatus(7);
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusLoading) << "unknown statuses are ignored";
    // With the default zone at UTC+8, Date{0} is shown as 08:00 on 1970-01-01.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    header->setUpdateDate(Date{0});
    EXPECT_EQ(header->lastUpdatedLabel()->text(),
              NSString::stringWithFormat(TableFrameworkStrings::localizedString("Last updated: %@"), "1970-01-01 08:00"));
}
