// The messaging tab's contacts list against a loopback gateway: loading, groups and
// their friends, search, pull-to-refresh, the retry rule and the error views.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListCell.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListSectionHeaderView.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListViewController.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsTableHeaderDragRefreshView.h"
#include "Libraries/QDShell/QDHolloModel.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDShell/QDKapiQVContact.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/Renderer/RenderedView.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

using gateway_test::gatewayAnswer;

namespace {

// Two groups: "42" with 1 of 2 online and "43" with 0 of 1, the counts as strings, as the header
// shows them (for example "1/2").
constexpr const char* kContactsGroups =
    R"({"groupList":[{"id":"42","name":"好友","onlineUserCount":"1","allUserCount":"2"},)"
    R"({"id":"43","name":"同事","onlineUserCount":"0","allUserCount":"1"}]})";

// Friends of a group; the first one is online, the others offline.
std::string contactsListFriends(const std::string& groupId, std::initializer_list<const char*> nicks) {
    // Ids count from 1 in argument order, and only id 1 has status "1". Each friend gets the
    // signature "签名 " plus the nick, and a holloxId made of the fixed prefix plus the nick, which
    // the chat test reads back as targetHolloId. Entries are joined with commas and wrapped by
    // gatewayAnswer.
    std::string list;
    int id = 0;
    for (const char* nick : nicks) {
        ++id;
        list += std::string(list.empty() ? "" : ",") + R"({"id":")" + std::to_string(id) + R"(","nickName":")" +
                nick + R"(","groupId":")" + groupId + R"(","status":")" + (id == 1 ? "1" : "0") +
                R"(","personalSign":"签名 )" + nick + R"(","holloxId":"vovudura)" + nick + "\"}";
    }
    return gatewayAnswer(R"({"contactList":[)" + list + "]}");
}

// The gateway methods whose answer (or failure) the model's delegates have heard, in order.
class ContactsListLoadEnds : public ModelDelegate {
public:
    // Method names taken from requestingInfo of each QDHolloModel that finished or failed; other
    // model types are not noted.
    std::vector<std::string> methods;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override { note(model); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>&) override {
        note(model);
    }

private:
    void note(const std::shared_ptr<Model>& model) {
        if (auto hollo = std::dynamic_pointer_cast<QDHolloModel>(model))
            methods.push_back(hollo->requestingInfo().get("method").stringValue());
    }
};

