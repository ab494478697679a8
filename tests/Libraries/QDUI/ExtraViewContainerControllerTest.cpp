// The extra side panel: the frames of every position, presenting and dismissing with
// each style and the order of the calls, the tap that dismisses a modal panel,
// replacing a shown panel, the paper fold (pictures) and when it cannot run, the
// distance, rotation while anything animates, the main controller and the lookup.
#include "ContainerTestSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDExtraViewUnfoldAnimation.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/Views/LUFoldableView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;
using UIViewControllerQDExtraViewController::qdExtraViewContainerController;

namespace {

using Strings = std::vector<std::string>;

// Writes each of the four delegate callbacks into the shared log as "will-present P" and so on, so
// their order can be checked among the entries the screens write themselves.
class LoggingExtraDelegate : public QDExtraViewContainerControllerDelegate {
public:
    explicit LoggingExtraDelegate(std::shared_ptr<ContainerLog> log) : log_(std::move(log)) {}
    void extraViewContainerControllerWillPresentViewController(QDExtraViewContainerController*,
                                                               const std::shared_ptr<UIViewController>& c) override {
        log_->add("will-present " + screenName(c));
    }
    void extraViewContainerControllerDidPresentViewController(QDExtraViewContainerController*,
                                                              const std::shared_ptr<UIViewController>& c) override {
        log_->add("did-present " + screenName(c));
    }
    void extraViewContainerControllerWillDismissViewController(QDExtraViewContainerController*,
                                                               const std::shared_ptr<UIViewController>& c) override {
        log_->add("will-dismiss " + screenName(c));
    }
    void extraViewContainerControllerDidDismissViewController(QDExtraViewContainerController*,
                                                              const std::shared_ptr<UIViewController>& c) override {
        log_->add("did-dismiss " + screenName(c));
    }

private:
    std::shared_ptr<ContainerLog> log_;
};

// Background and expected-pixel colours; the fold background matches the colour compared at the
// fold's background view.
const CGPixel kExtraTestMain{245, 240, 230, 255};
const CGPixel kExtraTestPanel{90, 140, 220, 255};
const CGPixel kExtraTestFoldBackground{38, 39, 40, 255};

// Turns a pixel constant into an opaque colour, so a view's background and the pixel expected from
// it come from one value.
std::shared_ptr<UIColor> extraTestColor(CGPixel p) {
    return UIColor::colorWithRedGreenBlueAlpha(p.r / 255.0, p.g / 255.0, p.b / 255.0, 1);
}

// Returns the first foldable view directly inside the container's loaded view, or null when no
// fold is showing.
std::shared_ptr<LUFoldableView> foldViewIn(const QDExtraViewContainerController& container) {
    for (const auto& subview : container.viewIfLoaded()->subviews())
        if (auto fold = std::dynamic_pointer_cast<LUFoldableView>(subview)) return fold;
    return nullptr;
}

class ExtraViewContainerControllerTest : public ContainerTest {
protected:
    // The status bar is hidden and the orientation is landscape left, so the container's bounds
    // are 1024x768. The window gets the container last, and the log is emptied of the setup's own
    // entries.
    void SetUp() override {
        ContainerTest::SetUp();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        main = screen("M");
        main->view()->setBackgroundColor(extraTestColor(kExtraTestMain));
        panel = screen("P");
        panel->view()->setBackgroundColor(extraTestColor(kExtraTestPanel));
        other = screen("Q");
        other->view()->setBackgroundColor(UIColor::whiteColor());
        delegate = std::make_shared<LoggingExtraDelegate>(log);
        container = QDExtraViewContainerController::initWithMainViewController(main);
        container->setDelegate(delegate);
        QDOrientation::setRootViewController(container);
        window->setRootViewController(container);
        log->take();
    }
    // The completion logs its name followed by YES or NO for the finished flag; it holds its own
    // copy of the log pointer.
    QDExtraViewContainerController::Completion logged(const std::string& name) {
        return [log = log, name](bool finished) { log->add(name + (finished ? " YES" : " NO")); };
    }
    // Every panel presented through this helper reports its completion as "completion".
    void present(const std::shared_ptr<UIViewController>& controller, QDExtraViewPosition position, float distance,
                 bool modal, QDExtraViewAnimationStyle style) {
        container->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
            controller, position, distance, modal, style, logged("completion"));
    }
    // The tag-111 view inside the main view appears only while a modal panel is shown; tapping it
    // dismisses the panel, and null means no modal tap target is present.
    std::shared_ptr<UIView> dismissButton() const { return main->view()->viewWithTag(111); }

