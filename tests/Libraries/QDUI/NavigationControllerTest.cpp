// The navigation stack: pushes and pops with their styles, the order of appearance
// calls, page records and delegate messages, the guards against pushes and pops that
// cannot be served, replacing the stack, rotation, and a view that was unloaded.
#include "ContainerTestSupport.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"

using namespace container_test;

namespace {

class NavigationControllerTest : public ContainerTest {
protected:
    // Four logging screens and a delegate share one log, so appearance, page and delegate lines
    // appear there in their real order.
    void SetUp() override {
        ContainerTest::SetUp();
        a = screen("A");
        b = screen("B");
        c = screen("C");
        d = screen("D");
        delegate = std::make_shared<LoggingNavigationDelegate>(log);
    }
    // A stack on A shown as the window's root, its start logged away.
    std::shared_ptr<QDNavigationController> stackInWindow() {
        auto stack = QDNavigationController::initWithRootViewController(a);
        stack->setDelegate(delegate);
        window->setRootViewController(stack);
        // Drops the start-up lines so each test's log begins with its own calls.
        log->take();
        return stack;
    }

    std::shared_ptr<LoggingScreen> a, b, c, d;
    std::shared_ptr<LoggingNavigationDelegate> delegate;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(NavigationControllerTest, MadeWithItsRootTheViewIsLoadedAndShowsIt) {
    // Building the stack loads its view at once and places the root inside a container view that
    // fills the stack's bounds; the root's style entry is 0.
    auto stack = QDNavigationController::initWithRootViewController(a);
    EXPECT_TRUE(stack->isViewLoaded());
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    EXPECT_EQ(stack->visibleViewController(), a);
    EXPECT_EQ(stack->pushedTransitionStyles(), std::vector<QDTransitionStyle>{0});
    EXPECT_EQ(a->parentViewController(), stack);
    EXPECT_EQ(a->view()->superview(), stack->containerView());
    EXPECT_EQ(stack->containerView()->superview(), stack->view());
    EXPECT_EQ(a->view()->frame(), stack->containerView()->bounds());
    EXPECT_EQ(stack->containerView()->bounds(), stack->view()->bounds());
    EXPECT_TRUE(stack->view()->clipsToBounds());
    EXPECT_FALSE(stack->isBackButtonVisible());
    EXPECT_TRUE(a->view()->gestureRecognizers().empty());  // the root never carries the swipe
    // Without a window only the page line "enter A" is logged, with no appearance calls.
    EXPECT_EQ(log->take(), Strings{"enter A"});

    // Shown in a window, it passes the appearance on to the shown controller.
    window->setRootViewController(stack);
    // Shown in a window with no transition, the calls carry "(still)", and "enter A" falls between
    // will-appear and did-appear.
    EXPECT_EQ(log->take(), (Strings{"will-appear A (still)", "enter A", "did-appear A (still)"}));
    window->setRootViewController(nullptr);
    EXPECT_EQ(log->take(), (Strings{"will-disappear A (still)", "did-disappear A (still)", "leave A"}));
}

TEST_F(NavigationControllerTest, APushEndsWithPagesAppearanceDelegateAndBlockInOrder) {
    auto stack = stackInWindow();
    // At the call only the will- lines and the delegate's will-show are logged. B's view is
    // inserted below A's, and A stays the visible controller until the end.
    stack->pushViewControllerWithTransitionStyle(b, 5);
    EXPECT_TRUE(stack->isAnimating());
    EXPECT_EQ(stack->visibleViewController(), a);
    EXPECT_EQ(b->view()->superview(), stack->containerView());
    EXPECT_EQ(stack->containerView()->subviews().front(), b->view());  // below the outgoing view
    EXPECT_EQ(log->take(), (Strings{"will-disappear A", "will-appear B", "will-show B 5"}));
    // 0.32 s logs nothing, and 0.02 s more crosses the end, so the transition ends between 0.32
    // and 0.34 s.
    advance(0.32);
    EXPECT_TRUE(log->take().empty());
    advance(0.02);
    // End order: B's page enter, A's did-disappear, B's did-appear, A's page leave, then the
    // delegate's did-show.
    EXPECT_EQ(log->take(), (Strings{"enter B", "did-disappear A", "did-appear B", "leave A", "did-show B 5"}));
    EXPECT_FALSE(stack->isAnimating());
    EXPECT_EQ(stack->visibleViewController(), b);
    EXPECT_FALSE(a->view()->superview());
    // The pop swipe recognizer moves to the new top view.
    EXPECT_EQ(b->view()->gestureRecognizers(),
              std::vector<std::shared_ptr<UIGestureRecognizer>>{stack->popGestureRecognizer()});
    EXPECT_EQ(a->parentViewController(), stack);  // covered, still a child

    // The single routine runs the caller's block last.
    stack->transitionFromViewControllerToViewControllerWithTransitionStyleCompletionBlock(
        b, c, 1, [this] { log->add("block"); });
    advance(0.33);
    EXPECT_EQ(log->take(), (Strings{"will-disappear B", "will-appear C", "will-show C 1", "enter C", "did-disappear B",
                                    "did-appear C", "leave B", "did-show C 1", "block"}));
}

TEST_F(NavigationControllerTest, PopsUseTheReverseOfThePushStyle) {
    auto stack = stackInWindow();
    const double width = stack->view()->bounds().size.width;
    stack->pushViewControllerWithTransitionStyle(b, 5);
    advance(0.33);
    log->take();

    // Pushed with style 5, B pops with style 4.
    stack->popViewController();
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    EXPECT_EQ(b->view()->frame().origin.x, width);  // B slides out to the right
    EXPECT_EQ(a->view()->layer()->presentationLayer()->frame().origin.x, -width);  // A comes from the left
    EXPECT_EQ(b->parentViewController(), stack);  // let go once the pop has ended
    advance(0.33);
    EXPECT_EQ(log->take(), (Strings{"will-disappear B", "will-appear A", "will-show A 4", "enter A", "did-disappear B",
                                    "did-appear A", "leave B", "did-show A 4"}));
    // Once the pop has ended, B has no parent and no swipe recognizer.
    EXPECT_FALSE(b->parentViewController());
    EXPECT_FALSE(UIViewControllerAdditions::superController(*b));
    EXPECT_TRUE(b->view()->gestureRecognizers().empty());

    // Style 2 pops as 3; the log's third line is the delegate's will-show.
    stack->pushViewControllerWithTransitionStyle(b, 2);
    advance(0.33);
    log->take();
    stack->popViewController();
    advance(0.33);
    EXPECT_EQ(log->take()[2], "will-show A 3");
}

TEST_F(NavigationControllerTest, PopToRunsOnePopAtATimeTheLastWithTheReverseStyle) {
    auto stack = stackInWindow();
    stack->pushViewControllerWithTransitionStyle(b, 2);
    advance(0.33);
    stack->pushViewControllerWithTransitionStyle(c, 5);
    advance(0.33);
    stack->pushViewControllerWithTransitionStyle(d, 5);
    advance(0.33);
    log->take();

    // popTo runs one pop per level. The pops of D and C use style 0 and end inside this call, so
    // their parents are cleared at once. Only the last pop, from B, animates, with style 3, the
    // reverse of B's style 2.
    stack->popToViewController(a);
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    EXPECT_FALSE(d->parentViewController());  // the style-0 pops ended at once
    EXPECT_FALSE(c->parentViewController());
    EXPECT_EQ(b->parentViewController(), stack);
    advance(0.33);
    EXPECT_EQ(log->take(),
              (Strings{"will-disappear D (still)", "will-appear C (still)", "will-show C 0", "enter C",
                       "did-disappear D (still)", "did-appear C (still)", "leave D", "did-show C 0",
                       "will-disappear C (still)", "will-appear B (still)", "will-show B 0", "enter B",
                       "did-disappear C (still)", "did-appear B (still)", "leave C", "did-show B 0",
                       "will-disappear B", "will-appear A", "will-show A 3", "enter A", "did-disappear B",
                       "did-appear A", "leave B", "did-show A 3"}));
    EXPECT_FALSE(b->parentViewController());
    // At the end only A's view is left in the container.
    EXPECT_EQ(stack->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{a->view()});
}

TEST_F(NavigationControllerTest, RequestsThatCannotBeServedChangeNothing) {
    auto stack = stackInWindow();
    stack->pushViewControllerWithTransitionStyle(b, 5);
    // During the transition: pushes and pops are dropped.
    stack->pushViewControllerWithTransitionStyle(c, 5);
    stack->popViewController();
    stack->popToRootViewController();
    // After the slide only the first push has taken effect.
    advance(0.33);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{a, b}));
    log->take();