class ContactsListTest : public gateway_test::LoopbackGatewayTest {
protected:
    // Registered on the list's model by showList, after its names are cleared.
    std::shared_ptr<ContactsListLoadEnds> ends = std::make_shared<ContactsListLoadEnds>();
    // Guards dropped, which drop writes and the route handler reads.
    std::mutex dropMutex;
    std::set<std::string> dropped;  // gateway methods whose connection is closed
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDXQVContactsListViewController> list;
    std::shared_ptr<QDSplitViewController> split;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        // The method comes from the "api" query item. A dropped method gets its connection closed,
        // so the client sees a network failure rather than a gateway answer. Any other method goes
        // to serve.
        server.route("/rest/api3.do", [this](const TestHTTPRequest& r) {
            const std::string method = r.queryItem("api");
            {
                std::lock_guard<std::mutex> lock(dropMutex);
                if (dropped.count(method)) return TestHTTPResponse::closeConnection();
            }
            return serve(method);
        });
        // Logged in before any list exists. The defaults below answer the login with "{}" and the
        // group list with the two groups; tests needing other answers set their own for the same
        // method.
        logIn();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 768, 1024));
        window->makeKeyAndVisible();
        serveInTurn(QDHolloModel::kLoginMethod, {gatewayAnswer("{}")});
        serveInTurn(QDHolloModel::kGroupListMethod, {gatewayAnswer(kContactsGroups)});
    }
    // Drops the window, root and controllers before draining the loop, so their pending work ends
    // while the server is still up. It clears the HUD so the next test's hudText starts empty,
    // then resets the globals SetUp changed.
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        QDOrientation::setRootViewController(nullptr);
        split.reset();
        list.reset();
        main->runUntilIdle();
        // The chat screens a tap opens start the messaging client.
        Messenger::endSharedMessengerForTesting();
        QDProgressHUDHelper::sharedHUDHelper()->setHud(nullptr);
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        LoopbackGatewayTest::TearDown();
    }

    void drop(const std::string& method) {
        std::lock_guard<std::mutex> lock(dropMutex);
        dropped.insert(method);
    }

    // The list as master of a split screen in the window; runs until the groups are in
    // (or the first load has ended).
    void showList(bool waitForGroups = true) {
        // A new controller each time, and the ends are cleared first, so loadEnded counts only
        // this list's loads. Without waiting, the caller waits for its own condition, for example
        // a failure where groupList stays empty.
        list = std::make_shared<QDXQVContactsListViewController>();
        ends->methods.clear();
        list->qvModel()->addDelegate(ends);
        split = QDSplitViewController::initWithMasterViewControllerDetailViewController(
            list, std::make_shared<QDXChirpyDefaultViewController>());
        split->setShowMasterInPortrait(true);
        QDOrientation::setRootViewController(split);
        window->setRootViewController(split);
        main->runUntilIdle();
        if (waitForGroups) {
            // An ASSERT here returns only from this helper.
            ASSERT_TRUE(runUntil([&] { return !list->qvModel()->groupList().empty(); }));
        }
    }

    // Counts every request of the method the server has seen since its requests were last cleared.
    size_t requestsOf(const std::string& method) {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.queryItem("api") == method;
        return n;
    }
    // Decodes the "data" query item of the newest request of the method; an empty Value when there
    // is none.
    Value lastDataOf(const std::string& method) {
        const auto requests = server.requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->queryItem("api") == method) return test_support::json(it->queryItem("data"));
        return Value();
    }
    // The requests the server has seen and the ends the model has heard, for a failure's message.
    std::string heard() {
        std::string text = "asked:";
        for (const auto& request : server.requests()) text += " " + request.queryItem("api");
        text += "; ended:";
        for (const auto& method : ends->methods) text += " " + method;
        return text;
    }
    // The model has heard the end of `count` requests of the method.
    bool loadEnded(const std::string& method, size_t count) {
        // At least, not exactly, so loads ending after the awaited one do not break the wait.
        return static_cast<size_t>(std::count(ends->methods.begin(), ends->methods.end(), method)) >= count;
    }

    // Taps the header of a section through the window.
    void tapHeader(int64_t section) {
        // Laid out first so the header's rect is current. The tap goes at x 100, in the header's
        // vertical middle, converted to window coordinates, so it reaches the header through hit
        // testing like a finger would.
        auto table = list->tableView();
        table->layoutIfNeeded();
        const CGRect rect = table->rectForHeaderInSection(section);
        const CGPoint point = table->convertPointToView(CGPointMake(100, rect.origin.y + rect.size.height / 2), nullptr);
        UITouchInjector::tapAt(window, point);
        main->runUntilIdle();
    }
    int64_t rows(int64_t section) { return list->tableView()->numberOfRowsInSection(section); }
    // An empty string when no HUD is up.
    std::string hudText() {
        auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
        return hud ? hud->labelText() : "";
    }
    std::shared_ptr<UIView> hudParent() {
        auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
        return hud ? hud->superview() : nullptr;
    }
    std::string errorButtonTitle() {
        auto error = list->errorView();
        // An empty title means no visible error button: there is no error view, it is not in a
        // view, or it has no button.
        if (!error || !error->superview() || !error->actionButton()) return "";
        return error->actionButton()->titleForState(UIControlStateNormal);
    }
};

