// The error, left-image, empty and prompt views, the error texts, and the plain-colour
// and placeholder images.
#include <cmath>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// The target of the error views' buttons.
class ErrorViewsTapTarget : public NSObject {
    // The error views' buttons dispatch "reload" by name to this class.
    QD_CLASS(ErrorViewsTapTarget, NSObject)
public:
    // Each dispatched action adds one, so every test expects exactly 1 after a single tap.
    void reload() { ++reloads; }
    int reloads = 0;
};

class ErrorViewsTest : public QDUITest {
protected:
    // filledImage builds a solid image at the given pixel size. plainView builds a view at the
    // origin with the given size, used as a header or footer. sameColour treats null on either
    // side as a mismatch.
    static std::shared_ptr<UIImage> filledImage(int width, int height, CGPixel colour) {
        return UIImage::imageWithCGImage(CGImage::createFilled(width, height, colour));
    }
    static std::shared_ptr<UIView> plainView(double width, double height) {
        return std::make_shared<UIView>(CGRectMake(0, 0, width, height));
    }
    static bool sameColour(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
        return a && b && a->isEqual(b);
    }
};

// These are the reference pixels that renders are compared against: a white background and the red
// of the filled images.
constexpr CGPixel kErrorViewsWhite{255, 255, 255, 255};
constexpr CGPixel kErrorViewsRed{255, 0, 0, 255};

}  // namespace

// This registration lets the buttons reach ErrorViewsTapTarget::reload through the "reload"
// selector string.
QD_REGISTER_CLASS(ErrorViewsTapTarget, b) { b.selector("reload", &ErrorViewsTapTarget::reload); }

// With only a title, layout still reserves 8 to the empty subtitle, 8 to the missing button and 10
// below it, so 26 in all. The title's top is floor(H/2 − (t + 26)/2) + 10. For H = 301 and t = 20:
// floor(150.5 − 23) + 10 = 137.
TEST_F(ErrorViewsTest, ErrorViewWithOnlyATitleCentresItAndPlacesAFooterBelowTheMissingButton) {
    auto view = QDErrorView::initWithImageTitleSubtitleActionButton(nullptr, "加载失败", "", nullptr);
    // Init leaves the frame empty; nothing is placed until a frame is set and layout runs.
    EXPECT_EQ(view->frame(), CGRectZero);
    view->setFrame(CGRectMake(0, 0, 500, 301));
    view->layoutIfNeeded();
    const double t = view->titleLabel()->frame().size.height;
    ASSERT_GT(t, 0);
    EXPECT_EQ(view->titleLabel()->frame(), CGRectMake(0, std::floor(301 / 2.0 - (t + 26) / 2) + 10, 500, t));
    EXPECT_EQ(view->subtitleLabel()->frame().size.height, 0);

    auto footer = plainView(80, 30);
    view->setFooterView(footer);
    // setNeedsLayout marks the view so the next layoutIfNeeded recomputes with the footer counted.
    // The footer adds its height 30 plus a 10 gap to the stack, and is centred: (500 − 80)/2 =
    // 210.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    ASSERT_EQ(footer->superview(), view);
    const CGRect title = view->titleLabel()->frame();
    EXPECT_EQ(title.origin.y, std::floor(301 / 2.0 - (t + 26 + 30 + 10) / 2) + 10);
    // The title, 8 to the empty subtitle, 8 to where the button would be, 10 below it.
    EXPECT_EQ(footer->frame(), CGRectMake(210, CGRectGetMaxY(title) + 8 + 8 + 10, 80, 30));
}