    std::shared_ptr<LoggingScreen> main, panel, other;
    std::shared_ptr<LoggingExtraDelegate> delegate;
    std::shared_ptr<QDExtraViewContainerController> container;
};

}  // namespace

// Distance 305 in a 1024x768 container. Position 0 puts the panel on the top edge, 1 at the bottom
// (y = 768 − 305 = 463), 2 on the left and 3 on the right (x = 1024 − 305 = 719). Out-of-range
// positions 4 and −1 give zero rects and an empty mask.
TEST_F(ExtraViewContainerControllerTest, TheFramesOfEveryPosition) {
    ASSERT_EQ(container->view()->bounds(), CGRectMake(0, 0, 1024, 768));
    constexpr unsigned W = UIViewAutoresizingFlexibleWidth, Hh = UIViewAutoresizingFlexibleHeight;
    struct Case {
        QDExtraViewPosition position;
        CGRect panelFinal, slideStart, mainShrunk, mainAside;
        unsigned autoresizing;
    };
    const Case cases[] = {
        {0, {{0, 0}, {1024, 305}}, {{0, -305}, {1024, 305}}, {{0, 305}, {1024, 463}}, {{0, 305}, {1024, 768}},
         W | UIViewAutoresizingFlexibleBottomMargin},
        {1, {{0, 463}, {1024, 305}}, {{0, 768}, {1024, 305}}, {{0, 0}, {1024, 463}}, {{0, -305}, {1024, 768}},
         W | UIViewAutoresizingFlexibleTopMargin},
        {2, {{0, 0}, {305, 768}}, {{-305, 0}, {305, 768}}, {{305, 0}, {719, 768}}, {{305, 0}, {1024, 768}},
         UIViewAutoresizingFlexibleRightMargin | Hh},
        {3, {{719, 0}, {305, 768}}, {{1024, 0}, {305, 768}}, {{0, 0}, {719, 768}}, {{-305, 0}, {1024, 768}},
         UIViewAutoresizingFlexibleLeftMargin | Hh},
        {4, CGRectZero, CGRectZero, CGRectZero, CGRectZero, 0},
        {-1, CGRectZero, CGRectZero, CGRectZero, CGRectZero, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The main view's frames do not depend on the style: non-modal shrinks it by 305 (to 463
        // high or 719 wide), while modal keeps its size and moves it 305 away from the panel's
        // edge.
        for (QDExtraViewAnimationStyle style : {0, 1, 2, 3}) {
            EXPECT_EQ(container->finalFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(c.position, 305, style),
                      c.panelFinal);
            // Only style 1 starts the panel just beyond its edge; the other styles start it at its
            // final frame.
            EXPECT_EQ(container->initialFrameForPresentExtraViewAtPositionWithDistanceAnimationStyle(c.position, 305, style),
                      style == 1 ? c.slideStart : c.panelFinal);
            EXPECT_EQ(container->finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
                          c.position, 305, style, false),
                      c.mainShrunk);
            EXPECT_EQ(container->finalFrameForMainViewWithPresentExtraViewAtPositionDistanceAnimationStyleModal(
                          c.position, 305, style, true),
                      c.mainAside);
        }
        EXPECT_EQ(container->autoresizingMaskForExtraViewAtPosition(c.position), c.autoresizing);
    }
}