TEST_F(ContactsListTest, LoadsGroupsAndExpandsAGroupOnceItsFriendsAreIn) {
    // The login answer is held until open(), so the loading label can be checked while the login
    // is still going.
    auto login = serveHeld(QDHolloModel::kLoginMethod, gatewayAnswer("{}"));
    showList(false);
    // The gateway login runs first, under the loading label.
    ASSERT_TRUE(runUntil([&] { return requestsOf(QDHolloModel::kLoginMethod) == 1; }));
    EXPECT_EQ(list->loadingView()->superview(), list->containerView());
    EXPECT_EQ(list->loadingView()->text(), "加载中...");
    login->open();
    ASSERT_TRUE(runUntil([&] { return !list->qvModel()->groupList().empty(); }));
    EXPECT_EQ(requestsOf(QDHolloModel::kLoginMethod), 1u);
    EXPECT_TRUE(list->retryGetGroupListTrigged());
    EXPECT_FALSE(list->loadingView()->superview());
    EXPECT_EQ(list->headerView()->status(), DragRefreshHeaderStatusPullToReload);
    EXPECT_EQ(list->headerView()->superview(), list->tableView());

    auto table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    // Groups start collapsed with no rows, and each header is 40 tall.
    EXPECT_EQ(rows(0), 0);
    EXPECT_EQ(list->tableViewHeightForHeaderInSection(table.get(), 0), 40);
    auto header = std::dynamic_pointer_cast<QDXQVContactsListSectionHeaderView>(
        list->tableViewViewForHeaderInSection(table.get(), 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->groupNameLabel()->text(), "好友");
    EXPECT_EQ(header->countsLabel()->text(), "1/2");
    EXPECT_FALSE(header->isExpanded());

    // Not loaded yet: one friend-list request with the decimal id, under the HUD.
    auto friends = serveHeld(QDHolloModel::kFriendListMethod, contactsListFriends("42", {"amy", "bob"}));
    tapHeader(0);
    EXPECT_EQ(hudText(), "加载分组联系人");
    EXPECT_EQ(hudParent(), list->containerView());
    friends->open();
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kFriendListMethod, 1); }));
    // The request carries the group id as the string "42".
    EXPECT_EQ(lastDataOf(QDHolloModel::kFriendListMethod).objectForKey("groupId").stringValue(), "42");
    EXPECT_EQ(rows(0), 2);
    EXPECT_EQ(hudText(), "加载成功");
    advance(1.1);  // the message stands half a second once the HUD is fully in, then fades
    auto cell = std::dynamic_pointer_cast<QDXQVContactsListCell>(
        list->tableViewCellForRowAtIndexPath(table.get(), NSIndexPath(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nickLabel()->text(), "bob");
    EXPECT_EQ(cell->signatureLabel()->text(), "签名 bob");
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 1)), 56);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXQVContactsListSectionHeaderView>(
                    list->tableViewViewForHeaderInSection(table.get(), 0))
                    ->isExpanded());

    table->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("ContactsListTest-groups");

    // Collapsing and expanding again asks nothing more.
    tapHeader(0);
    EXPECT_EQ(rows(0), 0);
    tapHeader(0);
    EXPECT_EQ(rows(0), 2);
    EXPECT_EQ(requestsOf(QDHolloModel::kFriendListMethod), 1u);
}

TEST_F(ContactsListTest, AFriendOpensItsChatUnlessItIsShown) {
    showList();
    serveInTurn(QDHolloModel::kFriendListMethod, {contactsListFriends("42", {"amy", "bob"})});
    tapHeader(0);
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kFriendListMethod, 1); }));
    // Row 0 is "amy". Selecting her puts her chat in the detail pane. Selecting her again keeps
    // the same chat object, and selecting another friend replaces it.
    list->tableViewDidSelectRowAtIndexPath(list->tableView().get(), NSIndexPath(0, 0));
    auto chat = std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->targetHolloId(), "vovuduraamy");
    list->tableViewDidSelectRowAtIndexPath(list->tableView().get(), NSIndexPath(0, 0));
    EXPECT_EQ(split->detailViewController(), chat);
    list->tableViewDidSelectRowAtIndexPath(list->tableView().get(), NSIndexPath(0, 1));
    chat = std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->targetHolloId(), "vovudurabob");
}

TEST_F(ContactsListTest, AFailedFriendListCollapsesTheGroupWithAShortText) {
    showList();
    // A gateway answer carrying the failure code "FAIL_BIZ::busy" instead of friends.
    serveInTurn(QDHolloModel::kFriendListMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    // Section 1 is group "43".
    tapHeader(1);
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kFriendListMethod, 1); }));
    // The failed group leaves expandedGroups and shows no rows. The HUD text goes on the list's
    // own view rather than the container, and no error view appears.
    EXPECT_EQ(list->expandedGroups().count("43"), 0u);
    EXPECT_EQ(rows(1), 0);
    EXPECT_EQ(hudText(), "联系人加载失败");
    EXPECT_EQ(hudParent(), list->view());
    EXPECT_FALSE(list->errorView()) << "no error view";
}

