// Fixture of the messaging user and chat starter tests: the messaging client's fixture
// (fresh home, virtual clock, loopback messaging and web servers, a fresh Messenger with
// its watchdog off), a fresh QDHolloUser with the identity "abc" / "vovuduraabc" / "p",
// a record of the NOTIFICATION_HOLLO_ notifications and of the alerts shown.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Support/UIKit/ShownAlerts.h"
#include "XQMessengerKit/DataService/Messenger/MessengerTestSupport.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace hollo_user_test {

inline const char* const kHolloNotificationNames[] = {
    NOTIFICATION_HOLLO_DID_START_LOGIN,
    NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY,
    NOTIFICATION_HOLLO_DID_LOGIN_FAILED,
    NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES,
    NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE,
    NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN,
};

// A helper standing in for the application's: the login-error text it answers, and
// the app-login requests it was given.
class RecordingHolloHelper : public QDHolloHelper {
public:
    std::optional<std::string> loginErrorText;
    std::vector<std::pair<std::shared_ptr<NSObject>, std::shared_ptr<UIViewController>>> appLogins;

    std::optional<std::string> loginErrorMessageForError(const std::shared_ptr<NSError>&) override {
        return loginErrorText;
    }
    void loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>& target,
                                                    const std::shared_ptr<UIViewController>& container) override {
        appLogins.emplace_back(target, container);
    }
};

class HolloUserTest : public messenger_test::MessengerTest {
protected:
    std::shared_ptr<QDHolloUser> user;
    std::vector<std::pair<std::string, Value>> hollo;
    std::vector<std::shared_ptr<NSObject>> holloTokens;

    void SetUp() override {
        MessengerTest::SetUp();
        messenger->setAutoLogin(false);
        UIAlertView::resetForTesting();
        for (const char* name : kHolloNotificationNames) {
            holloTokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    hollo.emplace_back(n->name(), n->object());
                }));
        }
        user = QDHolloUser::currentUser();
        user->setOriginalUserId(std::string("abc"));
        user->setHolloUserId(std::string("vovuduraabc"));
        user->setPassword(std::string("p"));
    }

    void TearDown() override {
        for (auto& token : holloTokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        for (auto& alert : UIAlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        UIAlertView::resetForTesting();
        QDHolloHelper::setDefaultHelper(nullptr);
        user.reset();
        MessengerTest::TearDown();
    }

    std::vector<std::string> holloNames() const {
        std::vector<std::string> names;
        for (const auto& [name, object] : hollo) names.push_back(name);
        return names;
    }
    size_t holloCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& [noteName, object] : hollo) n += noteName == name;
        return n;
    }
    const Value* lastHollo(const std::string& name) const {
        for (auto it = hollo.rbegin(); it != hollo.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    // The error of the newest failure notification.
    std::shared_ptr<NSError> lastFailure() const {
        const Value* object = lastHollo(NOTIFICATION_HOLLO_DID_LOGIN_FAILED);
        return object ? object->objectAs<NSError>() : nullptr;
    }

    std::vector<CImReqLogin> loginRequests() const {
        std::vector<CImReqLogin> requests;
        for (const auto& packet : server->packetsOf(IM_REQ_LOGIN)) {
            CImReqLogin request;
            EXPECT_EQ(request.unpackBody(packet.body), 0);
            requests.push_back(request);
        }
        return requests;
    }

    // The client's start of a login, as Messenger posts it, without a connection (so
    // an abort has nothing to log out of).
    static void postLoginStartAsTheClientDoes() {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerBeginLoginToServer);
    }

    // A real login of "abc" on the loopback server.
    void logInOnTheServer() {
        const size_t successes = holloCount(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY);
        user->login();
        ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY) > successes; }));
        ASSERT_TRUE(user->isLogined());
    }

    // Logs the user out and takes the core down with it (the client's logout waits on
    // the clock), then waits until the core's login thread has ended, so that the next
    // login is the only one running. The user's logout asks the client only when the
    // account environment holds a login, which a core's own re-login does not record.
    void logOutOfTheServer() {
        withClockRunning([&] {
            user->logout();
            messenger->manualLogout();
        });
        ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
        main->runUntilIdle();
    }

    // Runs the call while the clock is moved from another thread as soon as the client
    // has posted the named notification (the abort that follows it waits on the clock).
    void runWithClockAfter(const char* messengerNote, const std::function<void()>& call) {
        auto seen = std::make_shared<std::atomic<bool>>(false);
        onNote = [seen, messengerNote](const std::string& name) {
            if (name == messengerNote) *seen = true;
        };
        withClockRunning(call, [seen] { return seen->load(); });
        onNote = nullptr;
    }

    static std::shared_ptr<UIAlertView> lastAlert() { return alert_test::lastShownAlert(); }
    static void pressAlertButton(const std::shared_ptr<UIAlertView>& alert, const std::string& title) {
        alert_test::pressAlertButton(alert, title);
    }
};

}  // namespace hollo_user_test