// Vertically the stack is header, image, title, subtitle, button and footer, centred as one block.
// Each piece is centred horizontally: header (600 − 60)/2 = 270, image (600 − 100)/2 = 250, footer
// (600 − 90)/2 = 255. The title spans the full width. The subtitle is inset 10 on each side,
// leaving 580.
TEST_F(ErrorViewsTest, ErrorViewStacksHeaderImageTextsButtonAndFooter) {
    auto target = std::make_shared<ErrorViewsTapTarget>();
    auto image = URLImageResponse::cachedImageForURL("bundle://common_error.png");
    ASSERT_TRUE(image);
    auto view = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        image, "加载失败", "请检查您的网络是否连接", "重新加载", target.get(), "reload");
    auto header = plainView(60, 20);
    auto footer = plainView(90, 24);
    view->setHeaderView(header);
    view->setFooterView(footer);
    view->setBackgroundColor(QDXStyleSheet::globalColor("gray252Color"));
    view->setFrame(CGRectMake(0, 0, 600, 500));
    window->addSubview(view);
    view->layoutIfNeeded();

    // The button: 40 wider than its title, stretched backgrounds, grey 136 system 14.
    auto button = view->actionButton();
    ASSERT_TRUE(button);
    auto titleFont = button->titleLabel()->font();
    EXPECT_EQ(titleFont->fontName(), UIFont::systemFontOfSize(14)->fontName());
    EXPECT_EQ(titleFont->pointSize(), 14);
    EXPECT_TRUE(sameColour(button->titleColorForState(UIControlStateNormal), QDXStyleSheet::globalColor("light136GrayColor")));
    EXPECT_EQ(button->titleEdgeInsets(), UIEdgeInsetsMake(10, 20, 10, 20));
    for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted}) {
        auto background = button->backgroundImageForState(state);
        ASSERT_TRUE(background) << state;
        // The plates stretch only between 4-point end caps. A width of at least 9 leaves one
        // stretchable column between them. The two states use different bitmaps.
        EXPECT_EQ(background->capInsets(), UIEdgeInsetsMake(0, 4, 0, 4)) << state;
        EXPECT_GE(background->size().width, 9) << state;
    }
    EXPECT_NE(button->backgroundImageForState(UIControlStateNormal)->CGImage(),
              button->backgroundImageForState(UIControlStateHighlighted)->CGImage());
    const CGSize titleSize = sizeWithFont("重新加载", *titleFont);
    const CGRect b = button->frame();
    // The button is 40 wider than its title, which matches the 20-point left and right title
    // insets.
    EXPECT_EQ(b.size.width, titleSize.width + 40);

    // Header gap 10, image gap 10, 8 and 8 between the texts and the button, button gap
    // 10, footer gap 10; the stack centred vertically, each piece horizontally.
    const double titleH = view->titleLabel()->frame().size.height, subtitleH = view->subtitleLabel()->frame().size.height;
    // The fixed parts add up to 200, so total = 200 + titleH + subtitleH + button height. With 20,
    // 14 and 36 that is 270, and voz = floor(250 − 135) = 115.
    const double total = 10 + 20 + 100 + 10 + titleH + 8 + subtitleH + 8 + b.size.height + 10 + 24 + 10;
    const double voz = std::floor(250 - total / 2);
    EXPECT_EQ(header->frame(), CGRectMake(270, voz, 60, 20));
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(250, voz + 30, 100, 100));
    EXPECT_EQ(view->titleLabel()->frame(), CGRectMake(0, voz + 140, 600, titleH));
    EXPECT_EQ(view->subtitleLabel()->frame(), CGRectMake(10, voz + 148 + titleH, 580, subtitleH));
    EXPECT_EQ(b.origin, CGPointMake(std::floor(300 - b.size.width / 2), voz + 156 + titleH + subtitleH));
    EXPECT_EQ(footer->frame(), CGRectMake(255, CGRectGetMaxY(b) + 10, 90, 24));
    for (const auto& label : {view->titleLabel(), view->subtitleLabel()}) {
        EXPECT_EQ(label->textAlignment(), UITextAlignmentCenter);
        EXPECT_EQ(label->numberOfLines(), 0);
        EXPECT_TRUE(sameColour(label->textColor(), QDXStyleSheet::globalColor("light136GrayColor")));
        EXPECT_TRUE(sameColour(label->backgroundColor(), UIColor::clearColor()));
    }
    EXPECT_EQ(view->titleLabel()->font()->pointSize(), 18);
    EXPECT_EQ(view->subtitleLabel()->font()->pointSize(), 12);

    RenderedView shot(*view);
    shot.save("ErrorViewsTest_errorView");
    // More than 200 non-background pixels in the image frame show the picture was drawn, and 20 in
    // the title frame show glyphs. The end columns of the button must differ from the background,
    // so the plate's border survives stretching. Inset 20 by 8, the plate's grey 246 must carry
    // title pixels.
    EXPECT_GT(shot.countDiffering(view->imageView()->frame(), {252, 252, 252, 255}), 200);  // the picture
    EXPECT_GT(shot.countDiffering(view->titleLabel()->frame(), {252, 252, 252, 255}), 20);
    // The stretched plate keeps its frame at both ends; the title is drawn on it.
    EXPECT_FALSE(pixelNear(shot.at(b.origin.x + 0.5, CGRectGetMidY(b)), {252, 252, 252, 255}, 12));
    EXPECT_FALSE(pixelNear(shot.at(CGRectGetMaxX(b) - 0.5, CGRectGetMidY(b)), {252, 252, 252, 255}, 12));
    EXPECT_GT(shot.countDiffering(CGRectInset(b, 20, 8), {246, 246, 246, 255}), 20);

    UITouchInjector::tap(button);
    EXPECT_EQ(target->reloads, 1);
}