TEST_F(ContactsListTest, GatewayReportedGroupListFailuresAreRetriedThreeTimesFirst) {
    // Every group-list attempt gets this failure, including the retries.
    serveInTurn(QDHolloModel::kGroupListMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    showList(false);
    // After each of the first three ends: the retry count equals the attempt and no button is
    // shown. No new request has gone out 0.4 s later, and after another 0.1 s the next attempt is
    // due, so retries come 0.5 s apart.
    for (size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kGroupListMethod, attempt); }));
        EXPECT_EQ(list->retryGetGroupListCount(), static_cast<int>(attempt));
        EXPECT_EQ(errorButtonTitle(), "") << "silent retry " << attempt;
        advance(0.4);
        EXPECT_EQ(requestsOf(QDHolloModel::kGroupListMethod), attempt) << "0.5 s apart";
        advance(0.1);
    }
    // The fourth failure shows the error view with the refresh button, clears the retry flag and
    // count, and sends nothing more, even a second later.
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kGroupListMethod, 4); }));
    EXPECT_EQ(errorButtonTitle(), "点击刷新");
    EXPECT_EQ(list->errorView()->superview(), list->containerView());
    EXPECT_FALSE(list->retryGetGroupListTrigged());
    EXPECT_EQ(list->retryGetGroupListCount(), 0);
    advance(1);
    EXPECT_EQ(requestsOf(QDHolloModel::kGroupListMethod), 4u);

    list->view()->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("ContactsListTest-error");

    // Its button loads the groups again (the gateway login holds).
    serveInTurn(QDHolloModel::kGroupListMethod, {gatewayAnswer(kContactsGroups)});
    ASSERT_TRUE(UITouchInjector::tap(list->errorView()->actionButton()));
    ASSERT_TRUE(runUntil([&] { return !list->qvModel()->groupList().empty(); }));
    EXPECT_EQ(requestsOf(QDHolloModel::kLoginMethod), 1u);
    EXPECT_FALSE(list->errorView()->superview());
}

TEST_F(ContactsListTest, ANetworkFailureOfTheGroupListShowsTheErrorViewAtOnce) {
    // A closed connection is a network failure: the error view comes at once and no retry is
    // counted.
    drop(QDHolloModel::kGroupListMethod);
    showList(false);
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kGroupListMethod, 1); }));
    EXPECT_EQ(errorButtonTitle(), "点击刷新");
    EXPECT_EQ(list->errorView()->titleLabel()->text(), "加载失败");
    EXPECT_EQ(list->retryGetGroupListCount(), 0);
}

TEST_F(ContactsListTest, SessionErrorsOfferTheirButtons) {
    // WAPSESSION_FAIL and USER_INFO_FAIL offer re-login, and a tap leaves the login count at 1.
    // FORCE_LOGOUT offers refresh, and its tap logs in again, answered by the second queued "{}".
    struct Case {
        const char* ret;
        const char* button;
        size_t logins;  // gateway logins after the button's tap
    } cases[] = {
        {"WAPSESSION_FAIL::gone", "重新登录", 1},
        {"USER_INFO_FAIL::gone", "重新登录", 1},
        {"FORCE_LOGOUT::again", "点击刷新", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ret);
        // Each case logs in afresh and clears the server's requests, so the counts are its own.
        logIn();
        server.clearRequests();
        serveInTurn(QDHolloModel::kLoginMethod, {gatewayAnswer("{}", c.ret), gatewayAnswer("{}")});
        showList(false);
        ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kLoginMethod, 1); }));
        EXPECT_EQ(errorButtonTitle(), c.button);
        // The app's login gate is not linked here: only the messaging re-login goes on.
        ASSERT_TRUE(UITouchInjector::tap(list->errorView()->actionButton()));
        ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kLoginMethod, c.logins); })) << heard();
        main->runUntilIdle();
        EXPECT_EQ(requestsOf(QDHolloModel::kLoginMethod), c.logins);
        // Tears the list down the way TearDown does, so the next case builds a new one.
        window->setRootViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        split.reset();
        list.reset();
        main->runUntilIdle();
    }
}

