// The account settings screens against loopback servers playing both services: the
// bound accounts in and out of editing, unbinding, and binding a new account from the
// add screen through the web login.
#include "Libraries/QDRelayer/Relayer/Settings/RLYServTypeController.h"
#include "Libraries/QDRelayer/Relayer/Settings/RLYShareController.h"
#include "MicroblogTestSupport.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

class AccountScreens : public MicroblogTest {
protected:
    std::shared_ptr<RLYShareController> screen;
    std::shared_ptr<UINavigationController> navigation;

    // Both loopback services are started before any test binds or logs in.
    void SetUp() override {
        MicroblogTest::SetUp();
        playSina();
        playDouban();
    }
    void TearDown() override {
        // Dismisses a screen still presented, as after a failed assertion, so the next test starts
        // with a free root; advance lets the dismissal finish.
        if (navigation && navigation->presentingViewController()) {
            navigation->dismissModalViewControllerAnimated(false);
            advance(1);
        }
        navigation.reset();
        screen.reset();
        MicroblogTest::TearDown();
    }

    // Binds the service as its OAuth flow would have: token, account name, registration.
    void bind(const std::string& sharerId, std::optional<std::string> account) {
        // A null account leaves the account name unset, which the rows then show as "default".
        storeAccessToken(sharerId);
        if (account) RLY::setAuthValueForKeyForSharer(*account, "account", sharerId);
        RLY::registerAuthorizedService(oauthSharer(NSClassFromString(sharerId)));
    }
    // The host's part: the account screen inside a navigation controller, presented.
    void present() {
        // The account screen is grouped and presented as a form sheet, then one loop turn lets it
        // appear.
        screen = RLYShareController::initWithStyle(UITableViewStyleGrouped);
        navigation = std::make_shared<UINavigationController>(screen);
        navigation->setModalPresentationStyle(UIModalPresentationFormSheet);
        root->presentModalViewControllerAnimated(navigation, false);
        advance(1);
    }
    void toggleEditing() {
        // The assertion only ends this helper; the calling test keeps running after a failed tap.
        ASSERT_TRUE(UITouchInjector::tap(screen->editButtonItem()->itemView()));
        advance(1);
    }

    // What the table shows: a section's row texts joined by " | ", sections by " / ".
    static std::string shown(const std::shared_ptr<UITableViewController>& controller) {
        auto table = controller->tableView();
        // Lays out first so visible rows have cells; a row without one shows "?".
        table->layoutIfNeeded();
        std::string out;
        for (int64_t s = 0; s < table->numberOfSections(); ++s) {
            if (s) out += " / ";
            for (int64_t r = 0; r < table->numberOfRowsInSection(s); ++r) {
                auto cell = table->cellForRowAtIndexPath({s, r});
                out += (r ? " | " : "") + (cell ? cell->textLabel()->text() : std::string("?"));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(AccountScreens, SectionsAndRowsForEachNumberOfAccountsInAndOutOfEditing) {
    struct Row {
        std::vector<std::pair<std::string, std::optional<std::string>>> bound;
        std::string normal, editing;
    } rows[] = {
        {{}, "添加新帐号", ""},
        {{{"RLYSina", "微博用户"}}, "微博用户 / 添加新帐号", "微博用户"},
        {{{"RLYSina", "微博用户"}, {"RLYDouban", std::nullopt}}, "微博用户 | default", "微博用户 | default"},
    };
    for (const auto& row : rows) {
        for (const auto& [sharerId, account] : row.bound) bind(sharerId, account);
        // Cleared so lastAlert reports only what this pass raised.
        UIAlertView::resetForTesting();
        present();
        SCOPED_TRACE(row.normal);
        EXPECT_EQ(screen->title(), "账号设置");
        EXPECT_EQ(screen->shareServiceList(), RLY::sharedService());
        EXPECT_EQ(screen->shareServiceList().size(), 2u);
        EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), screen->editButtonItem());
        EXPECT_EQ(shown(screen), row.normal);
        bool accounts = !row.bound.empty();
        EXPECT_EQ(screen->editButtonItem()->isEnabled(), accounts);
        if (accounts) toggleEditing();
        else screen->setEditingAnimated(true, true);  // the disabled button cannot do it
        advance(1);
        EXPECT_TRUE(screen->isEditing());
        EXPECT_EQ(shown(screen), row.editing);
        EXPECT_EQ(lastAlert(), accounts ? "" : " / no account needs to edit / OK");
        screen->setEditingAnimated(false, true);
        advance(1);
        EXPECT_EQ(shown(screen), row.normal);
        EXPECT_EQ(screen->editButtonItem()->isEnabled(), accounts);
        if (row.bound.size() == 1) {
            // Account rows show the service's icon; only they can be edited.
            auto table = screen->tableView();
            auto account = table->cellForRowAtIndexPath({0, 0});
            auto add = table->cellForRowAtIndexPath({1, 0});
            EXPECT_TRUE(account->imageView()->image());
            EXPECT_EQ(account->selectionStyle(), UITableViewCellSelectionStyleNone);
            EXPECT_EQ(account->reuseIdentifier(), "Cell");
            EXPECT_EQ(add->reuseIdentifier(), "Create");
            EXPECT_TRUE(add->imageView()->image());
            // Only the account section's rows are editable; the add row is not.
            EXPECT_TRUE(screen->tableViewCanEditRowAtIndexPath(table.get(), {0, 0}));
            EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(table.get(), {1, 0}));
            RenderedView(ScreenRenderer::renderDisplay(1)).save("AccountScreens_oneAccount");
        }
        // Dismissed each pass so the next pass can present a new screen.
        navigation->dismissModalViewControllerAnimated(false);
        advance(1);
    }
}

TEST_F(AccountScreens, UnbindingTheLastAccountWhileEditingLogsOutAndBringsTheAddRowBackAfterwards) {
    bind("RLYSina", "微博用户");
    present();
    toggleEditing();
    auto cell = screen->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell && cell->editingControl());
    RenderedView(ScreenRenderer::renderDisplay(1)).save("AccountScreens_editing");
    // Tapping the editing control reveals the delete button; the confirmation then unbinds.
    ASSERT_TRUE(UITouchInjector::tap(cell->editingControl()));
    ASSERT_TRUE(UITouchInjector::tap(cell->deleteConfirmationButton()));
    advance(1);
    // Unbinding removes the token, secret and account name, deregisters the service and leaves
    // zero sections while editing is on.
    EXPECT_EQ(stored("accessKey", "RLYSina"), std::nullopt);
    EXPECT_EQ(stored("accessSecret", "RLYSina"), std::nullopt);
    EXPECT_EQ(stored("account", "RLYSina"), std::nullopt);
    EXPECT_EQ(RLY::authorizedService()->count("RLYSina"), 0u);
    EXPECT_TRUE(screen->accountDictionary().empty());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_EQ(screen->numberOfSectionsInTableView(screen->tableView().get()), 0);

