// The models of the user's messaging contacts, public profile and trade counts against
// the loopback server playing the gateway and the open platform: the exact calls and
// parameters, what the answers fill, what failures keep, and the order in which the
// action delegate and the model delegates hear of an answer.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/QDHolloModel.h"
#include "Libraries/QDShell/QDKAPIUserInfoModel.h"
#include "Libraries/QDShell/QDUserInfoModel.h"
#include "Support/Gateway/LoopbackGatewayTest.h"

using gateway_test::gatewayAnswer;
using test_support::json;

namespace {

// Writes what the model delegates hear into a shared log, with the model's
// requestingInfo at that moment.
class ContactsModelLog : public ModelDelegate {
public:
    // The log vector is shared with the fixture, so the model's notes and the action delegate's
    // notes land in one list in the order they happen.
    explicit ContactsModelLog(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    // Holds one entry for each delegate call made by a QDHolloModel: a copy of its requestingInfo
    // at that moment, compared later by index against the calls made.
    std::vector<Value> infos;

    void modelDidStartLoad(const std::shared_ptr<Model>& m) override { note("start", m); }
    void modelDidFinishLoad(const std::shared_ptr<Model>& m) override { note("finish", m); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& m, const std::shared_ptr<NSError>&) override {
        note("fail", m);
    }

private:
    // Every model note gets the "model:" prefix, which sets it apart from the "action:" entries.
    // Only a QDHolloModel passes the cast, so the profile and trade models add to the log but
    // never to infos.
    void note(const std::string& what, const std::shared_ptr<Model>& m) {
        log_->push_back("model:" + what);
        if (auto hollo = std::dynamic_pointer_cast<QDHolloModel>(m)) infos.push_back(Value(hollo->requestingInfo()));
    }
    std::shared_ptr<std::vector<std::string>> log_;
};

// An action delegate that writes its finished selector into the shared log.
class UserModelsActionLog : public NSObject {
    QD_CLASS(UserModelsActionLog, NSObject)
public:
    // Starts as a private vector. The tests swap in the fixture's log, so "action:finished" can be
    // checked against the model's start and finish.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    void finished(const std::shared_ptr<NSObject>&) { log->push_back("action:finished"); }
};

}  // namespace

// Registers the member under the selector name "finished:", so a model given
// setActionFinishedSelector("finished:") can reach it by that name.
QD_REGISTER_CLASS(UserModelsActionLog, b) { b.selector("finished:", &UserModelsActionLog::finished); }

namespace {

class GatewayUserModels : public gateway_test::LoopbackGatewayTest {
protected:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ContactsModelLog> contactsLog = std::make_shared<ContactsModelLog>(log);

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        // Every request to /router/rest is answered by the form's "method" item. Gateway calls and
        // open-platform calls are therefore both served by method name, the same key that
        // serveInTurn is given.
        server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    }

    // Runs until a model delegate heard the end of a request.
    bool waitForEnd(const std::function<void()>& start) {
        // Only notes added after this mark count, so a finish left over from an earlier call
        // cannot end the wait at once.
        size_t mark = log->size();
        // The request starts inside the helper, so a caller's lambda can check the model right
        // after sending and before any answer.
        start();
        // Returns false if runUntil gives up before a model delegate hears a finish or a failure.
        return runUntil([&] {
            for (size_t i = mark; i < log->size(); ++i)
                if ((*log)[i] == "model:finish" || (*log)[i] == "model:fail") return true;
            return false;
        });
    }

    // Builds a gateway answer holding a contactList. Ids count from 1 in list order. For example,
    // contacts("7", {"小王", "小李"}) gives ids "1" and "2", both with groupId "7".
    static std::string contacts(const std::string& groupId, std::initializer_list<const char*> nicks) {
        std::string list;
        int id = 1;
        for (const char* nick : nicks)
            list += std::string(list.empty() ? "" : ",") + R"({"id":")" + std::to_string(id++) + R"(","nickName":")" + nick +
                    R"(","groupId":")" + groupId + R"(","holloxId":"vovudura)" + nick + "\"}";
        return gatewayAnswer(R"({"contactList":[)" + list + "]}");
    }
};

