// The step panels: where pushes and pops leave the panels, the slide and the mask, the
// calls the panels get and their order, the delegate, taps and swipes that go back,
// rotation, the content insets and corner radii, replacing the stack, and the lookups.
#include "ContainerTestSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;
using UIViewControllerQDStepNavigationController::stepNavigationController;

namespace {

using Strings = std::vector<std::string>;
using Controllers = QDStepNavigationController::ViewControllers;

// Records each delegate call under the screen's name. A null controller is recorded as "nil", as
// the pops down to the root show.
class LoggingStepDelegate : public QDStepNavigationControllerDelegate {
public:
    explicit LoggingStepDelegate(std::shared_ptr<ContainerLog> log) : log_(std::move(log)) {}
    void stepNavigationControllerWillPopToViewController(QDStepNavigationController*,
                                                         const std::shared_ptr<UIViewController>& controller) override {
        log_->add("will-pop-to " + screenName(controller));
    }
    void stepNavigationControllerDidPopToViewController(QDStepNavigationController*,
                                                        const std::shared_ptr<UIViewController>& controller) override {
        log_->add("did-pop-to " + screenName(controller));
    }

private:
    std::shared_ptr<ContainerLog> log_;
};

// Builds content info with the panel's width for landscape and for portrait. Insets left at all
// zero are replaced by the container's own insets when the panel is pushed.
std::shared_ptr<QDStepNavigationContentInfo> stepInfo(float landscape, float portrait, UIEdgeInsets insets = {}) {
    return std::make_shared<QDStepNavigationContentInfo>(landscape, portrait, insets);
}

// A panel's mask is its subview tagged with kPopButtonTag. Null means the panel is not covered by
// a mask.
std::shared_ptr<UIView> stepMaskOf(const std::shared_ptr<UIViewController>& controller) {
    for (const auto& subview : controller->view()->subviews())
        if (subview->tag() == QDStepNavigationController::kPopButtonTag) return subview;
    return nullptr;
}

// Returns where the panel is drawn mid-animation. The model frame already holds the end value as
// soon as the animation starts.
double stepPresentedX(const std::shared_ptr<UIViewController>& controller) {
    return controller->view()->layer()->presentationLayer()->frame().origin.x;
}

// Every test gets five white panels R, B, C, D and E in landscape with the status bar hidden. The
// delegate writes into the same log as the screens, so its calls interleave with theirs.
class StepNavigationControllerTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        for (const char* name : {"R", "B", "C", "D", "E"}) {
            auto s = screen(name);
            s->view()->setBackgroundColor(UIColor::whiteColor());
            panels.push_back(s);
        }
        delegate = std::make_shared<LoggingStepDelegate>(log);
    }
    // A stack on R shown as the window's root (and the recorded root for the
    // orientation), its start logged away.
    std::shared_ptr<QDStepNavigationController> stepsInWindow() {
        auto steps = QDStepNavigationController::initWithRootViewController(panels[0]);
        steps->setDelegate(delegate);
        // Registering the stack as the orientation root is what lets the rotation tests reach its
        // panels.
        QDOrientation::setRootViewController(steps);
        window->setRootViewController(steps);
        log->take();
        return steps;
    }
    // Pushes without animation and forgets the log.
    void pushStill(const std::shared_ptr<QDStepNavigationController>& steps, size_t index,
                   std::shared_ptr<QDStepNavigationContentInfo> info = nullptr) {
        // A null info gives the default content info, which is 720 wide in landscape.
        steps->pushViewControllerWithContentInfoAnimated(panels[index], std::move(info), false);
        log->take();
    }

    std::vector<std::shared_ptr<LoggingScreen>> panels;  // R, B, C, D, E
    std::shared_ptr<LoggingStepDelegate> delegate;
};

}  // namespace

