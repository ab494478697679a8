// The string, image, label, image-view, button and text-field conveniences.
#include <filesystem>
#include <fstream>

#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDUI/Views/UITextField+QDAdditions.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// An image as a system without cap-inset resizing makes it: its class does not answer
// "resizableImageWithCapInsets:" by name.
class ImageWithoutCapInsets : public UIImage {
    // The class is declared to the class system with NSObject as its parent, not UIImage. The
    // resizing test first asserts that respondsToSelector answers false for
    // "resizableImageWithCapInsets:", and only then uses it to drive the stretchable fallback.
    QD_CLASS(ImageWithoutCapInsets, NSObject)
public:
    using UIImage::UIImage;
};

// The target of the buttons' actions.
class ConveniencesTapTarget : public NSObject {
    QD_CLASS(ConveniencesTapTarget, NSObject)
public:
    // Each dispatched action adds one. Four buttons share one target and the count is checked
    // after every tap (1, 2, 3), so an action that fired twice or never shows up at once.
    void buy() { ++taps; }
    int taps = 0;
};

// Each test gets a fresh fixture object. That means a new temporary home, its own Pictures folder
// and three freshly written solid PNGs.
class ConveniencesTest : public QDUITest {
protected:
    // The base SetUp runs first. Then the pictures are written, and only after that is the search
    // path set. The temporary Pictures folder is listed before the bundle's resource path, so
    // "wide_button" and its variants resolve from here. Names never written here, such as
    // "brand_tag" or "common_error", can only come from the second directory.
    void SetUp() override {
        QDUITest::SetUp();
        pictures = std::filesystem::path(home.path()) / "Pictures";
        std::filesystem::create_directories(pictures);
        // All three pictures are 60×30. The button test reads that back as the size-to-image frame
        // and as stretchImage's half-size insets: 30/2 = 15 top and bottom, 60/2 = 30 left and
        // right.
        addPicture("wide_button.png", 60, 30, {200, 0, 0, 255});
        addPicture("wide_button_pressed.png", 60, 30, {120, 0, 0, 255});
        addPicture("wide_button_selected.png", 60, 30, {0, 0, 200, 255});
        UIImage::setResourceDirectories({pictures.string(), NSBundle::mainBundle()->resourcePath()});
    }
    // addPicture encodes a filled CGImage as PNG and writes the raw bytes. ASSERT_TRUE inside a
    // void helper returns only from the helper. So a failed encode leaves the file unwritten, and
    // later name lookups fail in the test instead.
    void addPicture(const std::string& name, int width, int height, CGPixel colour) {
        auto png = UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::createFilled(width, height, colour)).get());
        ASSERT_TRUE(png);
        std::ofstream(pictures / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    // A null colour counts as not clear, so a missing background fails the expectation instead of
    // dereferencing null.
    static bool isClear(const std::shared_ptr<UIColor>& colour) { return colour && colour->isEqual(UIColor::clearColor()); }

    TemporaryHome home;
    std::filesystem::path pictures;
};

}  // namespace

// The line after this registers "buy" by name on ConveniencesTapTarget. The buttons below are
// handed the selector as a string, so a tap can reach the method only through that registration.
QD_IMPLEMENT_CLASS(ImageWithoutCapInsets)
QD_REGISTER_CLASS(ConveniencesTapTarget, b) { b.selector("buy", &ConveniencesTapTarget::buy); }

// rectifyString turns only a missing string or the exact lowercase "null" into an empty string.
// The match is case-sensitive and whole-string: "NULL" and "Null " with its trailing space pass
// through unchanged, as does any other text.
TEST(StringAdditions, RectifyAndIsEmpty) {
    const struct {
        std::optional<std::string> text;
        std::string rectified;
    } rectify[] = {{std::nullopt, ""}, {"null", ""}, {"NULL", "NULL"}, {"Null ", "Null "}, {"", ""}, {"商品", "商品"}};
    for (const auto& c : rectify) EXPECT_EQ(NSStringAdditions::rectifyString(c.text), c.rectified);

    const struct {
        const char* text;
        bool empty;
    } empties[] = {{"", true}, {"  \n", true}, {"\t\r\n ", true}, {"\u3000", true}, {" a ", false}, {"\n空\n", false}};
    // isEmpty counts a string made only of whitespace as empty, including tab, carriage return,
    // newline and the ideographic space U+3000. One visible character anywhere, even wrapped in
    // whitespace, makes it non-empty. The input is streamed into the failure message.
    for (const auto& c : empties) EXPECT_EQ(NSStringAdditions::isEmpty(c.text), c.empty) << c.text;
}

