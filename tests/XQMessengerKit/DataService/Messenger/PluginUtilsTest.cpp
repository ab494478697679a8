// The plugin store helpers and the plugin service (list, details, install state)
// against the loopback HTTP server, with the messaging client's collaborators
// installed as at start-up.
#include "MessengerTestSupport.h"
#include "XQMessengerKit/DataService/Messenger/PluginUtils.h"
#include "XQMessengerKit/DataService/WebService/GetPluginsDetailRequest.h"

namespace messenger_test {
namespace {

// Every plugin service call goes to this one path; the kind of call travels in the "requesttype"
// query item, which is how the route and serviceRequests tell the calls apart.
constexpr const char* kServicePath = "/mobileimweb/xqplugin/userplugin";

class PluginUtilsTest : public MessengerTest {
protected:
    // Answers of the plugin service by "requesttype".
    std::map<std::string, std::string> answers;
    // Guards the answer table, which the route handler reads while answer() may write it.
    std::mutex answersMutex;

    void SetUp() override {
        MessengerTest::SetUp();
        // The stored account supplies the "uid" and the "token" that the plugin requests carry, as
        // the first test checks ("stored-token").
        storeAccount(kStoreUser);
        ASSERT_NE(context(), nullptr);
        Configuration::setOverride("hosts.messagingPluginServiceBaseURL", Value(web.origin()));
        // An unknown type is answered with a bare success, {"retCode":0}, with no lists in it.
        web.route(kServicePath, [this](const TestHTTPRequest& r) {
            std::lock_guard lock(answersMutex);
            auto it = answers.find(r.queryItem("requesttype"));
            return TestHTTPResponse::json(it == answers.end() ? R"({"retCode":0})" : it->second);
        });
    }
    void answer(const std::string& type, std::string body) {
        std::lock_guard lock(answersMutex);
        answers[type] = std::move(body);
    }
    // Reads every request the loopback server recorded, so after clearRequests only later calls
    // are counted.
    std::vector<TestHTTPRequest> serviceRequests(const std::string& type) const {
        std::vector<TestHTTPRequest> found;
        for (const auto& r : web.requests())
            if (r.path == kServicePath && r.queryItem("requesttype") == type) found.push_back(r);
        return found;
    }
    bool waitForServiceRequests(const std::string& type, size_t n) {
        return runUntil([&] { return serviceRequests(type).size() >= n; });
    }
    // Runs the main loop until the plugin service has answered everything asked so far.
    void settle() {
        // Waits for the transfers to end first and then drains the main loop, because the answers
        // are handled in callbacks the loop runs after the transfer is done.
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }
    Row plugin(int64_t id, Dictionary values = {}) {
        // Set after the caller's values, so "pid" always equals the given id.
        values.set("pid", Value(id));
        Row row = insert("Plugins", values);
        EXPECT_EQ(env()->saveCoreData(), nullptr);
        return row;
    }
    static Row pluginRow(int64_t id) { return PluginUtils::getPluginInfo(id); }
};

TEST_F(PluginUtilsTest, AListAnswerMarksNewPluginsDropsUnlistedOnesAndAsksForTheChangedOnes) {
    plugin(3, {{"gmtModified", Value(100)}, {"installed", Value(true)}});
    plugin(5);
    answer("1", R"({"retCode":0,"plugin_id_list":[{"id":3,"gmtModify":100},{"id":7,"gmtModify":1},{"id":12,"gmtModify":2}]})");
    // With no list fetched yet, there is no last fetch time, so the list counts as out of date.
    EXPECT_TRUE(PluginUtils::isPluginListOutOfDate());
    PluginUtils::sharedInstance()->updatePluginsInfo();
    ASSERT_TRUE(waitForServiceRequests("1", 1));
    EXPECT_EQ(serviceRequests("1")[0].queryItem("version"), "2");
    EXPECT_EQ(serviceRequests("1")[0].queryItem("uid"), kStoreUser);
    ASSERT_TRUE(waitForServiceRequests("2", 1));
    const auto detail = serviceRequests("2")[0];
    // Only the ids whose gmtModify differs from the stored row are asked for: plugin 3 keeps 100
    // and is left out, and 7 and 12 are new.
    EXPECT_EQ(detail.queryItem("pluginids"), "7,12");
    EXPECT_EQ(detail.queryItem("token"), "stored-token");
    settle();
    // Plugin 5 is not in the answer's list, so its row is deleted.
    EXPECT_EQ(pluginRow(5), nullptr);
    ASSERT_NE(pluginRow(7), nullptr);
    EXPECT_TRUE(pluginRow(7)->valueForKey("is_new").boolValue());
    EXPECT_FALSE(pluginRow(3)->valueForKey("is_new").boolValue());
    EXPECT_TRUE(PluginUtils::existAnyNewPlugin());
    EXPECT_TRUE(PluginUtils::hasNewPlugin());
    EXPECT_TRUE(PluginUtils::getLastGetPluginListTime().isNumber());
    EXPECT_FALSE(PluginUtils::isPluginListOutOfDate());
    // One day of virtual time plus one second makes the stored fetch time old enough to count as
    // out of date again.
    advance(86401);
    EXPECT_TRUE(PluginUtils::isPluginListOutOfDate());
}

TEST_F(PluginUtilsTest, AFailedListAnswerChangesNothing) {
    plugin(5);
    // A nonzero retCode discards the whole answer, including its list.
    answer("1", R"({"retCode":3,"plugin_id_list":[{"id":7,"gmtModify":1}]})");
    PluginUtils::sharedInstance()->updatePluginsInfo();
    ASSERT_TRUE(waitForServiceRequests("1", 1));
    settle();
    EXPECT_NE(pluginRow(5), nullptr);
    EXPECT_EQ(pluginRow(7), nullptr);
    EXPECT_TRUE(PluginUtils::getLastGetPluginListTime().isNil());
    EXPECT_TRUE(serviceRequests("2").empty());
}

TEST_F(PluginUtilsTest, AbandonedPluginsAreUninstalledTogetherAndDroppedPluginsLoseSessionAndNotices) {
    Row three = plugin(3, {{"installed", Value(true)}, {"name", Value("Three")}});
    plugin(9, {{"installed", Value(true)}});
    Row twelve = plugin(12, {{"installed", Value(true)}, {"name", Value("Twelve")}});
    Row notice = insert("PluginMessages", {{"item_id", Value("n")}});
    twelve->addRelatedObjectForKey(notice, "msgs");
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    ASSERT_NE(PluginUtils::getPluginSessionById(12), nullptr);
    ASSERT_NE(PluginUtils::getPluginSessionById(3), nullptr);

    answer("2", R"({"retCode":0,"plugin_detail_list":[
        {"id":3,"abandoned":1,"installed":1},
        {"id":9,"abandoned":1,"installed":1},
        {"id":12,"abandoned":0,"installed":0,"title":"Twelve","gmtModify":5},
        {"id":40,"abandoned":1,"installed":0,"title":"Forty"}]})");
    // Sent directly with no delegate, for ids 3, 9, 12 and 40; the answer for 3 follows each id
    // through to its own case.
    GetPluginsDetailRequest::requestWithDelegateWithParameters(
        nullptr, Value::dictionary({{"uid", Value(kStoreUser)}, {"token", Value("t")}, {"pluginids", Value("3,9,12,40")}}));
    ASSERT_TRUE(waitForServiceRequests("4", 1));
    settle();
    // Plugins 3 and 9 are both abandoned and still installed, so they go together in one uninstall
    // call (type 4) rather than one call each.
    EXPECT_EQ(serviceRequests("4").size(), 1u);
    EXPECT_EQ(serviceRequests("4")[0].queryItem("pluginids"), "3,9");
    // Plugin 12 is answered as not installed and plugin 3 as abandoned, so both lose their
    // "PluginId<id>" sessions, and the notice linked to 12 is deleted with them.
    EXPECT_EQ(messenger->getSessionById("PluginId12"), nullptr);
    EXPECT_EQ(messenger->getSessionById("PluginId3"), nullptr);
    EXPECT_TRUE(rows("PluginMessages").empty());
    ASSERT_NE(pluginRow(12), nullptr);
    EXPECT_FALSE(pluginRow(12)->valueForKey("installed").boolValue());
    // Plugin 40 is abandoned but not installed, so it is not uninstalled; it is added as a new
    // plugin.
    ASSERT_NE(pluginRow(40), nullptr);
    EXPECT_TRUE(pluginRow(40)->valueForKey("is_new").boolValue());
}

