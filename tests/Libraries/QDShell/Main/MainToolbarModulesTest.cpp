// The main screen's toolbar and module switching, with the login gate and the payment
// guard as stand-ins the tests answer: the toolbar entries, the launch, the module table,
// the guards, the re-taps and the voz-up entry.
#include <gtest/gtest.h>

#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXNavigationSplitController.h"
#include "Libraries/QDUI/Views/QDAvatarButton.h"
#include "Libraries/QDUI/Views/QDToolbarItem.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "MainScreenTestSupport.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"
#include "Support/QDUI/TransitionStyleRecorder.h"

#include <filesystem>

namespace {

// One toolbar entry as the test expects it. width is checked only for fixed spaces, and an empty
// badge means no notification name.
struct MainToolbarEntry {
    QDToolbarItemType type;
    double width;  // fixed spaces
    const char* badge;
    bool indicator;
};

// Checks each of the nineteen items against the table. It then checks that the two custom views
// are the avatar button and the search bar at their sizes, and that the toolbar controller holds
// the same list.
TEST_F(MainScreenTest, ToolbarHoldsTheNineteenEntriesInOrder) {
    const MainToolbarEntry expected[] = {
        {QDToolbarItemTypeButton, 0, "", false},
        {QDToolbarItemTypeFixedSpace, 11, "", false},
        {QDToolbarItemTypeCustomView, 0, "", false},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "cart_notification_QDNotificationCountView", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "fav_notification_QDNotificationCountView", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "hollo_notification_QDNotificationCountView", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeButton, 0, "", true},
        {QDToolbarItemTypeFixedSpace, 4, "", false},
        {QDToolbarItemTypeFlexibleSpace, 0, "", false},
        {QDToolbarItemTypeCustomView, 0, "", false},
        {QDToolbarItemTypeFixedSpace, 16, "", false},
    };
    const auto& items = main->qdToolbarItems();
    // Sizes are compared first, so the index loop below never reads past either array.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->type(), expected[i].type);
        // Other item types are not held to any width.
        if (expected[i].type == QDToolbarItemTypeFixedSpace) EXPECT_EQ(items[i]->width(), expected[i].width);
        EXPECT_EQ(items[i]->badgeNotificationName(), expected[i].badge);
        EXPECT_EQ(items[i]->selectionIndicatorEnabled(), expected[i].indicator);
    }
    // Index 2 and index 17 are the table's two custom-view entries.
    EXPECT_EQ(items[2]->customView(), main->myAvatarButton());
    EXPECT_EQ(main->myAvatarButton()->frame().size, CGSizeMake(50, 50));
    EXPECT_EQ(items[17]->customView(), main->searchBar());
    EXPECT_EQ(main->searchBar()->frame().size, CGSizeMake(298, 30));
    EXPECT_EQ(main->toolbarController()->items(), items);
}

// Home is index 0 and opens without the gate, so no login is pending after launch.
TEST_F(MainScreenTest, LaunchShowsThePortalWithoutAnimation) {
    showMain();
    EXPECT_EQ(content(), main->portalNavigationController());
    EXPECT_EQ(main->portalNavigationController()->viewControllers().front(), main->portalViewController());
    EXPECT_EQ(selectedIndex(), 0);
    EXPECT_TRUE(MainTestGate::logins().empty());
}

// What a module number selects once the login (when asked) lets the user in.
struct MainModuleCase {
    // module is the number passed to the main screen, index the toolbar entry expected, and gated
    // whether a login request must be pending.
    int64_t module;
    int32_t index;
    bool gated;
};