TEST_F(StepNavigationControllerTest, MadeWithItsRootTheViewIsLoadedAndTheRootFillsIt) {
    const auto& root = panels[0];
    auto steps = QDStepNavigationController::initWithRootViewController(root);
    // Creating the stack with a root loads its view at once, so the root's page enter is recorded
    // straight away.
    EXPECT_TRUE(steps->isViewLoaded());
    EXPECT_EQ(steps->viewControllers(), Controllers{root});
    EXPECT_EQ(steps->rootViewController(), root);
    // The voz controllers count down from the top, so with one panel the root is first and the
    // second and third are null.
    EXPECT_EQ(steps->vozViewController(), root);
    EXPECT_FALSE(steps->secondVozViewController());
    EXPECT_FALSE(steps->thirdVozViewController());
    ASSERT_TRUE(steps->vozContentInfo());
    EXPECT_EQ(steps->vozContentInfo()->widthForLandscape(), 720);
    EXPECT_EQ(root->parentViewController(), steps);
    EXPECT_EQ(root->view()->superview(), steps->containerView());
    EXPECT_EQ(root->view()->frame(), steps->containerView()->bounds());
    EXPECT_EQ(steps->containerView()->frame(), steps->view()->bounds());
    EXPECT_TRUE(steps->containerView()->clipsToBounds());
    EXPECT_TRUE(root->view()->gestureRecognizers().empty());  // the root never carries the swipe
    EXPECT_EQ(log->take(), Strings{"enter R"});
    EXPECT_FALSE(QDXPage::checkPage(Value(steps)));  // the tracker leaves the container itself out

    // The lookup starts above the receiver.
    EXPECT_EQ(stepNavigationController(*root), steps);
    EXPECT_FALSE(stepNavigationController(*steps));
    auto outer = QDStepNavigationController::initWithRootViewController(steps);
    EXPECT_EQ(stepNavigationController(*steps), outer);
    EXPECT_EQ(stepNavigationController(*root), steps);

    // Replaced by one controller: the view is loaded and that root fills it.
    auto other = std::make_shared<QDStepNavigationController>();
    EXPECT_FALSE(other->isViewLoaded());
    other->setViewControllers({panels[1]});
    EXPECT_TRUE(other->isViewLoaded());
    EXPECT_EQ(panels[1]->view()->frame(), other->containerView()->bounds());
    other->setViewControllers({panels[1]});  // the same list: nothing
    EXPECT_EQ(log->take(), Strings{"enter B"});
}

