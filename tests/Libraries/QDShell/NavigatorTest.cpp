// The navigator with real containers: scripts on the main screen and the portal (only the
// selectors allowed for scripts), the target names over nested stacks, "app" URLs, screens
// shown with extra information and wrapping, the app schemes, the table rows' route, and
// the main-screen helper.
#include "NavigatorTestSupport.h"

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/QDXNavigator.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace navigator_test;

namespace {

using Strings = std::vector<std::string>;

// The app's screens in a window: the main screen whose toolbar shows the outer stack; on
// it the portal (root) and a split whose detail is an inner stack rooted in `deep`.
class NavigatorContainersTest : public NavigatorTest {
protected:
    // Installs the navigator first, then builds the chain that targets are resolved along. The
    // main screen becomes the window's and QDOrientation's root, outer is the toolbar content with
    // the portal at its root, and the split is pushed on outer with inner as its detail.
    void SetUp() override {
        NavigatorTest::SetUp();
        navigator = std::make_shared<QDXNavigator>();
        QDUINavigator::setNavigator(navigator);
        main = makeMainScreen();
        portal = std::make_shared<QDXPortalViewController>();
        main->portal = portal;
        outer = QDNavigationController::initWithRootViewController(portal);
        main->toolbar->setContentViewControllerWithTransitionStyle(outer, 0);
        window->setRootViewController(main);
        QDOrientation::setRootViewController(main);
        master = std::make_shared<UIViewController>();
        deep = std::make_shared<UIViewController>();
        inner = QDNavigationController::initWithRootViewController(deep);
        split = QDSplitViewController::initWithMasterViewControllerDetailViewController(master, inner);
        outer->pushViewControllerWithTransitionStyle(split, 0);
        // settle lets the push finish, and takeCalls drops the calls made during setup, so each
        // test sees only its own.
        settle();
        takeCalls();
    }
    // Advances time by half a second, so transitions started by an action have run before the test
    // looks at the stacks.
    void settle() { advance(0.5); }

    // Builds an action with defaults (no target, no source view, style 0); the factory takes the
    // style before the source view, so the arguments are reordered here.
    std::shared_ptr<QDURLAction> action(const std::string& url, std::optional<std::string> target = std::nullopt,
                                        std::shared_ptr<UIView> source = nullptr, QDTransitionStyle style = 0) {
        return QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(url, std::move(target), style,
                                                                             std::move(source));
    }
    // Opens through whichever navigator is currently installed rather than the fixture's field,
    // then settles, and answers whether the action was handled.
    bool open(const std::shared_ptr<QDURLAction>& a) {
        bool opened = QDUINavigator::navigator()->openURLAction(a);
        settle();
        return opened;
    }
    // The innermost screen's view, the usual source from which targets are resolved by walking
    // outward.
    std::shared_ptr<UIView> deepView() { return deep->view(); }

    std::shared_ptr<QDXNavigator> navigator;
    std::shared_ptr<QDXMainViewController> main;
    std::shared_ptr<QDXPortalViewController> portal;
    // inner is the nearest stack to deep; outer holds the portal and, on top of it, the split.
    std::shared_ptr<QDNavigationController> outer, inner;
    std::shared_ptr<QDSplitViewController> split;
    std::shared_ptr<UIViewController> master, deep;
};

// A script action is "script:" followed by the JSON object holding the selector and its arguments.
std::string scriptURL(const std::string& json) { return "script:" + json; }

}  // namespace