TEST_F(ExtraViewContainerControllerTest, AModalLeftPanelSlidesInAndATapOnTheMainViewSlidesItOut) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleSlide);
    EXPECT_EQ(container->extraViewController(), panel);
    EXPECT_EQ(panel->parentViewController(), container);
    // The panel's view goes to the bottom of the container's subviews, under the main view, which
    // moves aside to reveal it.
    EXPECT_EQ(container->view()->subviews().front(), panel->view());  // under the main view
    EXPECT_EQ(panel->view()->autoresizingMask(), UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleHeight);
    EXPECT_TRUE(container->isAnimating());
    // The "will" entries come at once; the "did" entries wait for the animation.
    EXPECT_EQ(log->take(), (Strings{"will-present P", "will-appear P"}));
    advance(0.2);
    // Halfway (0.2 s of 0.4), the presented x lies strictly between the start at −305 and the end
    // at 0.
    const double panelX = panel->view()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(panelX, -305);
    EXPECT_LT(panelX, 0);
    RenderedView sliding(*container->view());
    sliding.save("ExtraViewContainerControllerTest_sliding");
    // Sampling 300 points right of the presented origin stays within the 305-wide panel.
    EXPECT_TRUE(pixelNear(sliding.at(panelX + 300, 400), kExtraTestPanel));
    advance(0.2);
    // In the animated slide, the completion runs before the delegate's did-present.
    EXPECT_EQ(log->take(), (Strings{"enter P", "did-appear P", "completion YES", "did-present P"}));
    EXPECT_FALSE(container->isAnimating());
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 305, 768));
    // Modal: the main view keeps its full 1024x768 size and moves right by the distance.
    EXPECT_EQ(main->view()->frame(), CGRectMake(305, 0, 1024, 768));
    // The tap target covers the main view's bounds as its topmost subview, yet is invisible:
    // (600,400) renders as the main colour.
    auto button = dismissButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), main->view());
    EXPECT_EQ(button->frame(), main->view()->bounds());
    EXPECT_EQ(main->view()->subviews().back(), button);
    RenderedView shown(*container->view());
    shown.save("ExtraViewContainerControllerTest_left_modal");
    EXPECT_TRUE(pixelNear(shown.at(150, 400), kExtraTestPanel));
    EXPECT_TRUE(pixelNear(shown.at(600, 400), kExtraTestMain));  // the button is invisible

    // A tap anywhere on the main view sends the panel out the way it came.
    UITouchInjector::tapAt(window, window->convertPointFromView(CGPointMake(700, 300), container->view().get()));
    // The tap target is removed at once, and the model frames jump to their end values, while the
    // slide-out plays on the presentation layer.
    EXPECT_FALSE(dismissButton());
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P"}));
    EXPECT_EQ(panel->view()->frame(), CGRectMake(-305, 0, 305, 768));
    EXPECT_EQ(main->view()->frame(), CGRectMake(0, 0, 1024, 768));
    advance(0.4);
    // In an animated dismissal the page "leave" comes before the delegate's did-dismiss.
    EXPECT_EQ(log->take(), (Strings{"did-disappear P", "leave P", "did-dismiss P"}));
    EXPECT_FALSE(container->extraViewController());
    EXPECT_FALSE(panel->view()->superview());
    EXPECT_FALSE(panel->parentViewController());
    EXPECT_FALSE(container->isAnimating());
}

TEST_F(ExtraViewContainerControllerTest, ANonModalTopPanelShrinksTheMainViewAtOnce) {
    // Not animated: the whole sequence runs inside the call, and here the completion comes after
    // did-present.
    present(panel, QDExtraViewPositionVoz, 305, false, QDExtraViewAnimationStyleNone);
    EXPECT_EQ(log->take(), (Strings{"will-present P", "will-appear P (still)", "enter P", "did-appear P",
                                    "did-present P", "completion YES"}));
    EXPECT_FALSE(container->isAnimating());
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 1024, 305));
    // Non-modal: the main view shrinks to 768 − 305 = 463 below the panel, and no tap target is
    // added.
    EXPECT_EQ(main->view()->frame(), CGRectMake(0, 305, 1024, 463));
    EXPECT_FALSE(dismissButton());

    // Not animated: everything at once, did-dismiss before the page leave.
    container->dismissExtraViewControllerAnimatedCompletion(false, logged("dismissed"));
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P (still)", "did-disappear P (still)",
                                    "did-dismiss P", "leave P", "dismissed YES"}));
    EXPECT_EQ(main->view()->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_FALSE(container->extraViewController());

    // Style 0 animated: the panel stays while the main view grows back over it.
    present(panel, QDExtraViewPositionBottom, 200, false, QDExtraViewAnimationStyleNone);
    log->take();
    container->dismissExtraViewControllerAnimated(true);
    // Style 0, animated: the panel stays at its final frame (y = 768 − 200 = 568) while the main
    // view grows back over it.
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 568, 1024, 200));
    EXPECT_TRUE(container->isAnimating());
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P", "did-disappear P", "leave P",
                                    "did-dismiss P"}));
}