TEST_F(StepNavigationControllerTest, APushSlidesTheNewPanelInAndMasksThePanelItCovers) {
    auto steps = stepsInWindow();
    const auto &root = panels[0], &b = panels[1], &c = panels[2];
    ASSERT_EQ(steps->containerView()->bounds().size, CGSizeMake(1024, 768));

    // Only the new panel gets will-appear. R stays visible to the left of B, so it gets no
    // disappearance calls.
    steps->pushViewControllerAnimated(b, true);
    EXPECT_EQ(log->take(), Strings{"will-appear B"});  // the old top gets nothing
    EXPECT_EQ(b->parentViewController(), steps);
    EXPECT_EQ(stepPresentedX(b), 1024);  // it starts beyond the right edge
    // A default panel is right-aligned: 1024 - 720 = 304.
    EXPECT_EQ(b->view()->frame(), CGRectMake(304, 0, 720, 768));  // the model is at the end at once
    EXPECT_EQ(steps->containerView()->subviews().back(), b->view());
    // The mask is placed over R as soon as the push starts, and touches are ignored until the
    // slide ends.
    auto mask = stepMaskOf(root);
    ASSERT_TRUE(mask);
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0.2);
    EXPECT_GT(stepPresentedX(root), -720);
    EXPECT_LT(stepPresentedX(root), 0);
    // R moves as far as B does, so the gap between them stays 1024, which is R's width.
    EXPECT_NEAR(stepPresentedX(b) - stepPresentedX(root), 1024, 1e-6);  // both slide together
    // Halfway through, the mask's opacity sits between 0 and its final 0.2.
    const float maskNow = mask->layer()->presentationLayer()->opacity();
    EXPECT_GT(maskNow, 0.02);
    EXPECT_LT(maskNow, 0.18);
    EXPECT_TRUE(log->take().empty());
    advance(0.2);
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_EQ(log->take(), (Strings{"enter B", "did-appear B", "leave R"}));
    // R ends at -720, so its rightmost 304 points stay visible left of B.
    EXPECT_EQ(root->view()->frame(), CGRectMake(-720, 0, 1024, 768));
    EXPECT_EQ(b->view()->frame(), CGRectMake(304, 0, 720, 768));
    EXPECT_EQ(mask->frame(), root->view()->bounds());
    EXPECT_NEAR(mask->alpha(), 0.2, 1e-6);
    EXPECT_EQ(mask->backgroundColor()->CGColor(), CGColor::rgba(38 / 255.0, 39 / 255.0, 40 / 255.0, 1));
    // The swipe recognizer moves to the new top panel.
    EXPECT_EQ(b->view()->gestureRecognizers(),
              std::vector<std::shared_ptr<UIGestureRecognizer>>{steps->popGestureRecognizer()});
    EXPECT_EQ(steps->popGestureRecognizer()->direction(), UISwipeGestureRecognizerDirectionRight);

    RenderedView two(*steps->view());
    two.save("StepNavigationControllerTest_two_panels");
    // White under the 0.2 mask of (38, 39, 40), and the top panel untouched.
    EXPECT_TRUE(pixelNear(two.at(150, 400), {212, 212, 212, 255}, 3)) << ::testing::PrintToString(two.at(150, 400));
    EXPECT_TRUE(pixelNear(two.at(600, 400), {255, 255, 255, 255}));

    // A second push, 400 wide: the 720 panel moves to 1024 - 400 - 720, the root leaves.
    steps->pushViewControllerWithContentInfoAnimated(c, stepInfo(400, 400), true);
    EXPECT_EQ(log->take(), (Strings{"will-appear C", "will-disappear R"}));
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"enter C", "did-disappear R", "did-appear C", "leave B"}));
    EXPECT_EQ(b->view()->frame(), CGRectMake(-96, 0, 720, 768));
    EXPECT_EQ(c->view()->frame(), CGRectMake(624, 0, 400, 768));
    EXPECT_FALSE(root->view()->superview());
    // R's view is taken out of the container but R stays a child. Only the top two panels are in
    // the view hierarchy.
    EXPECT_EQ(root->parentViewController(), steps);  // covered, still a child
    EXPECT_EQ(steps->containerView()->subviews(), (std::vector<std::shared_ptr<UIView>>{b->view(), c->view()}));
    EXPECT_TRUE(stepMaskOf(b));
    EXPECT_TRUE(b->view()->gestureRecognizers().empty());
    EXPECT_EQ(c->view()->gestureRecognizers(),
              std::vector<std::shared_ptr<UIGestureRecognizer>>{steps->popGestureRecognizer()});
    // The third voz controller is the one two below the top, which here is the root.
    EXPECT_EQ(steps->thirdVozViewController(), root);
    EXPECT_EQ(steps->vozContentInfo()->widthForLandscape(), 400);

    RenderedView three(*steps->view());
    three.save("StepNavigationControllerTest_three_panels");
    EXPECT_TRUE(pixelNear(three.at(300, 400), {212, 212, 212, 255}, 3));
    EXPECT_TRUE(pixelNear(three.at(800, 400), {255, 255, 255, 255}));
}