    stack->pushViewControllerWithTransitionStyle(b, 5);  // already on top
    stack->pushViewControllerWithTransitionStyle(a, 5);  // already in the stack
    stack->pushViewControllerWithTransitionStyle(nullptr, 5);
    stack->popToViewController(c);                       // not in the stack
    stack->popToViewControllerWithTransitionStyle(b, 5);  // already on top
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{a, b}));
    EXPECT_FALSE(stack->isAnimating());
    // None of these requests led to a log line or an animation.
    EXPECT_TRUE(log->take().empty());

    // A style-0 pop ends at once, leaving only the root.
    stack->popViewControllerWithTransitionStyle(0);
    log->take();
    // With only the root left, the pop, the back action and popToRoot all log nothing.
    stack->popViewController();  // the root stays
    stack->backAction();
    stack->popToRootViewControllerWithTransitionStyle(5);
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{a});
    EXPECT_TRUE(log->take().empty());
}

TEST_F(NavigationControllerTest, ReplacingTheStack) {
    auto stack = stackInWindow();
    stack->pushViewControllerWithTransitionStyle(b, 0);
    log->take();
    // A list equal to the current one changes nothing and logs nothing.
    stack->setViewControllers({a, b});  // the same list: nothing
    EXPECT_TRUE(log->take().empty());

    // Replacing the stack records style 0 for the new root and 5 for the new top. A and B lose
    // their parent before the transition ends.
    stack->setViewControllersWithTransitionStyle({c, d}, 5);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{c, d}));
    EXPECT_EQ(stack->pushedTransitionStyles(), (std::vector<QDTransitionStyle>{0, 5}));
    EXPECT_FALSE(a->parentViewController());
    EXPECT_FALSE(b->parentViewController());
    advance(0.33);
    EXPECT_EQ(stack->visibleViewController(), d);
    EXPECT_EQ(stack->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{d->view()});
    // With two controllers the back button shows.
    EXPECT_TRUE(stack->isBackButtonVisible());
    log->take();

    // The shown controller may become the root of the new stack: it stays shown.
    stack->setViewControllers({d});
    EXPECT_EQ(stack->viewControllers(), QDNavigationController::ViewControllers{d});
    EXPECT_EQ(stack->visibleViewController(), d);
    EXPECT_EQ(d->parentViewController(), stack);
    EXPECT_EQ(stack->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{d->view()});
    // As the root, D no longer carries the swipe recognizer and the back button hides. There is no
    // transition or log, since D was already shown.
    EXPECT_TRUE(d->view()->gestureRecognizers().empty());
    EXPECT_FALSE(stack->isBackButtonVisible());
    EXPECT_TRUE(log->take().empty());
}