// A button is made only when the target is non-null and the selector is non-empty. Without one,
// the title sits exactly where the title-only formula puts it. With one, the stack grows by the
// button height plus 10.
TEST_F(ErrorViewsTest, ErrorViewHasAButtonOnlyWithBothTargetAndSelector) {
    auto target = std::make_shared<ErrorViewsTapTarget>();
    const struct {
        const char* what;
        NSObject* target;
        std::string selector;
        bool button;
    } cases[] = {{"both", target.get(), "reload", true}, {"no selector", target.get(), "", false},
                 {"no target", nullptr, "reload", false}};
    for (const auto& c : cases) {
        auto view = QDErrorView::initWithImageTitleSubtitleActionButtonTitleActionButtonImageActionButtonHighligtedImageTargetSelector(
            nullptr, "加载失败", "", "重新加载", filledImage(10, 30, kErrorViewsRed), nullptr, c.target, c.selector);
        EXPECT_EQ(view->actionButton() != nullptr, c.button) << c.what;
        view->setFrame(CGRectMake(0, 0, 400, 300));
        view->layoutIfNeeded();
        const double t = view->titleLabel()->frame().size.height;
        const double buttonRoom = c.button ? view->actionButton()->frame().size.height + 10 : 0;
        EXPECT_EQ(view->titleLabel()->frame().origin.y, std::floor(150 - (t + 26 + buttonRoom) / 2) + 10) << c.what;
    }
}

TEST_F(ErrorViewsTest, LeftImageViewCentresItsRowAtAThirdOfTheHeightAndKeepsThatMargin) {
    auto target = std::make_shared<ErrorViewsTapTarget>();
    auto image = filledImage(30, 30, kErrorViewsRed);
    auto pressed = filledImage(30, 30, {0, 0, 255, 255});
    // Passing a margin of 0 makes the view compute it as a third of the height: 300/3 = 100.
    auto view = QDLeftImageErrorView::initWithTitleImageSelectedImageTargetSelectorVozMargin(
        "加载失败点击刷新", image, pressed, target.get(), "reload", 0);
    // The font is set before layout, so the label width is known: 8 characters at 15 give 120, and
    // the height is 18.
    view->titleLabel()->setFont(UIFont::systemFontOfSize(15));  // 18 high with the fixed metrics
    view->setFrame(CGRectMake(0, 0, 400, 300));
    window->addSubview(view);
    view->layoutIfNeeded();

    EXPECT_EQ(view->vozMargin(), 100);
    auto button = view->leftImageButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->imageForState(UIControlStateNormal), image);
    EXPECT_EQ(button->imageForState(UIControlStateSelected), pressed);
    EXPECT_TRUE(sameColour(button->backgroundColor(), UIColor::clearColor()));
    const double titleWidth = view->titleLabel()->frame().size.width;
    EXPECT_EQ(titleWidth, 8 * 15);
    // The row is button 30 + gap 10 + title, centred and truncated: trunc((400 − 160)/2) = 120.
    // The title starts 40 further right, and its y of 100 + (30 − 18)/2 = 106 centres it on the
    // button.
    const double x = std::trunc((400 - (titleWidth + 30 + 10)) / 2);
    EXPECT_EQ(button->frame(), CGRectMake(x, 100, 30, 30));
    EXPECT_EQ(view->titleLabel()->frame(), CGRectMake(x + 40, 106, titleWidth, 18));

    // A taller view later keeps the margin computed first.
    view->setFrame(CGRectMake(0, 0, 400, 600));
    view->layoutIfNeeded();
    EXPECT_EQ(view->vozMargin(), 100);
    EXPECT_EQ(button->frame().origin.y, 100);

    UITouchInjector::tap(button);
    EXPECT_EQ(target->reloads, 1);

    // Without an image the title alone is centred at the given margin.
    auto titleOnly = QDLeftImageErrorView::initWithTitleImageSelectedImageTargetSelectorVozMargin(
        "暂无评论信息", nullptr, nullptr, target.get(), "reload", 40);
    titleOnly->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    titleOnly->setFrame(CGRectMake(0, 0, 401, 300));
    titleOnly->layoutIfNeeded();
    EXPECT_EQ(titleOnly->leftImageButton(), nullptr);
    // A given margin of 40 is used as is. The title alone is 6 × 15 = 90 wide, and trunc((401 −
    // 90)/2) = trunc(155.5) = 155, so the value is truncated, not rounded.
    EXPECT_EQ(titleOnly->titleLabel()->frame(), CGRectMake(std::trunc((401 - 90) / 2.0), 40, 90, 18));

    // Without a title only the button stands, centred.
    auto imageOnly = QDLeftImageErrorView::initWithTitleImageSelectedImageTargetSelectorVozMargin(
        "", image, nullptr, nullptr, "", 10);
    imageOnly->setFrame(CGRectMake(0, 0, 400, 300));
    imageOnly->layoutIfNeeded();
    EXPECT_EQ(imageOnly->titleLabel(), nullptr);
    // With an empty title no label exists, and a null target with an empty selector still leaves
    // the button. The 10 gap stays in the row width: (400 − (30 + 10))/2 = 180.
    EXPECT_EQ(imageOnly->leftImageButton()->frame(), CGRectMake(180, 10, 30, 30));
}