TEST_F(StepNavigationControllerTest, RotationLaysThePanelsOutForTheWidthsOfTheNewOrientation) {
    auto steps = stepsInWindow();
    pushStill(steps, 1);
    pushStill(steps, 2, stepInfo(720, 500));
    const auto &b = panels[1], &c = panels[2];
    EXPECT_EQ(c->view()->frame(), CGRectMake(304, 0, 720, 768));

    // The new frames are set inside the rotation animation, with heights taken from the portrait
    // screen.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    // Laid out inside the rotation animation: right-aligned at the portrait width.
    EXPECT_EQ(c->view()->frame(), CGRectMake(268, 0, 500, 1024));
    EXPECT_EQ(b->view()->frame(), CGRectMake(268 - 720, 0, 720, 1024));
    advance(0.2);
    const double midway = stepPresentedX(c);
    // C's drawn x moves from its landscape 304 toward 268.
    EXPECT_GT(midway, 268);
    EXPECT_LT(midway, 304);
    advance(0.2);
    // Every child gets each rotation phase in stack order, including R, which is not on screen.
    EXPECT_EQ(log->take(), (Strings{"will-rotate R", "will-rotate B", "will-rotate C", "will-animate-rotation R",
                                    "will-animate-rotation B", "will-animate-rotation C", "did-rotate R",
                                    "did-rotate B", "did-rotate C"}));
    EXPECT_NEAR(stepPresentedX(c), 268, 1e-9);

    // It turns only when every controller agrees.
    panels[0]->refusesLandscape = true;
    EXPECT_FALSE(steps->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(steps->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    EXPECT_FALSE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
}

TEST_F(StepNavigationControllerTest, ATapOnTheMaskPopsWithASlideWhileTheMaskFadesOut) {
    auto steps = stepsInWindow();
    pushStill(steps, 1);
    pushStill(steps, 2, stepInfo(400, 400));
    const auto &root = panels[0], &b = panels[1], &c = panels[2];
    auto maskOfB = stepMaskOf(b);
    ASSERT_TRUE(maskOfB);

    // The stack shrinks as soon as the mask is tapped, and the rest plays out during the slide.
    ASSERT_TRUE(UITouchInjector::tap(maskOfB));
    EXPECT_EQ(steps->viewControllers(), (Controllers{root, b}));
    // The root comes back behind B, under a mask of its own, before the slide.
    EXPECT_EQ(steps->containerView()->subviews().front(), root->view());
    // -96 - 1024 + 400 = -720, the same frame R keeps when the slide ends.
    EXPECT_EQ(root->view()->frame(), CGRectMake(-96 - 1024 + 400, 0, 1024, 768));
    EXPECT_TRUE(stepMaskOf(root));
    // The delegate receives the panel that will sit under the new top: R after popping C from R,
    // B, C, and nil when only the root remains.
    EXPECT_EQ(log->take(), (Strings{"will-disappear C", "will-appear R", "will-pop-to R"}));
    advance(0.2);
    const double fading = maskOfB->layer()->presentationLayer()->opacity();
    EXPECT_GT(fading, 0.02);
    EXPECT_LT(fading, 0.18);
    // C slides out to the right, from 624 toward 1024.
    EXPECT_GT(stepPresentedX(c), 624);
    EXPECT_LT(stepPresentedX(c), 1024);
    advance(0.2);
    // B's page enter comes as the slide ends, and did-pop-to is the last call.
    EXPECT_EQ(log->take(), (Strings{"enter B", "did-disappear C", "did-appear R", "leave C", "did-pop-to R"}));
    EXPECT_EQ(b->view()->frame(), CGRectMake(304, 0, 720, 768));
    EXPECT_EQ(root->view()->frame(), CGRectMake(-720, 0, 1024, 768));
    EXPECT_FALSE(c->view()->superview());
    EXPECT_FALSE(c->parentViewController());
    // The popped panel loses its parent, so the lookup from it finds nothing.
    EXPECT_FALSE(stepNavigationController(*c));
    EXPECT_FALSE(stepMaskOf(b));
    // B's mask is removed, while R keeps the mask it got under B.
    EXPECT_TRUE(stepMaskOf(root));
    EXPECT_EQ(b->view()->gestureRecognizers(),
              std::vector<std::shared_ptr<UIGestureRecognizer>>{steps->popGestureRecognizer()});
    EXPECT_TRUE(c->view()->gestureRecognizers().empty());

    // A right swipe on the top panel pops too; with two controllers the delegate hears nil.
    ASSERT_TRUE(UITouchInjector::swipe(b->view(), CGSizeMake(200, 0)));
    EXPECT_EQ(steps->viewControllers(), Controllers{root});
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-disappear B", "will-pop-to nil", "enter R", "did-disappear B", "leave B",
                                    "did-pop-to nil"}));
    // Back to the root alone: R fills the screen with no mask and no recognizer.
    EXPECT_EQ(root->view()->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_FALSE(stepMaskOf(root));
    EXPECT_TRUE(root->view()->gestureRecognizers().empty());

    // The root cannot be popped.
    EXPECT_FALSE(steps->popViewControllerAnimated(true));
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_TRUE(log->take().empty());
}

