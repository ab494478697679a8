// The confirm panel slid into the root container (layout, both buttons, drawn), the
// refresh button's spinner, the grey copy of an image and the launcher button's
// measures.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Views/QDLauncherButton.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDUI/Views/UIImage+Greyscale.h"
#include "Platform/TableFramework/Style/BoxStyle.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Style/PartStyle.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace small_widgets_test {

// What a screen that asks for confirmation registers: the confirm selector.
class ConfirmingScreen : public NSObject {
    QD_CLASS(ConfirmingScreen, NSObject)
public:
    std::shared_ptr<ContainerLog> log;
    // Logs "confirmed" so tests can see whether, and in what order, the panel called its confirm
    // selector.
    void clearMemoryCache() { log->add("confirmed"); }
};
// Registered by name so the panel can call the selector from its string.
QD_REGISTER_CLASS(ConfirmingScreen, b) { b.selector("clearMemoryCache", &ConfirmingScreen::clearMemoryCache); }

}  // namespace small_widgets_test

using small_widgets_test::ConfirmingScreen;

namespace {

using Strings = std::vector<std::string>;

class SmallWidgetsTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        // Status bar hidden and landscape left: the container spans 1024 wide, which the panel
        // frame checks below rely on.
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        container = std::make_shared<QDContainerViewController>();
        window->setRootViewController(container);
        target = std::make_shared<ConfirmingScreen>();
        target->log = log;
    }
    // A confirm panel whose completion dismisses it, slid in from the bottom.
    std::shared_ptr<QDXVerifyViewController> slideInConfirmPanel() {
        // The completion holds the container only weakly and does nothing if it is gone.
        std::weak_ptr<QDContainerViewController> weakContainer = container;
        auto panel = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
            CGRectMake(0, 0, 1024, 300), "将清除图片等缓存内容", target.get(), "clearMemoryCache",
            [log = log, weakContainer] {
                log->add("completion");
                if (auto c = weakContainer.lock()) c->dismissSlidedViewControllerAnimatedCompletion(true, nullptr);
            });
        container->slideModalViewControllerFromPositionAnimatedCompletion(
            panel, QDContainerViewController::kSlidePositionBottom, true, nullptr);
        // 0.4 s lets the slide-in animation finish before the panel is returned.
        advance(0.4);
        return panel;
    }
    static std::shared_ptr<UILabel> labelWithText(const UIView& view, const std::string& text) {
        // Looks only at direct subviews and returns the first label with that text.
        for (auto& subview : view.subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(subview); label && label->text() == text) return label;
        return nullptr;
    }
    static bool showsImage(const std::shared_ptr<UIImage>& image, const char* name) {
        auto expected = UIImage::imageNamed(name);
        // Compares the underlying CGImage with the named one; false if either image is missing.
        return image && expected && image->CGImage() == expected->CGImage();
    }

    std::shared_ptr<QDContainerViewController> container;
    std::shared_ptr<ConfirmingScreen> target;
};

}  // namespace

TEST_F(SmallWidgetsTest, TheConfirmPanelSpansTheContainerWithItsBoxCentred) {
    auto panel = slideInConfirmPanel();
    // A 300-high panel at the bottom starts at y 468, 300 points above 768.
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 468, 1024, 300));
    // The 500 x 180 box is centred: x = (1024 - 500) / 2 = 262, y = (300 - 180) / 2 = 60.
    EXPECT_EQ(panel->boxView()->frame(), CGRectMake(262, 60, 500, 180));
    EXPECT_EQ(panel->titleLabel()->text(), "将清除图片等缓存内容");
    EXPECT_EQ(panel->titleLabel()->frame(), CGRectMake(0, 0, 500, 30));
    EXPECT_EQ(panel->titleLabel()->font()->pointSize(), 24);
    EXPECT_EQ(panel->titleLabel()->textAlignment(), UITextAlignmentCenter);
    // The 60-point buttons at 160 and 280 leave 160 points on each side of the 500-wide box.
    EXPECT_EQ(panel->checkButton()->frame(), CGRectMake(160, 60, 60, 60));
    EXPECT_EQ(panel->crossButton()->frame(), CGRectMake(280, 60, 60, 60));
    EXPECT_TRUE(showsImage(panel->checkButton()->backgroundImageForState(UIControlStateNormal), "user_button_gray_check"));
    EXPECT_TRUE(showsImage(panel->checkButton()->backgroundImageForState(UIControlStateHighlighted),
                           "user_button_orange_check"));
    EXPECT_TRUE(showsImage(panel->crossButton()->backgroundImageForState(UIControlStateNormal), "user_button_gray_cross"));
    EXPECT_TRUE(showsImage(panel->crossButton()->backgroundImageForState(UIControlStateHighlighted),
                           "user_button_orange_cross"));
    auto confirmLabel = labelWithText(*panel->boxView(), "确定");
    auto cancelLabel = labelWithText(*panel->boxView(), "取消");
    ASSERT_TRUE(confirmLabel && cancelLabel);
    EXPECT_EQ(confirmLabel->frame(), CGRectMake(160, 140, 60, 30));
    EXPECT_EQ(cancelLabel->frame(), CGRectMake(280, 140, 60, 30));
    EXPECT_EQ(cancelLabel->font()->pointSize(), 14);

    // The shot is in panel coordinates, so the box offset (262, 60) is added: check button at 262
    // + 160 = 422, 60 + 60 = 120; labels at y 60 + 140 = 200; cancel at 262 + 280 = 542.
    RenderedView shot(*panel->view());
    shot.save("SmallWidgetsTest_confirm_panel");
    EXPECT_TRUE(pixelNear(shot.at(20, 20), {255, 255, 255, 255}));
    EXPECT_GT(shot.countDiffering(CGRectMake(262, 60, 500, 30), {255, 255, 255, 255}), 200);   // the title
    EXPECT_GT(shot.countDiffering(CGRectMake(422, 120, 60, 60), {255, 255, 255, 255}), 200);  // the check button
    EXPECT_GT(shot.countDiffering(CGRectMake(422, 200, 60, 30), {255, 255, 255, 255}), 20);   // "确定"
    EXPECT_GT(shot.countDiffering(CGRectMake(542, 200, 60, 30), {255, 255, 255, 255}), 20);   // "取消"
    // Everything to the left of the box stays white.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, 262, 300), {255, 255, 255, 255}), 0);
}