TEST_F(PluginUtilsTest, InstallStateAnswersClearThePendingStateOnlyForOneIdAndASuccess) {
    plugin(7, {{"uninstall_pending", Value(PluginUtils::kPendingInstall)}});
    plugin(12, {{"uninstall_pending", Value(PluginUtils::kPendingUninstall)}, {"installed", Value(true)}});
    plugin(20);
    auto delegate = PluginUtils::sharedInstance();

    answer("3", R"({"retCode":1})");
    // true sends an install call (type 3) and false sends an uninstall call (type 4); a retCode of
    // 1 is a failure, so plugin 7 stays pending.
    PluginUtils::sendMgrPluginRequestWithActWithDelegate(Value(7), true, delegate);
    ASSERT_TRUE(waitForServiceRequests("3", 1));
    settle();
    EXPECT_EQ(pluginRow(7)->valueForKey("uninstall_pending").intValue(), PluginUtils::kPendingInstall);

    answer("3", R"({"retCode":0})");
    answer("4", R"({"retCode":0})");
    // This answer succeeds, but it covers two ids, so neither pending state is cleared.
    PluginUtils::sendMgrPluginRequestWithActWithDelegate(Value::array({Value(7), Value(12)}), false, delegate);
    ASSERT_TRUE(waitForServiceRequests("4", 1));
    settle();
    EXPECT_EQ(serviceRequests("4")[0].queryItem("pluginids"), "7,12");
    EXPECT_EQ(pluginRow(12)->valueForKey("uninstall_pending").intValue(), PluginUtils::kPendingUninstall);
    EXPECT_TRUE(pluginRow(12)->valueForKey("installed").boolValue());

    // Drops the recorded requests so that the counts below cover only the upload.
    web.clearRequests();
    // Each plugin with a pending state gets its own call, chosen by that state: 7 goes in an
    // install call and 12 in an uninstall call.
    delegate->uploadPendingInstallState();
    ASSERT_TRUE(waitForServiceRequests("3", 1));
    ASSERT_TRUE(waitForServiceRequests("4", 1));
    settle();
    // The two answers reach the store in either order, each on its own turn of the main loop.
    EXPECT_TRUE(runUntil([&] {
        return pluginRow(7)->valueForKey("uninstall_pending").intValue() == 0 &&
               pluginRow(12)->valueForKey("uninstall_pending").intValue() == 0;
    }));
    // Plugin 20 has no pending state, so no call is sent for it.
    EXPECT_EQ(serviceRequests("3").size(), 1u);
    EXPECT_EQ(serviceRequests("3")[0].queryItem("pluginids"), "7");
    EXPECT_EQ(serviceRequests("4")[0].queryItem("pluginids"), "12");
    EXPECT_EQ(serviceRequests("4")[0].queryItem("uid"), kStoreUser);
    EXPECT_EQ(pluginRow(7)->valueForKey("uninstall_pending").intValue(), 0);
    EXPECT_TRUE(pluginRow(7)->valueForKey("installed").boolValue());
    EXPECT_EQ(pluginRow(12)->valueForKey("uninstall_pending").intValue(), 0);
    EXPECT_FALSE(pluginRow(12)->valueForKey("installed").boolValue());
}