// The cases together fix the scoring. A candidate gains one for each key whose value decodes under
// it, the highest score wins, and a tie goes to the earlier candidate. In the third case "p=1"
// scores for both encodings, giving 2 against 2. The ASCII-only "q=abc" ties at one each, so the
// first listed, GB 18030, wins. A query where no key scores returns 0. An empty candidate list
// skips scoring and returns UTF-8.
TEST(StringAdditions, GuessesTheEncodingOfAQuery) {
    const std::vector<NSStringEncoding> screens = {NSUTF8StringEncoding, NSGB18030StringEncoding};
    const struct {
        const char* query;
        std::vector<NSStringEncoding> candidates;
        uint32_t expected;
    } cases[] = {
        {"q=%E4%B8%AD", screens, NSUTF8StringEncoding},       // 中 in UTF-8
        {"q=%D6%D0", screens, NSGB18030StringEncoding},       // 中 in GB 18030
        {"q=%D6%D0&cat=%E4%B8%AD&p=1", screens, NSUTF8StringEncoding},  // 2 keys against 2: the first wins
        {"q=%D6%D0&s=%D6%D0&cat=%E4%B8%AD", screens, NSGB18030StringEncoding},
        {"q=abc", {NSGB18030StringEncoding, NSUTF8StringEncoding}, NSGB18030StringEncoding},  // a tie: the first
        {"", screens, 0},
        {"novalue", screens, 0},                              // a key without a value scores nothing
        {"q=%FF", screens, 0},
        {"q=%D6%D0", {}, NSUTF8StringEncoding},               // no candidates: the UI default
    };
    for (const auto& c : cases)
        EXPECT_EQ(uint32_t(NSStringAdditions::encodingForQueryStringEncodingCandidates(c.query, c.candidates)),
                  c.expected)
            << c.query;
}

// When the image answers the cap-inset selector, the 5.5 insets survive exactly. The fallback
// takes whole-number caps instead: 5.5 becomes 5 for both left and top, and the 60×30 size is
// unchanged.
TEST_F(ConveniencesTest, ResizableImagesWithAndWithoutCapInsetResizing) {
    auto picture = UIImage::imageNamed("wide_button");
    ASSERT_TRUE(picture);
    const UIEdgeInsets insets = UIEdgeInsetsMake(5.5, 5.5, 5.5, 5.5);
    auto resizable = UIImageResizable::qdResizableImageWithCapInsets(*picture, insets);
    EXPECT_EQ(resizable->capInsets(), insets);

    // The older image wraps the very same CGImage, so both paths start from identical pixels and
    // size.
    ImageWithoutCapInsets older(picture->CGImage());
    EXPECT_FALSE(older.respondsToSelector("resizableImageWithCapInsets:"));
    auto stretchable = UIImageResizable::qdResizableImageWithCapInsets(older, insets);
    EXPECT_EQ(stretchable->leftCapWidth(), 5);
    EXPECT_EQ(stretchable->topCapHeight(), 5);
    EXPECT_EQ(stretchable->size(), CGSizeMake(60, 30));

    // stretchImage puts its cap at half the image: 15 from top and bottom and 30 from the sides of
    // the 60×30 picture. The fallback reports the same numbers as leftCapWidth 30 and topCapHeight
    // 15.
    EXPECT_EQ(UIImageResizable::stretchImage(*picture)->capInsets(), UIEdgeInsetsMake(15, 30, 15, 30));
    auto olderStretched = UIImageResizable::stretchImage(older);
    EXPECT_EQ(olderStretched->leftCapWidth(), 30);
    EXPECT_EQ(olderStretched->topCapHeight(), 15);
}