TEST_F(ExtraViewContainerControllerTest, TheOtherStylesUncoverThePanelInPlace) {
    // The panel is placed at once at x = 1024 − 300 = 724, with no slide; only the main view
    // moves, reaching −300 after 0.4 s.
    present(panel, QDExtraViewPositionRight, 300, true, QDExtraViewAnimationStyleUncover);
    EXPECT_EQ(panel->view()->frame(), CGRectMake(724, 0, 300, 768));
    EXPECT_EQ(panel->view()->layer()->presentationLayer()->frame(), CGRectMake(724, 0, 300, 768));  // no slide
    EXPECT_EQ(main->view()->layer()->presentationLayer()->frame(), CGRectMake(0, 0, 1024, 768));
    advance(0.4);
    EXPECT_EQ(main->view()->frame(), CGRectMake(-300, 0, 1024, 768));
    EXPECT_TRUE(dismissButton());
}

TEST_F(ExtraViewContainerControllerTest, SetDistanceResizesAShownPanelAtOnce) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleNone);
    // Changing the distance resizes the shown panel and moves the main view to match, with no
    // animation.
    container->setDistance(250);
    EXPECT_EQ(container->distance(), 250);
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 250, 768));
    EXPECT_EQ(main->view()->frame(), CGRectMake(250, 0, 1024, 768));
    EXPECT_FALSE(container->isAnimating());
}

TEST_F(ExtraViewContainerControllerTest, PresentingThePanelAlreadyShownDoesNothing) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleNone);
    log->take();
    // Presenting the panel already shown, even at another edge, distance or style, or presenting
    // null, is ignored entirely, and no completion runs.
    present(panel, QDExtraViewPositionRight, 100, false, QDExtraViewAnimationStyleSlide);
    present(nullptr, QDExtraViewPositionRight, 100, false, QDExtraViewAnimationStyleSlide);
    advance(1);
    EXPECT_TRUE(log->take().empty());  // not even the completion
    EXPECT_EQ(container->position(), QDExtraViewPositionLeft);
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 305, 768));
}

TEST_F(ExtraViewContainerControllerTest, ASecondPanelLikeTheFirstCrossFades) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleSlide);
    advance(0.4);
    log->take();

    // Same edge and distance as the shown panel: the new panel takes the shown panel's frame and
    // mask and the two cross-fade, without delegate calls.
    present(other, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleSlide);
    EXPECT_EQ(container->extraViewController(), other);
    EXPECT_EQ(other->parentViewController(), container);
    EXPECT_EQ(container->view()->subviews().front(), other->view());
    // In the shown panel's place (a slide's start would lie beyond the edge).
    EXPECT_EQ(other->view()->frame(), CGRectMake(0, 0, 305, 768));
    EXPECT_EQ(other->view()->autoresizingMask(), panel->view()->autoresizingMask());
    EXPECT_EQ(log->take(), (Strings{"will-disappear P", "will-appear Q"}));
    EXPECT_TRUE(container->isAnimating());
    advance(0.15);
    // At 0.15 s of 0.3, the outgoing panel's presented opacity lies strictly between 0.1 and 0.9.
    const float fading = panel->view()->layer()->presentationLayer()->opacity();
    EXPECT_GT(fading, 0.1);
    EXPECT_LT(fading, 0.9);
    advance(0.15);
    EXPECT_EQ(log->take(), (Strings{"did-disappear P", "did-appear Q", "completion YES"}));  // no delegate, no pages
    EXPECT_FALSE(container->isAnimating());
    EXPECT_FALSE(panel->view()->superview());
    // After removal the old panel's alpha is back at 1, so it shows opaque if presented again.
    EXPECT_EQ(panel->view()->alpha(), 1);
    EXPECT_FALSE(panel->parentViewController());
    EXPECT_TRUE(dismissButton());
    RenderedView replaced(*container->view());
    // The new panel's white now fills the left strip.
    EXPECT_TRUE(pixelNear(replaced.at(150, 400), {255, 255, 255, 255}));
}

