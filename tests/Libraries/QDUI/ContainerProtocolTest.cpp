// The container protocol: how containers adopt children, the nearest-container
// lookups, where addSubcontroller and removeSubcontroller end up, and what every
// controller answers once the framework's hooks are installed.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Platform/UIKit/UITableViewController.h"

using namespace container_test;
using UIViewControllerQDNavigationController::qdNavigationController;
using UIViewControllerQDSplitViewController::qdSplitViewController;

namespace {

using ContainerProtocolTest = ContainerTest;

}  // namespace

// With the fixture's hooks in place, a plain controller and a table controller both accept every
// orientation and both decline to forward appearance and rotation calls to their children.
TEST_F(ContainerProtocolTest, EveryControllerTurnsFreelyAndForwardsNothingByItself) {
    const UIInterfaceOrientation all[] = {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                                          UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight};
    auto plain = std::make_shared<UIViewController>();
    auto table = std::make_shared<UITableViewController>();
    // Each orientation is streamed into the failure message, so a failing case names the
    // orientation that was refused.
    for (auto o : all) {
        EXPECT_TRUE(plain->shouldAutorotateToInterfaceOrientation(o)) << o;
        EXPECT_TRUE(table->shouldAutorotateToInterfaceOrientation(o)) << o;
    }
    EXPECT_FALSE(plain->automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers());
    EXPECT_FALSE(table->automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers());

    // A child of a plain controller in a window hears nothing from the platform.
    auto child = screen("C");
    // The child is adopted and its view is added before the parent becomes the window's root, so
    // any appearance callback the platform forwarded would reach the child and show up in the log.
    UIViewControllerQDAdditions::addQdChildViewController(*plain, child);
    plain->view()->addSubview(child->view());
    window->setRootViewController(plain);
    EXPECT_TRUE(log->take().empty());

    // Without the hooks the platform's answers hold.
    UIViewController::setSharedBehavior(nullptr);
    // Without the hooks, landscape-left is refused and forwarding is switched on again.
    EXPECT_FALSE(plain->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(plain->automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers());
}

TEST_F(ContainerProtocolTest, AdoptingAChildRecordsTheLinkAndLettingGoClearsIt) {
    auto parent = std::make_shared<UIViewController>();
    auto child = screen("C");
    // A null child is ignored rather than recorded, so the list of children stays empty.
    UIViewControllerQDAdditions::addQdChildViewController(*parent, nullptr);
    EXPECT_TRUE(parent->childViewControllers().empty());
    UIViewControllerQDAdditions::addQdChildViewController(*parent, child);
    EXPECT_EQ(child->parentViewController(), parent);
    // Adoption sets both the platform parent link and the recorded super controller, and
    // superController agrees with them.
    EXPECT_EQ(UIViewControllerAdditions::recordedSuperController(*child), parent);
    EXPECT_EQ(UIViewControllerAdditions::superController(*child), parent);
    // Letting go clears the parent link and the super controller and empties the parent's list of
    // children.
    UIViewControllerQDAdditions::removeQdChildViewController(*parent, child);
    EXPECT_FALSE(child->parentViewController());
    EXPECT_FALSE(UIViewControllerAdditions::superController(*child));
    EXPECT_TRUE(parent->childViewControllers().empty());
}

TEST_F(ContainerProtocolTest, LookupsStartAboveTheReceiver) {
    auto root = screen("R");
    auto inner = QDNavigationController::initWithRootViewController(root);
    // The lookup starts at the receiver's parent, so the root finds its stack while the stack
    // itself finds nothing above it.
    EXPECT_EQ(qdNavigationController(*root), inner);
    EXPECT_FALSE(qdNavigationController(*inner));

    auto listing = screen("L"), detail = screen("D");
    auto split = QDSplitViewController::initWithMasterViewControllerDetailViewController(listing, inner);
    auto outer = QDNavigationController::initWithRootViewController(screen("O"));
    // After this push the chain from the root is inner, then split, then outer.
    outer->pushViewControllerWithTransitionStyle(split, 0);
    // The inner stack sits as the split view's detail, so its search climbs past the split view
    // and reaches outer.
    EXPECT_EQ(qdNavigationController(*inner), outer);  // through the split view
    EXPECT_EQ(qdNavigationController(*root), inner);   // the nearest one
    EXPECT_EQ(qdNavigationController(*split), outer);
    EXPECT_EQ(qdSplitViewController(*root), split);
    EXPECT_EQ(qdSplitViewController(*listing), split);
    // A split view does not find itself, and nothing above it is a split view, so the lookup comes
    // back empty.
    EXPECT_FALSE(qdSplitViewController(*split));
    EXPECT_FALSE(qdSplitViewController(*outer));

    // A split view inside a split view finds the outer one; its children the inner one.
    auto nested = QDSplitViewController::initWithMasterViewControllerDetailViewController(nullptr, detail);
    // Replacing the master with a second split view nests one split view directly inside the
    // other.
    split->setMasterViewController(nested);
    EXPECT_EQ(qdSplitViewController(*nested), split);
    EXPECT_EQ(qdSplitViewController(*detail), nested);
    // The navigation lookup climbs past both split views and reaches outer.
    EXPECT_EQ(qdNavigationController(*detail), outer);
}

TEST_F(ContainerProtocolTest, AddingGoesToTheNavigationStackAroundTheReceiver) {
    auto next = screen("N");
    // Outside any stack: nothing happens.
    auto lone = QDSplitViewController::initWithMasterViewControllerDetailViewController(screen("M"), screen("D"));
    // The lone split view has no navigation stack above it, so the call is dropped: next gains no
    // parent, style 5 goes unused, and the split view keeps its two children.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*lone, next, 5);
    EXPECT_FALSE(next->parentViewController());
    EXPECT_EQ(lone->viewControllers().size(), 2u);

    auto base = screen("A");
    auto stack = QDNavigationController::initWithRootViewController(base);
    auto split = QDSplitViewController::initWithMasterViewControllerDetailViewController(screen("M"), screen("D"));
    // The base is the stack's root, so sending the split view to it pushes the split view onto
    // that stack.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*base, split, 0);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    // Sent to the split view (or any controller in it), the controller is pushed onto the stack.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*split, next, 0);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{base, split, next}));
    // The stack reports three transition styles for its three controllers, and all of them are 0.
    EXPECT_EQ(stack->pushedTransitionStyles(), (std::vector<QDTransitionStyle>{0, 0, 0}));
    auto more = screen("X");
    // A request sent to the detail controller inside the split view still reaches the same stack,
    // and the style 2 it passes is the last style recorded.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*split->detailViewController(), more, 2);
    EXPECT_EQ(stack->vozViewController(), more);
    EXPECT_EQ(stack->pushedTransitionStyles().back(), 2);
    // The test clock moves on by 0.33 before the next push.
    advance(0.33);

    // The stack itself pushes.
    auto last = screen("L");
    // Sent to the stack itself, the request pushes onto that stack directly.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*stack, last, 0);
    EXPECT_EQ(stack->vozViewController(), last);
}

TEST_F(ContainerProtocolTest, RemovingPopsBelowTheControllerWithTheReverseDefaultStyle) {
    auto a = screen("A"), b = screen("B"), c = screen("C"), d = screen("D");
    auto stack = QDNavigationController::initWithRootViewController(a);
    auto delegate = std::make_shared<LoggingNavigationDelegate>(log);
    stack->setDelegate(delegate);
    // The stack now holds a, b, c, d.
    for (auto& s : {b, c, d}) stack->pushViewControllerWithTransitionStyle(s, 0);
    // The log entries from building the stack are thrown away, so the checks below see only what
    // the removals produce.
    log->take();

    // The root and a controller the stack does not hold: nothing.
    UIViewControllerQDContainer::removeSubcontroller(*a, a);
    UIViewControllerQDContainer::removeSubcontrollerWithTransitionStyle(*stack, screen("Z"), 5);
    // The receiver is a stray controller outside any stack, so d stays even though the stack holds
    // it.
    UIViewControllerQDContainer::removeSubcontroller(*screen("Z"), d);  // not inside any stack
    EXPECT_EQ(stack->viewControllers().size(), 4u);
    EXPECT_TRUE(log->take().empty());

    // Removing C takes D along and shows B; the last pop uses 4, the reverse of the default 5.
    UIViewControllerQDContainer::removeSubcontroller(*c, c);
    EXPECT_EQ(stack->viewControllers(), (QDNavigationController::ViewControllers{a, b}));
    // The log is read only after the clock moves on by 0.33, so the entries from both pops are in
    // it.
    advance(0.33);
    auto shows = log->take();
    std::vector<std::string> willShows;
    for (auto& e : shows)
        if (e.rfind("will-show", 0) == 0) willShows.push_back(e);
    EXPECT_EQ(willShows, (std::vector<std::string>{"will-show C 0", "will-show B 4"}));
    EXPECT_EQ(stack->visibleViewController(), b);
    // Both popped controllers lose their parent link.
    EXPECT_FALSE(c->parentViewController());
    EXPECT_FALSE(d->parentViewController());
}