TEST_F(MainScreenTest, ModuleNumbersSelectTheirToolbarEntryAndContent) {
    // Several numbers share an entry: 3 and 4 both select 6, and 5 to 8 all select 8. Numbers
    // outside the table, such as 15 and -1, fall back to home at 0 with no login.
    const MainModuleCase cases[] = {
        {0, 0, false},  {1, 2, true},   {2, 4, true},   {3, 6, true},  {4, 6, true},   {5, 8, true},
        {6, 8, true},   {7, 8, true},   {8, 8, true},   {9, 10, true}, {10, 12, true}, {11, 14, false},
        {15, 0, false}, {-1, 0, false},
    };
    showMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        // From history, so that every case is a change of module.
        main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
        advance(1);
        main->gotoModulePageWithTypeAnimated(c.module, false);
        // The login request is already pending before any answer, so the count is taken here.
        EXPECT_EQ(MainTestGate::logins().size(), c.gated ? 1u : 0u);
        // With nothing pending this runs no completion, so ungated cases take the same path.
        answerLogins(true);
        advance(1);
        EXPECT_EQ(selectedIndex(), c.index);
        std::shared_ptr<UIViewController> expected;
        // Maps the expected index to the stack it shows. An index not listed would leave expected
        // null and fail the check.
        switch (c.index) {
            case 0: expected = main->portalNavigationController(); break;
            case 2: expected = main->myInfoStepNavigationController(); break;
            case 4: expected = main->cartNavigationController(); break;
            case 6: expected = main->favNavigationSplitController(); break;
            case 8: expected = main->tradeStepNavigationController(); break;
            case 10: expected = main->traceNavigationController(); break;
            case 12: expected = main->chirpyNavigationController(); break;
            case 14: expected = main->historyNavigationController(); break;
        }
        EXPECT_EQ(content(), expected);
    }
}

// The row selected in the split's master list: 1 after the trades-to-send module, 0 after the
// phone charge module.
int64_t mainSelectedRow(const std::shared_ptr<QDXNavigationSplitController>& split) {
    return split->masterController()->selectedIndexPath().row();
}

// The trade stacks are pushed one deep first, so popping them back to one screen shows they were
// prepared.
TEST_F(MainScreenTest, TradeModuleIsPreparedAtOnceAndShownOnlyAfterTheLogin) {
    showMain();
    auto trades = main->tradeNavigationSplitController();
    trades->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    main->tradeStepNavigationController()->pushViewControllerAnimated(std::make_shared<UIViewController>(), false);
    advance(1);

    // Before the gate answers, both stacks are popped and row 1 is selected, while the toolbar and
    // content stay on home.
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleTradesToSend, true);
    // Prepared before the login answers.
    EXPECT_EQ(trades->viewControllers().size(), 1u);
    EXPECT_EQ(main->tradeStepNavigationController()->viewControllers().size(), 1u);
    EXPECT_EQ(mainSelectedRow(trades), 1);
    ASSERT_EQ(MainTestGate::logins().size(), 1u);
    EXPECT_EQ(selectedIndex(), 0);
    EXPECT_EQ(content(), main->portalNavigationController());

    // A cancelled login leaves the previous module.
    answerLogins(false);
    advance(1);
    EXPECT_EQ(selectedIndex(), 0);
    EXPECT_EQ(content(), main->portalNavigationController());

    // Asked again, a yes answer switches to the trade entry, whose row 1 detail was made with
    // tradeType 1.
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleTradesToSend, true);
    answerLogins(true);
    advance(1);
    EXPECT_EQ(selectedIndex(), QDXMainViewController::kTradeIndex);
    EXPECT_EQ(content(), main->tradeStepNavigationController());
    // Row 1 of section 0 is the row selected above.
    auto detail = std::dynamic_pointer_cast<QDStepNavigationController>(
        trades->detailControllerAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(detail);
    auto list = std::dynamic_pointer_cast<MainTestScreen>(detail->rootViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tradeType, 1);
}