TEST_F(ExtraViewContainerControllerTest, APanelOfAnotherSizeOrEdgeWaitsForTheShownOneToGo) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleSlide);
    advance(0.4);
    log->take();

    // Another distance: the shown panel slides out first (its own style), then the new one comes.
    present(other, QDExtraViewPositionLeft, 200, true, QDExtraViewAnimationStyleNone);
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P"}));
    EXPECT_TRUE(container->isAnimating());
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    // The old panel's full dismissal finishes before the new panel's unanimated presentation
    // begins, all within the same 0.4 s.
    EXPECT_EQ(log->take(), (Strings{"did-disappear P", "leave P", "did-dismiss P", "will-present Q",
                                    "will-appear Q (still)", "enter Q", "did-appear Q", "did-present Q",
                                    "completion YES"}));
    EXPECT_EQ(other->view()->frame(), CGRectMake(0, 0, 200, 768));
    EXPECT_EQ(main->view()->frame(), CGRectMake(200, 0, 1024, 768));

    // Another edge, all else equal: the same road, never the cross-fade.
    present(panel, QDExtraViewPositionRight, 200, true, QDExtraViewAnimationStyleNone);
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-dismiss Q", "will-disappear Q", "did-disappear Q", "leave Q",
                                    "did-dismiss Q", "will-present P", "will-appear P (still)", "enter P",
                                    "did-appear P", "did-present P", "completion YES"}));
    EXPECT_EQ(container->position(), QDExtraViewPositionRight);
    EXPECT_EQ(panel->view()->frame(), CGRectMake(824, 0, 200, 768));
    EXPECT_EQ(panel->view()->autoresizingMask(), UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight);
    EXPECT_EQ(main->view()->frame(), CGRectMake(-200, 0, 1024, 768));
}

TEST_F(ExtraViewContainerControllerTest, TheUnfoldLaysAFoldOverTheContainerAndTakesItAwayAtTheEnd) {
    // The unfold is tracked by a running flag shared across all containers, which test 580 relies
    // on.
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleUnfold);
    EXPECT_EQ(log->take(), (Strings{"will-present P", "will-appear P"}));
    auto fold = foldViewIn(*container);
    ASSERT_TRUE(fold);
    EXPECT_TRUE(QDExtraViewUnfoldAnimation::isRunning());
    // The fold lies on top of every other subview and spans the panel plus the main view, 305 +
    // 1024 = 1329 wide; it has one fold and is horizontal.
    EXPECT_EQ(container->view()->subviews().back(), fold);
    EXPECT_EQ(fold->frame(), CGRectMake(0, 0, 1329, 768));  // the panel followed by the main view
    ASSERT_TRUE(fold->backgroundView());
    EXPECT_EQ(fold->backgroundView()->backgroundColor()->CGColor(), CGColor::rgba(38 / 255.0, 39 / 255.0, 40 / 255.0, 1));
    EXPECT_EQ(fold->numberOfFolds(), 1);
    EXPECT_FALSE(fold->isVertical());
    // Underneath, nothing has moved yet.
    EXPECT_EQ(main->view()->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));

    advance(0.2);
    RenderedView unfolding(*container->view());
    unfolding.save("ExtraViewContainerControllerTest_unfolding");
    // Halfway, the tail layer's x lies between 100 and 300; half of it marks the crease. At y 2
    // the background shows behind the turned strips, and the panel's picture is matched with a
    // looser tolerance of 6.
    const double tailX = fold->tailLayer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(tailX, 100);
    EXPECT_LT(tailX, 300);
    const double crease = tailX / 2;
    EXPECT_TRUE(pixelNear(unfolding.at(crease, 2), kExtraTestFoldBackground));  // behind the turned strips
    EXPECT_TRUE(pixelNear(unfolding.at(crease / 2, 384), kExtraTestPanel, 6));  // the panel's picture
    EXPECT_TRUE(pixelNear(unfolding.at(tailX + 50, 384), kExtraTestMain));     // the main view's picture
    EXPECT_TRUE(log->take().empty());

    advance(0.2);
    // In the unfold, did-present comes before the completion, the reverse of the slide.
    EXPECT_EQ(log->take(), (Strings{"enter P", "did-appear P", "did-present P", "completion YES"}));
    EXPECT_FALSE(fold->superview());
    EXPECT_FALSE(foldViewIn(*container));
    EXPECT_FALSE(QDExtraViewUnfoldAnimation::isRunning());
    EXPECT_FALSE(container->isAnimating());
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 305, 768));
    EXPECT_EQ(main->view()->frame(), CGRectMake(305, 0, 1024, 768));
    EXPECT_TRUE(dismissButton());

    // Folding back: the steps of a still dismissal, after the fold.
    container->dismissExtraViewControllerAnimatedCompletion(true, logged("dismissed"));
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P"}));
    // Folding back lays a fresh fold view over the container, whose tail again marks the crease
    // halfway.
    auto folding = foldViewIn(*container);
    ASSERT_TRUE(folding);
    advance(0.2);
    RenderedView half(*container->view());
    half.save("ExtraViewContainerControllerTest_folding");
    EXPECT_TRUE(pixelNear(half.at(folding->tailLayer()->presentationLayer()->frame().origin.x / 2, 2),
                          kExtraTestFoldBackground));
    advance(0.2);
    EXPECT_EQ(log->take(), (Strings{"did-disappear P (still)", "did-dismiss P", "leave P", "dismissed YES"}));
    EXPECT_FALSE(folding->superview());
    EXPECT_FALSE(container->extraViewController());
    EXPECT_EQ(main->view()->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_FALSE(container->isAnimating());
}