TEST_F(ContactsListTest, SearchAsksTheServerOnTheSearchButtonOnly) {
    showList();
    auto bar = list->contactSearchBar();
    // Focusing the search bar brings up the search results table.
    ASSERT_TRUE(bar->becomeFirstResponder());
    auto results = list->friendSearchDisplayController()->searchResultsTableView();
    auto firstRowText = [&] {
        auto cell = list->tableViewCellForRowAtIndexPath(results.get(), NSIndexPath(0, 0));
        return cell && cell->textLabel() ? cell->textLabel()->text() : std::string("?");
    };
    // Before any search there is one hint row, 200 tall.
    EXPECT_EQ(firstRowText(), "输入关键字,然后搜索");
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(results.get(), NSIndexPath(0, 0)), 200);

    serveInTurn(QDHolloModel::kSearchFriendMethod, {gatewayAnswer(R"({"contactList":[]})")});
    // Typing "zed" sends nothing; only the search button asks the server.
    bar->searchField()->insertText("zed");
    main->runUntilIdle();
    EXPECT_EQ(requestsOf(QDHolloModel::kSearchFriendMethod), 0u) << "typing does not search";
    list->searchBarSearchButtonClicked(bar.get());
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kSearchFriendMethod, 1); }));
    // An empty contact list shows the empty-result row.
    EXPECT_EQ(firstRowText(), "搜索结果为空");

    serveInTurn(QDHolloModel::kSearchFriendMethod, {contactsListFriends("42", {"zed"})});
    list->searchBarSearchButtonClicked(bar.get());
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kSearchFriendMethod, 2); }));
    EXPECT_EQ(results->numberOfRowsInSection(0), 1);
    auto cell = std::dynamic_pointer_cast<QDXQVContactsListCell>(
        list->tableViewCellForRowAtIndexPath(results.get(), NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nickLabel()->text(), "zed");

    // A failed search offers to search again.
    drop(QDHolloModel::kSearchFriendMethod);
    list->searchBarSearchButtonClicked(bar.get());
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kSearchFriendMethod, 3); }));
    EXPECT_EQ(list->errorView()->superview(), results);
    EXPECT_EQ(errorButtonTitle(), "点击刷新");

    // Cleared by the user: the search is forgotten.
    for (int i = 0; i < 3; ++i) bar->searchField()->deleteBackward();
    EXPECT_FALSE(list->qvModel()->searchedKey());
    EXPECT_EQ(firstRowText(), "输入关键字,然后搜索");
}

TEST_F(ContactsListTest, PullingPastSixtyFivePointsReloadsTheGroups) {
    showList();
    auto table = list->tableView();
    auto header = list->headerView();
    // A finger on the table makes it a drag; the offsets are then set exactly.
    const CGPoint start = table->convertPointToView(CGPointMake(100, 200), nullptr);
    // A touch moved 30 points makes the table drag; the offsets below are then set directly.
    auto touch = UITouchInjector::touchDown(window, start);
    UITouchInjector::touchMove(touch, CGPointMake(start.x, start.y + 30));
    ASSERT_TRUE(table->isDragging());
    // The header speaks the application's language, as every other text does.
    struct Step {
        double offset;
        DragRefreshHeaderStatus status;
        const char* text;
    } steps[] = {{-66, DragRefreshHeaderStatusReleaseToReload, "松开即可刷新..."},
                 {-64, DragRefreshHeaderStatusPullToReload, "下拉可以刷新..."},
                 {-66, DragRefreshHeaderStatusReleaseToReload, "松开即可刷新..."},
                 {-65, DragRefreshHeaderStatusReleaseToReload, "松开即可刷新..."}};  // exactly -65 changes nothing
    for (const auto& step : steps) {
        table->setContentOffset(CGPointMake(0, step.offset));
        EXPECT_EQ(header->status(), step.status) << step.offset;
        EXPECT_EQ(header->statusLabel()->text(), step.text) << step.offset;
    }
    // Ending the drag at -64 reloads nothing, as the single request from showList shows. At -65 a
    // second group-list load follows.
    table->setContentOffset(CGPointMake(0, -64));
    list->scrollViewDidEndDraggingWillDecelerate(table.get(), false);
    EXPECT_EQ(requestsOf(QDHolloModel::kGroupListMethod), 1u);
    table->setContentOffset(CGPointMake(0, -65));
    list->scrollViewDidEndDraggingWillDecelerate(table.get(), false);
    ASSERT_TRUE(runUntil([&] { return loadEnded(QDHolloModel::kGroupListMethod, 2); }));
    // Ends the injected touch so no touch is left on the window.
    UITouchInjector::touchCancel(touch);
}

