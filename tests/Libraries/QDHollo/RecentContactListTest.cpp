// The messaging tab's recent-contact list against a real messaging login and store:
// rows newest first, the empty label, search, selection, deleting and the titles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HolloUserTestSupport.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyRecentContactListViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSFetchRequest.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"

namespace hollo_user_test {
namespace {

class RecentContactListTest : public HolloUserTest {
protected:
    // For the whole test, text sizes come from the fixed-metric measurer, and every
    // recent-contacts change notification is counted into recentChanges.
    void SetUp() override {
        HolloUserTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        for (const char* name : {NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE}) {
            holloTokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>&) { ++recentChanges; }));
        }
    }
    // The window, the root controller, the list and the split are released before the run loop is
    // drained, so that work they queued runs before the application and the measurer are reset and
    // the base class tears down.
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        QDOrientation::setRootViewController(nullptr);
        list.reset();
        split.reset();
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        HolloUserTest::TearDown();
    }

    std::shared_ptr<NSManagedObjectContext> store() { return messenger->managedObjectContext(); }

    // A session with a partner and `messages` messages, the latest at `latest` seconds.
    std::shared_ptr<NSManagedObject> addSession(const std::string& id, const std::string& nick, int messages,
                                                double latest) {
        // The session gets one partner and its messages, all inserted unsaved, so that a later
        // save() announces them together.
        auto context = store();
        auto session = context->insertNewObjectForEntityForName("QVSession");
        session->setValueForKey(Value(id), "sessionId");
        session->setValueForKey(Value(Date{latest}), "latestTime");
        auto person = context->insertNewObjectForEntityForName("QVPerson");
        person->setValueForKey(Value(id), "qd_id");
        person->setValueForKey(Value(nick), "qd_nick");
        session->addRelatedObjectForKey(person, "members");
        for (int i = 0; i < messages; ++i) {
            auto m = context->insertNewObjectForEntityForName("QVMessage");
            m->setValueForKey(Value(0), "type");
            m->setValueForKey(Value("message " + std::to_string(i)), "content");
            // The message times end at `latest`. For 3 messages at 2000 they are 1998, 1999 and
            // 2000. Each message in turn becomes latestMessage, so the last one wins, and a
            // session with 0 messages has no latestMessage.
            m->setValueForKey(Value(Date{latest - messages + i + 1}), "time");
            session->addRelatedObjectForKey(m, "messages");
            session->setRelatedObjectForKey(m, "latestMessage");
        }
        return session;
    }
    void save() {
        // After the save, the main run loop is drained so that change notifications and the list's
        // updates have arrived before anything is checked.
        ASSERT_TRUE(store()->save().ok());
        main->runUntilIdle();
    }

    // The list as the master of a split screen whose detail is the default screen.
    void showList() {
        // The list is created only here, so tests that add sessions first see them at first load.
        // Tests that show the list first see the later changes arrive through the store.
        list = std::make_shared<QDXChirpyRecentContactListViewController>();
        split = QDSplitViewController::initWithMasterViewControllerDetailViewController(
            list, std::make_shared<QDXChirpyDefaultViewController>());
        QDOrientation::setRootViewController(split);
        window->setRootViewController(split);
        main->runUntilIdle();
        list->view()->layoutIfNeeded();
    }

    // The nicks of the rows of a table.
    static std::vector<std::string> nicks(const std::shared_ptr<UITableView>& table) {
        // The table is reloaded first, so the rows reflect the current data. Each cell comes from
        // the data source. A cell that is not a contact cell reads "?", which makes the test fail
        // instead of crashing.
        table->reloadData();
        std::vector<std::string> out;
        if (table->numberOfSections() == 0) return out;
        for (int64_t r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto cell = std::dynamic_pointer_cast<QDChirpyContactCell>(
                table->dataSource()->tableViewCellForRowAtIndexPath(table.get(), NSIndexPath(0, r)));
            out.push_back(cell ? cell->nickNameLabel()->text() : "?");
        }
        return out;
    }
    bool emptyLabelShown() const {
        // The label counts as shown only while it is a direct subview of the list's view. A label
        // that was created and later removed does not count.
        auto label = list->noRecentContactLabel();
        return label && label->superview() == list->view();
    }
    int64_t messageCount() {
        auto count = store()->countForFetchRequest(NSFetchRequest("QVMessage"));
        // A failed count returns −1, so any expected count mismatches.
        return count.ok() ? *count : -1;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDXChirpyRecentContactListViewController> list;
    std::shared_ptr<QDSplitViewController> split;
    int recentChanges = 0;
};

