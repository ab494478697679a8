// The navigation stack's chrome: the back button (where it shows, nested containers,
// the keyboard lifting it) and the swipe that goes back.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/Packages/SegmentedControl/SlidingSegmentedControl.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIViewAnimation.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

class NavigationChromeTest : public ContainerTest {
protected:
    // screen("A") and screen("B") are made fresh for each test; stackInWindow roots a stack on A
    // and shows it as the window's root.
    void SetUp() override {
        ContainerTest::SetUp();
        a = screen("A");
        b = screen("B");
    }
    std::shared_ptr<QDNavigationController> stackInWindow() {
        auto stack = QDNavigationController::initWithRootViewController(a);
        window->setRootViewController(stack);
        return stack;
    }
    std::shared_ptr<LoggingScreen> a, b;
};

}  // namespace

TEST_F(NavigationChromeTest, TheBackButtonShowsFromTheSecondControllerOn) {
    auto stack = stackInWindow();
    const double height = stack->view()->bounds().size.height;
    EXPECT_FALSE(stack->isBackButtonVisible());
    // The back button appears only once a second controller is on the stack.
    stack->pushViewControllerWithTransitionStyle(b, 5);
    ASSERT_TRUE(stack->isBackButtonVisible());
    auto button = stack->backButton();
    // The button is 25 from the left edge and, being 50 high, 25 from the bottom: y = height - 75.
    EXPECT_EQ(button->frame(), CGRectMake(25, height - 75, 50, 50));
    EXPECT_EQ(button->superview(), stack->view());
    EXPECT_EQ(stack->view()->subviews().back(), button);  // above the content
    EXPECT_TRUE(button->imageForState(UIControlStateNormal));
    // 0.33 s lets the push finish before the render.
    advance(0.33);

    // Look at it: the back button over the pushed screen.
    b->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.9, 1));
    RenderedView shot(*stack->view());
    shot.save("NavigationChromeTest_backButton");
    // Compared against the pushed screen's colour at (200, 200), the button's square must differ
    // in more than 400 pixels. An equal square at x = 100 must match that colour everywhere.
    EXPECT_GT(shot.countDiffering(button->frame(), shot.at(200, 200)), 400);
    EXPECT_EQ(shot.countDiffering(CGRectMake(100, height - 75, 50, 50), shot.at(200, 200)), 0);

    // Visibility can be switched by the caller; it is turned back on so the tap below can hit the
    // button.
    stack->setIsBackButtonVisible(false);
    EXPECT_FALSE(stack->isBackButtonVisible());
    stack->setIsBackButtonVisible(true);

    // A tap goes back with the reverse of the push style.
    UITouchInjector::tap(button);
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    EXPECT_EQ(b->view()->frame().origin.x, stack->view()->bounds().size.width);
    EXPECT_FALSE(stack->isBackButtonVisible());
    advance(0.33);
}

TEST_F(NavigationChromeTest, NestedContainersLineTheirCornerButtonsUp) {
    auto stack = QDNavigationController::initWithRootViewController(a);
    auto split = QDSplitViewController::initWithMasterViewControllerDetailViewController(screen("M"), stack);
    QDOrientation::setRootViewController(split);
    window->setRootViewController(split);  // portrait: the split view shows its toggle button
    ASSERT_TRUE(split->isToggleButtonVisible());
    // With the split view's toggle in the corner, the stack's back button moves right to 25 + 60 =
    // 85.
    stack->pushViewControllerWithTransitionStyle(b, 0);
    EXPECT_EQ(stack->backButton()->frame().origin.x, 85);

    // A stack inside the stack: one more place to the right.
    auto inner = QDNavigationController::initWithRootViewController(screen("I"));
    stack->pushViewControllerWithTransitionStyle(inner, 0);
    inner->pushViewControllerWithTransitionStyle(screen("J"), 0);
    // An inner stack adds one more 60-point place: 85 + 60 = 145. Hiding the outer back button and
    // laying out again brings the inner one back to 85.
    EXPECT_EQ(inner->backButton()->frame().origin.x, 145);
    stack->setIsBackButtonVisible(false);
    inner->layoutBackButton();
    EXPECT_EQ(inner->backButton()->frame().origin.x, 85);
}