TEST_F(StepNavigationControllerTest, ARightSwipeOnTheMaskPopsAndTouchesWaitForTheSlide) {
    auto steps = stepsInWindow();
    pushStill(steps, 1);
    // B's mask covers B's bounds from x -96 to 624, so its middle at 264 is on screen for the
    // swipe.
    pushStill(steps, 2, stepInfo(400, 400));  // the mask's middle is on screen
    auto maskOfB = stepMaskOf(panels[1]);
    ASSERT_TRUE(UITouchInjector::swipe(maskOfB, CGSizeMake(150, 0)));
    EXPECT_EQ(steps->viewControllers(), (Controllers{panels[0], panels[1]}));
    // During the slide touches are dropped: no second pop.
    UITouchInjector::tapAt(window, CGPointMake(100, 300));
    ASSERT_TRUE(UITouchInjector::swipe(panels[1]->view(), CGSizeMake(150, 0)));
    advance(0.4);
    EXPECT_EQ(steps->viewControllers(), (Controllers{panels[0], panels[1]}));
}

TEST_F(StepNavigationControllerTest, PopToRootPopsAtOnceAndSlidesTheLast) {
    auto steps = stepsInWindow();
    for (size_t i = 1; i < 5; ++i) pushStill(steps, i, stepInfo(300, 300));
    ASSERT_EQ(steps->viewControllers().size(), 5u);

    auto popped = steps->popToRootViewControllerAnimated(true);
    // Popped controllers come back top first.
    EXPECT_EQ(popped, (Controllers{panels[4], panels[3], panels[2], panels[1]}));
    EXPECT_EQ(steps->viewControllers(), Controllers{panels[0]});
    // Three pops are over at once; the fourth still slides.
    EXPECT_EQ(log->take(), (Strings{"will-disappear E (still)", "will-appear C (still)", "will-pop-to C", "enter D",
                                    "did-disappear E (still)", "did-appear C (still)", "leave E", "did-pop-to C",
                                    "will-disappear D (still)", "will-appear B (still)", "will-pop-to B", "enter C",
                                    "did-disappear D (still)", "did-appear B (still)", "leave D", "did-pop-to B",
                                    "will-disappear C (still)", "will-appear R (still)", "will-pop-to R", "enter B",
                                    "did-disappear C (still)", "did-appear R (still)", "leave C", "did-pop-to R",
                                    "will-disappear B", "will-pop-to nil"}));
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"enter R", "did-disappear B", "leave B", "did-pop-to nil"}));
    EXPECT_EQ(steps->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{panels[0]->view()});
    EXPECT_EQ(panels[0]->view()->frame(), CGRectMake(0, 0, 1024, 768));
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(panels[i]->parentViewController()) << i;

    // A stack already at its root pops nothing and returns an empty list.
    EXPECT_TRUE(steps->popToRootViewControllerAnimated(true).empty());
}

