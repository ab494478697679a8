// The web-service tests: a fresh home with a logged-in messaging user (id
// kUserId, token kToken), every web-service host pointed at a loopback server, the
// messaging log captured, and a delegate that records what requests report.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "XQMessengerKit/DataService/MessageStore/MessageStoreFixture.h"
#include "XQMessengerKit/DataService/MessageStore/NSManagedObjectContextXQInterface.h"
#include "XQMessengerKit/DataService/WebService/ITTBaseDataRequest.h"
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"
#include "XQMessengerKit/DataService/WebService/QVASIHTTPBaseRequest.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

namespace webservice_test {

// Passed as the user id, with kToken as the login token, when SetUp saves the logged-in user.
inline constexpr const char* kUserId = "vovudurauser1";
inline constexpr const char* kToken = "T0k-en/secret";

// What a request told its delegate.
class RecordingDelegate : public DataRequestDelegate, public QVDataRequestDelegate {
public:
    // Callback names in the order they arrived: "start", "finish", "fail" or "cancel". ended()
    // scans this list.
    std::vector<std::string> events;
    // Holds the error from the most recent fail callback and stays null when no failure arrived.
    std::shared_ptr<NSError> error;
    // resultDic and success are copied from the request only on finish, so after a fail or cancel
    // they keep their defaults of an empty Value and false.
    Value resultDic;
    bool success = false;

    // Both request kinds write the same fields, so a test reads the delegate the same way
    // whichever kind it drives. Only the ITTBaseDataRequest side has a cancel callback.
    void requestDidStartLoad(const std::shared_ptr<ITTBaseDataRequest>&) override { events.push_back("start"); }
    void requestDidFinishLoad(const std::shared_ptr<ITTBaseDataRequest>& r) override {
        events.push_back("finish");
        resultDic = r->resultDic();
        success = r->isSuccess();
    }
    void requestDidCancelLoad(const std::shared_ptr<ITTBaseDataRequest>&) override { events.push_back("cancel"); }
    void requestDidFailLoadWithError(const std::shared_ptr<ITTBaseDataRequest>&,
                                     const std::shared_ptr<NSError>& e) override {
        events.push_back("fail");
        error = e;
    }

    void requestDidStartLoad(const std::shared_ptr<QVASIHTTPBaseRequest>&) override { events.push_back("start"); }
    void requestDidFinishLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& r) override {
        events.push_back("finish");
        resultDic = r->resultDic();
        success = r->isSuccess();
    }
    void requestDidFailLoadWithError(const std::shared_ptr<QVASIHTTPBaseRequest>&,
                                     const std::shared_ptr<NSError>& e) override {
        events.push_back("fail");
        error = e;
    }

    // True once any ending event is recorded. "start" alone does not count, and a repeated ending
    // still counts as one.
    bool ended() const {
        for (const auto& e : events)
            if (e == "finish" || e == "fail" || e == "cancel") return true;
        return false;
    }
};

// Builds on the message-store fixture. Every request from the web-service code reaches the
// loopback server, and what the requests report is gathered in delegate.
class WebServiceTest : public messagestore_test::MessageStoreTest {
protected:
    TestHTTPServer server;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<NSManagedObjectContext> context;

    void SetUp() override {
        MessageStoreTest::SetUp();
        // All four service hosts point at the loopback origin, so any service a request picks
        // lands on the same server.
        for (const char* host : {"hosts.messagingWebServiceBaseURL", "hosts.messagingPluginServiceBaseURL",
                                 "hosts.messagingFileServiceBaseURL", "hosts.messagingStatusPageBaseURL"})
            Configuration::setOverride(host, Value(server.origin()));
        Configuration::setOverride("messaging.defaultAvatarURL", Value("https://img.test/avatar.png"));
        Configuration::setOverride("messaging.defaultProductSiteAvatarURL", Value("https://img.test/avatar_qd.png"));
        startFresh();  // the account environment reads the configured service host
        // The saved login carries one login server entry. The context used by insert() and rows()
        // is taken only after this login is saved.
        env()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("login-name", kUserId, "nick", kToken,
                                                                    Value::array({Value("127.0.0.1:1")}));
        context = env()->managedObjectContext();
        // An ASSERT failing in SetUp returns early, so the fallback below is not installed in that
        // case.
        ASSERT_NE(context, nullptr);
        // Any request without its own route gets the JSON body {"code":200}. answer() adds routes
        // for particular paths.
        server.setFallback([](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"code":200})"); });
    }

    void TearDown() override {
        // Stalled responses are released first so their transfers can end. The loop then runs for
        // up to 10 s until the engine has no active transfer, and runUntilIdle delivers their
        // completion callbacks. Only after that are the collaborators, the alert presenter and the
        // overrides cleared.
        server.releaseStalled();
        mainLoop->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        mainLoop->runUntilIdle();
        WebServiceCollaborators::reset();
        ITTRequestResult::setAlertPresenter(nullptr);
        Configuration::clearOverrides();
        MessageStoreTest::TearDown();
    }

    bool runUntil(const std::function<bool()>& condition, double seconds = 10) {
        // Returns false when the condition still fails after the given seconds.
        return mainLoop->runUntil(condition, seconds);
    }
    // Runs the main loop until the delegate heard the end of the request.
    void waitForEnd(const std::shared_ptr<RecordingDelegate>& d) { ASSERT_TRUE(runUntil([&] { return d->ended(); })); }
    void waitForEnd() { waitForEnd(delegate); }

    void answer(const std::string& path, std::string body) {
        // The handler keeps its own copy of body, so it stays valid after answer() returns. Every
        // request to the path gets that JSON.
        server.route(path, [body](const TestHTTPRequest&) { return TestHTTPResponse::json(body); });
    }

    std::vector<std::string> logCopy() {
        // The lines are copied under logMutex, so callers scan a snapshot rather than the vector
        // while it is written.
        std::lock_guard lock(logMutex);
        return logLines;
    }
    bool loggedContaining(const std::string& text) {
        // Substring match: true when any captured line contains text anywhere.
        for (const auto& line : logCopy())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<NSManagedObject> insert(const char* entity, const Dictionary& values = {}) {
        auto row = context->insertNewObjectForEntityForName(entity);
        // EXPECT rather than ASSERT lets the test go on. The values are applied only when a row
        // was created, and null is returned otherwise.
        EXPECT_NE(row, nullptr) << entity;
        if (row) row->setValuesForKeysWithDictionary(values);
        return row;
    }
    std::vector<std::shared_ptr<NSManagedObject>> rows(const char* entity, const NSPredicate& predicate = {}) {
        return NSManagedObjectContextXQInterface::getObjectsWithEntityName(context, entity, predicate);
    }
    static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
};

}  // namespace webservice_test
