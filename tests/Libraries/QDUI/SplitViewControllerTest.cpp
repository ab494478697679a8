// The split view: where the two areas and the toggle button go in each orientation
// and inside other containers, sliding the hidden master in and out, rotation while it
// is open, and replacing a child (appearance calls and page records, in and out of a
// window).
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

class SplitViewControllerTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        // Hiding the status bar lets the split's view fill the whole screen, so landscape is 1024
        // by 768 and portrait is 768 by 1024.
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        master = screen("M");
        detail = screen("D");
        split = QDSplitViewController::initWithMasterViewControllerDetailViewController(master, detail);
        // The split is recorded as the orientation root before any window shows it, so rotation
        // requests later in these tests reach it.
        QDOrientation::setRootViewController(split);
    }
    // The status bar orientation is set before the split becomes the window's root, so the first
    // layout already uses that orientation.
    void showInWindow(UIInterfaceOrientation orientation) {
        UIApplication::sharedApplication()->setStatusBarOrientation(orientation);
        window->setRootViewController(split);
        // Appearance and page records from attaching are dropped, so each test's log begins empty.
        log->take();
    }
    // Compares the toggle's normal-state image with the named image by their CGImage. A missing
    // image on either side gives false, so an absent asset cannot match.
    bool showsArrow(const char* name) const {
        auto image = split->toggleButton()->imageForState(UIControlStateNormal);
        auto expected = UIImage::imageNamed(name);
        return image && expected && image->CGImage() == expected->CGImage();
    }

    std::shared_ptr<LoggingScreen> master, detail;
    std::shared_ptr<QDSplitViewController> split;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(SplitViewControllerTest, LandscapeShowsTheMasterBesideTheDetail) {
    showInWindow(UIInterfaceOrientationLandscapeLeft);
    ASSERT_EQ(split->view()->bounds().size, CGSizeMake(1024, 768));
    // The master keeps its 256 points and the detail takes the rest: 1024 - 256 = 768.
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 256, 768));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(256, 0, 768, 768));
    EXPECT_EQ(master->view()->frame(), CGRectMake(0, 0, 256, 768));
    EXPECT_EQ(detail->view()->frame(), CGRectMake(0, 0, 768, 768));
    EXPECT_FALSE(split->isToggleButtonVisible());
    // Only the two containers are subviews in landscape, in this order, with no toggle button
    // among them.
    EXPECT_EQ(split->view()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{split->masterContainerView(), split->detailContainerView()}));
    EXPECT_TRUE(split->view()->clipsToBounds());

    // Wider master, then shown in portrait too.
    split->setSplitPosition(300);
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(300, 0, 724, 768));
}

TEST_F(SplitViewControllerTest, PortraitHidesTheMasterBehindAToggleButton) {
    showInWindow(UIInterfaceOrientationPortrait);
    // In portrait the master is parked just past the left edge at x -256, and the detail takes the
    // full 768 width.
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(-256, 0, 256, 1024));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(0, 0, 768, 1024));
    ASSERT_TRUE(split->isToggleButtonVisible());
    // The button is 50 square, 25 points in from the left and 25 points above the bottom edge:
    // 1024 - 75 = 949, and 949 + 50 leaves 25.
    EXPECT_EQ(split->toggleButton()->frame(), CGRectMake(25, 1024 - 75, 50, 50));
    EXPECT_EQ(split->toggleButton()->superview(), split->detailContainerView());
    EXPECT_TRUE(showsArrow("splitview_arrow_open.png"));

    // With the master shown in portrait, the detail shrinks to 768 - 256 = 512 instead of being
    // covered.
    split->setShowMasterInPortrait(true);
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 256, 1024));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(256, 0, 512, 1024));
    EXPECT_FALSE(split->isToggleButtonVisible());
    EXPECT_TRUE(split->toggleButton());  // kept for later
}

// Each button of an enclosing container moves the toggle 60 points right: 25 alone, 85 beside the
// stack's back button, and 145 when the outer split's toggle is there too.
TEST_F(SplitViewControllerTest, InsideOtherContainersTheToggleMovesRight) {
    // A split view pushed onto a stack that shows its back button...
    auto stack = QDNavigationController::initWithRootViewController(screen("A"));
    QDOrientation::setRootViewController(stack);
    window->setRootViewController(stack);
    stack->pushViewControllerWithTransitionStyle(split, 0);
    ASSERT_TRUE(stack->isBackButtonVisible());
    EXPECT_EQ(split->toggleButton()->frame().origin.x, 85);

    // ... and inside a further split view that shows its own toggle.
    auto outer = QDSplitViewController::initWithMasterViewControllerDetailViewController(screen("O"), nullptr);
    window->setRootViewController(outer);
    outer->setDetailViewController(stack);
    ASSERT_TRUE(outer->isToggleButtonVisible());
    // The toggle is not laid out again by itself when the outer toggle appears, so this explicit
    // layout is what moves it to 145.
    split->layoutToggleButton();
    EXPECT_EQ(split->toggleButton()->frame().origin.x, 145);
    EXPECT_EQ(stack->backButton()->frame().origin.x, 25);  // laid out before the outer one was there
    stack->layoutBackButton();
    EXPECT_EQ(stack->backButton()->frame().origin.x, 85);
}