TEST_F(SmallWidgetsTest, TheCheckButtonConfirmsAndCloses_TheCrossOnlyCloses) {
    auto panel = slideInConfirmPanel();
    UITouchInjector::tap(panel->checkButton());
    // The check button runs the completion first and then the confirm selector.
    EXPECT_EQ(log->take(), (Strings{"completion", "confirmed"}));
    advance(0.4);
    // The completion's dismissal ends once 0.4 s have passed, leaving no slid controller.
    EXPECT_FALSE(container->qdSlidedModalViewController());

    panel = slideInConfirmPanel();
    UITouchInjector::tap(panel->crossButton());
    EXPECT_EQ(log->take(), Strings{"completion"});
    advance(0.4);
    EXPECT_FALSE(container->qdSlidedModalViewController());

    // The target may be gone by then: the check button only closes.
    panel = slideInConfirmPanel();
    // With the fixture's reference to the target dropped, the check button still runs the
    // completion but no confirm action is logged.
    target.reset();
    UITouchInjector::tap(panel->checkButton());
    EXPECT_EQ(log->take(), Strings{"completion"});
}

TEST_F(SmallWidgetsTest, TheRefreshButtonSpinsInPlaceOfItsPicture) {
    auto button = std::make_shared<QDUserRefreshButton>(CGRectMake(0, 0, 23, 28));
    EXPECT_EQ(button->imageName(), "trade_button_refresh");
    EXPECT_TRUE(showsImage(button->backgroundImageForState(UIControlStateNormal), "trade_button_refresh"));
    // Counted before any activity so the stop below can be checked to leave nothing behind.
    const size_t ownSubviews = button->subviews().size();

    // Starting removes the normal background picture and adds a grey spinner, tagged 100, that
    // fills the button.
    button->startActivity();
    EXPECT_FALSE(button->backgroundImageForState(UIControlStateNormal));
    auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(button->viewWithTag(100));
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->superview(), button);
    EXPECT_EQ(spinner->frame(), button->bounds());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleGray);
    EXPECT_TRUE(spinner->isAnimating());

    // Stopping puts the picture back, stops the spinner and takes it out, so the subview count
    // returns to where it started.
    button->stopActivity();
    EXPECT_TRUE(showsImage(button->backgroundImageForState(UIControlStateNormal), "trade_button_refresh"));
    EXPECT_FALSE(spinner->superview());
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_EQ(button->subviews().size(), ownSubviews);

    // Another picture; stopping without a start only puts the picture back, even
    // for a button whose own tag is 100.
    auto other = std::make_shared<QDUserRefreshButton>(CGRectMake(0, 0, 60, 60), "user_button_gray_check");
    other->setTag(100);
    window->addSubview(other);
    // The picture is cleared by hand so the stop with no spinner must put it back.
    other->setBackgroundImageForState(nullptr, UIControlStateNormal);
    other->stopActivity();
    EXPECT_TRUE(showsImage(other->backgroundImageForState(UIControlStateNormal), "user_button_gray_check"));
    EXPECT_EQ(other->superview(), window);
    EXPECT_EQ(other->subviews().size(), ownSubviews);
}

