/*
 * Tests view-controller lifecycles. Logging controllers append each appearance, rotation and
 * memory-warning call to a shared string vector, so each test can compare the exact order in which
 * the calls arrive. The tests cover a container that forwards nothing to its children, form-sheet
 * and full-screen modal presentation, navigation push and pop, a bar that follows its top item,
 * the edit button item, the back button, and a full-screen navigation controller kept below the
 * status bar in every orientation. Timed transitions finish through advance(). Tests that show a
 * window hide it at the end.
 */
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// Appends "<name> <event>" to a log it does not own, so the vector must outlive the controller. It
// agrees to every orientation, which lets rotation calls reach it.
class LoggingController : public UIViewController {
public:
    explicit LoggingController(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void viewDidLoad() override { log_->push_back(name_ + " didLoad"); }
    // Only willAppear records the animated flag. That is how the tests tell an animated
    // presentation or push from an immediate one.
    void viewWillAppear(bool a) override { log_->push_back(name_ + " willAppear" + (a ? " animated" : "")); }
    void viewDidAppear(bool) override { log_->push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + " didDisappear"); }
    void didReceiveMemoryWarning() override { log_->push_back(name_ + " memoryWarning"); }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation, double) override { log_->push_back(name_ + " willRotate"); }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation) override { log_->push_back(name_ + " didRotate"); }

protected:
    std::vector<std::string>* log_;
    std::string name_;
};

// A container that forwards nothing automatically, like the app's containers.
class ManualContainer : public LoggingController {
public:
    using LoggingController::LoggingController;
    // Returning false stops the platform from sending appearance and rotation calls to this
    // container's children, so the container must send them itself.
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
};

using ControllerTest = UIKitTest;

}  // namespace

TEST_F(ControllerTest, ChildAddedByHandGetsOnlyTheCallsItsContainerSends) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>();
    auto container = std::make_shared<ManualContainer>(&log, "container");
    auto child = std::make_shared<LoggingController>(&log, "child");
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    // Clearing here drops the container's own load and appear entries, so the log holds only what
    // follows.
    log.clear();
    container->addChildViewController(child);
    // Asking for the child's view loads it, and that load is the only entry expected. Being added
    // under a visible container sends the child no appearance calls.
    container->view()->addSubview(child->view());
    child->didMoveToParentViewController(container.get());
    EXPECT_EQ(child->parentViewController(), container);
    EXPECT_EQ(log, (std::vector<std::string>{"child didLoad"}));
    // The container sends the calls itself.
    child->viewWillAppear(false);
    child->viewDidAppear(false);
    window->setHidden(true);  // the container disappears: the child hears nothing
    window->setHidden(false);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    // Hiding and showing the window reaches only the container. Removing the child from its parent
    // sends the child nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"child didLoad", "child willAppear", "child didAppear",
                                             "container willDisappear", "container didDisappear",
                                             "container willAppear", "container didAppear"}));
    // Memory warnings reach every controller; views stay loaded.
    log.clear();
    // The child's warning is found by searching rather than by exact order, because other
    // controllers log their warnings too. The container's view stays loaded.
    UIApplication::sharedApplication()->simulateMemoryWarning();
    EXPECT_NE(std::find(log.begin(), log.end(), "child memoryWarning"), log.end());
    EXPECT_TRUE(container->isViewLoaded());
    window->setHidden(true);
}