TEST_F(RecentContactListTest, SessionsWithMessagesNewestFirstAndTheEmptyLabel) {
    // Logged out of messaging: no rows at all, the empty label.
    showList();
    EXPECT_TRUE(emptyLabelShown());
    EXPECT_EQ(list->noRecentContactLabel()->text(), "无最近联系人");
    EXPECT_EQ(list->recentContactTableView()->numberOfSections(), 0);

    logInOnTheServer();
    // A fatal assertion inside the helper returns only from the helper. This check stops the test
    // as well.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The title is the user's nick, or empty if the user has none.
    EXPECT_EQ(list->title(), user->nickName().value_or(""));
    const int changesBefore = recentChanges;
    addSession("vovuduraold", "old", 2, 1000);
    addSession("vovuduranew", "new", 1, 3000);
    addSession("vovuduramid", "mid", 3, 2000);
    // The newest session has no messages, so it does not appear at all. The rest are ordered by
    // latestTime: 3000, 2000, 1000.
    addSession("vovuduranone", "silent", 0, 4000);  // no messages: not listed
    save();
    EXPECT_GT(recentChanges, changesBefore) << "a store change is announced";
    EXPECT_FALSE(emptyLabelShown());
    EXPECT_EQ(nicks(list->recentContactTableView()), (std::vector<std::string>{"new", "mid", "old"}));
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(list->recentContactTableView().get(), NSIndexPath(0, 0)), 60);

    list->view()->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("RecentContactListTest-list");
    // This pixel lies below the three 60-point rows, so it shows the list's own background colour.
    EXPECT_TRUE(pixelNear(shot.at(2, 300), {84, 86, 87, 255})) << "the list's background below the rows";
}

TEST_F(RecentContactListTest, SearchMatchesNicksIgnoringCaseAndAccents) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovudura1", "SellerOne", 1, 1000);
    addSession("vovudura2", "vessél", 1, 2000);
    addSession("vovudura3", "buyer", 1, 3000);
    addSession("vovudura4", "a b", 1, 4000);
    save();
    showList();
    auto results = list->theSearchDisplayController()->searchResultsTableView();
    list->searchContactWithKeyword("sel");
    // "sel" matches "SellerOne" ignoring case and "vessél" ignoring the accent. "vessél" comes
    // first because its session is newer (2000 against 1000).
    EXPECT_EQ(nicks(results), (std::vector<std::string>{"vessél", "SellerOne"}));
    // The results show the short form.
    auto cell = std::dynamic_pointer_cast<QDChirpyContactCell>(
        list->tableViewCellForRowAtIndexPath(results.get(), NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->shortVersion());
    // Search results appear in the short cell form and cannot be edited. Only the main table
    // offers delete.
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(results.get(), NSIndexPath(0, 0)));
    // Spaces are searched as typed; an empty text keeps what was found.
    list->searchContactWithKeyword(" ");
    EXPECT_EQ(nicks(results), (std::vector<std::string>{"a b"}));
    list->searchContactWithKeyword("");
    EXPECT_EQ(nicks(results), (std::vector<std::string>{"a b"}));

    // Typed into the search bar, through the search display controller.
    auto bar = list->recentContactSearchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(list->theSearchDisplayController()->isActive());
    bar->searchField()->insertText("SEL");
    EXPECT_EQ(nicks(results), (std::vector<std::string>{"vessél", "SellerOne"}));
    // Three deletions empty "SEL". The emptied text leaves the two earlier results in place rather
    // than clearing or refetching them.
    for (int i = 0; i < 3; ++i) bar->searchField()->deleteBackward();
    EXPECT_EQ(list->searchContactResultsController()->fetchedObjects().size(), 2u) << "emptied: nothing changes";
}