// The first container's unfold is still running when a second container, outside any window, asks
// for an unfold.
TEST_F(ExtraViewContainerControllerTest, WhileOneFoldRunsAnotherContainerPresentsWithoutOne) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleUnfold);
    ASSERT_TRUE(QDExtraViewUnfoldAnimation::isRunning());
    log->take();

    auto secondMain = screen("N");
    auto second = QDExtraViewContainerController::initWithMainViewController(secondMain);
    second->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    second->presentExtraViewControllerAtPositionWithDistanceModalAnimationStyleCompletion(
        other, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleUnfold, logged("second"));
    // Done at once, without a fold: final frames, the same calls (not in a window: no appearance).
    EXPECT_EQ(log->take(), (Strings{"enter N", "enter Q", "second YES"}));
    EXPECT_FALSE(foldViewIn(*second));
    EXPECT_FALSE(second->isAnimating());
    // Rotation is refused per container: the second, idle one allows it, while the first, still
    // unfolding, does not.
    EXPECT_TRUE(second->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_EQ(other->view()->frame(), CGRectMake(0, 0, 305, 768));
    EXPECT_EQ(secondMain->view()->frame(), CGRectMake(305, 0, 1024, 768));
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));

    // Its dismissal too.
    second->dismissExtraViewControllerAnimatedCompletion(true, logged("second gone"));
    EXPECT_EQ(log->take(), (Strings{"leave Q", "second gone YES"}));
    EXPECT_FALSE(second->isAnimating());

    // Once the first unfold ends, after 0.4 s, that container allows rotation again.
    advance(0.4);
    EXPECT_TRUE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));

    // The unfold itself answers NO at once when it cannot run.
    std::vector<bool> answers;
    // Called directly, the unfold completes with NO at once for a container without a panel and
    // for a null container, and leaves the running flag unset.
    QDExtraViewUnfoldAnimation::animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
        second, QDExtraViewUnfoldAnimation::kUnfold, [&](bool finished) { answers.push_back(finished); });
    QDExtraViewUnfoldAnimation::animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
        nullptr, QDExtraViewUnfoldAnimation::kFold, [&](bool finished) { answers.push_back(finished); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));  // no panel; no container
    EXPECT_FALSE(QDExtraViewUnfoldAnimation::isRunning());
}

TEST_F(ExtraViewContainerControllerTest, RotationIsRefusedWhileAnythingAnimates) {
    // Non-modal on the left: the main view is shrunk to 719 wide.
    present(panel, QDExtraViewPositionLeft, 305, false, QDExtraViewAnimationStyleSlide);
    auto app = UIApplication::sharedApplication();
    // Rotation is refused while the slide runs; afterwards each rotation phase is logged for the
    // main controller, then the panel.
    EXPECT_FALSE(app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    log->take();
    ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-rotate M", "will-rotate P", "will-animate-rotation M",
                                    "will-animate-rotation P", "did-rotate M", "did-rotate P"}));
    // The masks carried the views to the new size.
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 0, 305, 1024));
    EXPECT_EQ(main->view()->frame(), CGRectMake(305, 0, 463, 1024));

    // Starting an animated dismissal makes the container refuse rotation until it ends; the model
    // frame is already off screen at −305.
    container->dismissExtraViewControllerAnimatedCompletion(true, logged("dismissed"));
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_EQ(panel->view()->frame(), CGRectMake(-305, 0, 305, 1024));  // sliding out
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-dismiss P", "will-disappear P", "did-disappear P", "leave P",
                                    "did-dismiss P", "dismissed YES"}));
    EXPECT_TRUE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
}

