// A fresh application home per test (so a fresh account environment and store
// manager), and the messaging log captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/MessageStore/XQManagedObjectContextManager.h"

namespace messagestore_test {

// Each test gets its own temporary home, which startFresh relaunches, and a log sink that appends
// every line under logMutex. TearDown works in the reverse order: it drains the main loop,
// restores the sink it replaced, and only then drops the home. Work still queued on the main loop
// therefore runs while this test's home and log capture still exist.
class MessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::make_unique<TemporaryHome>();
        startFresh();
        // setSink returns the sink it replaces, and TearDown puts that sink back. The lambda
        // captures this, so it must be unhooked before the fixture goes away, which TearDown does.
        previousSink = MessengerLog::setSink([this](const std::string& line) {
            // The lock is needed because the sink can be called from the worker threads the tests
            // start, while the test thread reads logLines.
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
    }

    void TearDown() override {
        mainLoop->runUntilIdle();
        MessengerLog::setSink(previousSink);
        home.reset();
    }

    // As at a new start of the process: every object and cache over the home is made again.
    void startFresh() {
        // The main loop is drained before the relaunch so that queued work finishes against the
        // objects that are about to be replaced.
        mainLoop->runUntilIdle();
        home->relaunch();
    }

    static std::shared_ptr<DataEnvironment> env() { return DataEnvironment::sharedDataEnvironment(); }
    static std::shared_ptr<XQManagedObjectContextManager> manager() {
        return XQManagedObjectContextManager::shareXQManagedObjectContextManager();
    }

    // The id is passed as the second argument and, with the "vovudura" prefix, as the first. For
    // example, login("vovuduraA") passes "vovuduravovuduraA", "vovuduraA", "nick of vovuduraA",
    // the token, and a one-entry server list.
    static void login(const std::string& userId, const std::string& token = "token-of-the-user") {
        env()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs("vovudura" + userId, userId, "nick of " + userId,
                                                                    token, Value::array({Value("10.0.0.1:443")}));
    }

    std::string caches() const { return path::join(home->path(), "Library/Caches"); }

    bool logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    bool loggedPrefix(const std::string& prefix) {
        std::lock_guard lock(logMutex);
        // rfind with start position 0 only matches at the front, so this is a starts-with test.
        return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    void clearLog() {
        std::lock_guard lock(logMutex);
        logLines.clear();
    }

    // This is taken when the fixture is constructed, before SetUp, so startFresh can already drain
    // it.
    std::shared_ptr<NSRunLoop> mainLoop = NSRunLoop::mainRunLoop();
    std::unique_ptr<TemporaryHome> home;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    MessengerLog::Sink previousSink;
};

// The same with user "vovuduraA" logged in and the main thread's store context at hand.
class LoggedInStoreTest : public MessageStoreTest {
protected:
    void SetUp() override {
        MessageStoreTest::SetUp();
        login("vovuduraA");
        context = env()->managedObjectContext();
        // A fatal failure here skips the test body, so no test runs with a null context.
        ASSERT_NE(context, nullptr);
    }

    // EXPECT rather than ASSERT because the helper returns a value. On failure it returns null and
    // skips setting values.
    std::shared_ptr<NSManagedObject> insert(const char* entity, const Dictionary& values = {}) {
        auto o = context->insertNewObjectForEntityForName(entity);
        EXPECT_NE(o, nullptr) << entity;
        if (o) o->setValuesForKeysWithDictionary(values);
        return o;
    }

    std::shared_ptr<NSManagedObjectContext> context;
};

}  // namespace messagestore_test
