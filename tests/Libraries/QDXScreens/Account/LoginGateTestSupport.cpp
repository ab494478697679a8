/*
 * Sets up the fixtures for the safety-code and login-gate tests, plus the helpers those tests
 * share. Both fixtures put the app in landscape with the status bar hidden. LoginGateTest also
 * builds a QDXMainViewController and places it in the three places code finds it: the orientation
 * root, the container helper and the window root. It then queues the gateway's app-token answer
 * and resets the authorizer's passed flag and the check screen's retry count, so each test starts
 * logged out with no cookies. TearDown undoes these settings before running the base class's, and
 * logInThroughPanel and popUpCheck drive the login panel and the safety-code pop-up through taps
 * and the run loop.
 */
#include "LoginGateTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/GatewayLoginTestSupport.h"
#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Libraries/QDUI/Views/QDTextField.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace login_gate_test {

// Registers the main controller's methods under the names other code calls them by.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
    b.selector("refreshMyQuendaWhenActive:", &QDXMainViewController::refreshMyQuendaWhenActive);
    b.selector("askTradeCounts", &QDXMainViewController::askTradeCounts);
}

void SafetyCodeScreenTest::SetUp() {
    QDUITest::SetUp();
    home = std::make_unique<TemporaryHome>();
    // Points the gateway at a local address, so no request leaves the machine.
    Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:9"));
    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
}

void SafetyCodeScreenTest::TearDown() {
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    QDUITest::TearDown();
    Configuration::clearOverrides();
    home.reset();
}

void LoginGateTest::SetUp() {
    AccountScreenTest::SetUp();
    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    QDUserHelper::setUserNick("");
    // The login sends an app-token request first; this queued answer carries the test RSA key's
    // public key and a token.
    serveInTurn(KAPILoginRequest::kAppTokenMethod,
                {qdsdk_test::gatewayRetAnswer(
                    "SUCCESS::调用成功", Value::dictionary({{"pubKey", Value(qdsdk_test::TestRSAKey::shared().publicKey())},
                                                          {"token", "app-token"}}))});
    QDXUserAuthorizer::resetPassedForTesting();
    QDXSafetyCodeCheckInputViewController::resetRetriedTimesForTesting();
    calls = std::make_shared<std::vector<bool>>();
    VOX::clearSession();
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();

    // The same controller becomes the orientation root, the container main and the window root. It
    // is then laid out and the run loop drained, so it has settled before a test starts.
    main = std::make_shared<QDXMainViewController>();
    QDOrientation::setRootViewController(main);
    QDXVozContainerHelper::setMainViewController(main);
    window->setRootViewController(main);
    window->layoutIfNeeded();
    NSRunLoop::mainRunLoop()->runUntilIdle();
}

void LoginGateTest::TearDown() {
    QDXVozContainerHelper::setMainViewController(nullptr);
    VOX::clearSession();
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    main.reset();
    QDUserHelper::setUserNick("");
    // The base fixture is torn down last, after main is released and the session, cookies and nick
    // are cleared.
    AccountScreenTest::TearDown();
}

void LoginGateTest::logInThroughPanel(const std::string& nick) {
    auto login = loginPanel();
    ASSERT_TRUE(login);
    // The session in the login answer names nick, whatever username is typed, so a test can log in
    // as someone other than the stored nick.
    serveInTurn(KAPILoginRequest::kLoginMethod,
                {qdsdk_test::gatewayRetAnswer("SUCCESS::登录成功", qdsdk_test::FakeServices::sessionData(nick))});
    for (auto [field, text] : {std::pair{login->usernameField(), "buyer"}, std::pair{login->passwordField(), "secret"}}) {
        ASSERT_TRUE(UITouchInjector::tap(field));
        while (!field->text().empty()) UIKeyboard::sharedKeyboard()->pressDeleteKey();
        UIKeyboard::sharedKeyboard()->typeText(text);
    }
    ASSERT_TRUE(UITouchInjector::tap(login->loginButton()));
    // Fails the test if the login never completes.
    ASSERT_TRUE(runUntil([] { return VOX::isLoggedIn(); }));
    // Waits out the panel's success delay and then its slide away.
    advance(QDXLoginViewController::kSuccessDelay);
    advance(QDToolbarController::kEmbedSlideDuration);
}

std::shared_ptr<QDXSafetyCodeCheckInputViewController> LoginGateTest::popUpCheck() {
    // The pop-up is there after the pop duration only with a login and the safety code on but not
    // passed.
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDContainerViewController::kPopDuration);
    return checkPopUp();
}

}  // namespace login_gate_test