TEST_F(NavigatorContainersTest, ScriptsRunWithCoercedArgumentsOnTheirTargets) {
    struct Row {
        std::string script;
        std::optional<std::string> target;
        std::vector<std::string> expected;
    };
    // Arguments are coerced to the selector's parameters. For example, "3" becomes 3, "abc"
    // becomes 0, "1" and true both give 1, a missing flag gives 0, and 2.9 gives 2. Surplus
    // arguments are dropped, and a dictionary reaches changeToCategory: whole.
    const Row rows[] = {
        {R"({"selector":"gotoModulePageWithType:animated:","arguments":["3",true]})", "_main", {"module 3 1"}},
        {R"({"selector":"gotoModulePageWithType:animated:","arguments":["abc","1"]})", "_main", {"module 0 1"}},
        {R"({"selector":"gotoModulePageWithType:animated:","arguments":[7]})", "_main", {"module 7 0"}},
        {R"({"selector":"gotoModulePageWithType:animated:"})", "_main", {"module 0 0"}},
        {R"({"selector":"gotoModulePageWithType:","arguments":[2.9]})", "_main", {"module 2"}},
        {R"({"selector":"showAboutInfo","arguments":[1,2,3]})", "_main", {"about"}},  // surplus ignored
        {R"({"selector":"showFeedback"})", "_main", {"feedback"}},
        {R"({"selector":"chatWithUserNick:","arguments":["小明"]})", "_main", {"chat 小明"}},
        {R"({"selector":"changeToCategory:","arguments":[{"id":16,"name":"鞋"}]})", "_portal",
         {R"(category {"id":16,"name":"鞋"})"}},
        {R"({"selector":"changeToCategory:","arguments":["16"]})", "_portal", {R"(category "16")"}},
        {R"({"selector":"resetPortal"})", "_portal", {"reset portal"}},
        {R"({"selector":"goToRechargeCenter"})", "_portal", {"recharge center"}},
    };
    for (const Row& row : rows) {
        // Without a source view: the main screen through the helper, the portal through it.
        EXPECT_TRUE(open(action(scriptURL(row.script), row.target))) << row.script;
        EXPECT_EQ(takeCalls(), row.expected) << row.script;
    }
    // The script URL form, with the target in the URL.
    EXPECT_TRUE(open(action("script://x?_selector=gotoModulePageWithType%3Aanimated%3A&_arguments=%5B%225%22%2C0%5D"
                            "&_target=_main")));
    EXPECT_EQ(takeCalls(), Strings{"module 5 0"});
}

