#include "LoginGateTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDToolbarController.h"

namespace login_gate_test {

QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
}

QD_REGISTER_CLASS(QDXLoginViewController, b) {
    b.initializer("initWithLoginCompletion:", &QDXLoginViewController::initWithLoginCompletion);
}

std::shared_ptr<QDXLoginViewController> QDXLoginViewController::initWithLoginCompletion(
    std::function<void(bool)> completion) {
    auto login = std::make_shared<QDXLoginViewController>();
    login->completion = std::move(completion);
    made().push_back(login);
    return login;
}

std::vector<std::weak_ptr<QDXLoginViewController>>& QDXLoginViewController::made() {
    static std::vector<std::weak_ptr<QDXLoginViewController>> list;
    return list;
}

void QDXLoginViewController::finishLogin(const std::string& nick, bool reported) {
    logIn(nick);
    auto toolbar = UIViewControllerQDToolbarController::qdToolbarController(*this);
    ASSERT_TRUE(toolbar);
    toolbar->dismissEmbedModalViewControllerAnimatedCompletion(true, [done = completion, reported] {
        if (done) done(reported);
    });
}

void SafetyCodeScreenTest::SetUp() {
    QDUITest::SetUp();
    home = std::make_unique<TemporaryHome>();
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
    SafetyCodeScreenTest::SetUp();
    QDXUserAuthorizer::resetPassedForTesting();
    QDXSafetyCodeCheckInputViewController::resetRetriedTimesForTesting();
    QDXLoginViewController::made().clear();
    calls = std::make_shared<std::vector<bool>>();
    VOX::clearSession();
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();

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
    SafetyCodeScreenTest::TearDown();
    main.reset();
}

std::shared_ptr<QDXSafetyCodeCheckInputViewController> LoginGateTest::popUpCheck() {
    QDXUserAuthorizer::authorizeWithCompletion(recorder());
    advance(QDContainerViewController::kPopDuration);
    return checkPopUp();
}

}  // namespace login_gate_test