// Every initialiser is expected to keep the frame and give a clear background. Text defaults to
// empty when none is passed, and alignment defaults to left. Only the minimum-size variant turns
// on shrinking to fit.
TEST_F(ConveniencesTest, LabelInitialisers) {
    const CGRect frame = CGRectMake(5, 6, 200, 30);
    auto font = QDFont::fzltFontOfSize(13);
    auto red = UIColor::redColor();
    const struct {
        const char* what;
        std::shared_ptr<UILabel> label;
        std::string text;
        std::shared_ptr<UIFont> font;
        UITextAlignment alignment;
        bool shrinks;
    } cases[] = {
        {"text", UILabelQDAdditions::initWithFrameText(frame, "标题"), "标题", QDXStyleSheet::globalFont("normalFont"),
         UITextAlignmentLeft, false},
        {"font and colour", UILabelQDAdditions::initWithFrameTextFontTextColor(frame, "价格", font, red), "价格", font,
         UITextAlignmentLeft, false},
        {"alignment", UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(frame, "右", font, red, UITextAlignmentRight),
         "右", font, UITextAlignmentRight, false},
        {"minimum size", UILabelQDAdditions::initWithFrameTextFontMinimumFontSizeTextColor(frame, "长标题", font, 9, red),
         "长标题", font, UITextAlignmentLeft, true},
        {"no text", UILabelQDAdditions::initWithFrameFontTextAligmentTextColor(frame, font, UITextAlignmentCenter, red), "",
         font, UITextAlignmentCenter, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->frame(), frame) << c.what;
        EXPECT_TRUE(isClear(c.label->backgroundColor())) << c.what;
        EXPECT_EQ(c.label->text(), c.text) << c.what;
        EXPECT_TRUE(c.label->font()->isEqual(c.font)) << c.what;
        EXPECT_EQ(c.label->textAlignment(), c.alignment) << c.what;
        EXPECT_EQ(c.label->adjustsFontSizeToFitWidth(), c.shrinks) << c.what;
        // Colour is checked only where c.font is the very font object made above, which is every
        // case built with red. The plain "text" case gets the style sheet's "normalFont", and its
        // colour is not asserted.
        if (c.font == font) EXPECT_TRUE(c.label->textColor()->isEqual(red)) << c.what;
    }
    // The style sheet's "normalFont" is expected to be the main font at 16 points. The titled
    // button later shows the same size.
    EXPECT_EQ(cases[0].label->font()->fontName(), QDFont::kMainFontName);
    EXPECT_EQ(cases[0].label->font()->pointSize(), 16);
    // cases[3] is the "minimum size" label: shrinking stops at 9 points and the text stays on one
    // line.
    EXPECT_EQ(cases[3].label->minimumFontSize(), 9);
    EXPECT_EQ(cases[3].label->numberOfLines(), 1);
}

// A view made from an image name shows the image pinned top-left. The image is made resizable with
// 5-point insets on every side. An unknown name still yields a view, just without an image.
TEST_F(ConveniencesTest, ImageViewsAndTextFields) {
    auto tagView = UIImageViewQDAdditions::initWithFrameImageName(CGRectMake(0, 0, 80, 30), "brand_tag");
    EXPECT_EQ(tagView->contentMode(), UIViewContentModeTopLeft);
    ASSERT_TRUE(tagView->image());
    EXPECT_EQ(tagView->image()->capInsets(), UIEdgeInsetsMake(5, 5, 5, 5));
    EXPECT_EQ(UIImageViewQDAdditions::initWithFrameImageName(CGRectMake(0, 0, 8, 8), "no_such_picture")->image(), nullptr);

    auto picture = UIImage::imageNamed("wide_button");
    // The view keeps the very image object it was given; the comparison is by pointer.
    auto plain = UIImageViewQDAdditions::imagViewWithImageFrmae(picture, CGRectMake(3, 4, 10, 10));
    EXPECT_EQ(plain->image(), picture);
    EXPECT_EQ(plain->frame(), CGRectMake(3, 4, 10, 10));

    // The delegate may be null. The font is checked only by name, not size. The field always gets
    // no border and shrinks text down to 8 points, whatever font is passed.
    auto field = UITextFieldQDAdditions::initWithFrameFontPlaceholderTextColorReturnKeyTypeDelegate(
        CGRectMake(0, 0, 120, 30), QDFont::fzltFontOfSize(14), "请输入", UIColor::blueColor(), UIReturnKeySearch, nullptr);
    EXPECT_TRUE(isClear(field->backgroundColor()));
    EXPECT_EQ(field->font()->fontName(), QDFont::kMainFontName);
    EXPECT_TRUE(field->textColor()->isEqual(UIColor::blueColor()));
    EXPECT_EQ(field->borderStyle(), UITextBorderStyleNone);
    EXPECT_EQ(field->placeholder(), "请输入");
    EXPECT_TRUE(field->adjustsFontSizeToFitWidth());
    EXPECT_EQ(field->minimumFontSize(), 8);
    EXPECT_EQ(field->returnKeyType(), UIReturnKeySearch);
}