TEST_F(SplitViewControllerTest, TheToggleSlidesTheMasterInAndATapOnTheDetailSlidesItOut) {
    showInWindow(UIInterfaceOrientationPortrait);
    master->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.85, 0.9, 1, 1));
    detail->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.96, 0.95, 0.92, 1));
    RenderedView closed(*split->view());
    closed.save("SplitViewControllerTest_closed");
    // More than 400 pixels inside the toggle's frame differ from the detail colour sampled at
    // (400, 400), so the button draws visible content.
    EXPECT_GT(closed.countDiffering(split->toggleButton()->frame(), closed.at(400, 400)), 400);

    // The tap starts the slide. Touches are ignored until it ends, while the model frames jump to
    // their end values at once.
    UITouchInjector::tap(split->toggleButton());
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 256, 1024));
    // Pushed over, the detail keeps its 768 width and runs past the right edge (256 + 768 = 1024).
    // This differs from setShowMasterInPortrait, which shrinks the detail to 512.
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(256, 0, 768, 1024));
    advance(0.2);
    // Only the presentation layer shows the animation's progress. After 0.2 s of the 0.4 s slide
    // it lies strictly between 0 and 256.
    const double halfway = split->detailContainerView()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 256);
    // The opened flag changes only when the slide finishes, so a tap made while touches are
    // ignored does not toggle anything.
    UITouchInjector::tap(split->toggleButton());  // ignored during the slide
    EXPECT_FALSE(split->isHiddenMasterOpened());
    advance(0.2);
    ASSERT_TRUE(split->isHiddenMasterOpened());
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_TRUE(showsArrow("splitview_arrow_close.png"));
    // The mask button covers the whole detail, which is what lets any tap on the detail close the
    // master. The toggle stays above it as the last subview, so it remains tappable.
    auto mask = split->toggleMaskButton();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), split->detailContainerView());
    EXPECT_EQ(mask->frame(), split->detailContainerView()->bounds());
    EXPECT_EQ(split->detailContainerView()->subviews().back(), split->toggleButton());
    RenderedView open(*split->view());
    open.save("SplitViewControllerTest_open");
    // The master colour at x 100 is 0.85 * 255 ≈ 217 and 0.9 * 255 ≈ 230 for red and green, with
    // blue at 255.
    EXPECT_TRUE(pixelNear(open.at(100, 500), {217, 230, 255, 255}, 4));  // the master's colour

    // A tap anywhere on the detail closes it again.
    UITouchInjector::tapAt(window, CGPointMake(600, 300));
    advance(0.4);
    EXPECT_FALSE(split->isHiddenMasterOpened());
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(-256, 0, 256, 1024));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(0, 0, 768, 1024));
    // Closing removes the mask, and the toggle shows the open arrow again.
    EXPECT_FALSE(mask->superview());
    EXPECT_TRUE(showsArrow("splitview_arrow_open.png"));
}