TEST_F(NavigatorContainersTest, OnlySelectorsAllowedForScriptsRun) {
    struct Row {
        std::string script;
        std::optional<std::string> target;
    };
    // Each row must fail with no call: a selector may be registered yet not allowed, allowed on
    // one container only, or have no container without a source view.
    const Row rows[] = {
        {R"({"selector":"showChargeControllerWithChargeType:","arguments":[12]})", "_main"},  // registered, not allowed
        {R"({"selector":"toolbarController"})", "_main"},
        {R"({"selector":"reloadPortal"})", "_portal"},
        {R"({"selector":"showAboutInfo"})", "_portal"},  // allowed on the main screen only
        {R"({"selector":"dealloc"})", "_main"},          // not registered
        {R"({"selector":"showAboutInfo"})", "_parent"},  // no container without a source view
        {R"({"selector":"showAboutInfo"})", "_nowhere"},
        {R"({"arguments":[1]})", "_main"},  // no selector
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(open(action(scriptURL(row.script), row.target))) << row.script;
        EXPECT_TRUE(takeCalls().empty()) << row.script;
    }
    // A stack is no script container even when a script names an allowed selector.
    EXPECT_FALSE(open(action(scriptURL(R"({"selector":"showAboutInfo"})"), "_parent", deepView())));
    // allowsScriptSelector answers per container: the main screen allows chatWithUserNick: but not
    // the portal getter, and inner refuses even showAboutInfo.
    EXPECT_FALSE(QDXNavigator::allowsScriptSelector(*inner, "showAboutInfo"));
    EXPECT_TRUE(QDXNavigator::allowsScriptSelector(*main, "chatWithUserNick:"));
    EXPECT_FALSE(QDXNavigator::allowsScriptSelector(*main, "portalViewController"));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NavigatorContainersTest, TargetNamesSelectContainersAlongTheChain) {
    struct Row {
        std::optional<std::string> target;
        std::shared_ptr<UIViewController> expected;
    };
    // From deep: nil, empty and _parent give the nearest stack, inner. _voz gives outer and _self
    // gives deep itself. _detail and _right give the split's detail, _master and _left its master,
    // and _tab the toolbar. _top and unknown names give nothing.
    const Row rows[] = {
        {std::nullopt, inner}, {"", inner},          {"_parent", inner},  {"_voz", outer},
        {"_self", deep},       {"_tab", main->toolbar}, {"_detail", inner}, {"_right", inner},
        {"_master", master},   {"_left", master},    {"_main", main},     {"_portal", portal},
        {"_top", nullptr},     {"_nowhere", nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(navigator->containerViewControllerForTargetInView(row.target, deepView()), row.expected)
            << row.target.value_or("nil");

    // Without a source view only the portal and the main screen are found, through the helper.
    for (const char* target : {"_parent", "_voz", "_self", "_tab", "_detail", "_master"})
        EXPECT_EQ(navigator->containerViewControllerForTargetInView(target, nullptr), nullptr) << target;
    EXPECT_EQ(navigator->containerViewControllerForTargetInView("_portal", nullptr), portal);
    EXPECT_EQ(navigator->containerViewControllerForTargetInView("_main", nullptr), main);

    // The first portal on the chain wins over the main screen's.
    auto otherPortal = std::make_shared<QDXPortalViewController>();
    auto otherStack = QDNavigationController::initWithRootViewController(otherPortal);
    EXPECT_EQ(navigator->portalViewControllerForView(otherPortal->view()), otherPortal);
    EXPECT_EQ(navigator->mainViewControllerForView(otherPortal->view()), main) << "the helper's";

    // The plain navigator finds nothing and opens nothing.
    auto plain = std::make_shared<QDUINavigator>();
    EXPECT_EQ(plain->containerViewControllerForTargetInView("_parent", deepView()), nullptr);
    EXPECT_FALSE(plain->openURLAction(action("https://item.quenda.test/item.htm?id=1")));
}

TEST_F(NavigatorContainersTest, ScreensGoToTheContainerTheTargetNames) {
    // The top of a stack, that is, the screen pushed last.
    auto pushedOnto = [](const std::shared_ptr<QDNavigationController>& stack) {
        return stack->viewControllers().back();
    };
    // "_parent" pushes onto the inner stack, "_voz" onto the outer one, with the style.
    ASSERT_TRUE(open(action("https://item.quenda.test/item.htm?id=1", "_parent", deepView(), 5)));
    // An item page comes wrapped in a QDStepNavigationController whose root holds the id taken
    // from the URL query.
    auto first = std::dynamic_pointer_cast<QDStepNavigationController>(pushedOnto(inner));
    ASSERT_NE(first, nullptr) << "the item page comes wrapped in a step stack";
    EXPECT_EQ(std::dynamic_pointer_cast<QDXItemDetailHomeController>(first->rootViewController())->itemId, "1");
    // pushedTransitionStyles records the style of each push, so the action's style 5 must reach
    // inner.
    EXPECT_EQ(inner->pushedTransitionStyles().back(), 5);

    ASSERT_TRUE(open(action("https://search.quenda.test/search?q=a", "_voz", deepView(), 2)));
    EXPECT_NE(std::dynamic_pointer_cast<QDItemSearchSplitViewController>(pushedOnto(outer)), nullptr);
    EXPECT_EQ(outer->pushedTransitionStyles().back(), 2);
    // Popping restores the split as outer's top before the next case.
    outer->popViewControllerWithTransitionStyle(0);
    settle();

    // "_master" has no stack of its own: its screen goes onto the stack around the split.
    ASSERT_TRUE(open(action("https://shop.quenda.test/shop.htm?nick=n", "_master", deepView())));
    EXPECT_NE(std::dynamic_pointer_cast<QDShopSplitViewController>(pushedOnto(outer)), nullptr);
    outer->popViewControllerWithTransitionStyle(0);
    settle();

    // "_tab" makes the screen the toolbar's content.
    ASSERT_TRUE(open(action("tablepage://h/p", "_tab", deepView())));
    EXPECT_NE(std::dynamic_pointer_cast<QDXPageTableViewController>(main->toolbar->contentViewController()), nullptr);

    // A target that names nothing shows nothing and says so.
    auto before = inner->viewControllers();
    auto content = main->toolbar->contentViewController();
    // Both an unknown target and _parent without a source view answer false, and leave inner and
    // the toolbar content as they were.
    EXPECT_FALSE(open(action("https://item.quenda.test/item.htm?id=2", "_nowhere", deepView())));
    EXPECT_FALSE(open(action("https://item.quenda.test/item.htm?id=2", "_parent", nullptr)));
    EXPECT_EQ(inner->viewControllers(), before);
    EXPECT_EQ(main->toolbar->contentViewController(), content);
}

TEST_F(NavigatorContainersTest, PortalActionsWithoutSourceViewGoOntoThePortalStack) {
    // As push payloads are opened.
    ASSERT_TRUE(open(action("https://shop.m.quenda.test/shop/shop_index.htm?shop_id=9", "_portal")));
    auto shop = std::dynamic_pointer_cast<QDShopSplitViewController>(outer->viewControllers().back());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopId, "9");

    // A launching action for the portal first brings the main screen to its home module.
    ASSERT_TRUE(open(action("quenda://go/item?id=5", "_portal")));
    EXPECT_EQ(takeCalls(), (Strings{"module 0 0"}));
    auto item = std::dynamic_pointer_cast<QDStepNavigationController>(outer->viewControllers().back());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<QDXItemDetailHomeController>(item->rootViewController())->itemId, "5");

    // A module path switches the main screen, whatever the caller's target.
    ASSERT_TRUE(open(action("zozivazo://go/my_orders/succeeded/", "_portal")));
    EXPECT_EQ(takeCalls(), (Strings{"module 8 0"}));
    EXPECT_FALSE(open(action("quenda://go/nothing_here", "_portal")));
    EXPECT_FALSE(open(action("quenda://elsewhere/item?id=5", "_portal")));
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NavigatorContainersTest, ExtraInformationAndWrapping) {
    auto withInfo = action("https://item.quenda.test/item.htm?id=7", "_parent", deepView(), 5);
    // _current_index reaches the item screen: it lands in the root's extraInfo, and the screen
    // records the whole dictionary as JSON.
    withInfo->setExtraInfo(Value::dictionary({{"_current_index", Value(3)}}));
    ASSERT_TRUE(open(withInfo));
    auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(inner->viewControllers().back());
    ASSERT_NE(steps, nullptr);
    auto home = std::dynamic_pointer_cast<QDXItemDetailHomeController>(steps->rootViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->extraInfo["_current_index"].intValue(), 3);
    EXPECT_EQ(takeCalls(), (Strings{R"(extra info {"_current_index":3})"}));

    // Without extra information the screen is not asked.
    ASSERT_TRUE(open(action("https://item.quenda.test/item.htm?id=8", "_parent", deepView(), 5)));
    EXPECT_TRUE(takeCalls().empty());

    // A screen that does not take it is shown all the same.
    auto search = action("https://search.quenda.test/search?q=b", "_parent", deepView());
    search->setExtraInfo(Value::dictionary({{"a", Value(1)}}));
    EXPECT_TRUE(open(search));
    EXPECT_NE(std::dynamic_pointer_cast<QDItemSearchSplitViewController>(inner->viewControllers().back()), nullptr);
}