TEST_F(ConveniencesTest, ButtonsTakeTheirImagesTitlesAndActions) {
    auto target = std::make_shared<ConveniencesTapTarget>();

    // A custom button at the frame's origin with the image's size.
    auto sized = UIButtonQDAdditions::buttonWithFrameImageHighLightImageSeletedImageTitleFontTitleColor(
        CGRectMake(10, 20, 10, 10), "wide_button", "wide_button_pressed", "wide_button_selected", 15,
        UIColor::whiteColor());
    // The origin comes from the given frame, but the size is taken from the normal image (60×30).
    // The passed 10×10 is discarded.
    EXPECT_EQ(sized->frame(), CGRectMake(10, 20, 60, 30));
    EXPECT_EQ(sized->buttonType(), UIButtonTypeCustom);
    EXPECT_EQ(sized->titleLabel()->font()->fontName(), QDFont::kMainFontName);
    EXPECT_EQ(sized->titleLabel()->font()->pointSize(), 15);
    EXPECT_TRUE(sized->titleColorForState(UIControlStateNormal)->isEqual(UIColor::whiteColor()));
    // The comparison is by pointer, so it expects imageNamed to hand back the same object each
    // time the same name is asked for.
    EXPECT_EQ(sized->backgroundImageForState(UIControlStateSelected), UIImage::imageNamed("wide_button_selected"));

    // Plain images and a title in the normal font; a tap performs the action on the delegate.
    auto titled = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
        CGRectMake(100, 100, 120, 40), "wide_button", "wide_button_pressed", "购买", "buy", target.get());
    EXPECT_TRUE(isClear(titled->backgroundColor()));
    EXPECT_EQ(titled->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("wide_button"));
    EXPECT_EQ(titled->backgroundImageForState(UIControlStateHighlighted), UIImage::imageNamed("wide_button_pressed"));
    EXPECT_EQ(titled->titleForState(UIControlStateNormal), "购买");
    EXPECT_EQ(titled->titleLabel()->font()->pointSize(), 16);
    // Each button is added to the window before it is tapped. The running count after each tap
    // shows the action reached the shared target exactly once.
    window->addSubview(titled);
    UITouchInjector::tap(titled);
    EXPECT_EQ(target->taps, 1);

    // Images stretching around their centre; one title colour for both states.
    auto stretched = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
        CGRectMake(100, 200, 160, 40), "wide_button", "wide_button_pressed", "加入购物车", QDFont::fzltFontOfSize(14),
        UIColor::yellowColor(), "buy", target.get());
    // Both state images get the half-size insets of the 60×30 picture, the same as stretchImage
    // gives.
    EXPECT_EQ(stretched->backgroundImageForState(UIControlStateNormal)->capInsets(), UIEdgeInsetsMake(15, 30, 15, 30));
    EXPECT_EQ(stretched->backgroundImageForState(UIControlStateHighlighted)->capInsets(), UIEdgeInsetsMake(15, 30, 15, 30));
    // One colour is set for both states, and the label's current text colour already shows it
    // before any touch.
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted})
        EXPECT_TRUE(stretched->titleColorForState(state)->isEqual(UIColor::yellowColor()));
    EXPECT_TRUE(stretched->titleLabel()->textColor()->isEqual(UIColor::yellowColor()));
    EXPECT_EQ(stretched->titleLabel()->font()->pointSize(), 14);
    window->addSubview(stretched);
    UITouchInjector::tap(stretched);
    EXPECT_EQ(target->taps, 2);

    // The brand tag.
    auto brand = UIButtonQDAdditions::initBrandButtonWithFrameTitleSelectorDelegateSelectedImage(
        CGRectMake(100, 300, 90, 30), "耐克", "buy", target.get(), "wide_button_selected");
    // The passed image name becomes the highlighted background. The normal background is the
    // bundle's tag image with 3 and 2 point insets, over a green view background.
    EXPECT_TRUE(brand->backgroundColor()->isEqual(UIColor::greenColor()));
    auto tag = brand->backgroundImageForState(UIControlStateNormal);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->capInsets(), UIEdgeInsetsMake(3, 2, 3, 2));
    EXPECT_EQ(brand->backgroundImageForState(UIControlStateHighlighted), UIImage::imageNamed("wide_button_selected"));
    EXPECT_TRUE(brand->titleColorForState(UIControlStateNormal)->isEqual(QDXStyleSheet::globalColor("light34GrayColor")));
    EXPECT_TRUE(brand->titleColorForState(UIControlStateHighlighted)->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(brand->titleLabel()->font()->fontName(), "Helvetica");
    EXPECT_EQ(brand->titleLabel()->font()->pointSize(), 14);
    window->addSubview(brand);
    // The stretched tag keeps its thin frame; the title is drawn over its white middle.
    RenderedView shot(*brand);
    shot.save("ConveniencesTest_brandButton");
    // At mid-height 15, x 0.5 and 89.5 sample the centres of the first and last pixel columns of
    // the 90-wide button. Grey near 204 there means the tag's edge survives stretching. The point
    // (6,4) lies in the white middle. More than 20 non-white pixels in the centre rectangle can
    // only be title glyphs.
    EXPECT_TRUE(pixelNear(shot.at(0.5, 15), {204, 204, 204, 255}, 12));
    EXPECT_TRUE(pixelNear(shot.at(89.5, 15), {204, 204, 204, 255}, 12));
    EXPECT_TRUE(pixelNear(shot.at(6, 4), {255, 255, 255, 255}));
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 5, 50, 20), {255, 255, 255, 255}), 20);
    UITouchInjector::tap(brand);
    EXPECT_EQ(target->taps, 3);
}
