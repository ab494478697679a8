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

namespace {

struct MainToolbarEntry {
    QDToolbarItemType type;
    double width;  // fixed spaces
    const char* badge;
    bool indicator;
};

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
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->type(), expected[i].type);
        if (expected[i].type == QDToolbarItemTypeFixedSpace) EXPECT_EQ(items[i]->width(), expected[i].width);
        EXPECT_EQ(items[i]->badgeNotificationName(), expected[i].badge);
        EXPECT_EQ(items[i]->selectionIndicatorEnabled(), expected[i].indicator);
    }
    EXPECT_EQ(items[2]->customView(), main->myAvatarButton());
    EXPECT_EQ(main->myAvatarButton()->frame().size, CGSizeMake(50, 50));
    EXPECT_EQ(items[17]->customView(), main->searchBar());
    EXPECT_EQ(main->searchBar()->frame().size, CGSizeMake(298, 30));
    EXPECT_EQ(main->toolbarController()->items(), items);
}

TEST_F(MainScreenTest, LaunchShowsThePortalWithoutAnimation) {
    showMain();
    EXPECT_EQ(content(), main->portalNavigationController());
    EXPECT_EQ(main->portalNavigationController()->viewControllers().front(), main->portalViewController());
    EXPECT_EQ(selectedIndex(), 0);
    EXPECT_TRUE(MainTestGate::logins().empty());
}

// What a module number selects once the login (when asked) lets the user in.
struct MainModuleCase {
    int64_t module;
    int32_t index;
    bool gated;
};

TEST_F(MainScreenTest, ModuleNumbersSelectTheirToolbarEntryAndContent) {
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
        EXPECT_EQ(MainTestGate::logins().size(), c.gated ? 1u : 0u);
        answerLogins(true);
        advance(1);
        EXPECT_EQ(selectedIndex(), c.index);
        std::shared_ptr<UIViewController> expected;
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

}  // namespace
