// The full-screen recent-contact list: its empty label, rows, the modal chat, the help
// page and the mobile-app suggestion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HolloUserTestSupport.h"
#include "Libraries/QDHollo/Chat/QDChatViewController.h"
#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"
#include "Libraries/QDHollo/Contacts/QDChirpyViewController.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/ObjectStore/NSFetchRequest.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// Helper that records each navigation controller passed to loadTablePage, so the help test can
// check which one the list gave.
class FullScreenListHelper : public QDHolloHelper {
public:
    std::vector<std::shared_ptr<UINavigationController>> tablePages;
    void loadTablePage(const std::shared_ptr<UINavigationController>& navigation) override {
        tablePages.push_back(navigation);
    }
};

}  // namespace

namespace hollo_user_test {
namespace {

class FullScreenRecentListTest : public HolloUserTest {
protected:
    void SetUp() override {
        HolloUserTest::SetUp();
        // Fixed text metrics keep label and row sizes the same on every run.
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        // Default openable schemes, no opened URLs and no stored never-show choice give every test
        // the same starting state. TearDown repeats these resets so nothing carries over to the
        // next test.
        URLOpener::setOpenableSchemes(std::nullopt);
        URLOpener::clearOpenedURLs();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDChirpyIAmSorryViewController::kNeverHintKey);
        helper = std::make_shared<FullScreenListHelper>();
        // The recording helper is installed as the default before any screen is built, so the list
        // and the chat it opens use it.
        QDHolloHelper::setDefaultHelper(helper);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // A chat still presented is dismissed first. The clock advance gives the dismissal time to
        // finish before the window and controllers are released and the run loop drains.
        if (navigation && navigation->presentedViewController()) navigation->dismissModalViewControllerAnimated(false);
        clock->advance(1);
        window->setHidden(true);
        window.reset();
        navigation.reset();
        list.reset();
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        URLOpener::setOpenableSchemes(std::nullopt);
        URLOpener::clearOpenedURLs();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDChirpyIAmSorryViewController::kNeverHintKey);
        HolloUserTest::TearDown();
    }

    // Inserts a session whose one member carries the nick and whose one message, also its latest,
    // is stamped with the given time. The latest time is what orders the list.
    void addSession(const std::string& id, const std::string& nick, double latest) {
        auto context = messenger->managedObjectContext();
        auto session = context->insertNewObjectForEntityForName("QVSession");
        session->setValueForKey(Value(id), "sessionId");
        session->setValueForKey(Value(Date{latest}), "latestTime");
        auto person = context->insertNewObjectForEntityForName("QVPerson");
        person->setValueForKey(Value(nick), "qd_nick");
        session->addRelatedObjectForKey(person, "members");
        auto m = context->insertNewObjectForEntityForName("QVMessage");
        m->setValueForKey(Value("hi"), "content");
        m->setValueForKey(Value(Date{latest}), "time");
        session->addRelatedObjectForKey(m, "messages");
        session->setRelatedObjectForKey(m, "latestMessage");
        // The ASSERT returns only from this helper. The run loop is drained after saving so the
        // list can react to the store change.
        ASSERT_TRUE(context->save().ok());
        main->runUntilIdle();
    }
    // Puts the list inside a navigation controller as the window's root, then lays it out so its
    // table and labels exist for the checks.
    void show() {
        list = std::make_shared<QDChirpyViewController>();
        navigation = std::make_shared<UINavigationController>(list);
        window->setRootViewController(navigation);
        main->runUntilIdle();
        list->view()->layoutIfNeeded();
    }
    // Reloads the table, then asks the list's data source for each row's cell and reads its nick.
    // A row whose cell is not a contact cell gives "?", so the mismatch shows in the comparison.
    std::vector<std::string> nicks() {
        auto table = list->tableView();
        table->reloadData();
        std::vector<std::string> out;
        for (int64_t r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto cell = std::dynamic_pointer_cast<QDChirpyContactCell>(
                list->tableViewCellForRowAtIndexPath(table.get(), NSIndexPath(0, r)));
            out.push_back(cell ? cell->nickNameLabel()->text() : "?");
        }
        return out;
    }
    // The overlay counts as shown only when it exists, its view is loaded and that view has a
    // superview; a dismissed overlay fails the last check.
    bool overlayShown() const {
        auto overlay = list->chirpyActionViewController();
        return overlay && overlay->isViewLoaded() && overlay->view()->superview();
    }

    std::shared_ptr<FullScreenListHelper> helper;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<QDChirpyViewController> list;
};