// Each case names a split, a row, which MainTestScreen field its root screen carries, and the
// value. Favourites rows give favoriteType 1 then 0, and charge rows give type 1, 3, then 2.
TEST_F(MainScreenTest, ModuleScreensAreMadeWithTheirTypes) {
    auto favourites = main->favNavigationSplitController();
    auto charge = main->chargeNavigationSplitController();
    const struct {
        std::shared_ptr<QDXNavigationSplitController> split;
        int64_t row;
        // A pointer to member, so one case table covers both favoriteType and type.
        int64_t MainTestScreen::*field;
        int64_t value;
    } cases[] = {
        {favourites, 0, &MainTestScreen::favoriteType, 1}, {favourites, 1, &MainTestScreen::favoriteType, 0},
        {charge, 0, &MainTestScreen::type, 1},             {charge, 1, &MainTestScreen::type, 3},
        {charge, 2, &MainTestScreen::type, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(
            c.split->detailControllerAtIndexPath(NSIndexPath::indexPathForRowInSection(c.row, 0)));
        ASSERT_TRUE(steps);
        auto screen = std::dynamic_pointer_cast<MainTestScreen>(steps->rootViewController());
        ASSERT_TRUE(screen);
        // Reads the member through the pointer; for favourites row 0 it reads favoriteType and
        // expects 1.
        EXPECT_EQ((*screen).*c.field, c.value);
    }
}

// Both switches, by module number and by toolbar tap, are kept as questions. Nothing moves, not
// even a login request, until each block runs.
TEST_F(MainScreenTest, PaymentGuardHoldsEverySwitchUntilItRunsTheBlock) {
    showMain();
    MainTestGuard::paying() = true;
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    main->toolbarController()->toolbar()->setSelectedIndex(QDXMainViewController::kCartIndex);
    advance(1);
    ASSERT_EQ(MainTestGuard::questions().size(), 2u);
    EXPECT_TRUE(MainTestGate::logins().empty());
    EXPECT_EQ(content(), main->portalNavigationController());
    EXPECT_EQ(selectedIndex(), 0);

    // The user leaves the payment: the guard runs the blocks.
    MainTestGuard::paying() = false;
    // Running the first block finishes the history switch, which needs no login.
    MainTestGuard::questions()[0]->invoke();
    advance(1);
    EXPECT_EQ(content(), main->historyNavigationController());
    // The cart switch asks for its login only once its block runs, so the answer must come after
    // invoke.
    MainTestGuard::questions()[1]->invoke();
    answerLogins(true);
    advance(1);
    EXPECT_EQ(content(), main->cartNavigationController());
    EXPECT_EQ(selectedIndex(), QDXMainViewController::kCartIndex);
}

// The classes are removed after init. History, which is ungated, still opens, while the gated cart
// leaves history showing.
TEST_F(MainScreenTest, WithoutTheGuardOrTheGateClasses) {
    showMain();
    standIns->remove(QDXMainViewController::kPaymentGuardClass);
    standIns->remove(QDXMainViewController::kAuthorizerClass);
    // No guard: no payment shows; no gate: a gated module never opens.
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    advance(1);
    EXPECT_EQ(content(), main->historyNavigationController());
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleCart, false);
    advance(1);
    EXPECT_EQ(content(), main->historyNavigationController());
}

// The recorder on the portal stack captures the transition style of the push below.
TEST_F(MainScreenTest, ChargeModulesAskOnlyForTheLoginAndPushTheVozUpSplit) {
    showMain();
    auto watch = std::make_shared<TransitionStyleRecorder>();
    auto portal = main->portalNavigationController();
    portal->setDelegate(watch);
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    advance(1);

    // The charge module asks for the session login, not the full one.
    main->gotoModulePageWithType(QDXMainViewController::kModulePhoneCharge);
    EXPECT_TRUE(MainTestGate::logins().empty());
    ASSERT_EQ(MainTestGate::sessionLogins().size(), 1u);
    // Answered by hand, because mainAnswerLogins runs only the full-login list.
    MainTestGate::sessionLogins()[0](true);
    advance(1);
    // The charge split is pushed onto the portal stack with a fade, and the selection goes back to
    // home at 0 with row 0 chosen.
    EXPECT_EQ(content(), portal);
    EXPECT_EQ(selectedIndex(), 0);
    ASSERT_EQ(portal->viewControllers().size(), 2u);
    EXPECT_EQ(portal->viewControllers().back(), main->chargeNavigationSplitController());
    ASSERT_FALSE(watch->styles.empty());
    EXPECT_EQ(watch->styles.back(), QDTransitionStyleFade);
    EXPECT_EQ(mainSelectedRow(main->chargeNavigationSplitController()), 0);
    portal->setDelegate(nullptr);
}