TEST_F(PluginUtilsTest, StoreHelpers) {
    EXPECT_EQ(PluginUtils::getPluginIdFromSessionId(std::nullopt), std::nullopt);
    EXPECT_EQ(PluginUtils::getPluginIdFromSessionId(std::string("PluginId42")), 42);
    // A session id with the prefix but no digits after it gives 0, not nullopt; only a missing id
    // gives nullopt.
    EXPECT_EQ(PluginUtils::getPluginIdFromSessionId(std::string("PluginId")), 0);
    EXPECT_EQ(PluginUtils::getPluginIdFromSessionId(std::string("PluginIdxyz")), 0);
    EXPECT_FALSE(PluginUtils::existAnyNewPlugin());
    EXPECT_FALSE(PluginUtils::hasNewPlugin());
    EXPECT_EQ(PluginUtils::getPluginSessionById(5), nullptr);  // no plugin row, no session
    // Both an empty item id and a missing item id create no notice.
    EXPECT_EQ(PluginUtils::insertPluginMessage(5, std::string()), nullptr);
    EXPECT_EQ(PluginUtils::insertPluginMessage(5, std::nullopt), nullptr);

    Row p = plugin(5, {{"name", Value("Five")}});
    // The item id "a" is used twice on purpose: both notices are kept, and the removal below
    // deletes all the notices with that item id.
    for (const char* item : {"a", "a", "b"}) {
        Row n = PluginUtils::insertPluginMessage(5, std::string(item));
        ASSERT_NE(n, nullptr);
        p->addRelatedObjectForKey(n, "msgs");
    }
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    EXPECT_EQ(PluginUtils::getMessageByPluginAndItemId(5, "a").size(), 2u);
    PluginUtils::removePluginMessageItemIdAndSave(5, "a", true);
    EXPECT_TRUE(PluginUtils::getMessageByPluginAndItemId(5, "a").empty());
    EXPECT_EQ(PluginUtils::getMessageByPluginAndItemId(5, "b").size(), 1u);
    // Passing true to the removal saves the context as well, so nothing is left unsaved.
    EXPECT_FALSE(context()->hasChanges());
    PluginUtils::removePluginInfoByIdAndSave(5, true);
    EXPECT_EQ(pluginRow(5), nullptr);
    EXPECT_TRUE(rows("PluginMessages").empty());  // the notices go with their plugin
}

}  // namespace
}  // namespace messenger_test