// The landscape window sets the size the 300×190 box is centred in: (1024 − 300)/2 = 362 and (768
// − 190)/2 = 289. Flexible margins on all four sides keep it centred when the window resizes.
TEST_F(ErrorViewsTest, EmptyViewBoxIsCentredAndTapsReachTheViewBelow) {
    auto target = std::make_shared<ErrorViewsTapTarget>();
    window->setFrame(CGRectMake(0, 0, 1024, 768));  // landscape
    auto below = std::make_shared<UIButton>(CGRectMake(0, 0, 1024, 768));
    below->addTargetActionForControlEvents(target.get(), "reload", UIControlEventTouchUpInside);
    below->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(below);
    auto empty = std::make_shared<QDEmptyView>(CGRectMake(0, 0, 1024, 768));
    window->addSubview(empty);

    EXPECT_FALSE(empty->isUserInteractionEnabled());
    EXPECT_TRUE(sameColour(empty->backgroundColor(), UIColor::clearColor()));
    auto box = empty->imageView()->superview();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->frame(), CGRectMake(362, 289, 300, 190));
    EXPECT_EQ(box->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                                UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin));
    // The image is centred in the box at (300 − 140)/2 = 80. The message fills the box's last 20
    // points, from 170 to 190.
    EXPECT_EQ(empty->imageView()->frame(), CGRectMake(80, 0, 140, 140));
    ASSERT_TRUE(empty->imageView()->image());
    EXPECT_EQ(empty->imageView()->image()->size(), CGSizeMake(140, 140));
    auto message = empty->messageLabel();
    EXPECT_EQ(message->frame(), CGRectMake(0, 170, 300, 20));
    EXPECT_EQ(message->text(), "没有找到符合条件的记录");
    EXPECT_EQ(message->font()->pointSize(), 18);
    EXPECT_EQ(message->textAlignment(), UITextAlignmentCenter);
    EXPECT_TRUE(sameColour(message->textColor(), QDXStyleSheet::globalColor("light136GrayColor")));

    RenderedView shot(*window);
    shot.save("ErrorViewsTest_emptyView");
    // These rectangles are the box offsets in window coordinates: the image at 362 + 80 = 442, and
    // the message at 289 + 170 = 459.
    EXPECT_GT(shot.countDiffering(CGRectMake(442, 289, 140, 140), kErrorViewsWhite), 500);  // the smile
    EXPECT_GT(shot.countDiffering(CGRectMake(362, 459, 300, 20), kErrorViewsWhite), 50);   // the message

    // The empty view has interaction disabled, so a tap in the middle of the screen falls through
    // to the white button below it, and the button's action fires.
    UITouchInjector::tapAt(window, CGPointMake(512, 360));
    EXPECT_EQ(target->reloads, 1);

    // The setters change the existing label and image view in place; the label pointer taken
    // earlier sees the new text and colour.
    empty->setEmptyMessage("暂无物流信息");
    empty->setEmptyMessageColor(UIColor::redColor());
    empty->setEmptyImage("common_error");
    EXPECT_EQ(message->text(), "暂无物流信息");
    EXPECT_TRUE(sameColour(message->textColor(), UIColor::redColor()));
    EXPECT_EQ(empty->imageView()->image(), UIImage::imageNamed("common_error"));
}