TEST_F(ControllerTest, FormSheetPresentationAndDismissal) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<LoggingController>(&log, "root");
    auto sheet = std::make_shared<LoggingController>(&log, "sheet");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    log.clear();
    // The style is set before presenting. It gives the sheet a 540 by 620 view and leaves the root
    // on screen.
    sheet->setModalPresentationStyle(UIModalPresentationFormSheet);
    root->presentModalViewControllerAnimated(sheet, true);
    EXPECT_EQ(root->modalViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root);
    EXPECT_EQ(sheet->view()->bounds().size, (CGSize{540, 620}));
    EXPECT_EQ(sheet->view()->window(), window);
    // Presenting loads the sheet and starts its appearance at once. didAppear waits until
    // kPresentationDuration has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"sheet didLoad", "sheet willAppear animated"}));
    advance(UIViewController::kPresentationDuration);
    EXPECT_EQ(log.back(), "sheet didAppear");
    // A form sheet leaves the presenting controller on screen: no disappear calls.
    EXPECT_EQ(std::count(log.begin(), log.end(), "root willDisappear"), 0);
    log.clear();
    // Dismissing without animation sends both disappear calls at once and takes the sheet's view
    // off the window.
    sheet->dismissModalViewControllerAnimated(false);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet willDisappear", "sheet didDisappear"}));
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_EQ(sheet->view()->window(), nullptr);

    // Full screen: the presenting controller goes and comes back.
    log.clear();
    auto full = std::make_shared<LoggingController>(&log, "full");
    // An unanimated full-screen presentation removes the root's view from the window at once, and
    // dismissing puts it back.
    root->presentModalViewControllerAnimated(full, false);
    EXPECT_EQ(root->view()->window(), nullptr);
    root->dismissModalViewControllerAnimated(false);
    EXPECT_EQ(root->view()->window(), window);
    // In both directions the presented controller's call comes first in each pair, and both
    // will-calls come before both did-calls.
    EXPECT_EQ(log, (std::vector<std::string>{"full didLoad", "full willAppear", "root willDisappear", "full didAppear",
                                             "root didDisappear", "full willDisappear", "root willAppear",
                                             "full didDisappear", "root didAppear"}));
    window->setHidden(true);
}

TEST_F(ControllerTest, NavigationControllerPushesAndPopsWithAppearanceCalls) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>();
    auto first = std::make_shared<LoggingController>(&log, "first");
    auto second = std::make_shared<LoggingController>(&log, "second");
    auto nav = UINavigationController::navigationControllerWithRootViewController(first);
    first->setTitle("一");
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_EQ(first->navigationController(), nav);
    // The window height of 1004 less the 44-point navigation bar leaves the root's content 960
    // points.
    EXPECT_EQ(first->view()->frame().size.height, 1004 - 44);
    log.clear();
    nav->pushViewControllerAnimated(second, true);
    EXPECT_EQ(nav->topViewController(), second);
    // An animated push loads the new controller and sends the old one willDisappear and the new
    // one an animated willAppear at once. The remaining calls wait for the transition.
    EXPECT_EQ(log, (std::vector<std::string>{"second didLoad", "first willDisappear", "second willAppear animated"}));
    advance(UINavigationController::kTransitionDuration);
    EXPECT_EQ(log.back(), "second didAppear");
    // Once kTransitionDuration has passed, the old controller's view is out of the hierarchy.
    EXPECT_EQ(first->view()->superview(), nullptr);
    log.clear();
    // An immediate pop returns the popped controller and sends all four calls together, again with
    // both will-calls first.
    EXPECT_EQ(nav->popViewControllerAnimated(false), second);
    EXPECT_EQ(log, (std::vector<std::string>{"second willDisappear", "first willAppear", "second didDisappear",
                                             "first didAppear"}));
    // With only the root left, a pop returns null.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    EXPECT_EQ(second->parentViewController(), nullptr);
    nav->setNavigationBarHidden(true);
    // With the bar hidden, the content gets the whole 1004 points.
    EXPECT_EQ(first->view()->frame().size.height, 1004);
    // Rotation goes to the top controller after the window's root agrees.
    log.clear();
    EXPECT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    // The frame is already 1024 by 748 right after the call, while willRotate and didRotate are
    // logged once 0.4 seconds have passed.
    EXPECT_EQ(first->view()->frame().size, (CGSize{1024, 748}));
    advance(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"first willRotate", "first didRotate"}));
    EXPECT_EQ(first->interfaceOrientation(), UIInterfaceOrientationLandscapeLeft);
    window->setHidden(true);
}

TEST_F(ControllerTest, TheNavigationBarFollowsItsTopItem) {
    auto first = std::make_shared<UIViewController>();
    auto second = std::make_shared<UIViewController>();
    auto nav = UINavigationController::navigationControllerWithRootViewController(first);
    // The push is immediate, so second is the top item without any time advancing.
    nav->pushViewControllerAnimated(second, false);
    auto bar = nav->navigationBar();
    ASSERT_TRUE(bar);
    // An item set after the controller is on the stack shows at once, and goes again.
    auto spinner = std::make_shared<UIView>(CGRectMake(0, 0, 20, 20));
    // The item wraps a custom view. Setting it on the top item puts that view in the bar at once,
    // and clearing it takes the view out.
    second->navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(spinner));
    EXPECT_EQ(spinner->superview(), bar);
    second->navigationItem()->setTitle("二");
    EXPECT_EQ(bar->titleLabel()->text(), "二");
    second->navigationItem()->setRightBarButtonItem(nullptr);
    EXPECT_EQ(spinner->superview(), nullptr);
    // Items below the top one change nothing on show; once popped, an item is not followed.
    first->navigationItem()->setTitle("一");
    EXPECT_EQ(bar->titleLabel()->text(), "二");
    // An unanimated pop switches the bar to first's item at once, and the bar shows the title that
    // was set while first was below.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(bar->titleLabel()->text(), "一");
    second->navigationItem()->setTitle("旧");
    EXPECT_EQ(bar->titleLabel()->text(), "一");
}