TEST_F(NavigatorContainersTest, WebPagesAndAppURLs) {
    // An http page opens the in-app browser, unless the action skips the web.
    auto skipping = action("http://www.quenda.test/page", "_parent", deepView());
    // Skipping the web refuses the browser for a page with no native screen, so nothing is pushed
    // and open answers false.
    skipping->setSkipWeb(true);
    auto before = inner->viewControllers();
    EXPECT_FALSE(open(skipping));
    EXPECT_EQ(inner->viewControllers(), before);
    ASSERT_TRUE(open(action("http://www.quenda.test/page", "_parent", deepView())));
    auto browser = std::dynamic_pointer_cast<QDWebBroswerViewController>(inner->viewControllers().back());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->url, "http://www.quenda.test/page");
    // A native screen is opened also when the action skips the web.
    auto native = action("http://item.quenda.test/item.htm?id=3", "_parent", deepView());
    native->setSkipWeb(true);
    EXPECT_TRUE(open(native));
    // No screen for https pages and unknown schemes.
    EXPECT_FALSE(open(action("https://www.quenda.test/page", "_parent", deepView())));
    EXPECT_FALSE(open(action("ftp://www.quenda.test/page", "_parent", deepView())));
    EXPECT_FALSE(open(action("not a url", "_parent", deepView())));

    // Only the two listed schemes count as openable from here on. Each row records its open URL
    // when that URL's scheme is openable, otherwise its install URL when that is https, otherwise
    // nothing, and then open answers false.
    URLOpener::setOpenableSchemes(std::vector<std::string>{"quendaapp", "https"});
    struct Row {
        const char* url;
        bool opened;
        const char* recorded;
    };
    const Row rows[] = {
        {"app://x?_open_url=quendaapp%3A%2F%2Fitem%3Fid%3D1&_install_url=https%3A%2F%2Fstore.test%2Fapp", true,
         "quendaapp://item?id=1"},
        {"app://x?_open_url=otherapp%3A%2F%2Fitem&_install_url=https%3A%2F%2Fstore.test%2Fapp", true,
         "https://store.test/app"},
        {"app://x?_install_url=https%3A%2F%2Fstore.test%2Fapp", true, "https://store.test/app"},
        {"app://x?_open_url=otherapp%3A%2F%2Fitem&_install_url=ftp%3A%2F%2Fstore.test", false, nullptr},
        {"app://x", false, nullptr},
        {"app://x?_open_url=not%20a%20url", false, nullptr},
    };
    for (const Row& row : rows) {
        // Cleared per row, so openedURLs holds only that row's call.
        URLOpener::clearOpenedURLs();
        EXPECT_EQ(open(action(row.url, "_parent", deepView())), row.opened) << row.url;
        EXPECT_EQ(URLOpener::openedURLs(), row.recorded ? Strings{row.recorded} : Strings{}) << row.url;
    }
    // A capitalized App scheme is not handled even though its open URL is https, and a null URL is
    // refused.
    EXPECT_FALSE(navigator->handleAppURL(NSURL::URLWithString("App://x?_open_url=https%3A%2F%2Fa.test")));
    EXPECT_FALSE(navigator->handleAppURL(nullptr));
}

