// Fixtures of the contact tests.
//
// ContactsStoreTest: a fresh home with messaging user kUserId logged in (its store
// open on the main thread), the web-service hosts on a loopback HTTP server that
// answers {"code":200}, and the messaging log captured.
//
// ContactsNetTest: the same store and HTTP server, plus a virtual clock and a
// messaging core logged in to the loopback messaging server, which the contact
// operations use; a delegate records what they report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyAsyncCallback.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/SearchFriendInfo.h"
#include "XQMessengerKit/DataService/WebService/WebServiceFixture.h"
#include "XQMessengerKit/inet/IMCoreTestSupport.h"
#include "XQMessengerKit/inet/inetcore/ContactRecords.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

namespace contacts_test {

using messenger_test::packed;

using webservice_test::kUserId;

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The requests of one path that reached the HTTP server so far.
inline std::vector<TestHTTPRequest> requestsTo(const TestHTTPServer& server, const std::string& pathPrefix) {
    std::vector<TestHTTPRequest> out;
    for (const auto& r : server.requests())
        if (r.target.rfind(pathPrefix, 0) == 0) out.push_back(r);
    return out;
}

// The web-service paths the contact code sends profile requests to.
inline constexpr const char* kUsersProfilesPath = "/api/v2/users/profiles.json";
inline constexpr const char* kQuendaProfilesPath = "/api/v2/users/quenda/profiles.json";
inline constexpr const char* kUserProfilePath = "/api/v2/account/profile.json";

class ContactsStoreTest : public webservice_test::WebServiceTest {
protected:
    static Value friendEntry(const std::string& id, const std::string& nickname = "", const std::string& md5 = "") {
        return Value::dictionary({{"cntid", Value(id)}, {"nickname", Value(nickname)}, {"md5phone", Value(md5)}});
    }
    static Value holloEntry(const std::string& id, const std::string& nickname, uint64_t groupId) {
        return Value::dictionary({{"cntid", Value(id)}, {"nickname", Value(nickname)}, {"groupid", Value(groupId)}});
    }
    std::vector<TestHTTPRequest> requestsTo(const std::string& pathPrefix) {
        return contacts_test::requestsTo(server, pathPrefix);
    }
    // Runs the main loop until n requests of the path have arrived.
    bool waitForRequestsTo(const std::string& pathPrefix, size_t n) {
        return runUntil([&] { return requestsTo(pathPrefix).size() >= n; });
    }
};

// What contact operations reported, in order.
class RecordingBuddyDelegate : public BuddyUIDelegate {
public:
    struct Result {
        int32_t type = -1;
        Dictionary info;
        std::shared_ptr<NSError> error;
    };
    std::vector<Result> results;
    void onBudyyOpResultWithInfoWithError(int32_t type, const Dictionary& info,
                                          const std::shared_ptr<NSError>& error) override {
        results.push_back({type, info, error});
    }
};

class ContactsNetTest : public IMCoreTest {
protected:
    TestHTTPServer http;
    std::shared_ptr<RecordingBuddyDelegate> ui = std::make_shared<RecordingBuddyDelegate>();
    std::shared_ptr<BuddyBizLogic> logic = BuddyBizLogic::sharedInstance();
    std::shared_ptr<NSManagedObjectContext> context;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    MessengerLog::Sink previousSink;

    void SetUp() override {
        IMCoreTest::SetUp();
        for (const char* host : {"hosts.messagingWebServiceBaseURL", "hosts.messagingPluginServiceBaseURL",
                                 "hosts.messagingFileServiceBaseURL", "hosts.messagingStatusPageBaseURL"})
            Configuration::setOverride(host, Value(http.origin()));
        http.setFallback([](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"code":200})"); });
        home.relaunch();  // the account environment reads the configured service host
        env()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("login-name", kUserId, "nick", "token",
                                                                    Value::array({Value("127.0.0.1:1")}));
        env()->updateUserInfo();
        context = env()->managedObjectContext();
        ASSERT_NE(context, nullptr);
        previousSink = MessengerLog::setSink([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        BuddyAsyncCallback::resetFriendListRetryCountForTesting();
        logic->setNet(net);
        logIn();
    }

    void TearDown() override {
        logic->setNet(nullptr);
        logic->setHolloGroupInfoRequester(nullptr);
        http.releaseStalled();
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        main->runUntilIdle();
        MessengerLog::setSink(previousSink);
        context.reset();
        IMCoreTest::TearDown();
    }

    static std::shared_ptr<DataEnvironment> env() { return DataEnvironment::sharedDataEnvironment(); }

    // The server answers every call of the command with this body (nullopt: never).
    void answer(uint32_t cmdid, std::optional<std::string> body) {
        server->setHandler(cmdid, [body](const TestIMPacket&) { return body; });
    }
    // The request bodies of a command the server received, read as the record R.
    template <class R>
    std::vector<R> requestsOf(uint32_t cmdid) {
        return messenger_test::receivedRequests<R>(*server, cmdid);
    }
    bool waitForResults(size_t n) { return runUntil([&] { return ui->results.size() >= n; }); }
    // Lets the failing calls of the core run out (no answer within 5 s of the clock).
    bool waitForFailures(const std::function<bool()>& condition) { return advanceUntil(condition, 0.5, 12); }

    std::vector<TestHTTPRequest> httpRequestsTo(const std::string& pathPrefix) { return requestsTo(http, pathPrefix); }
    bool loggedContaining(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<NSManagedObject> insert(const char* entity, const Dictionary& values = {}) {
        auto row = context->insertNewObjectForEntityForName(entity);
        EXPECT_NE(row, nullptr) << entity;
        if (row) row->setValuesForKeysWithDictionary(values);
        return row;
    }
    size_t rowCount(const char* entity) {
        return NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, entity).size();
    }
    static SContactInfo contact(const std::string& id, const std::string& nickname, const std::string& md5 = "",
                                int64_t groupId = 0) {
        SContactInfo c;
        c.contactId = id;
        c.nickname = nickname;
        c.md5Phone = md5;
        c.groupId = groupId;
        return c;
    }
};

}  // namespace contacts_test