// A tap on the selected entry first takes its stack back to its root with style 4.
TEST_F(MainScreenTest, RetappingTheSelectedEntry) {
    showMain();
    auto toolbar = main->toolbarController()->toolbar();
    // Cart is gated, so each tap on it is followed by an answer.
    toolbar->setSelectedIndex(QDXMainViewController::kCartIndex);
    answerLogins(true);
    advance(1);
    auto cart = main->cartNavigationController();
    auto cartWatch = std::make_shared<TransitionStyleRecorder>();
    cart->setDelegate(cartWatch);
    cart->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    // A second tap on the selected cart entry pops its stack to the root, and the recorder sees
    // the slide-right style.
    toolbar->setSelectedIndex(QDXMainViewController::kCartIndex);
    answerLogins(true);
    advance(1);
    EXPECT_EQ(cart->viewControllers().size(), 1u);
    ASSERT_FALSE(cartWatch->styles.empty());
    EXPECT_EQ(cartWatch->styles.back(), QDTransitionStyleSlideRight);
    EXPECT_EQ(content(), cart);
    cart->setDelegate(nullptr);

    // The trade entry pops the split inside its step stack.
    toolbar->setSelectedIndex(QDXMainViewController::kTradeIndex);
    answerLogins(true);
    advance(1);
    auto trades = main->tradeNavigationSplitController();
    trades->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    toolbar->setSelectedIndex(QDXMainViewController::kTradeIndex);
    answerLogins(true);
    advance(1);
    EXPECT_EQ(trades->viewControllers().size(), 1u);

    // My information is not popped.
    toolbar->setSelectedIndex(QDXMainViewController::kMyInfoIndex);
    answerLogins(true);
    advance(1);
    auto myInfo = main->myInfoStepNavigationController();
    myInfo->pushViewControllerAnimated(std::make_shared<UIViewController>(), false);
    advance(1);
    toolbar->setSelectedIndex(QDXMainViewController::kMyInfoIndex);
    answerLogins(true);
    advance(1);
    // Both screens remain: re-tapping My information leaves its stack as it was.
    EXPECT_EQ(myInfo->viewControllers().size(), 2u);

    // Home: back to the portal at its root.
    toolbar->setSelectedIndex(0);
    advance(1);
    auto portal = main->portalNavigationController();
    portal->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    // A second tap on home pops the portal stack; home needs no login.
    toolbar->setSelectedIndex(0);
    advance(1);
    EXPECT_EQ(portal->viewControllers().size(), 1u);
    EXPECT_EQ(content(), portal);
}

}  // namespace

namespace {

// The helper is made with the nick, given the main screen as its delegate, and started. The switch
// to the messaging entry waits for the login answer.
TEST_F(MainScreenTest, ChatStartsTheHelperAndTheChatReachesTheMessagingTab) {
    showMain();
    main->chatWithUserNick("seller");
    ASSERT_EQ(MainTestChatHelper::made().size(), 1u);
    auto helper = MainTestChatHelper::made()[0];
    EXPECT_EQ(helper->nick, "seller");
    EXPECT_TRUE(helper->started);
    EXPECT_EQ(helper->delegate, main);
    answerLogins(true);
    advance(1);
    EXPECT_EQ(content(), main->chirpyNavigationController());

    // The helper calls back by name; the tab gets the chat 0.33 s later.
    Value id[] = {Value("hollo-7")};
    // Calls the delegate by selector name with one string argument, as the helper would.
    helper->delegate->performSelector("openChatViewWithTargetUserId:", id);
    auto tab = std::dynamic_pointer_cast<MainTestScreen>(main->chirpyViewController());
    ASSERT_TRUE(tab);
    // Nothing has arrived 0.3 s in. 0.05 s later the 0.33 s delay has passed, and the tab's detail
    // is a chat made with the id.
    advance(0.3);
    EXPECT_FALSE(tab->detail);
    advance(0.05);
    auto chat = std::dynamic_pointer_cast<MainTestScreen>(tab->detail);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->madeWith, "hollo-7");
}