TEST_F(NavigationControllerTest, AnEmptyStackStopsTheProgram) {
    // The death message is a regular expression, so the brackets in the assertion text are
    // escaped.
    EXPECT_DEATH(
        {
            auto stack = QDNavigationController::initWithRootViewController(a);
            stack->setViewControllers({});
        },
        "Libraries/QDUI/Controllers/QDNavigationController: assertion failed: \\[viewControllers count\\] >= 1");
}

TEST_F(NavigationControllerTest, TurnsOnlyWhenEveryControllerAgreesAndTellsThemAll) {
    // One refusing controller makes the stack refuse landscape, and the app does not rotate;
    // upside-down portrait is still allowed.
    b->refusesLandscape = true;
    auto stack = stackInWindow();
    stack->pushViewControllerWithTransitionStyle(b, 0);
    EXPECT_FALSE(stack->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(stack->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    EXPECT_FALSE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));

    b->refusesLandscape = false;
    log->take();
    // Each rotation phase reaches every controller in stack order, A then B, before the next phase
    // starts.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-rotate A", "will-rotate B", "will-animate-rotation A",
                                    "will-animate-rotation B", "did-rotate A", "did-rotate B"}));
    // The back button follows the new size.
    EXPECT_EQ(stack->backButton()->frame(), CGRectMake(25, stack->view()->bounds().size.height - 75, 50, 50));
}

TEST_F(NavigationControllerTest, WhileTheViewIsUnloadedOnlyTheStackChanges) {
    auto stack = stackInWindow();
    stack->pushViewControllerWithTransitionStyle(b, 0);
    log->take();
    // The stack's view leaves the window and is dropped, then viewDidUnload runs. Afterwards the
    // container and B's view are gone.
    auto unload = [&] {
        stack->view()->removeFromSuperview();
        stack->setView(nullptr);
        stack->viewDidUnload();
    };
    unload();
    EXPECT_FALSE(stack->containerView());
    EXPECT_FALSE(b->isViewLoaded());

    // With no view, the push is applied without animation. The container then holds only C's view,
    // the recognizer is on C and the back button shows.
    stack->pushViewControllerWithTransitionStyle(c, 5);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{a, b, c}));
    EXPECT_FALSE(stack->isAnimating());
    EXPECT_EQ(stack->visibleViewController(), c);
    EXPECT_EQ(stack->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{c->view()});
    EXPECT_EQ(c->view()->gestureRecognizers(),
              std::vector<std::shared_ptr<UIGestureRecognizer>>{stack->popGestureRecognizer()});
    EXPECT_TRUE(stack->isBackButtonVisible());

    unload();
    // A pop on an unloaded stack also ends at once and releases C. Neither call logs appearance or
    // delegate lines.
    stack->popViewController();
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{a, b}));
    EXPECT_FALSE(c->parentViewController());
    EXPECT_EQ(stack->visibleViewController(), b);
    EXPECT_EQ(stack->containerView()->subviews(), std::vector<std::shared_ptr<UIView>>{b->view()});
    EXPECT_FALSE(stack->isAnimating());
    EXPECT_TRUE(log->take().empty());
}