TEST_F(NavigationChromeTest, TheKeyboardLiftsTheBackButtonWhileSomeoneTypesInTheStack) {
    auto app = UIApplication::sharedApplication();
    // Landscape without a status bar gives the stack the full 1024 by 768, so the button rests at
    // y = 768 - 75 = 693.
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    app->setStatusBarHidden(true);
    auto keyboard = UIKeyboard::sharedKeyboard();
    // The keyboard's duration and curve are set so the lift animation can be checked against them.
    keyboard->setAnimationDuration(0.3);
    keyboard->setAnimationCurve(UIViewAnimationCurveEaseIn);
    auto stack = stackInWindow();
    ASSERT_EQ(stack->view()->bounds().size, CGSizeMake(1024, 768));
    auto field = std::make_shared<UITextField>(CGRectMake(300, 100, 300, 30));
    b->view()->addSubview(field);
    stack->pushViewControllerWithTransitionStyle(b, 0);
    auto button = stack->backButton();
    ASSERT_EQ(button->frame(), CGRectMake(25, 693, 50, 50));

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(keyboard->frame().size.width, 352);  // turned with the interface: its top is at 416 in the view
    // The keyboard's top at 768 - 352 = 416 puts the button at 416 - 75 = 341, the same 75 above
    // the edge.
    EXPECT_EQ(button->frame(), CGRectMake(25, 341, 50, 50));
    // The move is animated with the keyboard's 0.3 s duration and ease-in curve, so the button
    // rides along with the keyboard.
    auto lift = std::dynamic_pointer_cast<CABasicAnimation>(button->layer()->animationForKey("position"));
    ASSERT_TRUE(lift);
    EXPECT_DOUBLE_EQ(lift->duration(), 0.3);
    EXPECT_EQ(lift->timingFunction()->name(), kCAMediaTimingFunctionEaseIn);
    advance(0.3);

    field->resignFirstResponder();
    // Hiding the keyboard returns the button to 693, again with an animation.
    EXPECT_EQ(button->frame(), CGRectMake(25, 693, 50, 50));
    EXPECT_TRUE(button->layer()->animationForKey("position"));
    advance(0.3);

    // A field outside the stack leaves the button where it is.
    auto outside = std::make_shared<UITextField>(CGRectMake(300, 100, 300, 30));
    // The field sits in the window rather than inside the stack's views, so the keyboard shows but
    // the button does not move.
    window->addSubview(outside);
    ASSERT_TRUE(outside->becomeFirstResponder());
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(button->frame(), CGRectMake(25, 693, 50, 50));
    outside->resignFirstResponder();
    EXPECT_EQ(button->frame(), CGRectMake(25, 693, 50, 50));
}

TEST_F(NavigationChromeTest, ASwipeToTheRightGoesBackUnlessItStartsOnASlidingSwitch) {
    auto stack = stackInWindow();
    auto sliding = std::make_shared<SlidingSegmentedControl>(CGRectMake(100, 100, 200, 40),
                                                             std::vector<std::string>{"列表", "大图"});
    b->view()->addSubview(sliding);
    // On the root: nothing (the root never carries the swipe).
    UITouchInjector::swipe(a->view(), CGSizeMake(200, 0));
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    stack->pushViewControllerWithTransitionStyle(b, 5);
    advance(0.33);
    // A swipe that starts on the sliding segmented control is left to the control, and the stack
    // keeps two controllers.
    UITouchInjector::swipe(sliding, CGSizeMake(120, 0));
    advance(0.33);
    EXPECT_EQ(stack->viewControllers().size(), 2u);

    // A swipe on the pushed view pops at once in the model; after the slide, A is the visible
    // controller.
    UITouchInjector::swipe(b->view(), CGSizeMake(200, 0));
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    advance(0.33);
    EXPECT_EQ(stack->visibleViewController(), a);
}