    // Leaving editing brings the add row back and keeps the edit button disabled with no accounts
    // left.
    toggleEditing();
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(screen->editButtonItem()->isEnabled());
    EXPECT_EQ(shown(screen), "添加新帐号");
}

TEST_F(AccountScreens, UnbindingOutOfEditingKeepsTheTableWhole) {
    // A swipe deletes a row without editing: the add row comes in beside the rest.
    bind("RLYSina", "微博用户");
    bind("RLYDouban", "豆友");
    present();
    EXPECT_EQ(shown(screen), "微博用户 | 豆友");
    CGRect row = screen->tableView()->rectForRowAtIndexPath({0, 1});
    // The row's rect is moved into window coordinates because the drag is injected into the
    // window.
    row = screen->tableView()->convertRectToView(row, nullptr);
    // A leftward drag of 120 points from near the row's right edge shows its delete button without
    // editing.
    UITouchInjector::drag(window, {CGRectGetMaxX(row) - 20, CGRectGetMidY(row)}, {CGRectGetMaxX(row) - 140, CGRectGetMidY(row)});
    auto swiped = screen->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(swiped && swiped->showingDeleteConfirmation());
    ASSERT_TRUE(UITouchInjector::tap(swiped->deleteConfirmationButton()));
    advance(1);
    EXPECT_EQ(stored("accessKey", "RLYDouban"), std::nullopt);
    // Out of editing the add section returns at once, leaving two sections.
    EXPECT_EQ(shown(screen), "微博用户 / 添加新帐号");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
}