TEST_F(ControllerTest, TheEditButtonTogglesEditingAndShowsTheMode) {
    std::vector<std::string> log;
    struct EditingController : UIViewController {
        std::vector<std::string>* log = nullptr;
        // The base call keeps the controller's editing state changing. The override only records
        // each call together with its animated flag.
        void setEditingAnimated(bool editing, bool animated) override {
            UIViewController::setEditingAnimated(editing, animated);
            log->push_back(std::string(editing ? "edit" : "done") + (animated ? " animated" : ""));
        }
    };
    auto controller = std::make_shared<EditingController>();
    controller->log = &log;
    auto nav = UINavigationController::navigationControllerWithRootViewController(controller);
    auto item = controller->editButtonItem();
    EXPECT_EQ(controller->editButtonItem(), item) << "made once";
    controller->navigationItem()->setRightBarButtonItem(item);
    // The item's view must be a button, because the later checks compare its title and its enabled
    // state with the item's.
    auto button = std::dynamic_pointer_cast<UIButton>(item->itemView());
    ASSERT_TRUE(button);
    auto bar = nav->navigationBar();  // loads the navigation controller's view, bar and all
    EXPECT_EQ(button->superview(), bar);
    EXPECT_EQ(item->title(), "编辑");
    EXPECT_EQ(item->style(), UIBarButtonItemStyleBordered);

    // sendAction acts like a tap: it turns editing on with animation and switches the item to the
    // Done style and title.
    item->sendAction();
    EXPECT_TRUE(controller->isEditing());
    EXPECT_EQ(item->title(), "完成");
    EXPECT_EQ(item->style(), UIBarButtonItemStyleDone);
    EXPECT_EQ(button->currentTitle(), "完成") << "the bar's button follows at once";
    // Setting editing from code is logged without animation, and the bar's button goes back to the
    // edit title.
    controller->setEditing(false);
    EXPECT_EQ(button->currentTitle(), "编辑");
    EXPECT_EQ(log, (std::vector<std::string>{"edit animated", "done"}));

    // Disabled, the item's button is disabled too and a tap does nothing.
    item->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    // A disabled item ignores the send, so editing stays off.
    item->sendAction();
    EXPECT_FALSE(controller->isEditing());
}

TEST_F(ControllerTest, APushedControllerGetsABackButtonThatPops) {
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto first = std::make_shared<UIViewController>();
    first->setTitle("账号设置");
    auto second = std::make_shared<UIViewController>();
    auto nav = UINavigationController::navigationControllerWithRootViewController(first);
    window->setRootViewController(nav);
    auto bar = nav->navigationBar();
    EXPECT_FALSE(bar->backButton()) << "nothing to go back to";
    nav->pushViewControllerAnimated(second, false);
    auto back = bar->backButton();
    ASSERT_TRUE(back);
    // The back button takes its title from the controller below, here first's title.
    EXPECT_EQ(back->currentTitle(), "账号设置");
    bar->layoutIfNeeded();
    // After layout the back button sits 5 points from the bar's left edge.
    EXPECT_EQ(back->frame().origin.x, 5);
    // A left item, or an item that hides the back button, takes its place.
    second->navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("左", UIBarButtonItemStylePlain, nullptr, ""));
    EXPECT_FALSE(bar->backButton());
    second->navigationItem()->setLeftBarButtonItem(nullptr);
    ASSERT_TRUE(bar->backButton());
    // The item below names the button with its back item, else "返回" without a title.
    first->navigationItem()->setBackBarButtonItem(std::make_shared<UIBarButtonItem>("回去", UIBarButtonItemStylePlain, nullptr, ""));
    // first's title is cleared, so "返回" is the only title left once the back item is removed.
    first->navigationItem()->setTitle("");
    // Changes to an item below the top are not shown on their own, so the bar is refreshed to pick
    // them up.
    bar->refresh();
    EXPECT_EQ(bar->backButton()->currentTitle(), "回去");
    first->navigationItem()->setBackBarButtonItem(nullptr);
    bar->refresh();
    EXPECT_EQ(bar->backButton()->currentTitle(), "返回");

    // The tap goes through the bar's real button. The pop is then given time to finish before the
    // top controller and the missing back button are checked.
    ASSERT_TRUE(UITouchInjector::tap(bar->backButton()));
    advance(1);
    EXPECT_EQ(nav->topViewController(), first);
    EXPECT_FALSE(bar->backButton());
    window->setHidden(true);
}