TEST_F(SplitViewControllerTest, TheOpenMasterSurvivesATurnToLandscapeAndBack) {
    showInWindow(UIInterfaceOrientationPortrait);
    split->toggleMaster();
    advance(0.4);
    ASSERT_TRUE(split->isHiddenMasterOpened());

    auto app = UIApplication::sharedApplication();
    // In landscape the master sits beside the detail and the mask is taken off. The opened flag
    // stays true, so the portrait layout can restore the open state later.
    ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    advance(0.4);
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 256, 768));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(256, 0, 768, 768));
    EXPECT_FALSE(split->isToggleButtonVisible());
    EXPECT_FALSE(split->toggleMaskButton()->superview());
    EXPECT_TRUE(split->isHiddenMasterOpened());
    // Each rotation phase reaches the master before the detail, and each phase finishes for both
    // children before the next phase starts.
    EXPECT_EQ(log->take(), (Strings{"will-rotate M", "will-rotate D", "will-animate-rotation M",
                                    "will-animate-rotation D", "did-rotate M", "did-rotate D"}));

    ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 256, 1024));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(256, 0, 768, 1024));
    EXPECT_TRUE(split->isToggleButtonVisible());
    // Back in portrait the open layout returns with the mask over the detail and the close arrow.
    EXPECT_EQ(split->toggleMaskButton()->superview(), split->detailContainerView());
    EXPECT_TRUE(showsArrow("splitview_arrow_close.png"));

    // It turns only when both children agree.
    detail->refusesLandscape = true;
    EXPECT_FALSE(split->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(split->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_TRUE(std::make_shared<QDSplitViewController>()->shouldAutorotateToInterfaceOrientation(
        UIInterfaceOrientationLandscapeLeft));
}

TEST_F(SplitViewControllerTest, AppearanceGoesToBothChildrenWithTheirPages) {
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    window->setRootViewController(split);
    // Without animation each call carries "(still)". Both children get will-appear, then their
    // page enter, then did-appear.
    EXPECT_EQ(log->take(), (Strings{"will-appear M (still)", "will-appear D (still)", "enter M", "enter D",
                                    "did-appear M (still)", "did-appear D (still)"}));
    window->setRootViewController(nullptr);
    // On removal each child's did-disappear is followed at once by its own leave record.
    EXPECT_EQ(log->take(), (Strings{"will-disappear M (still)", "will-disappear D (still)", "did-disappear M (still)",
                                    "leave M", "did-disappear D (still)", "leave D"}));
}

TEST_F(SplitViewControllerTest, ReplacingAChildInAWindow) {
    showInWindow(UIInterfaceOrientationLandscapeLeft);
    auto newMaster = screen("N");
    // Transition style 1 animates. The parent links switch immediately, while both views stay in
    // the container until the transition ends.
    split->setMasterViewControllerWithTransitionStyle(newMaster, 1);
    EXPECT_EQ(split->masterViewController(), newMaster);
    EXPECT_EQ(newMaster->parentViewController(), split);
    EXPECT_FALSE(master->parentViewController());
    // The new master's view sits at index 0, beneath the outgoing view.
    EXPECT_EQ(split->masterContainerView()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{newMaster->view(), master->view()}));
    EXPECT_EQ(newMaster->view()->frame(), split->masterContainerView()->bounds());
    EXPECT_EQ(log->take(), (Strings{"will-appear N", "will-disappear M"}));
    advance(0.33);
    // After 0.33 s the transition is over and the outgoing view has been removed.
    EXPECT_EQ(log->take(), (Strings{"enter N", "did-disappear M", "did-appear N", "leave M"}));
    EXPECT_EQ(split->masterContainerView()->subviews(), std::vector<std::shared_ptr<UIView>>{newMaster->view()});

    auto newDetail = screen("E");
    // Without a style the swap is immediate, so every call carries "(still)". D's leave record
    // comes last.
    split->setDetailViewController(newDetail);
    EXPECT_EQ(log->take(), (Strings{"will-disappear D (still)", "will-appear E (still)", "enter E",
                                    "did-disappear D (still)", "did-appear E (still)", "leave D"}));

    split->setDetailViewController(newDetail);  // the current child again: nothing
    split->setViewControllers({newMaster});    // one element: nothing
    EXPECT_TRUE(log->take().empty());
    // The child list is unchanged by either no-op call.
    EXPECT_EQ(split->viewControllers(), (QDSplitViewController::ViewControllers{newMaster, newDetail}));

    // Setting a nil master shrinks the list to the detail alone and empties the master container.
    split->setMasterViewController(nullptr);
    EXPECT_EQ(split->viewControllers(), QDSplitViewController::ViewControllers{newDetail});
    EXPECT_TRUE(split->masterContainerView()->subviews().empty());
    EXPECT_EQ(log->take(), (Strings{"will-disappear N (still)", "did-disappear N (still)", "leave N"}));

    split->setViewControllers({master, detail});
    EXPECT_EQ(split->viewControllers(), (QDSplitViewController::ViewControllers{master, detail}));
}

TEST_F(SplitViewControllerTest, OffTheWindowTheViewsSwapWithoutAppearanceOrPages) {
    split->view();  // loaded, in no window
    auto newDetail = screen("E");
    // Off the window, style 5 still swaps the views, with the new view first during the
    // transition. No appearance calls or page records are made.
    split->setDetailViewControllerWithTransitionStyle(newDetail, 5);
    EXPECT_EQ(split->detailContainerView()->subviews().front(), newDetail->view());
    advance(0.33);
    EXPECT_EQ(split->detailContainerView()->subviews(), std::vector<std::shared_ptr<UIView>>{newDetail->view()});
    EXPECT_EQ(newDetail->view()->frame(), split->detailContainerView()->bounds());
    EXPECT_TRUE(log->take().empty());

    // Before the view is loaded only the children change.
    auto only = screen("F");
    // With a nil master the list holds only the detail, and it is parented at once. Neither view
    // loads until the split's view is asked for.
    auto fresh = QDSplitViewController::initWithMasterViewControllerDetailViewController(nullptr, only);
    EXPECT_EQ(fresh->viewControllers(), QDSplitViewController::ViewControllers{only});
    EXPECT_EQ(only->parentViewController(), fresh);
    EXPECT_FALSE(fresh->isViewLoaded());
    EXPECT_FALSE(only->isViewLoaded());
    fresh->view();
    // Loading the split places the detail's view in the detail container and leaves the master
    // container empty.
    EXPECT_EQ(only->view()->superview(), fresh->detailContainerView());
    EXPECT_TRUE(fresh->masterContainerView()->subviews().empty());
}