TEST_F(StepNavigationControllerTest, InsetsCornerRadiiAndMaskColours) {
    // Set up before the root comes in, as plainly made stacks are.
    auto steps = std::make_shared<QDStepNavigationController>();
    steps->setContentInsets({50, 20, 50, 20});
    steps->setContentCornerRadius(5);
    steps->setRootContentCornerRadius(8);
    steps->setBackgroundColor(UIColor::colorWithWhiteAlpha(50 / 255.0, 1));
    steps->setViewControllers({panels[0]});
    // The stack's background colour is applied to its view.
    EXPECT_EQ(steps->view()->backgroundColor(), steps->backgroundColor());
    QDOrientation::setRootViewController(steps);
    window->setRootViewController(steps);
    log->take();
    const auto &root = panels[0], &b = panels[1], &c = panels[2];

    // All-zero insets take the container's; the box stays 720 wide.
    auto plain = QDStepNavigationContentInfo::defaultContentInfo();
    plain->setColorForPreviousContentMask(UIColor::clearColor());
    pushStill(steps, 1, plain);
    EXPECT_EQ(plain->contentInsets(), (UIEdgeInsets{50, 20, 50, 20}));
    EXPECT_EQ(b->view()->frame(), CGRectMake(304 + 20, 50, 680, 668));
    // Pushed panels get the content radius of 5 with masking. The root and the root's mask get the
    // root radius of 8.
    EXPECT_EQ(b->view()->layer()->cornerRadius(), 5);
    EXPECT_TRUE(b->view()->layer()->masksToBounds());
    EXPECT_EQ(root->view()->layer()->cornerRadius(), 8);
    EXPECT_EQ(stepMaskOf(root)->layer()->cornerRadius(), 8);

    // Any inset of its own is kept.
    auto own = stepInfo(300, 300, {0, 10, 0, 0});
    own->setColorForPreviousContentMask(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    pushStill(steps, 2, own);
    EXPECT_EQ(own->contentInsets(), (UIEdgeInsets{0, 10, 0, 0}));
    EXPECT_EQ(c->view()->frame(), CGRectMake(724 + 10, 0, 290, 768));
    EXPECT_EQ(b->view()->frame(), CGRectMake(724 - 720 + 20, 50, 680, 668));

    RenderedView shot(*steps->view());
    shot.save("StepNavigationControllerTest_insets");
    // x 10 is left of B at 24, and R is out of view, so the background shows through.
    EXPECT_TRUE(pixelNear(shot.at(10, 400), {50, 50, 50, 255}));          // the background around the panels
    // A red mask at 0.2 over white gives 255 for red and 255 * 0.8 = 204 for green and blue.
    EXPECT_TRUE(pixelNear(shot.at(400, 400), {255, 204, 204, 255}, 3));   // white under a 0.2 red mask
    EXPECT_TRUE(pixelNear(shot.at(400, 30), {50, 50, 50, 255}));          // above B's inset box
    EXPECT_TRUE(pixelNear(shot.at(900, 400), {255, 255, 255, 255}));

    // Back on B: its clear mask from R's push is still there and dims nothing.
    steps->popViewControllerAnimated(false);
    RenderedView back(*steps->view());
    EXPECT_TRUE(pixelNear(back.at(100, 400), {255, 255, 255, 255}));  // the root under its clear mask

    // The root takes the root insets when it is pushed.
    steps->setRootContentInsets({10, 10, 10, 10});
    steps->setViewControllers({panels[3]});
    EXPECT_EQ(steps->vozContentInfo()->contentInsets(), (UIEdgeInsets{10, 10, 10, 10}));
    EXPECT_EQ(panels[3]->view()->frame(), CGRectMake(10, 10, 1004, 748));
    EXPECT_EQ(panels[3]->view()->layer()->cornerRadius(), 8);
}

TEST_F(StepNavigationControllerTest, ReplacingTheStackAndAnEmptyOne) {
    auto steps = stepsInWindow();
    pushStill(steps, 1);
    pushStill(steps, 2);
    // All the old panels are detached and unmasked at once. D becomes the root without animation,
    // and only E's push is animated.
    steps->setViewControllersAnimated({panels[3], panels[4]}, true);
    EXPECT_EQ(steps->viewControllers(), (Controllers{panels[3], panels[4]}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(panels[i]->parentViewController()) << i;
        EXPECT_FALSE(panels[i]->view()->superview()) << i;
    }
    EXPECT_TRUE(panels[2]->view()->gestureRecognizers().empty());
    EXPECT_FALSE(stepMaskOf(panels[1]));
    EXPECT_EQ(log->take(), (Strings{"will-appear D (still)", "enter D", "did-appear D (still)", "will-appear E"}));
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"enter E", "did-appear E", "leave D"}));
    EXPECT_EQ(panels[4]->view()->frame(), CGRectMake(304, 0, 720, 768));
    // D ends left of E with 304 points still showing, like R after a push.
    EXPECT_EQ(panels[3]->view()->frame(), CGRectMake(-720, 0, 1024, 768));

    // An empty list stops the program with this assertion message.
    EXPECT_DEATH(
        {
            auto other = QDStepNavigationController::initWithRootViewController(screen("X"));
            other->setViewControllers({});
        },
        "Libraries/QDUI/Controllers/QDStepNavigationController: assertion failed: \\[viewControllers count\\] >= 1");
}