// A search that finds nobody says so at the top of the results, in words drawn on the list's
// ground; a later text that finds someone takes the words away.
TEST_F(RecentContactListTest, ASearchWithoutAMatchSaysSo) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovudura1", "SellerOne", 1, 1000);
    save();
    showList();
    auto bar = list->recentContactSearchBar();
    ASSERT_TRUE(bar->becomeFirstResponder());
    bar->searchField()->insertText("zz");
    auto results = list->theSearchDisplayController()->searchResultsTableView();
    // The results table must be inside the list's view; otherwise the rendered shot below would
    // not contain the note.
    ASSERT_TRUE(results->isDescendantOfView(list->view().get())) << "the results cover the list";
    EXPECT_TRUE(nicks(results).empty());
    auto note = list->noSearchResultLabel();
    ASSERT_TRUE(note) << "no word in the empty results";
    EXPECT_EQ(note->text(), "搜索结果为空");
    EXPECT_TRUE(note->superview() == results) << "in the results";
    // The note spans the full width of the results and is 200 points tall, at their top.
    EXPECT_EQ(note->frame(), CGRectMake(0, 0, results->bounds().size.width, 200));

    list->view()->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("RecentContactListTest-no-match");
    const CGRect band = note->convertRectToView(note->bounds(), list->view().get());
    // More than 40 pixels of the note's band must differ from the list's ground colour, which
    // proves the words are really drawn and not just set as text.
    EXPECT_GT(shot.countDiffering(band, {84, 86, 87, 255}), 40) << "the words are drawn";

    for (int i = 0; i < 2; ++i) bar->searchField()->deleteBackward();
    bar->searchField()->insertText("sel");
    EXPECT_EQ(nicks(results), (std::vector<std::string>{"SellerOne"}));
    EXPECT_FALSE(note->superview()) << "found: the words go";
}

TEST_F(RecentContactListTest, SelectingOpensTheChatUnlessItIsAlreadyShown) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovuduraone", "one", 1, 2000);
    addSession("vovuduratwo", "two", 1, 1000);
    save();
    showList();
    auto table = list->recentContactTableView();
    // The first row is "one", the newer session.
    list->tableViewDidSelectRowAtIndexPath(table.get(), NSIndexPath(0, 0));
    auto chat = std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->targetHolloId(), "vovuduraone");
    list->tableViewDidSelectRowAtIndexPath(table.get(), NSIndexPath(0, 0));
    // Selecting the open session again keeps the same controller instance rather than building a
    // new one.
    EXPECT_EQ(split->detailViewController(), chat) << "the same session keeps its screen";
    list->tableViewDidSelectRowAtIndexPath(table.get(), NSIndexPath(0, 1));
    auto other = std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->targetHolloId(), "vovuduratwo");
}

