/*
 * Checks small shared widgets and helpers. These are SPScrollView's touch handling against the
 * view beneath it, SPTextField's defaults, SPUIToolsFunction's label, image and button factories
 * and string formatters, and the orientation and screen-scale queries. The scroll view tests place
 * it on a screen view that counts the touches beginning on it, and drive both with injected
 * touches and the test clock.
 */
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Libraries/SPForQuenda/Widgets/SPScrollView.h"
#include "Libraries/SPForQuenda/Widgets/SPTextField.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "WidgetTestSupport.h"

namespace {

using WidgetHelpersTest = WidgetTest;

// The screen that holds a scroll view: counts the touches that reach it.
class TouchCountingView : public UIView {
public:
    using UIView::UIView;
    // Only begun touches are counted, so a tap or drag passed on from the scroll view shows up
    // here once.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override { ++began; }
    int began = 0;
};

class SPScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = std::make_shared<TouchCountingView>(CGRectMake(0, 0, 768, 600));
        window->addSubview(screen);
        scroll = std::make_shared<SPScrollView>(CGRectMake(100, 100, 400, 300));
        // The content is four times the view's 300-point height, so a drag has room to scroll.
        scroll->setContentSize(CGSizeMake(400, 1200));
        screen->addSubview(scroll);
    }
    std::shared_ptr<TouchCountingView> screen;
    std::shared_ptr<SPScrollView> scroll;
};

TEST_F(SPScrollViewTest, ATapReachesTheScreenAndTheScrollView) {
    EXPECT_FALSE(scroll->ignoreTouches());
    auto touch = UITouchInjector::touchDown(window, CGPointMake(300, 250));
    // (300, 250) lies inside the scroll view (100 to 500 across, 100 to 400 down); the scroll view
    // starts tracking there and also passes the touch to the screen.
    EXPECT_EQ(screen->began, 1);
    EXPECT_TRUE(scroll->isTracking());
    UITouchInjector::touchUp(touch, CGPointMake(300, 250));
    EXPECT_FALSE(scroll->isTracking());
    // Lifting the finger adds no begun touch to the screen.
    EXPECT_EQ(screen->began, 1);
}

TEST_F(SPScrollViewTest, TouchesWhileDraggingOrIgnoringStayWithTheScrollView) {
    auto drag = UITouchInjector::touchDown(window, CGPointMake(300, 350));
    EXPECT_EQ(screen->began, 1);
    // Moves the finger up 140 points in 20-point steps, enough for the scroll view to start
    // dragging and move its content.
    for (int y = 340; y >= 200; y -= 20) UITouchInjector::touchMove(drag, CGPointMake(300, y));
    ASSERT_TRUE(scroll->isDragging());
    EXPECT_GT(scroll->contentOffset().y, 0);
    auto second = UITouchInjector::touchDown(window, CGPointMake(200, 300));
    // A second finger during the drag stays with the scroll view, so the screen's count is
    // unchanged.
    EXPECT_EQ(screen->began, 1);
    UITouchInjector::touchUp(second, CGPointMake(200, 300));
    UITouchInjector::touchUp(drag, CGPointMake(300, 200));
    // Lets any deceleration after the drag run out before touches are ignored.
    advance(5);

    scroll->setIgnoreTouches(true);
    UITouchInjector::tapAt(window, CGPointMake(300, 250));
    // With touches ignored, a tap inside the scroll view does not reach the screen either.
    EXPECT_EQ(screen->began, 1);
    // Beside the scroll view the screen is touched as usual.
    UITouchInjector::tapAt(window, CGPointMake(600, 500));
    EXPECT_EQ(screen->began, 2);
}

TEST_F(WidgetHelpersTest, TheKitTextFieldHasItsMarginBackgroundAndKeys) {
    auto field = std::make_shared<SPTextField>(CGRectMake(10, 10, 300, 31));
    ASSERT_TRUE(field->leftView());
    // The 5-point left view is always shown, so it works as the margin before the text.
    EXPECT_EQ(field->leftView()->frame(), CGRectMake(0, 0, 5, 8));
    EXPECT_EQ(field->leftViewMode(), UITextFieldViewModeAlways);
    EXPECT_EQ(field->clearButtonMode(), UITextFieldViewModeWhileEditing);
    EXPECT_EQ(field->returnKeyType(), UIReturnKeyDone);
    EXPECT_EQ(field->textInputTraits().autocapitalizationType, UITextAutocapitalizationTypeNone);
    EXPECT_EQ(field->textInputTraits().autocorrectionType, UITextAutocorrectionTypeNo);
    EXPECT_EQ(field->contentVerticalAlignment(), UIControlContentVerticalAlignmentCenter);
    EXPECT_EQ(pictureName(field->background()), "bank_input.png");
    // The text starts after the 5-point margin.
    window->addSubview(field);
    field->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(field->textRectForBounds(field->bounds()).origin.x, 5);
    field->setText("6222");
    EXPECT_EQ(field->ctrl_value_get(), Value("6222"));
    // regexRt stays false after text is set with no further setup.
    EXPECT_FALSE(field->regexRt());
}