TEST_F(StepNavigationControllerTest, AppearanceGoesToTheTwoVisiblePanelsWithTheirPages) {
    auto steps = QDStepNavigationController::initWithRootViewController(panels[0]);
    QDOrientation::setRootViewController(steps);
    steps->view()->setFrame(CGRectMake(0, 0, 1024, 768));  // the size the window will give it
    steps->pushViewControllerAnimated(panels[1], false);
    steps->pushViewControllerAnimated(panels[2], false);
    // Off the window: pages but no appearance calls.
    EXPECT_EQ(log->take(), (Strings{"enter R", "enter B", "leave R", "enter C", "leave B"}));
    // A null controller is ignored, so the stack keeps its three panels.
    steps->pushViewControllerAnimated(nullptr, true);  // nothing
    EXPECT_EQ(steps->viewControllers().size(), 3u);

    window->setRootViewController(steps);
    // Only the top two panels get appearance calls, top first. The covered R gets none.
    EXPECT_EQ(log->take(), (Strings{"will-appear C (still)", "will-appear B (still)", "enter C", "enter B",
                                    "did-appear C (still)", "did-appear B (still)"}));
    // The panels were laid out for the window's size on appearance.
    EXPECT_EQ(panels[2]->view()->frame(), CGRectMake(304, 0, 720, 768));
    window->setRootViewController(nullptr);
    // On removal both panels get will-disappear, then both get did-disappear, then their leave
    // records follow.
    EXPECT_EQ(log->take(), (Strings{"will-disappear C (still)", "will-disappear B (still)", "did-disappear C (still)",
                                    "did-disappear B (still)", "leave C", "leave B"}));
}

TEST_F(StepNavigationControllerTest, WhatAPanelAddsGoesToTheNavigationStackAroundTheSteps) {
    auto steps = QDStepNavigationController::initWithRootViewController(panels[0]);
    auto stack = QDNavigationController::initWithRootViewController(steps);
    window->setRootViewController(stack);
    QDOrientation::setRootViewController(stack);
    // A controller added from a panel goes onto the navigation stack around the step stack, not
    // into the steps. The lookup from the new controller finds no step stack.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*panels[0], panels[1], 0);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{steps, panels[1]}));
    EXPECT_EQ(steps->viewControllers(), Controllers{panels[0]});
    EXPECT_EQ(stepNavigationController(*panels[0]), steps);
    EXPECT_FALSE(stepNavigationController(*panels[1]));
}

TEST_F(StepNavigationControllerTest, AViewLoadedAgainShowsTheTwoPanelsThatWereShowing) {
    auto steps = stepsInWindow();
    pushStill(steps, 1);
    pushStill(steps, 2);
    steps->view()->removeFromSuperview();
    // The view is cleared and viewDidUnload is called by hand, which releases every child view,
    // including the root's, which was not showing.
    steps->setView(nullptr);
    steps->viewDidUnload();
    EXPECT_FALSE(steps->containerView());
    EXPECT_FALSE(panels[1]->isViewLoaded());
    EXPECT_FALSE(panels[2]->isViewLoaded());
    EXPECT_FALSE(panels[0]->isViewLoaded());  // every loaded view, shown or not

    // Reloading puts back only the two panels that were showing, with B masked again.
    steps->view();
    ASSERT_TRUE(steps->containerView());
    EXPECT_EQ(steps->containerView()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{panels[1]->view(), panels[2]->view()}));
    EXPECT_TRUE(stepMaskOf(panels[1]));
    steps->layoutVisibleViews();
    // After layout the top panel is right-aligned: 1024 - 720 = 304.
    EXPECT_EQ(panels[2]->view()->frame().origin.x, steps->containerView()->bounds().size.width - 720);
    // Popping after the reload returns C and leaves B as the top.
    EXPECT_EQ(steps->popViewControllerAnimated(false), panels[2]);
    EXPECT_EQ(steps->vozViewController(), panels[1]);
}