// While history shows, the screens on the portal and item search stacks are hidden. They still get
// the rotation call, and the portal screen also has a say in turning.
TEST_F(MainScreenTest, HiddenPortalAndSearchStacksFollowTheRotation) {
    showMain();
    auto onPortal = std::make_shared<MainTestScreen>();
    main->portalNavigationController()->pushViewControllerWithTransitionStyle(onPortal, QDTransitionStyleNone);
    auto onSearch = std::make_shared<MainTestScreen>();
    main->itemSearchNavigationController()->pushViewControllerWithTransitionStyle(onSearch, QDTransitionStyleNone);
    advance(1);
    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    advance(1);
    main->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationLandscapeLeft, 0.3);
    EXPECT_EQ(onPortal->rotationAnimations, 1);
    EXPECT_EQ(onSearch->rotationAnimations, 1);

    // The hidden portal stack has a say in the turning; the shown one speaks through the toolbar.
    EXPECT_TRUE(main->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    onPortal->turns = false;
    // One refusing screen is enough for the main screen to refuse.
    EXPECT_FALSE(main->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    auto history = std::dynamic_pointer_cast<MainTestScreen>(main->historyViewController());
    ASSERT_TRUE(history);
    onPortal->turns = true;
    history->turns = false;
    EXPECT_FALSE(main->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    // shouldAutorotate answers yes even though history still refuses the orientation.
    EXPECT_TRUE(main->shouldAutorotate());
}

// The controls clicked on the main screen's page, in order.
std::vector<std::string> mainClicks(const std::string& home) {
    std::vector<std::string> out;
    for (const auto& record : trackedRecords(home)) {
        auto f = trace_test::fields(record);
        if (f.size() >= 5 && f[3] == "2101" && f[2] == "Page_Home") out.push_back(f[4]);
    }
    return out;
}

TEST_F(MainScreenTest, ToolbarSelectionsAndSearchesRecordTheirControls) {
    // Maps the main screen's class to the page name Home, so its records carry Page_Home.
    QDUserTrack::registerClassNameToPageMap(Value::dictionary({{"QDXMainViewController", Value("Home")}}));
    showMain();
    auto toolbar = main->toolbarController()->toolbar();
    // Each gated index needs an answer. Home at 0 needs none, and the extra answer there runs
    // nothing.
    for (int32_t index : {2, 4, 6, 8, 10, 12, 14, 0}) {
        toolbar->setSelectedIndex(index);
        answerLogins(true);
        advance(1);
    }
    // Type 0 records ItemSearch and type 1 records ShopSearch.
    main->gotoSearchForType("手机", 0);
    main->gotoSearchForType("手机", 1);
    main->showFeedback();
    // The launch records a Home click before the taps, so Home appears twice.
    const std::vector<std::string> expected = {
        "Page_Home_Button-Home",         // the launch
        "Page_Home_Button-MyInformation", "Page_Home_Button-ShoppingCart", "Page_Home_Button-Favorite",
        "Page_Home_Button-OrderManage",   "Page_Home_Button-Logistics",    "Page_Home_Button-Hollo",
        "Page_Home_Button-ViewHistory",   "Page_Home_Button-Home",         "Page_Home_Button-ItemSearch",
        "Page_Home_Button-ShopSearch",    "Page_Home_Button-Feedback",
    };
    EXPECT_EQ(mainClicks(home.path()), expected);
}

// The toolbar as drawn: its pattern, the selected module's icon and the search field.
class MainScreenLook : public MainScreenTest {
protected:
    // Remembers the resource directory before the base set-up. After it, the named pictures are
    // copied from there into the directory then in effect, overwriting files of the same name.
    void SetUp() override {
        repositoryResources_ = ApplicationEnvironment::resourcesDirectory();
        MainScreenTest::SetUp();
        std::vector<std::string> names = {"toolbar_home.png", "toolbar_avatar_default.png", "tabbar_bkg_pattern.png",
                                          "toolbar_selection_indicator.png", "toolbar_search_field_bkg.png",
                                          "toolbar_search_type_button_bkg.png"};
        // Each of the six glyphs gets three pictures, plain, highlighted and selected, e.g.
        // toolbar_icon_cart_selected.png.
        for (const char* glyph : {"cart", "fav", "trade", "logistics", "qv", "history"}) {
            for (const char* state : {"", "_highlighted", "_selected"})
                names.push_back(std::string("toolbar_icon_") + glyph + state + ".png");
        }
        for (const auto& name : names) {
            std::filesystem::copy_file(repositoryResources_ + "/" + name,
                                       ApplicationEnvironment::resourcesDirectory() + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

private:
    std::string repositoryResources_;
};

TEST_F(MainScreenLook, ToolbarShowsThePatternAndTheSelectedModule) {
    main = QDXMainViewController::init();  // made after the pictures are in the bundle
    // The new instance is hooked to the helper and the orientation root, as the base set-up did
    // for the first one.
    QDXVozContainerHelper::setMainViewController(main);
    QDOrientation::setRootViewController(main);
    showMain();
    main->toolbarController()->toolbar()->setSelectedIndex(QDXMainViewController::kCartIndex);
    answerLogins(true);
    advance(1);
    // Renders the whole window and saves the picture under the given name.
    RenderedView shot(*window);
    shot.save("MainScreenLook_cart");
    auto cartButton = main->toolbarController()->toolbar()->itemViews()[QDXMainViewController::kCartIndex];
    // Converted to window coordinates, the space the rendered shot uses.
    const CGRect cart = cartButton->convertRectToView(cartButton->bounds(), nullptr);
    // The selected cart icon is orange; the strip around it is the dark pattern.
    EXPECT_GT(shot.countDiffering(cart, {44, 48, 54, 255}, 30), 20);
    // A point 30 to the right of the button and 5 above its bottom must lie within 8 of the
    // pattern colour.
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(cart) + 30, CGRectGetMaxY(cart) - 5), {44, 48, 54, 255}, 8));
}

}  // namespace