TEST_F(FullScreenRecentListTest, EmptyListShowsTwoLinesThenRowsNewestFirst) {
    logInOnTheServer();
    // A fatal failure inside logInOnTheServer returns only from that helper, so it is checked here
    // before the test goes on.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    show();
    auto label = list->noRecentContactLabel();
    ASSERT_TRUE(label && label->superview() == list->view());
    EXPECT_EQ(label->text(), "无最近联系人\n您可以在商品页与卖家沟通");
    // The two lines are split by "\n", and numberOfLines 0 lets the label show both.
    EXPECT_EQ(label->numberOfLines(), 0);

    addSession("vovuduraa", "older", 1000);
    addSession("vovudurab", "newer", 2000);
    EXPECT_EQ(label->superview(), nullptr) << "a store change refreshes the list";
    // "newer" (latest time 2000) sorts before "older" (1000).
    EXPECT_EQ(nicks(), (std::vector<std::string>{"newer", "older"}));

    // Deleting by swipe takes the session and its messages.
    list->tableViewCommitEditingStyleForRowAtIndexPath(list->tableView().get(), UITableViewCellEditingStyleDelete,
                                                       NSIndexPath(0, 0));
    main->runUntilIdle();
    EXPECT_EQ(nicks(), (std::vector<std::string>{"older"}));
    auto messages = messenger->managedObjectContext()->countForFetchRequest(NSFetchRequest("QVMessage"));
    ASSERT_TRUE(messages.ok());
    // Each session had one message, so the single message left shows that only the deleted
    // session's message went.
    EXPECT_EQ(*messages, 1);
}

TEST_F(FullScreenRecentListTest, RowPresentsTheChatInANavigationControllerAndHelpAsksTheHelper) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovuduraa", "seller", 1000);
    show();
    list->tableViewDidSelectRowAtIndexPath(list->tableView().get(), NSIndexPath(0, 0));
    clock->advance(1);
    // The selection presents the chat. The clock is moved on a second before the modal on the
    // list's navigation controller is read.
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented) << "inside a plain navigation controller, since the helper gives none";
    auto chat = std::dynamic_pointer_cast<QDChatViewController>(presented->topViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->session()->valueForKey("sessionId").stringValue(), "vovuduraa");

    list->helpAction(nullptr);
    ASSERT_EQ(helper->tablePages.size(), 1u);
    // Help passes the list's own navigation controller to the helper.
    EXPECT_EQ(helper->tablePages[0], navigation);
}

TEST_F(FullScreenRecentListTest, ASearchWithoutAMatchSaysSo) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovuduraa", "seller", 1000);
    show();
    auto bar = list->searchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    // "zz" matches no nick, so the results table is empty and the note appears inside it.
    bar->searchField()->insertText("zz");
    auto results = list->searchController()->searchResultsTableView();
    EXPECT_EQ(results->numberOfRowsInSection(0), 0);
    auto note = list->noSearchResultLabel();
    ASSERT_TRUE(note) << "no word in the empty results";
    EXPECT_EQ(note->text(), "搜索结果为空");
    EXPECT_TRUE(note->superview() == results) << "in the results";

    // Two deletes clear "zz" before "sel" is typed; that matches the "seller" session, giving one
    // row, and the note leaves the results.
    for (int i = 0; i < 2; ++i) bar->searchField()->deleteBackward();
    bar->searchField()->insertText("sel");
    EXPECT_EQ(results->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(note->superview()) << "found: the words go";
}

TEST_F(FullScreenRecentListTest, SuggestionOrTheAppAtOnce) {
    show();
    // The scheme of the app's URL is what decides, through the openable schemes, whether the app
    // counts as installed.
    const std::string scheme = *URLOpener::schemeOf(QDChirpyIAmSorryViewController::chirpyAppURL());
    // Not installed: the overlay, over the nearest container's whole view.
    URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https"});
    list->onClickChirpyActionButton();
    ASSERT_TRUE(overlayShown());
    EXPECT_EQ(list->chirpyActionViewController()->view()->superview(), navigation->view());
    // A give-up of the messaging login removes it.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
    // After the give-up notification, the overlay's view is no longer in a superview.
    EXPECT_FALSE(overlayShown());

    // Installed without the never-show choice: the overlay again; with it, the app at once.
    URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https", scheme});
    list->onClickChirpyActionButton();
    EXPECT_TRUE(overlayShown());
    // The overlay is dismissed before the never-show choice is stored.
    list->dismissChirpyActionViewController();
    EXPECT_FALSE(overlayShown());
    NSUserDefaults::standardUserDefaults()->setBoolForKey(true, QDChirpyIAmSorryViewController::kNeverHintKey);
    list->onClickChirpyActionButton();
    EXPECT_FALSE(overlayShown());
    // With the choice set, the tap opens exactly the app's URL, once, and shows no overlay.
    EXPECT_EQ(URLOpener::openedURLs(), std::vector<std::string>{QDChirpyIAmSorryViewController::chirpyAppURL()});
}

}  // namespace
}  // namespace hollo_user_test
