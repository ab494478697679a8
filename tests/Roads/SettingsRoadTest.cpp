// The settings road: the buyer finds About and feedback at the foot of the marketplace's
// home page (rows that run the main screen's script actions), reads the legal pages and
// clears the cache from About, logs in for feedback, and on My information binds the Sina
// account through the "分享设置" row and its web login.
#include "RoadTest.h"
#include "RoadFinders.h"

#include <string>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"
#include "Libraries/QDShell/QDXAboutViewController.h"
#include "Libraries/QDShell/QDXFeedbackViewController.h"
#include "Libraries/QDShell/QDXLegalViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDXScreens/Account/QDShareItemCell.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWebView.h"

namespace {

// The sharer id under which RLY keeps the bound Sina account's auth values; the "sina-bound" step
// reads the buyer's "account" back under it.
constexpr const char* kSettingsSinaSharer = "RLYSina";

// Fixture for the settings road, with a helper that brings the home page's foot into view and a
// check for the microblog web login. Both find their screens through onMainScreen.
class SettingsRoad : public road_test::RoadTest {
protected:
    // Scrolls the home page to its foot, where the row with the title is.
    void scrollHomeToRow(const std::string& title) {
        auto home = onMainScreen<QDXHomeViewController>();
        ASSERT_TRUE(home && home->tableView());
        auto table = home->tableView();
        // The page fills its table after start-up, so this waits for a section. Without that wait,
        // numberOfSections() - 1 below would be -1 on an empty table.
        ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() > 0; })) << "the home page loaded";
        // The target is the last row of the last section: with 3 sections whose last has 2 rows,
        // the rect of row (2, 1). Scrolling without animation and laying out at once puts that row
        // in place before waitForText looks for the title.
        const int64_t last = table->numberOfSections() - 1;
        ASSERT_GT(table->numberOfRowsInSection(last), 0);
        table->scrollRectToVisibleAnimated(
            table->rectForRowAtIndexPath(NSIndexPath(last, table->numberOfRowsInSection(last) - 1)), false);
        table->layoutIfNeeded();
        ASSERT_TRUE(waitForText(title)) << "the row at the page's foot";
    }
    // The microblog's web login, with its page loaded and showing a form.
    bool settingsWebLoginShown() const {
        // True only when all three hold: the login view is on the main screen, its web view has
        // finished loading, and its HTML contains a "<form" tag. So typing into 账户名 waits for the
        // form itself, not just the view.
        auto login = onMainScreen<RLYOAuthView>();
        auto web = login ? login->webView() : nullptr;
        return web && !web->isLoading() && web->pageHTML().find("<form") != std::string::npos;
    }
};

}  // namespace

TEST_F(SettingsRoad, AboutLegalPagesCacheFeedbackAndTheShareRow) {
    setRoad("settings");
    startUp();
    closeNotice();
    step("home-page-foot", [&] { scrollHomeToRow(LocalMarketplace::kAboutRowTitle); });
    step("about", [&] {
        ASSERT_TRUE(tap(LocalMarketplace::kAboutRowTitle));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXAboutViewController>() != nullptr; })) << "the about page";
        ASSERT_TRUE(waitForText("版权信息"));
        EXPECT_TRUE(showsText("清除缓存"));
    });
    step("legal-page", [&] {
        ASSERT_TRUE(tap("版权信息"));
        ASSERT_TRUE(waitUntil([&] {
            auto legal = onMainScreen<QDXLegalViewController>();
            return legal && legal->webView() && legal->webView()->window() && !legal->webView()->isLoading();
        })) << "the legal page";
        // The web view loading and sitting in a window was waited for above; this checks that the
        // screen is the one named "Legal".
        EXPECT_EQ(onMainScreen<QDXLegalViewController>()->name(), "Legal");
    });
    step("back-to-about", [&] {
        auto legal = onMainScreen<QDXLegalViewController>();
        // The pop goes through the navigation stack the legal page sits on. A null page or stack
        // fails the step instead of being dereferenced.
        auto stack = legal ? UIViewControllerQDNavigationController::qdNavigationController(*legal) : nullptr;
        ASSERT_TRUE(stack) << "the legal page on the about page's stack";
        stack->popViewController();
        ASSERT_TRUE(waitForText("清除缓存"));
    });
    step("clear-cache-asks", [&] {
        ASSERT_TRUE(tap("清除缓存"));
        ASSERT_TRUE(waitForText(QDXAboutViewController::kVerifyTitle));
    });
    step("cache-cleared", [&] {
        // Clearing needs the confirming 确定 under the kVerifyTitle prompt; kClearedText shows only
        // after that tap.
        ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
        ASSERT_TRUE(waitForText(QDXAboutViewController::kClearedText)) << "the cache cleared";
    });
    // Logs in through the My information toolbar entry, so the share row is looked for on that
    // screen.
    logInFromToolbar(QDXMainViewController::kMyInfoIndex);
    step("share-row", [&] {
        ASSERT_TRUE(waitForText("分享设置")) << "the share row on My information";
        std::shared_ptr<QDShareItemCell> row;
        // The text 分享设置 sits in a subview of the cell, so the loop climbs superviews until one
        // casts to QDShareItemCell. It stops when the root's null superview is reached.
        for (auto view = findText("分享设置"); view && !row; view = view->superview())
            row = std::dynamic_pointer_cast<QDShareItemCell>(view);
        ASSERT_TRUE(row && row->sinaBtn());
        ASSERT_TRUE(tapView(row->sinaBtn()));
        ASSERT_TRUE(waitUntil([&] { return settingsWebLoginShown(); })) << "Sina's web login";
    });
    step("sina-bound", [&] {
        ASSERT_TRUE(typeInto("账户名", kBuyer));
        ASSERT_TRUE(typeInto("密码", kBuyerPassword));
        ASSERT_TRUE(tap("授权"));
        ASSERT_TRUE(waitUntil([&] { return !onMainScreen<RLYOAuthView>(); })) << "the web login closes";
        // The account is stored after the web login closes, so this waits for the value before
        // comparing it. value_or("") then turns a missing value into a failed comparison rather
        // than an exception.
        ASSERT_TRUE(waitUntil([&] { return RLY::getAuthValueForKeyForSharer("account", kSettingsSinaSharer).has_value(); }));
        EXPECT_EQ(RLY::getAuthValueForKeyForSharer("account", kSettingsSinaSharer).value_or(""), kBuyer);
        ASSERT_TRUE(waitForText("分享设置"));
    });
    step("feedback", [&] {
        // Home shows the portal with the about page still on it; home again goes back to its root.
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitForText("清除缓存"));
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        // The second tap is judged by the about page's text going away.
        ASSERT_TRUE(waitUntil([&] { return !showsText("清除缓存"); })) << "the portal's root";
        scrollHomeToRow(LocalMarketplace::kFeedbackRowTitle);
        // ASSERT failures inside scrollHomeToRow return only from the helper. This check stops the
        // step here instead of tapping a row that never showed.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(LocalMarketplace::kFeedbackRowTitle));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXFeedbackViewController>() != nullptr; })) << "feedback";
        EXPECT_TRUE(waitForText(QDXFeedbackViewController::kSubmitTitle));
    });
}