// Whatever size is passed, the banner keeps only the origin and is always 360×20. The label starts
// after the 16-point icon and a 4-point gap, and it is 324 wide.
TEST_F(ErrorViewsTest, PromptBannerIsAlwaysOneSizeAndShowsItsIconWithAnyText) {
    auto banner = std::make_shared<QDUserPromptView>(CGRectMake(278, 67, 10, 90));
    EXPECT_EQ(banner->frame(), CGRectMake(278, 67, 360, 20));
    EXPECT_TRUE(sameColour(banner->backgroundColor(), UIColor::clearColor()));
    EXPECT_EQ(banner->imageView()->frame(), CGRectMake(0, 0, 16, 16));
    EXPECT_TRUE(banner->imageView()->image());
    EXPECT_TRUE(banner->imageView()->isHidden());
    auto label = banner->label();
    EXPECT_EQ(label->frame(), CGRectMake(20, 0, 324, 16));
    EXPECT_TRUE(sameColour(label->textColor(), UIColor::redColor()));
    EXPECT_EQ(label->font()->pointSize(), 14);
    EXPECT_EQ(label->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth));

    const struct {
        std::optional<std::string> text;
        bool iconShown;
        std::string shown;
    } cases[] = {{"购买失败，请稍后重试", true, "购买失败，请稍后重试"}, {"", true, ""}, {std::nullopt, false, ""}};
    // Any string, even an empty one, shows the icon. A missing string hides it and clears the
    // label.
    for (const auto& c : cases) {
        banner->setPromptViewString(c.text);
        EXPECT_EQ(!banner->imageView()->isHidden(), c.iconShown) << c.shown;
        EXPECT_EQ(label->text(), c.shown);
    }

    banner->setPromptViewString("验证码不能为空");
    banner->setBackgroundColor(UIColor::whiteColor());
    RenderedView shot(*banner);
    shot.save("ErrorViewsTest_promptBanner");
    // More than 60 non-white pixels in the icon square show the red icon drawn, and 20 in the
    // label area show text.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 16, 16), kErrorViewsWhite), 60);  // the red icon
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 0, 120, 16), kErrorViewsWhite), 20);
}

TEST(ErrorUtility, TextsForEveryKindOfError) {
    auto response = [](const char* code, const char* msg, const char* subMsg) {
        auto error = std::make_shared<QDErrorResponse>();
        error->setCode(Value(code));
        error->setMsg(msg);
        error->setSub_msg(subMsg);
        // The response is returned as its NSError base, so the utility receives it as a plain
        // error.
        return std::shared_ptr<NSError>(error);
    };
    const std::string relogin = "您的登录状态存在异常，点击按钮重新登录";
    const std::string refresh = "您的登录状态存在异常，点击按钮重新刷新";
    const struct {
        const char* what;
        std::shared_ptr<NSError> error;
        std::string title, subtitle;
    } cases[] = {
        {"26", response("26", "请重新登录", "x"), "状态异常", relogin},
        {"ERRCODE_AUTH_REJECT", response("ERRCODE_AUTH_REJECT", "m", "s"), "状态异常", relogin},
        {"27", response("27", "会话过期", "x"), "状态异常", refresh},
        {"ERR_SID_INVALID", response("ERR_SID_INVALID", "m", "s"), "状态异常", refresh},
        {"transport", response("httprequest-timeout", QDErrorResponse::kNetworkErrorMessage, "HTTP/1.1 504"), "加载失败",
         "请检查您的网络是否连接"},
        {"answer", response("ERR_PARAM", "参数错误", "缺少商品编号"), "参数错误", "缺少商品编号"},
        {"answer without texts", std::make_shared<QDErrorResponse>(), "", ""},
        {"other error", NSError::errorWithDomainCodeUserInfo("NSURLErrorDomain", -1001), "加载失败",
         "请检查您的网络是否连接"},
        {"no error", nullptr, "加载失败", "请检查您的网络是否连接"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QDXErrorUtility::titleForError(c.error), c.title) << c.what;
        EXPECT_EQ(QDXErrorUtility::subtitleForError(c.error), c.subtitle) << c.what;
    }
}