// A contact without a nickName appears as "?", so a missing nick shows up in a failed comparison
// instead of ending the test.
std::vector<std::string> contactNicks(const QDHolloModel::ContactList& list) {
    std::vector<std::string> nicks;
    for (const auto& contact : list) nicks.push_back(contact->nickName.value_or("?"));
    return nicks;
}

TEST_F(GatewayUserModels, ContactsModelSendsEachCallWithItsParametersAndReadsItsAnswer) {
    auto model = std::make_shared<QDHolloModel>();
    model->addDelegate(contactsLog);
    using Nicks = std::vector<std::string>;

    // Each call has a label for the trace, the action that sends it, the method that is expected
    // and served, the queued answer, the JSON the request data must equal, and the checks on the
    // model afterwards.
    struct Call {
        const char* name;
        std::function<void()> send;
        std::string method, answer, sentData;
        std::function<void()> check;
    } calls[] = {
        {"login", [&] { model->login(); }, "kapi.qv.login", gatewayAnswer("{}"), R"({"force":"true"})",
         [&] { EXPECT_TRUE(model->hasLoggedIn()); }},
        {"groups", [&] { model->getGroupList(); }, "kapi.qv.getGroupList",
         gatewayAnswer(R"({"groupList":[{"id":"42","parentId":"0","name":"好友","onlineUserCount":"1","allUserCount":"3"},)"
                       R"({"id":"43","name":"同事"}]})"),
         "{}",
         [&] {
             ASSERT_EQ(model->groupList().size(), 2u);
             EXPECT_EQ(model->groupList()[0]->groupId, "42");
             EXPECT_EQ(model->groupList()[0]->name, "好友");
             EXPECT_EQ(model->groupList()[0]->allUserCount, "3");
             EXPECT_EQ(model->groupList()[1]->groupId, "43");
         }},
        // The contacts say they are of group 7; the list is kept under the group asked for.
        {"online friends of 42", [&] { model->getFriendListWithGroupIdIsOnlyOnline(42, true); }, "kapi.qv.getFriendList",
         contacts("7", {"小王", "小李"}), R"({"groupId":"42","onlyOnline":"true"})",
         [&] {
             ASSERT_EQ(model->friendListDictionary().count("42"), 1u);
             EXPECT_EQ(contactNicks(model->friendListDictionary().at("42")), (Nicks{"小王", "小李"}));
             EXPECT_EQ(model->friendListDictionary().at("42")[0]->contactId, "1");
             EXPECT_EQ(model->friendListDictionary().at("42")[0]->holloxId, "vovudura小王");
             // The answer's own groupId "7" creates no entry; only the id asked for is used.
             EXPECT_EQ(model->friendListDictionary().count("7"), 0u);
         }},
        {"all friends of 43", [&] { model->getFriendListWithGroupId(43); }, "kapi.qv.getFriendList",
         contacts("43", {"老张"}), R"({"groupId":"43","onlyOnline":"false"})",
         [&] {
             EXPECT_EQ(contactNicks(model->friendListDictionary().at("43")), Nicks{"老张"});
             // Loading group 43 leaves group 42's two contacts in place, because each group's list
             // is kept under its own key.
             EXPECT_EQ(model->friendListDictionary().at("42").size(), 2u);
         }},
        // A group whose friends are gone shows none.
        {"no friends of 42 any more", [&] { model->getFriendListWithGroupIdIsOnlyOnline(42, false); },
         "kapi.qv.getFriendList", gatewayAnswer(R"({"contactList":[]})"), R"({"groupId":"42","onlyOnline":"false"})",
         [&] {
             ASSERT_EQ(model->friendListDictionary().count("42"), 1u);
             EXPECT_TRUE(model->friendListDictionary().at("42").empty());
             EXPECT_EQ(model->friendListDictionary().at("43").size(), 1u);
         }},
        {"search", [&] { model->searchFriendWithKey(std::string("小")); }, "kapi.qv.searchFriend",
         contacts("42", {"小王"}), R"({"key":"小"})",
         [&] {
             EXPECT_EQ(model->searchedKey(), "小");
             EXPECT_EQ(contactNicks(model->searchedFriendList()), Nicks{"小王"});
         }},
    };
    // Each call sends exactly one request, so n is also the index of that request on the server.
    size_t n = 0;
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        serveInTurn(call.method, {call.answer});
        // Each call must add exactly two infos: one at the start and one at the finish.
        size_t infoMark = contactsLog->infos.size();
        ASSERT_TRUE(waitForEnd(call.send));
        auto sent = query(n);
        EXPECT_EQ(sent["api"], call.method);
        EXPECT_EQ(sentData(n), json(call.sentData));
        ++n;
        call.check();
        // At the start the method alone, after the answer the method with the parameters.
        ASSERT_EQ(contactsLog->infos.size(), infoMark + 2);
        EXPECT_EQ(contactsLog->infos[infoMark], json(R"({"method":")" + call.method + "\"}"));
        Value done = json(call.sentData);
        Value expected = Value::dictionary({{"method", Value(call.method)}});
        // The finishing info is the method merged with the sent parameters. For "online friends of
        // 42" it is {"method":"kapi.qv.getFriendList","groupId":"42","onlyOnline":"true"}.
        for (const auto& [key, value] : *done.dictionaryPtr()) expected.setObjectForKey(value, key);
        EXPECT_EQ(contactsLog->infos[infoMark + 1], expected);
    }
    std::vector<std::string> heard;
    // Six calls, each heard as start then finish and nothing else, give twelve entries in strict
    // alternation.
    for (size_t i = 0; i < std::size(calls); ++i) heard.insert(heard.end(), {"model:start", "model:finish"});
    EXPECT_EQ(*log, heard);

    // An empty or missing key sends nothing and keeps the previous search.
    model->searchFriendWithKey(std::string());
    // The key is optional, so both an empty string and no value are tried.
    model->searchFriendWithKey(std::nullopt);
    // Gives any request a chance to go out before the count is checked.
    letTimePass();
    EXPECT_EQ(server.requestCount(), n);
    EXPECT_EQ(model->searchedKey(), "小");
    EXPECT_EQ(model->searchedFriendList().size(), 1u);

    // Asking for the groups again forgets groups and friends at once.
    serveInTurn("kapi.qv.getGroupList", {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    // These checks run right after getGroupList returns and before any answer, so the clearing is
    // shown to happen when the call is made.
    ASSERT_TRUE(waitForEnd([&] {
        model->getGroupList();
        EXPECT_TRUE(model->groupList().empty());
        EXPECT_TRUE(model->friendListDictionary().empty());
    }));
    // ... and a failure also records the method, then the delegates hear it.
    EXPECT_EQ(log->back(), "model:fail");
    // getGroupList sends no parameters, so the method alone is all the requestingInfo can hold, on
    // failure as on success.
    EXPECT_EQ(contactsLog->infos.back(), json(R"({"method":"kapi.qv.getGroupList"})"));

    model->resetFriendSearch();
    // After the reset the key is an empty optional, not an empty string.
    EXPECT_FALSE(model->searchedKey());
    EXPECT_TRUE(model->searchedFriendList().empty());
    model->forceLogout();
    EXPECT_FALSE(model->hasLoggedIn());
}

TEST_F(GatewayUserModels, ContactsFailuresKeepTheDataAndTheSessionStaysOutOfTheRequestingInfo) {
    logIn();
    auto model = std::make_shared<QDHolloModel>();
    model->addDelegate(contactsLog);
    // Two answers are queued in order for the same method: a success for the first request and a
    // failure for the second.
    serveInTurn("kapi.qv.getFriendList", {contacts("42", {"小王"}), gatewayAnswer("{}", "FAIL_BIZ::busy")});
    ASSERT_TRUE(waitForEnd([&] { model->getFriendListWithGroupId(42); }));
    // logIn's session id goes out in the request data.
    EXPECT_EQ(sentData(0).objectForKey("sid").stringValue(), "sid-77");
    ASSERT_TRUE(waitForEnd([&] { model->getFriendListWithGroupId(42); }));
    EXPECT_EQ(log->back(), "model:fail");
    EXPECT_EQ(contactNicks(model->friendListDictionary().at("42")), std::vector<std::string>{"小王"});
    // The request carried a sid, but the requestingInfo keeps only the method and the two call
    // parameters.
    EXPECT_EQ(contactsLog->infos.back(), json(R"({"method":"kapi.qv.getFriendList","groupId":"42","onlyOnline":"false"})"));
}

TEST_F(GatewayUserModels, ProfileIsAskedWithoutASessionAndTheActionDelegateHearsFirst) {
    logIn();
    auto listener = std::make_shared<UserModelsActionLog>();
    listener->log = log;
    auto model = std::make_shared<QDUserInfoModel>();
    model->addDelegate(contactsLog);
    model->setActionDelegate(listener);
    model->setActionFinishedSelector("finished:");
    model->setValueForKey(Value("卖家小王"), "nick");
    // The model sets its own fields before any load. The request's form carries this same list,
    // checked below.
    EXPECT_EQ(model->valueForKey("fields").stringValue(), "avatar,buyer_credit,seller_credit,nick");

    // An open-platform answer, shaped as user_get_response rather than the gateway wrapper.
    serveInTurn("quenda.user.get",
                {R"({"user_get_response":{"user":{"nick":"卖家小王","avatar":"http://img.test/a.jpg",)"
                 R"("user_id":"2001","buyer_credit":{"level":3}}}})"});
    ASSERT_TRUE(waitForEnd([&] { model->loadMore(0, false); }));
    auto form = server.requests().at(0).formItems();
    EXPECT_EQ(form["method"], "quenda.user.get");
    EXPECT_EQ(form["fields"], "avatar,buyer_credit,seller_credit,nick");
    EXPECT_EQ(form["nick"], "卖家小王");
    // The model is logged in, yet the form has no session item.
    EXPECT_EQ(form.count("session"), 0u);
    ASSERT_TRUE(model->userInfo());
    EXPECT_EQ(model->userInfo()->nick, "卖家小王");
    EXPECT_EQ(model->userInfo()->avatar, "http://img.test/a.jpg");
    ASSERT_TRUE(model->userInfo()->buyer_credit);
    // The action delegate is told between the model's start and finish.
    EXPECT_EQ(*log, (std::vector<std::string>{"model:start", "action:finished", "model:finish"}));

    // A failure keeps the profile.
    serveInTurn("quenda.user.get", {R"({"error_response":{"code":"7","msg":"busy"}})"});
    ASSERT_TRUE(waitForEnd([&] { model->loadMore(0, false); }));
    EXPECT_EQ(log->back(), "model:fail");
    EXPECT_EQ(model->userInfo()->nick, "卖家小王");
}

TEST_F(GatewayUserModels, TradeCountsComeFromTheTradeObjectAndAreZeroWithoutIt) {
    logIn();
    auto listener = std::make_shared<UserModelsActionLog>();
    listener->log = log;
    auto model = std::make_shared<QDKAPIUserInfoModel>();
    model->addDelegate(contactsLog);
    model->setActionDelegate(listener);
    model->setActionFinishedSelector("finished:");
    struct Row {
        const char* name;
        std::string answer;
        uint32_t hasPaid, refund, success, toConfirm, toPay;
    } rows[] = {
        {"all five", gatewayAnswer(R"({"trade":{"hasPaid":"2","refuandBiz":1,"successBiz":"30","toConfirmBiz":4,"toPayBiz":"5"}})"),
         2, 1, 30, 4, 5},
        {"some missing", gatewayAnswer(R"({"trade":{"toPayBiz":"3"}})"), 0, 0, 0, 0, 3},
        {"no trade", gatewayAnswer(R"({"user":{}})"), 0, 0, 0, 0, 0},
    };
    size_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        serveInTurn(QDKAPIUserInfoModel::kMethod, {row.answer});
        // The log is cleared for each row, so each row's order is checked on its own.
        log->clear();
        ASSERT_TRUE(waitForEnd([&] { model->loadMore(0, false); }));
        EXPECT_EQ(query(n)["api"], "com.quenda.client.user.getUserInfo");
        // Only the session id is sent as request data.
        EXPECT_EQ(sentData(n), json(R"({"sid":"sid-77"})"));
        ++n;
        EXPECT_EQ(*log, (std::vector<std::string>{"model:start", "action:finished", "model:finish"}));
        EXPECT_EQ(model->hasPaid(), row.hasPaid);
        EXPECT_EQ(model->refuandBiz(), row.refund);
        EXPECT_EQ(model->successBiz(), row.success);
        EXPECT_EQ(model->toConfirmBiz(), row.toConfirm);
        EXPECT_EQ(model->toPayBiz(), row.toPay);
    }
}

}  // namespace