TEST_F(NavigatorContainersTest, TappedTableRowsOpenTheirURLsFromTheTable) {
    auto rows = std::make_shared<TableViewController>();
    // Two rows: an item URL with a native screen, and an https page without one.
    rows->setDataSource(ListDataSource::dataSourceWithItems(
        {TableTextItem::itemWithText("Item", "https://item.quenda.test/item.htm?id=42"),
         TableTextItem::itemWithText("Nowhere", "https://www.quenda.test/")}));
    inner->pushViewControllerWithTransitionStyle(rows, 0);
    settle();
    // Taps through the injector, then runs the main loop until idle so the row's selection reaches
    // the navigator; an ASSERT failing inside the lambda ends only the lambda.
    auto tap = [&](int64_t row) {
        auto cell = rows->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        NSRunLoop::mainRunLoop()->runUntilIdle();
    };
    tap(0);
    EXPECT_EQ(inner->pushedTransitionStyles().back(), 5) << "the default style for a URL without one";
    settle();
    auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(inner->viewControllers().back());
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<QDXItemDetailHomeController>(steps->rootViewController())->itemId, "42");
    inner->popViewControllerWithTransitionStyle(0);
    settle();
    // Counted after popping, so the second tap can be judged by stack size alone.
    auto count = inner->viewControllers().size();
    tap(1);
    settle();
    EXPECT_EQ(inner->viewControllers().size(), count) << "a page without screen opens nothing";
}

TEST_F(NavigatorContainersTest, URLsInsideURLsAreFollowedOnlySoDeep) {
    std::string url = "https://item.quenda.test/item.htm?id=9";
    // Four levels of _nav_url, each percent-encoding the one inside, still lead to the item page.
    for (int i = 0; i < 4; ++i) url = "zozivazo://go?_nav_url=" + QueryString::stringForHttpRequest(url);
    EXPECT_TRUE(open(action(url, "_parent", deepView())));
    std::string deepURL = "https://item.quenda.test/item.htm?id=9";
    // Forty unencoded levels go past the depth the navigator follows, so nothing opens and
    // viewControllerForURL answers nullptr.
    for (int i = 0; i < 40; ++i) deepURL = "zozivazo://go?_nav_url=" + deepURL;
    EXPECT_FALSE(open(action(deepURL, "_parent", deepView())));
    EXPECT_EQ(navigator->viewControllerForURL("quenda://x?_nav_url=" + deepURL), nullptr);
}

TEST_F(NavigatorTest, TheHelperAnswersOnlyAStoredMainScreen) {
    // Nothing is stored yet, so both accessors answer nullptr.
    EXPECT_EQ(QDXVozContainerHelper::mainViewController(), nullptr);
    EXPECT_EQ(QDXVozContainerHelper::toolbarController(), nullptr);

    auto other = std::make_shared<UIViewController>();
    // A controller that is not a main screen is not answered back, and neither is a toolbar.
    QDXVozContainerHelper::setMainViewController(other);
    EXPECT_EQ(QDXVozContainerHelper::mainViewController(), nullptr) << "not a main screen";
    EXPECT_EQ(QDXVozContainerHelper::toolbarController(), nullptr);

    // The screen from makeMainScreen is answered without this test calling setMainViewController.
    auto main = makeMainScreen();
    EXPECT_EQ(QDXVozContainerHelper::mainViewController(), main);
    EXPECT_EQ(QDXVozContainerHelper::toolbarController(), main->toolbar);

    main.reset();  // kept without being owned
    EXPECT_EQ(QDXVozContainerHelper::mainViewController(), nullptr);

    // The installed navigator: a plain one until the app installs its own.
    EXPECT_FALSE(QDUINavigator::navigator()->isKindOf<QDXNavigator>());
    auto app = std::make_shared<QDXNavigator>();
    QDUINavigator::setNavigator(app);
    EXPECT_EQ(QDUINavigator::navigator(), app);
    // QDXNavigator::navigator() is a separate class-level instance, the same on every call, not
    // the one installed through setNavigator.
    EXPECT_NE(QDXNavigator::navigator(), app) << "the class's own second navigator";
    EXPECT_EQ(QDXNavigator::navigator(), QDXNavigator::navigator());
}