// The placeholder is drawn centred on a 100×100 canvas at scale 1. For 40: (100 − 40)/2 = 30, so
// red covers 30 to 70 exactly, and pixel 29 stays white.
TEST_F(ErrorViewsTest, PlaceholderIsDrawnInTheMiddleWithoutRounding) {
    auto white = UIColor::whiteColor();
    auto even = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(filledImage(40, 40, kErrorViewsRed), white,
                                                                               CGSizeMake(100, 100));
    ASSERT_TRUE(even);
    EXPECT_EQ(even->size(), CGSizeMake(100, 100));
    EXPECT_EQ(even->scale(), 1);
    RenderedView evenShot(even->CGImage());
    evenShot.save("ErrorViewsTest_placeholder40");
    EXPECT_EQ(evenShot.boundsOfDiffering(CGRectMake(0, 0, 100, 100), kErrorViewsWhite, 3), CGRectMake(30, 30, 40, 40));
    EXPECT_TRUE(pixelNear(evenShot.at(30.5, 50), kErrorViewsRed));
    EXPECT_TRUE(pixelNear(evenShot.at(29.5, 50), kErrorViewsWhite));

    // 41 points in 100: from 29.5 to 70.5, so the edge pixels are half covered.
    auto odd = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(filledImage(41, 41, kErrorViewsRed), white,
                                                                              CGSizeMake(100, 100));
    RenderedView oddShot(odd->CGImage());
    oddShot.save("ErrorViewsTest_placeholder41");
    // The 41-point placeholder starts at 29.5 and is not snapped. Pixels 29 and 70 are half red
    // over white, near (255, 128, 128), and the differing bounds grow to 42 pixels.
    EXPECT_EQ(oddShot.boundsOfDiffering(CGRectMake(0, 0, 100, 100), kErrorViewsWhite, 3), CGRectMake(29, 29, 42, 42));
    for (CGPoint edge : {CGPointMake(29.5, 50), CGPointMake(70.5, 50), CGPointMake(50, 29.5), CGPointMake(50, 70.5)}) {
        const CGPixel p = oddShot.at(edge.x, edge.y);
        EXPECT_TRUE(pixelNear(p, {255, 128, 128, 255}, 40)) << edge.x << "," << edge.y;
    }
    EXPECT_TRUE(pixelNear(oddShot.at(30.5, 50), kErrorViewsRed));
    EXPECT_TRUE(pixelNear(oddShot.at(69.5, 50), kErrorViewsRed));

    // With no placeholder the canvas is plain background colour. A zero size yields null instead
    // of an image.
    auto plain = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(nullptr, UIColor::blueColor(),
                                                                                CGSizeMake(20, 10));
    RenderedView plainShot(plain->CGImage());
    EXPECT_EQ(plainShot.countDiffering(CGRectMake(0, 0, 20, 10), {0, 0, 255, 255}, 3), 0);
    EXPECT_EQ(UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(nullptr, white, CGSizeZero), nullptr);
}

// The image is always one point square. Its pixel width follows the main screen's scale, which
// this loop changes and leaves at 2.
TEST_F(ErrorViewsTest, ColourImageIsOnePointAtTheScreensScale) {
    for (double scale : {1.0, 2.0}) {
        UIScreen::mainScreen()->setScale(scale);
        auto image = UIImageQDDefaultImage::imageWithColor(UIColor::colorWithWhiteAlpha(0, 0.1));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), CGSizeMake(1, 1));
        EXPECT_EQ(image->scale(), scale);
        EXPECT_EQ(image->CGImage()->width(), int(scale));
        const CGPixel p = RenderedView(image->CGImage(), scale).at(0.5, 0.5);
        // An alpha of 0.1 × 255 = 25.5 lands near 26, so the colour's transparency is kept and not
        // drawn opaque.
        EXPECT_NEAR(p.a, 26, 2);  // not opaque: the colour's alpha
    }
}