TEST_F(SmallWidgetsTest, TheRefreshButtonAsDrawn) {
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
    holder->setBackgroundColor(UIColor::whiteColor());
    auto button = std::make_shared<QDUserRefreshButton>(CGRectMake(10, 6, 23, 28));
    holder->addSubview(button);
    RenderedView still(*holder);
    still.save("SmallWidgetsTest_refresh");
    EXPECT_GT(still.countDiffering(button->frame(), {255, 255, 255, 255}), 40);
    button->startActivity();
    RenderedView spinning(*holder);
    spinning.save("SmallWidgetsTest_refresh_spinning");
    EXPECT_GT(spinning.countDiffering(button->frame(), {255, 255, 255, 255}), 20);
    // still.at(20, 20) lies inside the button (x 10 to 33, y 6 to 34); the number of pixels
    // differing from it changes once the spinner is drawn, so the drawing changed.
    EXPECT_NE(spinning.countDiffering(button->frame(), still.at(20, 20)),
              still.countDiffering(button->frame(), still.at(20, 20)));
}

TEST_F(SmallWidgetsTest, TheGreyCopyTakesTheGreenComponent) {
    struct Row {
        CGPixel in;
        uint8_t grey;
    };
    const Row rows[] = {
        {{255, 0, 0, 255}, 0},
        {{0, 200, 50, 255}, 200},
        {{10, 20, 30, 255}, 20},
        {{0, 0, 0, 0}, 0},  // transparent: black
    };
    std::vector<uint32_t> words;
    // Pixels are stored premultiplied, as CGImage::create takes them.
    for (const Row& row : rows) words.push_back(CGPixelPremultiply(row.in));
    auto image = UIImage::imageWithCGImage(CGImage::create(4, 1, words), 1);
    auto grey = UIImageGreyscale::grayscaleImage(*image);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->scale(), 1);
    EXPECT_EQ(grey->size(), CGSizeMake(4, 1));
    for (int x = 0; x < 4; ++x) {
        const uint8_t g = rows[x].grey;
        // Each output pixel is the input's green value, fully opaque; the transparent input comes
        // out black with alpha 255.
        EXPECT_EQ(grey->CGImage()->pixelAt(x, 0), (CGPixel{g, g, g, 255})) << x;
    }

    // At scale 1 whatever the image's scale: 4 x 2 pixels at scale 2 give 2 x 1.
    auto retina = UIImage::imageWithCGImage(CGImage::createFilled(4, 2, {0, 200, 50, 255}), 2);
    auto small = UIImageGreyscale::grayscaleImage(*retina);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->CGImage()->width(), 2);
    EXPECT_EQ(small->CGImage()->height(), 1);
    // Green 200 in the input gives grey 200 in the scaled copy.
    EXPECT_EQ(small->CGImage()->pixelAt(1, 0), (CGPixel{200, 200, 200, 255}));

    // An image with no pixels gives no copy.
    EXPECT_FALSE(UIImageGreyscale::grayscaleImage(UIImage()));
}

TEST_F(SmallWidgetsTest, TheLauncherButtonMeasuresItsImagePart) {
    QDLauncherButton plain(CGRectMake(0, 0, 80, 90));
    // A button without a style is vertical, returns the size it is given, and has no image rect.
    EXPECT_TRUE(plain.isVertical());
    EXPECT_EQ(plain.sizeThatFits(CGSizeMake(50, 60)), CGSizeMake(50, 60));
    EXPECT_EQ(plain.rectForImage(), CGRectZero);

    // An image part of 40 x 30 with box margins (5, 10, 5, 10), then a box of 4 and 6 points above and below.
    auto imagePart = ImageStyle::styleWithImageURL("", nullptr, UIViewContentModeScaleAspectFit, CGSizeMake(40, 30),
                                                   BoxStyle::styleWithMarginPadding({5, 10, 5, 10}, {}));
    auto style = PartStyle::styleWithNameStyle("image", imagePart,
                                               BoxStyle::styleWithMarginPadding({4, 0, 6, 0}, {}));
    auto button = std::make_shared<QDLauncherButton>(CGRectMake(0, 0, 80, 90));
    button->setStyleForState(style, UIControlStateNormal);
    // The style alone gives no image rect until an image is set.
    EXPECT_EQ(button->rectForImage(), CGRectZero);  // no image yet
    button->setImageForState("bundle://common_error.png", UIControlStateNormal);
    // The part adds 60 x 40; its box's margins count once more, the rest of the chain 10 in height.
    EXPECT_EQ(button->sizeThatFits(CGSizeZero), CGSizeMake(80, 60));
    // The 100 x 100 picture fitted into (10, 5, 60, 40).
    EXPECT_EQ(button->rectForImage(), CGRectMake(20, 5, 40, 40));
    button->setIsVertical(false);
    // Laid out horizontally, the image part adds nothing; only the 4 + 6 = 10 points of height
    // from the outer box remain.
    EXPECT_EQ(button->sizeThatFits(CGSizeZero), CGSizeMake(0, 10));
}