// A finger dragged across a row is never a tap: quickly or at a person's pace (a drag of a
// few tenths of a second) from right to left it offers 删除 on that row; from left to right
// it offers nothing; none opens the chat.
TEST_F(RecentContactListTest, ADragAcrossARowOffersDeleteAndNeverOpensTheChat) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovuduraone", "one", 1, 2000);
    addSession("vovuduratwo", "two", 1, 1000);
    save();
    // The status bar is landscape, so row points are converted from the table into the turned
    // window before they are injected.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    showList();
    auto table = list->recentContactTableView();
    struct Drag {
        double from, to;  // x in the row, as a share of its width
        double seconds;   // the whole drag
        bool offersDelete;
    };
    // A drag too slow for a swipe (the finger dawdles past its time) offers nothing either.
    for (const Drag& d : {Drag{0.8, 0.2, 0.1, true}, Drag{0.8, 0.2, 0.45, true}, Drag{0.8, 0.2, 1.2, true},
                          Drag{0.8, 0.2, 4.0, false}, Drag{0.2, 0.8, 0.1, false}, Drag{0.2, 0.8, 0.45, false}}) {
        // Each drag is 10 moves, each after a tenth of the whole time. Right to left offers delete
        // at 0.1, 0.45 and 1.2 s but not at 4.0 s. Left to right never offers it.
        SCOPED_TRACE(testing::Message() << d.from << " -> " << d.to << " in " << d.seconds << " s");
        // Along the row as the person sees it (the window is turned: landscape).
        const CGRect row = table->rectForRowAtIndexPath(NSIndexPath(0, 0));
        auto at = [&](double share) {
            return table->convertPointToView(CGPointMake(row.origin.x + row.size.width * share, CGRectGetMidY(row)), window.get());
        };
        auto touch = UITouchInjector::touchDown(window, at(d.from));
        // The touch must land on the table. Otherwise every expectation below would pass without
        // the row ever being hit.
        ASSERT_TRUE(touch->view() && touch->view()->isDescendantOfView(table.get())) << "a row of the list is under the finger";
        for (int i = 1; i <= 10; ++i) {
            clock->advance(d.seconds / 10);
            UITouchInjector::touchMove(touch, at(d.from + (d.to - d.from) * i / 10));
            }
        UITouchInjector::touchUp(touch, at(d.to));
        main->runUntilIdle();
        // The detail stays the default screen after every drag. The streamed text is shown only on
        // failure.
        EXPECT_TRUE(std::dynamic_pointer_cast<QDXChirpyDefaultViewController>(split->detailViewController()))
            << "the chat opened";
        auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->showingDeleteConfirmation(), d.offersDelete);
        // A tap elsewhere takes an offered delete back (and opens nothing).
        UITouchInjector::tapAt(window, table->convertPointToView(CGPointMake(CGRectGetMidX(row), CGRectGetMaxY(row) + 200), window.get()));
        main->runUntilIdle();
        EXPECT_FALSE(cell->showingDeleteConfirmation());
    }
}

// Deleting a session also deletes its messages. Only deleting the session shown in the detail puts
// the default screen back.
TEST_F(RecentContactListTest, DeletingTheOpenSessionShowsTheDefaultScreenAndDropsItsMessages) {
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    addSession("vovuduraone", "one", 3, 2000);
    addSession("vovuduratwo", "two", 2, 1000);
    save();
    showList();
    auto table = list->recentContactTableView();
    // 3 + 2 messages from the two sessions.
    ASSERT_EQ(messageCount(), 5);
    list->tableViewDidSelectRowAtIndexPath(table.get(), NSIndexPath(0, 0));
    ASSERT_TRUE(std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController()));

    // Deleting another session leaves the chat in place.
    list->tableViewCommitEditingStyleForRowAtIndexPath(table.get(), UITableViewCellEditingStyleDelete,
                                                       NSIndexPath(0, 1));
    main->runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController()));
    EXPECT_EQ(messageCount(), 3);

    list->tableViewCommitEditingStyleForRowAtIndexPath(table.get(), UITableViewCellEditingStyleDelete,
                                                       NSIndexPath(0, 0));
    main->runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXChirpyDefaultViewController>(split->detailViewController()));
    EXPECT_EQ(messageCount(), 0) << "no orphaned messages";
    EXPECT_TRUE(emptyLabelShown());
}

// Before any login, each login notification sets its fixed title. A real login then replaces that
// title with the user's nick.
TEST_F(RecentContactListTest, TitleFollowsTheLogin) {
    showList();
    const struct {
        const char* notification;
        const char* title;
    } cases[] = {
        {NOTIFICATION_HOLLO_DID_START_LOGIN, "正在登录..."},
        {NOTIFICATION_HOLLO_DID_LOGIN_FAILED, "登录失败!"},
    };
    for (const auto& c : cases) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(c.notification);
        EXPECT_EQ(list->title(), c.title);
    }
    logInOnTheServer();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(list->title(), user->nickName().value_or(""));
}

}  // namespace
}  // namespace hollo_user_test
