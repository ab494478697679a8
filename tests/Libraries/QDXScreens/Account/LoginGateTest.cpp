// The login gate against the real root and toolbar containers, called directly and by name.
#include <gtest/gtest.h>

#include "LoginGateTestSupport.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSHTTPCookie.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIColor.h"

namespace login_gate_test {
namespace {

// Full asks for the safety code when the code is on and not yet passed. Session skips the code, as
// the case table shows.
enum class GateCall { Full, Session };
enum class GateOutcome { CompletedAtOnce, SafetyCodePopUp, LoginPanel };

// One row of the decision table: the gate called, the login, safety-code and passed-flag state,
// and what must follow.
struct GateCase {
    GateCall call;
    bool loggedIn, codeOn, passed;
    GateOutcome outcome;
};

// The registered names of the two gate methods, used for calls made by name.
const char* gateSelector(GateCall call) {
    return call == GateCall::Full ? "authorizeWithCompletion:" : "authorizeBySessionWithCompletion:";
}

class LoginGateCallTest : public LoginGateTest {
protected:
    // Calls the gate directly or by its registered name.
    void callGate(GateCall call, bool byName) {
        if (byName) {
            // The recorder is wrapped in a block so it can travel as a Value argument.
            Value args[] = {Value(NSBlock::blockWithFunction(recorder()))};
            bool ok = false;
            performClassSelector(NSClassFromString("QDXUserAuthorizer"), gateSelector(call), args, &ok);
            // ok is false when the name or the selector could not be dispatched.
            EXPECT_TRUE(ok);
        } else if (call == GateCall::Full) {
            QDXUserAuthorizer::authorizeWithCompletion(recorder());
        } else {
            QDXUserAuthorizer::authorizeBySessionWithCompletion(recorder());
        }
    }
    // Makes the passed flag as the case wants it, through a correct code.
    void pass() {
        // The pop-up appears only with a login and the safety code on. Typing the correct code
        // sets the passed flag.
        logIn();
        setSafetyCode("1234", true);
        auto check = popUpCheck();
        ASSERT_TRUE(check);
        tapKeys(*check->numberInputView(), "1234");
        // Waits out the dismissal so no pop-up is left over for the case.
        advance(QDContainerViewController::kPopDismissDuration);
        ASSERT_TRUE(QDXUserAuthorizer::passed());
        // The completion this pass produced is dropped, so the case sees only its own.
        calls->clear();
    }
};

TEST_F(LoginGateCallTest, DecidesByLoginSafetyCodeAndPassedFlag) {
    // Logged out always means the login panel, whatever the code and flag. Logged in, the full
    // gate asks for the code only when it is on and not passed, and the session gate never asks.
    const GateCase cases[] = {
        {GateCall::Full, true, false, false, GateOutcome::CompletedAtOnce},
        {GateCall::Full, true, true, false, GateOutcome::SafetyCodePopUp},
        {GateCall::Full, true, true, true, GateOutcome::CompletedAtOnce},
        {GateCall::Full, false, false, false, GateOutcome::LoginPanel},
        {GateCall::Full, false, true, false, GateOutcome::LoginPanel},
        {GateCall::Full, false, true, true, GateOutcome::LoginPanel},
        {GateCall::Session, true, true, false, GateOutcome::CompletedAtOnce},
        {GateCall::Session, true, false, false, GateOutcome::CompletedAtOnce},
        {GateCall::Session, false, true, true, GateOutcome::LoginPanel},
    };
    for (const auto& c : cases) {
        for (bool byName : {false, true}) {
            SCOPED_TRACE(testing::Message() << "call " << int(c.call) << " logged in " << c.loggedIn << " code on "
                                            << c.codeOn << " passed " << c.passed << " by name " << byName);
            // Restarting the fixture clears the passed flag and the recorder left by the last
            // case.
            TearDown();
            SetUp();
            // The flag is set before the session is cleared, since it lasts across logouts.
            if (c.passed) pass();
            VOX::clearSession();
            if (c.loggedIn) logIn();
            setSafetyCode("1234", c.codeOn);

            callGate(c.call, byName);
            // What completes at once does so before the call returns.
            EXPECT_EQ(*calls, c.outcome == GateOutcome::CompletedAtOnce ? std::vector<bool>{true} : std::vector<bool>{});
            advance(QDToolbarController::kEmbedSlideDuration);

            auto check = checkPopUp();
            EXPECT_EQ(bool(check), c.outcome == GateOutcome::SafetyCodePopUp);
            if (check) {
                // 368 by 463, centred on the 1024 by 768 landscape screen with integer halves: x =
                // 656 / 2 = 328 and y = 305 / 2 = 152.
                EXPECT_EQ(check->view()->frame(), CGRectMake((1024 - 368) / 2, (768 - 463) / 2, 368, 463));
                // The pop-up sits on a black backdrop at 0.6 alpha that covers the whole main
                // view.
                auto mask = main->modalBackgroundButton();
                ASSERT_TRUE(mask);
                EXPECT_NEAR(mask->alpha(), 0.6, 1e-6);
                EXPECT_EQ(mask->backgroundColor()->CGColor(), UIColor::blackColor()->CGColor());
                EXPECT_EQ(mask->frame(), main->view()->bounds());
            }
            auto login = loginPanel();
            EXPECT_EQ(bool(login), c.outcome == GateOutcome::LoginPanel);
            if (login) {
                EXPECT_EQ(login->view()->frame().size.height, 188);
            }
            // Still the same after the animations, so nothing completes later.
            EXPECT_EQ(*calls, c.outcome == GateOutcome::CompletedAtOnce ? std::vector<bool>{true} : std::vector<bool>{});
        }
    }
}

TEST_F(LoginGateCallTest, ALoginThroughTheGatePassesForTheRestOfTheRunAcrossLogouts) {
    // The code is on but no one is logged in, so the gate asks only for the login.
    setSafetyCode("1234", true);
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    auto login = loginPanel();
    ASSERT_TRUE(login);
    EXPECT_FALSE(checkPopUp()) << "logged out, only the login is asked";

    logInThroughPanel("buyer");
    EXPECT_EQ(*calls, std::vector<bool>{true});
    EXPECT_TRUE(QDXUserAuthorizer::passed());
    // The login panel has closed itself.
    EXPECT_FALSE(main->toolbar->embedModalViewController());

    // Later gated actions run at once, also after logging out and in again.
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    VOX::clearSession();
    logIn("buyer");
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    // One completion from the panel login and one from each of the two later calls.
    EXPECT_EQ(*calls, (std::vector<bool>{true, true, true}));
    advance(QDContainerViewController::kPopDuration);
    EXPECT_FALSE(checkPopUp());
}

TEST_F(LoginGateCallTest, ALoginTheScreenDoesNotReportLeavesTheActionAndTheFlag) {
    setSafetyCode("1234", true);
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    ASSERT_TRUE(loginPanel());
    // Another user than the one stored: the login screen closes without reporting.
    QDUserHelper::setUserNick("buyer");
    // The served session belongs to someone-else, while the stored nick is buyer.
    logInThroughPanel("someone-else");
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_FALSE(main->toolbar->embedModalViewController());
    EXPECT_TRUE(calls->empty());
    // The flag stays unset, since the login was not reported.
    EXPECT_FALSE(QDXUserAuthorizer::passed());
    // So the next gated action asks for the safety code.
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDContainerViewController::kPopDuration);
    EXPECT_TRUE(checkPopUp());
    EXPECT_TRUE(calls->empty());
}

TEST_F(LoginGateCallTest, ClosingWithoutPassingNeverCompletes) {
    struct Way {
        const char* name;
        std::function<void()> close;
    };
    // (40, 40) lies outside the centred pop-up, which starts at x 328 and y 152. "*" presses the
    // extra key, whose title is checked below.
    const Way ways[] = {
        {"backdrop tap on the pop-up", [this] { UITouchInjector::tapAt(window, CGPointMake(40, 40)); }},
        {"取消 on the pop-up", [this] { tapKeys(*checkPopUp()->numberInputView(), "*"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way starts from a fresh fixture.
        TearDown();
        SetUp();
        logIn();
        setSafetyCode("1234", true);
        auto check = popUpCheck();
        ASSERT_TRUE(check);
        EXPECT_EQ(check->numberInputView()->buttons()[QDNumberInputView::kExtraKeyIndex]->titleForState(
                      UIControlStateNormal),
                  "取消");
        way.close();
        advance(QDContainerViewController::kPopDismissDuration);
        // The pop-up is gone and nothing ran.
        EXPECT_FALSE(main->centerPopedModalViewController());
        EXPECT_TRUE(calls->empty());
        EXPECT_FALSE(QDXUserAuthorizer::passed());
    }

    // A tap outside the login panel, or its close button, closes it without a call.
    VOX::clearSession();
    for (bool closeButton : {false, true}) {
        SCOPED_TRACE(closeButton ? "close button" : "tap outside");
        QDXUserAuthorizer::authorizeWithCompletion(recorder());
        advance(QDToolbarController::kEmbedSlideDuration);
        auto login = loginPanel();
        ASSERT_TRUE(login);
        if (closeButton) {
            ASSERT_TRUE(UITouchInjector::tap(login->closeButton()));
        } else {
            UITouchInjector::tapAt(window, CGPointMake(500, 600));
        }
        advance(QDToolbarController::kEmbedSlideDuration);
        EXPECT_FALSE(main->toolbar->embedModalViewController());
        EXPECT_TRUE(calls->empty());
    }
}

TEST_F(LoginGateCallTest, ACallWhileTheLoginPanelShowsOrWithoutTheMainScreenShowsNothing) {
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    auto first = loginPanel();
    ASSERT_TRUE(first);
    // A second call while the panel shows reuses that panel. Its own completion is never called,
    // as the single recorded call below shows.
    QDXUserAuthorizer::authorizeBySessionWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    EXPECT_EQ(loginPanel(), first);
    // Only the shown panel's login completes, once.
    logInThroughPanel("buyer");
    EXPECT_EQ(*calls, std::vector<bool>{true});

    // Without the main screen nothing is presented, and nothing completes.
    calls->clear();
    VOX::clearSession();
    // Without a main screen the gate has nowhere to present, whether it asks for the login or for
    // the code.
    QDXVozContainerHelper::setMainViewController(nullptr);
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    setSafetyCode("1234", true);
    logIn();
    // Reset, so this last call would otherwise pop up the code check.
    QDXUserAuthorizer::resetPassedForTesting();
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    // main still points at the old controller, which must show neither the panel nor the pop-up.
    EXPECT_FALSE(main->toolbar->embedModalViewController());
    EXPECT_FALSE(main->centerPopedModalViewController());
    EXPECT_TRUE(calls->empty());
}

// A screen tells why over the login panel (a lapsed login, a refused payment): its alert's
// button closes the alert and leaves the panel for the login.
TEST_F(LoginGateCallTest, AnAlertOverTheLoginPanelClosesOnlyItself) {
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDToolbarController::kEmbedSlideDuration);
    auto login = loginPanel();
    ASSERT_TRUE(login);
    // The alert has one button and no delegate.
    auto alert = std::make_shared<UIAlertView>("登录已过期", "您的登录已过期，请重新登录。",
                                               WeakDelegate<UIAlertViewDelegate>(), "确定", std::vector<std::string>{});
    alert->show();
    ASSERT_TRUE(alert->buttonAtIndex(0));
    ASSERT_TRUE(UITouchInjector::tap(alert->buttonAtIndex(0)));
    advance(QDToolbarController::kEmbedSlideDuration);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    // It is the same panel object, so the pending login still completes the gated call.
    EXPECT_EQ(loginPanel(), login) << "the panel stays for the login";
    logInThroughPanel("buyer");
    EXPECT_EQ(*calls, std::vector<bool>{true});
}

TEST_F(LoginGateCallTest, ClearQDSessionForgetsTheSessionAndEveryCookie) {
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "directly");
        logIn();
        // A stored username and a saved session give clearQDSession something to remove.
        QDSDKStoreUsername("buyer");
        QDSession::sharedSession()->saveSession();
        auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
        auto cookie = [&](const char* name, const char* domain, const char* path) {
            auto c = std::make_shared<NSHTTPCookie>();
            c->name = name;
            c->value = "v";
            c->domain = domain;
            c->path = path;
            store->setCookie(c);
        };
        // Three cookies on one domain and one on another domain and path; every one must go.
        for (const char* name : {"_tb_token_", "cookie2", "sid"}) cookie(name, ".quenda.test", "/");
        cookie("other", "pay.example.test", "/pay");
        ASSERT_EQ(store->cookies().size(), 4u);

        if (byName) {
            bool ok = false;
            performClassSelector(NSClassFromString("QDXUserAuthorizer"), "clearQDSession", {}, &ok);
            EXPECT_TRUE(ok);
        } else {
            QDXUserAuthorizer::clearQDSession();
        }
        EXPECT_FALSE(VOX::isLoggedIn());
        EXPECT_TRUE(store->cookies().empty());
        // The saved session's keychain entry is removed as well.
        EXPECT_FALSE(Keychain::passwordForAccountService("qdsdk_wap_session", QDSession::kKeychainService));
    }
    // An empty store: the session is cleared and the call returns.
    logIn();
    // Runs over an empty cookie store, which the loop above left behind.
    QDXUserAuthorizer::clearQDSession();
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_TRUE(NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().empty());
}

}  // namespace
}  // namespace login_gate_test