TEST_F(ContactsListTest, AnOfflineFriendsPictureTurnsGreyOnceLoaded) {
    // A 4 by 4 image encoded as PNG and served at "/head.png" for the cell's avatar.
    auto red = CGImage::create(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u), true);
    auto png = CGImageEncodePNG(*red);
    ASSERT_TRUE(png.ok());
    const std::string bytes(png->begin(), png->end());
    server.route("/head.png", [bytes](auto&) { return TestHTTPResponse::bytes(bytes, "image/png"); });
    struct Case {
        const char* status;
        bool grey;
    } cases[] = {{"0", true}, {"1", false}};
    // Status "0" should turn the picture grey (equal channels); status "1" keeps its colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto contact = std::make_shared<QDKapiQVContact>();
        contact->nickName = "amy";
        contact->status = c.status;
        contact->headImageURL = server.origin() + "/head.png";
        auto cell = std::make_shared<QDXQVContactsListCell>(UITableViewCellStyleDefault, "QVContactCell");
        // Before a contact is set, the cell shows its default avatar.
        EXPECT_EQ(cell->headImageView()->image(), cell->headImageView()->defaultImage()) << "the default avatar first";
        EXPECT_TRUE(cell->headImageView()->defaultImage());
        cell->setContact(contact);
        // Waits until the avatar image view reports the picture loaded.
        ASSERT_TRUE(runUntil([&] { return cell->headImageView()->isLoaded(); }));
        auto shown = cell->headImageView()->image();
        ASSERT_TRUE(shown && shown->CGImage());
        const CGPixel pixel = shown->CGImage()->pixelAt(1, 1);
        EXPECT_EQ(pixel.r == pixel.g && pixel.g == pixel.b, c.grey) << int(pixel.r) << "," << int(pixel.g);
    }
}

TEST_F(ContactsListTest, GroupHeaderLaysOutItsCountsAtTheRight) {
    auto group = std::make_shared<QDKapiQVGroup>();
    group->groupId = "7";
    group->name = "家人";
    group->onlineUserCount = "12";
    group->allUserCount = "345";
    auto header = QDXQVContactsListSectionHeaderView::initWithQVGroup(group);
    // A header made from a group alone is 256 by 40.
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 256, 40));
    header->layoutIfNeeded();
    const CGRect counts = header->countsLabel()->frame();
    EXPECT_EQ(header->countsLabel()->text(), "12/345");
    // The counts label ends 14 points from the right edge. The name label starts at 40 and is 160
    // wide. The 18-point arrow at (14, 11) is vertically centred, since (40 - 18) / 2 is 11.
    EXPECT_DOUBLE_EQ(counts.origin.x + counts.size.width, 256 - 14);
    EXPECT_EQ(header->groupNameLabel()->frame(), CGRectMake(40, 0, 160, 40));
    EXPECT_EQ(header->expandImageView()->frame(), CGRectMake(14, 11, 18, 18));
    EXPECT_FALSE(header->isExpanded());
    auto collapsed = header->expandImageView()->image();
    // Expanding swaps the arrow for another, non-null image.
    header->setIsExpanded(true);
    EXPECT_NE(header->expandImageView()->image(), collapsed);
    EXPECT_TRUE(header->expandImageView()->image());
}

}  // namespace