TEST_F(WidgetHelpersTest, LabelFactoriesGiveTheirFontsAndColours) {
    using Factory = std::shared_ptr<UILabel> (*)(const CGRect&, const std::string&);
    struct Case {
        const char* name;
        Factory make;
        double fontSize;
        std::tuple<int, int, int, int> colour;
    };
    // Every factory sets the given frame and text on a clear background; they differ only in point
    // size and colour, listed here.
    const Case cases[] = {
        {"createlabel", &SPUIToolsFunction::createlabelSetString, 14, grey(102)},
        {"creatcontentlabel", &SPUIToolsFunction::creatcontentlabelSetString, 14, grey(102)},
        {"createTiplabel", &SPUIToolsFunction::createTiplabelSetString, 12, grey(136)},
        {"creategraylabel", &SPUIToolsFunction::creategraylabelSetString, 16, grey(102)},
        {"createblacklabel", &SPUIToolsFunction::createblacklabelSetString, 16, grey(0)},
        {"createcolorlabel", &SPUIToolsFunction::createcolorlabelSetstring, 16, rgb(255, 71, 4)},
        {"createTitlelabel", &SPUIToolsFunction::createTitlelabelSetString, 24, grey(0)},
    };
    for (const Case& c : cases) {
        auto label = c.make(CGRectMake(1, 2, 200, 20), "支付");
        EXPECT_EQ(label->frame(), CGRectMake(1, 2, 200, 20)) << c.name;
        EXPECT_EQ(label->text(), "支付") << c.name;
        EXPECT_DOUBLE_EQ(label->font()->pointSize(), c.fontSize) << c.name;
        EXPECT_EQ(rgba(label->textColor()), c.colour) << c.name;
        EXPECT_EQ(std::get<3>(rgba(label->backgroundColor())), 0) << c.name;
    }
}

TEST_F(WidgetHelpersTest, PicturesButtonsAndTexts) {
    // Caps of (width - 1) / 2 on the left and at the top, whatever the height.
    auto stretched = SPUIToolsFunction::stretch("buttonbackground");
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->leftCapWidth(), 10);
    EXPECT_EQ(stretched->topCapHeight(), 10);
    // A picture that cannot be found gives null.
    EXPECT_EQ(SPUIToolsFunction::stretch("missing"), nullptr);
    EXPECT_EQ(pictureName(SPUIToolsFunction::loadimage("bank_close")), "bank_close.png");
    // loadimage adds ".png" itself, so a name that already ends in it is not found.
    EXPECT_EQ(SPUIToolsFunction::loadimage("bank_close.png"), nullptr);
    // A path that climbs out with ".." gives no path.
    EXPECT_EQ(SPUIToolsFunction::getMyBundlePathFor("../Info.plist"), std::nullopt);

    auto view = SPUIToolsFunction::createImageViewSetRect("error_icon", CGRectMake(5, 6, 16, 16));
    EXPECT_EQ(view->frame(), CGRectMake(5, 6, 16, 16));
    EXPECT_EQ(pictureName(view->image()), "error_icon.png");

    auto button = SPUIToolsFunction::createButtonSetString(CGRectMake(20, 20, 40, 40), "确定");
    EXPECT_EQ(button->frame(), CGRectMake(20, 20, 40, 40));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "确定");
    EXPECT_EQ(rgba(button->titleColorForState(UIControlStateNormal)), rgb(255, 255, 255));
    EXPECT_EQ(std::get<3>(rgba(button->backgroundColor())), 0);
    EXPECT_EQ(pictureName(button->backgroundImageForState(UIControlStateNormal)), "buttonbackground.png");
    // The button's background is stretched with the same cap of 10 that stretch gives this
    // picture.
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->leftCapWidth(), 10);

    // Each formatter puts the given text after a fixed label, and the two order counts also get a
    // suffix.
    EXPECT_EQ(SPUIToolsFunction::stringgetCount("x"), "币泉账户: x");
    EXPECT_EQ(SPUIToolsFunction::stringfailorder("2"), "未付订单: 2笔");
    EXPECT_EQ(SPUIToolsFunction::stringsuccessorder("1"), "成功订单: 1笔");
}

TEST_F(WidgetHelpersTest, OrientationFollowsTheStatusBar) {
    struct Case {
        UIInterfaceOrientation orientation;
        bool landscape;
    };
    for (Case c : {Case{UIInterfaceOrientationPortrait, false}, Case{UIInterfaceOrientationPortraitUpsideDown, false},
                   Case{UIInterfaceOrientationLandscapeRight, true}, Case{UIInterfaceOrientationLandscapeLeft, true}}) {
        // rootOrientation reports back whatever status bar orientation is set here. Both landscape
        // values count as landscape, and isScreenVertical reports the opposite.
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        EXPECT_EQ(SPOrientation::rootOrientation(), c.orientation);
        EXPECT_EQ(SPOrientation::rootOrientationIsLandscape(), c.landscape) << c.orientation;
        EXPECT_EQ(SPOrientation::bOrientationIsLandscape(c.orientation), c.landscape) << c.orientation;
        EXPECT_EQ(SPUIToolsFunction::isScreenVertical(), !c.landscape) << c.orientation;
    }
    // isRetiaScreen reports true for a screen scale of 2.
    UIScreen::mainScreen()->setScale(2);
    EXPECT_TRUE(SPUIToolsFunction::isRetiaScreen());
}

}  // namespace