// A navigation controller laid out under the status bar keeps its bar below it, in every
// orientation, so the bar's items are whole and take taps; the content still reaches the
// screen's edges.
TEST_F(ControllerTest, AFullScreenNavigationControllerKeepsItsBarBelowTheStatusBar) {
    std::vector<std::string> log;
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<LoggingController>(&log, "root");
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    struct Viewer : UIViewController {
        int done = 0;
        void finish() { ++done; }
        bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    };
    auto viewer = std::make_shared<Viewer>();
    // Both the viewer and its navigation controller ask for full-screen layout. The content then
    // reaches the screen's top while the bar stays clear of the status bar.
    viewer->setWantsFullScreenLayout(true);
    auto doneItem = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemDone, nullptr, "");
    // The action holds the viewer weakly. If the viewer is gone, a tap does nothing.
    doneItem->setActionBlock([v = std::weak_ptr<Viewer>(viewer)](NSObject*, NSObject*) {
        if (auto viewer = v.lock()) viewer->finish();
    });
    viewer->navigationItem()->setLeftBarButtonItem(doneItem);
    viewer->setTitle("2 / 4");
    auto nav = UINavigationController::navigationControllerWithRootViewController(viewer);
    nav->setWantsFullScreenLayout(true);
    root->presentModalViewControllerAnimated(nav, false);

    struct Case {
        UIInterfaceOrientation orientation;
        CGSize screen;
    };
    // The first case needs no rotation because the status bar is already portrait. The last case
    // returns the app to portrait.
    const Case cases[] = {{UIInterfaceOrientationPortrait, {768, 1024}},
                          {UIInterfaceOrientationLandscapeLeft, {1024, 768}},
                          {UIInterfaceOrientationLandscapeRight, {1024, 768}},
                          {UIInterfaceOrientationPortrait, {768, 1024}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        if (c.orientation != UIApplication::sharedApplication()->statusBarOrientation()) {
            EXPECT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(c.orientation));
            advance(0.4);
        }
        window->layoutIfNeeded();
        EXPECT_EQ(nav->view()->bounds().size, c.screen);  // the presented view covers the screen
        auto bar = nav->navigationBar();
        // The bar starts at y 20 and is 44 high, so the content is 64 shorter than the screen:
        // 1024 − 64 = 960 in portrait and 768 − 64 = 704 in landscape.
        EXPECT_EQ(bar->frame(), CGRectMake(0, 20, c.screen.width, 44));
        EXPECT_EQ(viewer->view()->frame().size, CGSizeMake(c.screen.width, c.screen.height - 64));
        // The bar is nowhere under the status bar, and its Done takes a tap.
        const CGRect barOnScreen = bar->convertRectToView(bar->bounds(), nullptr);
        // The bar's rectangle in screen space must not overlap the status bar's frame at all.
        EXPECT_TRUE(CGRectIsEmpty(CGRectIntersection(barOnScreen, UIApplication::sharedApplication()->statusBarFrame())));
        auto done = doneItem->itemView();
        ASSERT_TRUE(done && done->window());
        // The count is read before the tap, so every orientation must add exactly one call.
        const int before = viewer->done;
        // The tap aims at the Done view's centre in window coordinates, so it reaches the item
        // only through hit testing.
        UITouchInjector::tapAt(window, done->convertPointToView({CGRectGetMidX(done->bounds()), CGRectGetMidY(done->bounds())}, nullptr));
        EXPECT_EQ(viewer->done, before + 1);
    }
    // With the status bar hidden the bar goes up to the top.
    UIApplication::sharedApplication()->setStatusBarHidden(true);
    window->layoutIfNeeded();
    // After the status bar is hidden, the navigation view is marked for layout and laid out again
    // before its bar is checked at y 0.
    nav->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(nav->navigationBar()->frame().origin.y, 0);
    UIApplication::sharedApplication()->setStatusBarHidden(false);
    root->dismissModalViewControllerAnimated(false);
    window->setHidden(true);
}