TEST_F(ExtraViewContainerControllerTest, TheMainControllerAppearanceAndTheLookup) {
    // The main controller is a child whose view fills the container's bounds.
    EXPECT_EQ(main->parentViewController(), container);
    EXPECT_EQ(main->view()->superview(), container->view());
    EXPECT_EQ(main->view()->frame(), container->view()->bounds());
    EXPECT_FALSE(QDXPage::checkPage(Value(container)));  // the tracker leaves the container itself out
    // The lookup finds the container from its main controller and from a shown panel, but not from
    // the container itself.
    EXPECT_EQ(qdExtraViewContainerController(*main), container);
    EXPECT_FALSE(qdExtraViewContainerController(*container));
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleNone);
    EXPECT_EQ(qdExtraViewContainerController(*panel), container);
    log->take();

    // Leaving the window gives both will-disappear entries, then both did-disappear, then both
    // page leaves, main before panel each time.
    window->setRootViewController(nullptr);
    EXPECT_EQ(log->take(), (Strings{"will-disappear M (still)", "will-disappear P (still)", "did-disappear M (still)",
                                    "did-disappear P (still)", "leave M", "leave P"}));
    window->setRootViewController(container);
    EXPECT_EQ(log->take(), (Strings{"will-appear M (still)", "will-appear P (still)", "enter M", "enter P",
                                    "did-appear M (still)", "did-appear P (still)"}));

    // A new main controller: the old one leaves, the new one fills the view on top.
    auto newMain = screen("N");
    // The old main controller fully disappears and leaves before the new one appears; its view
    // goes on top of the container's subviews, filling the bounds.
    container->setMainViewController(newMain);
    EXPECT_EQ(log->take(), (Strings{"will-disappear M", "did-disappear M", "leave M", "will-appear N", "enter N",
                                    "did-appear N"}));
    EXPECT_FALSE(main->parentViewController());
    EXPECT_FALSE(main->view()->superview());
    EXPECT_EQ(newMain->view()->frame(), container->view()->bounds());
    EXPECT_EQ(container->view()->subviews().back(), newMain->view());
    // Setting the same main controller again does nothing.
    container->setMainViewController(newMain);
    EXPECT_TRUE(log->take().empty());

    // A plain container has no main controller until given one.
    auto plain = std::make_shared<QDExtraViewContainerController>();
    EXPECT_FALSE(plain->mainViewController());
    EXPECT_TRUE(plain->view()->subviews().empty());
    EXPECT_TRUE(plain->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
}

TEST_F(ExtraViewContainerControllerTest, AViewLoadedAgainPutsTheShownPanelBack) {
    present(panel, QDExtraViewPositionLeft, 305, true, QDExtraViewAnimationStyleNone);
    // The container's view is dropped and unloaded; its children's views are unloaded with it.
    container->view()->removeFromSuperview();
    container->setView(nullptr);
    container->viewDidUnload();
    EXPECT_FALSE(main->isViewLoaded());
    EXPECT_FALSE(panel->isViewLoaded());

    // Loading the view again rebuilds it with the main view first and the panel after it, the
    // panel clipping to its bounds at the left edge, and the tap target back in place.
    auto view = container->view();
    view->setFrame(CGRectMake(0, 0, 1024, 768));
    EXPECT_EQ(view->subviews(), (std::vector<std::shared_ptr<UIView>>{main->view(), panel->view()}));
    EXPECT_TRUE(panel->view()->clipsToBounds());
    EXPECT_EQ(panel->view()->frame().origin, CGPointMake(0, 0));
    EXPECT_EQ(panel->view()->frame().size.width, 305);
    EXPECT_EQ(main->view()->frame().origin, CGPointMake(305, 0));
    EXPECT_TRUE(dismissButton());
}