TEST_F(AccountScreens, TheAddScreenBindsAnUnboundServiceAndGoesBack) {
    bind("RLYSina", "微博用户");
    present();
    // Section 1 holds the add row, since one account is bound.
    ASSERT_TRUE(UITouchInjector::tap(screen->tableView()->cellForRowAtIndexPath({1, 0})));
    advance(1);
    auto add = std::dynamic_pointer_cast<RLYServTypeController>(navigation->topViewController());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title(), "添加新帐号");
    EXPECT_EQ(add->tableView()->style(), UITableViewStyleGrouped);
    EXPECT_EQ(add->shareServiceList(), screen->shareServiceList());
    // Only the unbound service is listed.
    EXPECT_EQ(shown(add), "豆瓣社区");
    EXPECT_TRUE(add->tableView()->cellForRowAtIndexPath({0, 0})->imageView()->image());
    ASSERT_TRUE(navigation->navigationBar()->backButton()) << "the way back without binding";
    EXPECT_EQ(navigation->navigationBar()->backButton()->currentTitle(), "账号设置");
    RenderedView shot(ScreenRenderer::renderDisplay(1));
    shot.save("AccountScreens_add");
    // A point below the single row, converted to screen coordinates for the rendered shot.
    CGRect below = add->tableView()->convertRectToView(CGRectMake(20, 200, 10, 10), nullptr);
    EXPECT_TRUE(pixelNear(shot.at(below.origin.x, below.origin.y), {249, 249, 249, 255}, 2)) << "the table's ground";

    // A tap starts Douban's authorisation, marked to authorise only.
    ASSERT_TRUE(UITouchInjector::tap(add->tableView()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(waitForWebLogin());
    auto binding = std::dynamic_pointer_cast<RLYOAuthSharer>(shownWebLogin()->delegate());
    ASSERT_TRUE(binding);
    track(binding);
    EXPECT_EQ(binding->className(), "RLYDouban");
    EXPECT_TRUE(binding->isOnlyAuthorize());
    // The callback with a token completes the flow; the loop runs until the service reports itself
    // authorised.
    returnToCallback("oauth_token=drt");
    ASSERT_TRUE(runUntil([&] { return !authorizedIds.empty(); }));
    advance(1);
    EXPECT_EQ(authorizedIds, (std::vector<std::string>{"RLYDouban"}));
    // Once bound, the service leaves the add list, auto-share is on and the add screen pops back.
    EXPECT_TRUE(add->serviceDictionary().empty());
    EXPECT_TRUE(binding->shouldAutoShare());
    EXPECT_EQ(navigation->topViewController(), screen) << "back on the account screen";
    EXPECT_EQ(shown(screen), "微博用户 | 豆友 & 朋友");
}

TEST_F(AccountScreens, NothingToAddWithBothBoundAndTitlesThatCannotBeToldApart) {
    bind("RLYSina", "微博用户");
    bind("RLYDouban", "豆友");
    auto add = RLYServTypeController::initWithStyle(UITableViewStyleGrouped);
    add->setShareServiceList(RLY::sharedService());
    add->view();
    // With both services bound there is nothing to add and no rows.
    EXPECT_TRUE(add->serviceDictionary().empty());
    EXPECT_EQ(add->tableView()->numberOfRowsInSection(0), 0);

    // Two services of one title ("测试"): a tap cannot tell which is meant, so nothing starts.
    auto twins = RLYServTypeController::initWithStyle(UITableViewStyleGrouped);
    twins->setShareServiceList({RLYTestSharer::staticClass(), RLYTestOnlineSharer::staticClass()});
    auto twinsNavigation = std::make_shared<UINavigationController>(twins);
    root->presentModalViewControllerAnimated(twinsNavigation, false);
    advance(1);
    EXPECT_EQ(shown(twins), "测试 | 测试");
    // Tapping either twin starts no login, so no view becomes current.
    ASSERT_TRUE(UITouchInjector::tap(twins->tableView()->cellForRowAtIndexPath({0, 1})));
    advance(1);
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    // This second presentation is not covered by TearDown, so it is dismissed here.
    twinsNavigation->dismissModalViewControllerAnimated(false);
    advance(1);
}

TEST_F(AccountScreens, TheSwitchActionAndTheBackAction) {
    bind("RLYSina", "微博用户");
    present();
    auto toggle = std::make_shared<UISwitch>();
    // The switch's tag is the account row, 0 being the one bound account.
    toggle->setTag(0);
    toggle->setOn(true);
    Value args[] = {Value(toggle)};
    bool ok = false;
    // Called by name, with ok showing the selector was found and run.
    screen->performSelector("switchValueChanged:", args, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(RLYSharer::sharerOfClass(NSClassFromString("RLYSina"))->shouldAutoShare());
    toggle->setOn(false);
    screen->switchValueChanged(toggle);
    EXPECT_FALSE(RLYSharer::sharerOfClass(NSClassFromString("RLYSina"))->shouldAutoShare());
    // Tag 5 has no account, so the change is ignored.
    toggle->setTag(5);  // no account there: nothing
    screen->switchValueChanged(toggle);

    // The back action dismisses the presented navigation, so TearDown finds nothing left to
    // dismiss.
    screen->backAction();
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(screen->view()->window());
}
