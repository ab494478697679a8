// The login panel inside a toolbar container in a window, driven by taps and key
// presses, against the loopback server playing the gateway's two login calls (a fresh
// app token and RSA key, then the login), with the virtual clock: what the banners ask
// for, what each answer shows, and what a successful login stores, tells and posts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/GatewayLoginTestSupport.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDShell/AESCrypto.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/QDUI/AppScreenLook.h"
#include "Support/Renderer/RenderedView.h"

using namespace qdsdk_test;

namespace {

// The messaging user as the login screen reaches it by name: one object with the three
// properties it sets.
class QDHolloUser : public NSObject {
    // The three optional fields stay unset until the login screen sets them through the properties
    // registered below; the success test reads them back after a login.
    QD_CLASS(QDHolloUser, NSObject)
public:
    std::optional<std::string> originalUserId, holloUserId, password;
    // The function-local static lets SetUp, TearDown and each success row reset the user through
    // the returned reference, so that the next currentUser call makes a fresh object and no row
    // sees fields left by an earlier one.
    static std::shared_ptr<QDHolloUser>& shared() {
        static std::shared_ptr<QDHolloUser> user;
        return user;
    }
    // Creates the user lazily on first call and hands back that same object on every later call
    // until shared() is reset.
    static std::shared_ptr<QDHolloUser> currentUser() {
        if (!shared()) shared() = std::make_shared<QDHolloUser>();
        return shared();
    }
};

}  // namespace

// These strings are the names by which the screen reaches the three fields and the class selector;
// if a name here differs from the one the screen uses, that field stays unset and the success
// test's checks on the user fail.
QD_REGISTER_CLASS(QDHolloUser, b) {
    b.property("originalUserId", &QDHolloUser::originalUserId);
    b.property("holloUserId", &QDHolloUser::holloUserId);
    b.property("password", &QDHolloUser::password);
    b.classSelector("currentUser", &QDHolloUser::currentUser);
}

namespace {

// Installed as the pass phrase in SetUp, so a password that a test encrypts with its own AESCrypto
// decrypts inside the screen, since the two cipher objects share only this configured phrase.
constexpr const char* kLoginScreenPhrase = "a-thirty-character-pass-phrase";

class LoginScreen : public LoopbackServiceTest {
protected:
    std::unique_ptr<FakeServices> services;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDToolbarController> toolbar;
    std::shared_ptr<QDXLoginViewController> login;
    // Completions and did-login notifications go into one list so that their relative order can be
    // checked; the success rows expect the completion before the notification.
    std::vector<std::string> heard;  // completions and notifications, in order
    // The userInfo of each did-login notification, compared whole against the row's expected
    // dictionary.
    std::vector<Value> loginNotes;
    std::shared_ptr<NSObject> observer;
    std::vector<std::shared_ptr<NSObject>> outcomeObservers;
    // Counts both logged-in and logged-out notifications; waits compare it against a snapshot
    // taken just before the tap.
    size_t outcomes = 0;

    // The base SetUp runs first because the server and main loop used below come from it, and
    // every override is in place before any screen is built.
    void SetUp() override {
        LoopbackServiceTest::SetUp();
        // A text measurer with fixed metrics keeps label sizes, and so the frames and pixels
        // checked below, the same on every machine.
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        installAppScreenLook();
        Configuration::setOverride(AESCrypto::kPassPhraseKey, Value(kLoginScreenPhrase));
        Configuration::setOverride(QDXLoginViewController::kAccountSecurityBaseURLKey, Value("https://safe.quenda.test"));
        Configuration::setOverride(QDXLoginViewController::kMemberBaseURLKey, Value("https://member1.quenda.test"));
        // Allowing http and https lets the forget-password and register links be opened and
        // recorded instead of refused.
        URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https"});
        URLOpener::clearOpenedURLs();
        QDUserHelper::setUserNick("");
        QDHolloUser::shared().reset();
        // Made after the base SetUp because it is built on that server.
        services = std::make_unique<FakeServices>(server);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        toolbar = std::make_shared<QDToolbarController>();
        auto content = std::make_shared<UIViewController>();
        toolbar->setContentViewController(content);
        // The panel is presented as an embedded modal of the toolbar, so the toolbar has to be the
        // root of a key, visible window before openLogin runs.
        window->setRootViewController(toolbar);
        // The block captures this and records the screen's did-login notification into the same
        // list as the completions.
        observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            QDXLoginViewController::kDidLoginNotification, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                heard.push_back("notification");
                loginNotes.push_back(n->userInfo());
            });
        for (const char* name : {kQDNotificationUserLoggedIn, kQDNotificationUserLoggedOut})
            outcomeObservers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>&) { ++outcomes; }));
        // Lets work queued on the main loop during setup finish before the test body starts.
        main->runUntilIdle();
    }

    // The observers go first because their blocks capture this; then the window is hidden, the
    // screen, toolbar and window are dropped, and the loop is drained before the look and the base
    // fixture are torn down.
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        for (auto& o : outcomeObservers) NSNotificationCenter::defaultCenter()->removeObserver(o);
        window->setHidden(true);
        login.reset();
        toolbar.reset();
        window.reset();
        main->runUntilIdle();
        removeAppScreenLook();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        URLOpener::setOpenableSchemes(std::nullopt);
        QDHolloUser::shared().reset();
        QDUserHelper::setUserNick("");
        LoopbackServiceTest::TearDown();
    }

    // The login panel, presented as the login gate does (without the slide).
    void openLogin() {
        // The completion records YES or NO into heard, so a row can tell whether it ran and with
        // what result.
        login = QDXLoginViewController::initWithLoginCompletion(
            [this](bool ok) { heard.push_back(ok ? "completion YES" : "completion NO"); });
        // The height 188 is the one checked as the root view's height in the first test; passing
        // false presents without the slide, so no time has to pass.
        toolbar->presentEmbedModalViewControllerWithHeightAnimated(login, 188, false);
        main->runUntilIdle();
        // A failed ASSERT inside this helper returns only from the helper, not from the calling
        // test.
        ASSERT_EQ(toolbar->embedModalViewController(), login);
    }

    // Taps a field and types into it (after emptying it).
    void typeInto(const std::shared_ptr<QDTextField>& field, const std::string& text) {
        // The tap has to start editing the field, or the key presses below would go to whatever
        // field is editing.
        ASSERT_TRUE(UITouchInjector::tap(field));
        ASSERT_EQ(field->isEditing(), true);
        while (!field->text().empty()) UIKeyboard::sharedKeyboard()->pressDeleteKey();
        // Empty text types nothing and leaves the field empty, which is how the empty-field rows
        // are made.
        if (!text.empty()) UIKeyboard::sharedKeyboard()->typeText(text);
    }

    void fillIn(const std::string& user, const std::string& password) {
        typeInto(login->usernameField(), user);
        typeInto(login->passwordField(), password);
    }

    // "(none)" marks a banner that does not exist, so the tables can tell it apart from a banner
    // that exists with an empty label, which gives "".
    static std::string bannerText(const std::shared_ptr<QDUserPromptView>& banner) {
        return banner ? banner->label()->text() : "(none)";
    }

    std::shared_ptr<ProgressHUD> hud() { return QDProgressHUDHelper::sharedHUDHelper()->hud(); }

    // Only requests whose api item is the login method are counted; the app-token call that comes
    // before each login is left out.
    size_t loginCalls() const {
        size_t n = 0;
        for (const auto& r : server.requests()) n += r.queryItem("api") == KAPILoginRequest::kLoginMethod;
        return n;
    }
    // Keeps the data of the last matching request, so after several attempts it holds the most
    // recent one; with no match it returns an empty Value.
    Value lastLoginData() const {
        Value data;
        for (const auto& r : server.requests())
            if (r.queryItem("api") == KAPILoginRequest::kLoginMethod) data = *JSON::parse(r.queryItem("data"));
        return data;
    }

    // Taps the button and runs until the login request has reported its outcome (it posts
    // the logged-in or logged-out notification right after telling the screen's model).
    void tapAndWaitForOutcome(const std::shared_ptr<UIButton>& button) {
        size_t before = outcomes;
        ASSERT_TRUE(UITouchInjector::tap(button));
        // Waits until one more outcome notification has been posted, then runs the loop idle so
        // the screen's own reaction to that outcome has finished before the checks.
        ASSERT_TRUE(runUntil([&] { return outcomes > before; }));
        main->runUntilIdle();
    }

    // A refusal of the login call with a first and a second "ret" entry and the data.
    void refuseLogin(const std::string& first, const std::string& second, const Value& data = Value::dictionary()) {
        // The second entry is added only when it is non-empty; for example
        // refuseLogin("FAIL_BIZ::失败", "") answers with a single entry, the case where the screen
        // shows its own fallback text.
        Array ret{Value(first)};
        if (!second.empty()) ret.push_back(Value(second));
        std::string body = JSON::write(Value::dictionary({{"ret", Value(ret)}, {"data", data}}));
        // The body is captured by value because the handler outlives this call; it replaces any
        // earlier handler for the login method.
        services->on(KAPILoginRequest::kLoginMethod, [body](const TestHTTPRequest&) { return TestHTTPResponse::json(body); });
    }
};

TEST_F(LoginScreen, ThePanelShowsItsFieldsAndLinksAndFillsInTheRememberedLogin) {
    AESCrypto crypto;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value("小王"), "kusername");
    // Stored as data under the key the screen reads; a sixteen-character password encrypts to 32
    // bytes.
    defaults->setObjectForKey(Value(*crypto.encryptText("sixteen-chars-xx")), "kpassword");
    openLogin();
    EXPECT_EQ(login->title(), "登陆界面");
    EXPECT_TRUE(login->aesCrypto());
    EXPECT_TRUE(login->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    auto root = login->view();
    // 768 wide and 188 tall, the height being the one given to the toolbar when presenting.
    ASSERT_EQ(root->bounds().size, CGSizeMake(768, 188));
    EXPECT_EQ(login->closeButton()->frame(), CGRectMake(19, 19, 40, 40));
    EXPECT_EQ(login->forgetPasswordButton()->frame(), CGRectMake(612, 0, 90, 60));
    EXPECT_EQ(login->forgetPasswordButton()->titleForState(UIControlStateNormal), "忘记密码?");
    EXPECT_EQ(login->registerButton()->frame(), CGRectMake(708, 0, 60, 60));
    EXPECT_EQ(login->registerButton()->titleForState(UIControlStateNormal), "注册");
    auto panel = login->loginInputControlContainer();
    EXPECT_EQ(panel->superview(), root);
    EXPECT_EQ(panel->frame(), CGRectMake(84, 69, 600, 50));
    EXPECT_EQ(login->usernameField()->frame(), CGRectMake(12, 10, 190, 22));
    EXPECT_EQ(login->passwordField()->frame(), CGRectMake(246, 10, 210, 22));
    EXPECT_TRUE(login->passwordField()->isSecureTextEntry());
    EXPECT_EQ(login->usernameField()->placeholder(), "用户名");
    EXPECT_EQ(login->passwordField()->placeholder(), "用户密码");
    EXPECT_EQ(login->usernameClearButton()->frame(), CGRectMake(206, 15, 18, 18));
    EXPECT_TRUE(login->usernameClearButton()->isHidden());
    EXPECT_EQ(login->loginButton()->frame(), CGRectMake(478, 3, 110, 43));
    EXPECT_EQ(login->loginButton()->titleForState(UIControlStateNormal), "登    录");
    EXPECT_EQ(login->loginErrorView()->frame().origin, CGPointMake(2, 56));
    EXPECT_FALSE(login->checkCodeInputControlContainer());
    // The remembered login.
    EXPECT_EQ(login->usernameField()->text(), "小王");
    EXPECT_EQ(login->passwordField()->text(), "sixteen-chars-xx");

    RenderedView shot(*toolbar->view());
    shot.save("LoginScreen_panel");
    // The panel sits inside the toolbar's view, so the login view's origin is converted to toolbar
    // coordinates and added to every y below.
    const double top = login->view()->convertPointToView(CGPointMake(0, 0), toolbar->view().get()).y;
    EXPECT_TRUE(pixelNear(shot.at(400, top + 150), {52, 54, 56, 255}));                // the login background
    // x is the panel's 84 plus the button's 478 plus 10 to land inside the button; y is the
    // panel's 69 plus 25, the middle of its 50-point height; 8 is the allowed colour tolerance.
    EXPECT_TRUE(pixelNear(shot.at(84 + 478 + 10, top + 69 + 25), {255, 102, 0, 255}, 8));  // the login button
    // More than 20 pixels differing from the background in the button's area show that its title
    // was drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(612, top, 90, 60), {52, 54, 56, 255}), 20);     // "忘记密码?"

    // Editing the user name shows its clear button, which empties the field.
    ASSERT_TRUE(UITouchInjector::tap(login->usernameField()));
    // The clear button shows only while the user name field is editing; moving to the password
    // field hides it again.
    EXPECT_FALSE(login->usernameClearButton()->isHidden());
    ASSERT_TRUE(UITouchInjector::tap(login->usernameClearButton()));
    EXPECT_EQ(login->usernameField()->text(), "");
    ASSERT_TRUE(UITouchInjector::tap(login->passwordField()));
    EXPECT_TRUE(login->usernameClearButton()->isHidden());
}

TEST_F(LoginScreen, AStoredPasswordThatDoesNotDecryptLeavesThePasswordFieldEmpty) {
    AESCrypto crypto;
    Bytes stored = *crypto.encryptText("sixteen-chars-xx");
    // Flipping bits of the last byte spoils the padding, so decryption fails and the screen leaves
    // the password field empty while still filling in the user name.
    stored.back() ^= 0x5a;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value("小王"), "kusername");
    defaults->setObjectForKey(Value(stored), "kpassword");
    openLogin();
    EXPECT_EQ(login->usernameField()->text(), "小王");
    EXPECT_EQ(login->passwordField()->text(), "");
}

TEST_F(LoginScreen, EmptyFieldsAreRefusedBeforeAnythingIsSent) {
    struct Attempt {
        const char* name;
        std::string user, password;
        bool checkCodePanel;
        std::string code;
        std::string loginBanner, checkCodeBanner;
        bool sent;
    } attempts[] = {
        {"nothing", "", "", false, "", "帐号不能为空", "(none)", false},
        {"no user name", "", "pw-1", false, "", "帐号不能为空", "(none)", false},
        {"no password", "小王", "", false, "", "密码不能为空", "(none)", false},
        {"the check-code panel without a code", "小王", "pw-1", true, "", "", "验证码不能为空", false},
        {"the check-code panel with a code", "小王", "pw-1", true, "x7k2", "", "", true},
        {"no check-code panel, no code asked", "小王", "pw-1", false, "", "", "(none)", true},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        openLogin();
        fillIn(attempt.user, attempt.password);
        if (attempt.checkCodePanel) {
            // Builds the check-code panel directly, without a challenge from the server, so the
            // confirm button and its empty-code check can be used.
            login->_setupCheckCodeControlContainer();
            typeInto(login->checkCodeField(), attempt.code);
        }
        // Both counts are snapshotted so each row checks only what its own tap sent and posted.
        size_t sentBefore = server.requestCount(), outcomesBefore = outcomes;
        auto button = attempt.checkCodePanel ? login->checkCodeConfirmButton() : login->loginButton();
        ASSERT_TRUE(UITouchInjector::tap(button));
        EXPECT_EQ(bannerText(login->loginErrorView()), attempt.loginBanner);
        EXPECT_EQ(bannerText(login->checkCodeErrorView()), attempt.checkCodeBanner);
        // The login model exists only once a request has been started, so it stands for whether
        // anything was sent.
        EXPECT_EQ(bool(login->loginModel()), attempt.sent);
        if (attempt.sent) {
            ASSERT_TRUE(hud());
            EXPECT_EQ(hud()->labelText(), "登录中...");
            EXPECT_EQ(hud()->superview(), window);
            ASSERT_TRUE(runUntil([&] { return outcomes > outcomesBefore; }));
            main->runUntilIdle();
            // Advancing a second takes the HUD away, so the next row's taps reach the screen.
            advance(1);  // the HUD, which holds the touches off, goes after the answer
        }
        main->runUntilIdle();
        // A sent attempt makes two requests, the app token first and then the login.
        EXPECT_EQ(server.requestCount(), sentBefore + (attempt.sent ? 2 : 0));
        // Each row dismisses and drops its screen so the next openLogin presents a fresh one with
        // empty banners.
        toolbar->dismissEmbedModalViewControllerAnimated(false);
        login.reset();
        main->runUntilIdle();
    }
}

TEST_F(LoginScreen, EachFailureShowsItsTextAndTheHUDGoesATenthOfASecondLater) {
    uint16_t closedPort;
    {
        // The server is destroyed at the end of the block, so its port is left with no listener
        // and a connection to it is refused.
        TestHTTPServer gone;
        closedPort = gone.port();
    }
    enum Panel { LoginPanel, CheckCodePanel };
    struct Answer {
        const char* name;
        std::function<void()> serve;
        Panel panel;
        std::string loginBanner, checkCodeBanner;
        bool timesOut = false;
    } answers[] = {
        {"sub-code 1003",
         [&] {
             // The second entry carries sub-code 1003 and the message shown on the check-code
             // banner; the data gives the challenge id and an image URL inside the bundle, so the
             // image loads without a network.
             refuseLogin("FAIL_BIZ::需要验证码", "1003::请输入验证码",
                         Value::dictionary({{"checkCodeId", "cc-9"}, {"checkCodeUrl", "bundle://login_close.png"}}));
         },
         CheckCodePanel, "", "请输入验证码"},
        {"code ERROR_NEED_CHECK_CODE without a message",
         [&] {
             refuseLogin("ERROR_NEED_CHECK_CODE::需要验证码", "",
                         Value::dictionary({{"checkCodeId", "cc-10"}, {"checkCodeUrl", "bundle://login_close.png"}}));
         },
         CheckCodePanel, "", ""},
        {"a refusal with the server's message", [&] { refuseLogin("FAIL_BIZ::失败", "ERROR_PASSWORD::密码错误"); },
         LoginPanel, "密码错误", ""},
        {"a refusal without a message", [&] { refuseLogin("FAIL_BIZ::失败", ""); }, LoginPanel, "登录失败", ""},
        // The login request's own failure: its developer text is never shown.
        {"an app token whose key is too large", [&] { services->appToken(std::string(1300, '9') + "\n65537"); },
         LoginPanel, "登录失败", ""},
        {"a refused connection",
         [&] {
             Configuration::setOverride("serviceClient.gatewayURL",
                                        Value("http://127.0.0.1:" + std::to_string(closedPort)));
         },
         LoginPanel, "网络连接失败,请检查您的网络是否连接", ""},
        // A server error whatever its body says: the transport's status line is no words for the user.
        {"the app token call answered with status 500",
         [&] {
             // The body says success, but the status of 500 alone decides the network-failure
             // text.
             services->on(KAPILoginRequest::kAppTokenMethod, [](const TestHTTPRequest&) {
                 return TestHTTPResponse::json(R"({"ret":["SUCCESS::调用成功"],"data":{}})", 500);
             });
         },
         LoginPanel, "网络连接失败,请检查您的网络是否连接", ""},
        {"a stalled login call",
         [&] {
             // The server holds this request unanswered until releaseStalled at the end of the
             // row.
             services->on(KAPILoginRequest::kLoginMethod, [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
         },
         LoginPanel, "网络连接超时", "", true},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        // A fresh FakeServices per row drops the handlers set by the previous row.
        services = std::make_unique<FakeServices>(server);
        Configuration::setOverride("serviceClient.gatewayURL", Value(server.origin()));
        answer.serve();
        openLogin();
        fillIn("小王", "pw-1");
        // From the check-code panel, so that the way back to the login panel shows.
        login->_setupCheckCodeControlContainer();
        typeInto(login->checkCodeField(), "x7k2");
        if (answer.timesOut) {
            size_t before = outcomes;
            size_t sent = server.requestCount();
            ASSERT_TRUE(UITouchInjector::tap(login->checkCodeConfirmButton()));
            // The app token, then the stalled login.
            ASSERT_TRUE(runUntil([&] { return server.requestCount() >= sent + 2; }));
            // Syncing the HTTP engine makes sure the stalled request is in flight before virtual
            // time moves.
            HTTPEngine::shared().sync();
            // At 9.5 seconds there is still no outcome; the next second crosses ten seconds
            // without progress and brings the timeout.
            advance(9.5);
            EXPECT_EQ(outcomes, before);
            advance(1);  // ten seconds without progress
            ASSERT_TRUE(runUntil([&] { return outcomes > before; }));
            main->runUntilIdle();
        } else {
            tapAndWaitForOutcome(login->checkCodeConfirmButton());
        }
        EXPECT_EQ(login->isShowingCheckCodePanel(), answer.panel == CheckCodePanel);
        EXPECT_EQ(login->loginInputControlContainer()->superview() != nullptr, answer.panel == LoginPanel);
        EXPECT_EQ(bannerText(login->loginErrorView()), answer.loginBanner);
        EXPECT_EQ(bannerText(login->checkCodeErrorView()), answer.checkCodeBanner);
        if (answer.panel == CheckCodePanel) {
            EXPECT_EQ(login->checkCodeImageView()->urlPath(), "bundle://login_close.png");
            EXPECT_TRUE(login->checkCodeImageView()->image());
        }
        // What was typed stays.
        EXPECT_EQ(login->usernameField()->text(), "小王");
        EXPECT_EQ(login->passwordField()->text(), "pw-1");
        ASSERT_TRUE(hud());
        EXPECT_TRUE(hud()->isShown());
        // 0.05 seconds is before the tenth of a second, and 0.05 plus 0.06 is after it, so the HUD
        // is still shown at the first check and gone at the second.
        advance(0.05);
        EXPECT_TRUE(hud()->isShown());
        advance(0.06);
        EXPECT_FALSE(hud()->isShown());
        // No failure runs the completion or posts the did-login notification.
        EXPECT_TRUE(heard.empty());
        // Releasing the stalled request keeps it from hanging over into the next row.
        server.releaseStalled();
        toolbar->dismissEmbedModalViewControllerAnimated(false);
        login.reset();
        main->runUntilIdle();
    }
}

TEST_F(LoginScreen, ACheckCodeChallengeSendsItsIdWithTheTypedCodeFromThenOn) {
    refuseLogin("FAIL_BIZ::需要验证码", "1003::请输入验证码",
                Value::dictionary({{"checkCodeId", "cc-9"}, {"checkCodeUrl", "bundle://login_close.png"}}));
    openLogin();
    fillIn("小王", "pw-1");
    tapAndWaitForOutcome(login->loginButton());
    advance(1);  // the HUD, which holds the touches off, goes
    // The first login went out before any challenge, so it carried an empty challenge id.
    EXPECT_EQ(lastLoginData()["checkCodeId"].stringValue(), "");
    ASSERT_TRUE(login->isShowingCheckCodePanel());
    auto panel = login->checkCodeInputControlContainer();
    EXPECT_EQ(panel->frame(), CGRectMake(204, 69, 360, 50));
    EXPECT_EQ(login->checkCodeImageView()->frame(), CGRectMake(2, 2, 114, 44));
    EXPECT_EQ(login->checkCodeField()->frame(), CGRectMake(12, 10, 86, 24));
    EXPECT_EQ(login->checkCodeField()->placeholder(), "验证码");
    EXPECT_EQ(login->checkCodeConfirmButton()->frame(), CGRectMake(248, 3, 110, 43));
    EXPECT_EQ(login->checkCodeConfirmButton()->titleForState(UIControlStateNormal), "确    定");
    EXPECT_EQ(login->checkCodeErrorView()->frame().origin, CGPointMake(2, 57));
    RenderedView shot(*login->view());
    shot.save("LoginScreen_check_code");
    // 204 plus 248 plus 10 lands inside the confirm button; 69 plus 25 is the middle of the
    // 50-point panel.
    EXPECT_TRUE(pixelNear(shot.at(204 + 248 + 10, 69 + 25), {255, 102, 0, 255}, 8));  // the confirm button

    // Replaces the challenge handler, so the next confirm gets a refusal of another kind.
    refuseLogin("FAIL_BIZ::失败", "ERROR_CHECK_CODE::验证码错误");
    typeInto(login->checkCodeField(), "x7k2");
    tapAndWaitForOutcome(login->checkCodeConfirmButton());
    advance(1);
    Value sent = lastLoginData();
    EXPECT_EQ(sent["checkCodeId"].stringValue(), "cc-9");
    EXPECT_EQ(sent["checkCode"].stringValue(), "x7k2");
    // The password goes out RSA-encrypted under the test key; decrypting it gives back the typed
    // text.
    EXPECT_EQ(TestRSAKey::shared().decrypt(sent["password"].stringValue()), "pw-1");
    // A failure of another kind brings the login panel back, with its text.
    EXPECT_FALSE(login->isShowingCheckCodePanel());
    EXPECT_EQ(bannerText(login->loginErrorView()), "验证码错误");

    // From the login panel no code is asked, but the challenge's id and the code go along.
    // The return key in a field ends editing and logs in.
    advance(1);
    ASSERT_TRUE(UITouchInjector::tap(login->passwordField()));
    size_t before = outcomes;
    UIKeyboard::sharedKeyboard()->pressReturnKey();
    EXPECT_FALSE(login->passwordField()->isEditing());
    ASSERT_TRUE(runUntil([&] { return outcomes > before; }));
    // Three login calls in all: the first tap, the confirm, and the return key.
    EXPECT_EQ(loginCalls(), 3u);
    EXPECT_EQ(lastLoginData()["checkCodeId"].stringValue(), "cc-9");
    EXPECT_EQ(lastLoginData()["checkCode"].stringValue(), "x7k2");
}

// Each row sets a previous nick and logs in as the new one: the completion runs only when there
// was no previous user or it is the same one, while the notification is posted every time and
// carries oldUserNick only when a previous nick was set.
TEST_F(LoginScreen, ASuccessfulLoginStoresTellsDismissesAndThenCompletesForTheSameUserOnly) {
    struct Row {
        const char* name;
        std::string oldNick, newNick;
        std::vector<std::string> heard;
        Value userInfo;
    } rows[] = {
        {"nobody before", "", "小王", {"completion YES", "notification"}, Value::dictionary({{"userNick", "小王"}})},
        {"the same user", "小王", "小王", {"completion YES", "notification"},
         Value::dictionary({{"oldUserNick", "小王"}, {"userNick", "小王"}})},
        {"another user", "老张", "小王", {"notification"},
         Value::dictionary({{"oldUserNick", "老张"}, {"userNick", "小王"}})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clearing the session makes the isLoggedIn check below reflect this row's login alone.
        VOX::clearSession();
        heard.clear();
        loginNotes.clear();
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey("kusername");
        defaults->removeObjectForKey("kpassword");
        QDUserHelper::setUserNick(row.oldNick);
        QDHolloUser::shared().reset();
        // A successful gateway answer whose session data names the row's new nick.
        services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS::登录成功", FakeServices::sessionData(row.newNick));
        openLogin();
        fillIn("xiaowang", "pa55-密码");
        tapAndWaitForOutcome(login->loginButton());
        ASSERT_TRUE(VOX::isLoggedIn());
        ASSERT_TRUE(hud());
        EXPECT_EQ(hud()->labelText(), "登录中...");

        // The half second runs on the loop: a timer of the main loop fires meanwhile.
        bool timerFired = false;
        // The timer at 0.2 seconds fires during the half-second wait, which shows the wait does
        // not block the loop.
        main->performBlockAfterDelay(0.2, [&] { timerFired = true; });
        advance(0.2);
        EXPECT_TRUE(timerFired);
        // At 0.2 seconds nothing has been stored yet.
        EXPECT_TRUE(defaults->objectForKey("kusername").isNil());
        EXPECT_TRUE(hud()->isShown());
        // 0.2 plus 0.3 reaches the half second, when the user name and the encrypted password are
        // stored.
        advance(0.3);
        EXPECT_EQ(defaults->stringForKey("kusername"), "xiaowang");
        Value stored = defaults->dataForKey("kpassword");
        ASSERT_TRUE(stored.isData());
        // A fresh AESCrypto decrypts the stored data because it reads the same configured phrase.
        EXPECT_EQ(AESCrypto().decryptText(*stored.dataPtr()), "pa55-密码");
        auto user = QDHolloUser::shared();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->originalUserId, row.newNick);
        // The hollo user id is the fixed prefix followed by the new nick.
        EXPECT_EQ(user->holloUserId, "vovudura" + row.newNick);
        EXPECT_EQ(user->password, QDSDKStoredPassword());
        EXPECT_EQ(user->password, "pa55-密码");
        EXPECT_EQ(QDUserHelper::userNick(), row.newNick);
        // The completion and the notification wait until the panel has gone.
        EXPECT_TRUE(heard.empty());  // only once the panel is gone
        advance(0.1);
        EXPECT_FALSE(hud()->isShown());
        // Once the HUD is gone at 0.6 seconds, the toolbar's slide has to finish before the panel
        // counts as dismissed and heard is filled.
        advance(QDToolbarController::kEmbedSlideDuration);
        main->runUntilIdle();
        EXPECT_FALSE(toolbar->embedModalViewController());
        EXPECT_EQ(heard, row.heard);
        ASSERT_EQ(loginNotes.size(), 1u);
        EXPECT_EQ(loginNotes[0], row.userInfo);
        login.reset();
    }
}

TEST_F(LoginScreen, ClosingNeverCompletesAndTheLinksOpenTheConfiguredPages) {
    openLogin();
    ASSERT_TRUE(UITouchInjector::tap(login->forgetPasswordButton()));
    ASSERT_TRUE(UITouchInjector::tap(login->registerButton()));
    // Each link is the configured base URL followed by a fixed path, recorded by the URL opener.
    EXPECT_EQ(URLOpener::openedURLs(),
              (std::vector<std::string>{"https://safe.quenda.test/account/forget_passwd.htm",
                                        "https://member1.quenda.test/member/new_register.jhtml?from=&ex_info=&ex_sign="}));
    ASSERT_TRUE(UITouchInjector::tap(login->closeButton()));
    advance(1);
    EXPECT_FALSE(toolbar->embedModalViewController());
    EXPECT_TRUE(heard.empty());
    // Neither the links nor closing sent any request to the server.
    EXPECT_EQ(server.requestCount(), 0u);

    // Outside a toolbar container the screen does not dismiss itself.
    auto alone = QDXLoginViewController::initWithLoginCompletion([this](bool) { heard.push_back("completion"); });
    bool dismissed = false;
    // This screen has no toolbar to dismiss it from, so the completion block is never called.
    alone->dismissWithCompletion([&] { dismissed = true; });
    advance(1);
    EXPECT_FALSE(dismissed);
}

TEST_F(LoginScreen, TheLoginGateMakesTheScreenByNameWithABlock) {
    Value args[] = {Value(NSBlock::blockWithFunction([this](bool ok) { heard.push_back(ok ? "block YES" : "block NO"); }))};
    // Creates the screen from its class name and initializer selector with the block as the single
    // argument, the class passed last being the base the result is expected to derive from.
    auto made = NSObjectCreateByNameWithInitializer("QDXLoginViewController", "initWithLoginCompletion:", args,
                                                    UIViewController::staticClass());
    auto screen = std::dynamic_pointer_cast<QDXLoginViewController>(made);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->loginCompletion());
    // Calling the stored completion runs the block given at creation.
    screen->loginCompletion()(true);
    EXPECT_EQ(heard, std::vector<std::string>{"block YES"});
}

}  // namespace

namespace {

TEST_F(LoginScreen, AnUnloadedViewIsBuiltAgainWithTheRememberedLoginAndTheSameCipher) {
    NSUserDefaults::standardUserDefaults()->setObjectForKey(Value("小王"), "kusername");
    // A null completion is accepted; nothing here logs in.
    auto screen = QDXLoginViewController::initWithLoginCompletion(nullptr);
    auto crypto = screen->aesCrypto();
    // Reading view() loads it, which builds the fields and fills in the remembered user name.
    auto firstField = screen->view() ? screen->usernameField() : nullptr;
    ASSERT_TRUE(firstField);
    // The check-code panel is built too, so that its container and banner are also released on
    // unload.
    screen->_setupCheckCodeControlContainer();
    // As the platform does after a memory warning.
    screen->setView(nullptr);
    // Unloading releases every subview held by the screen but keeps the cipher object.
    screen->viewDidUnload();
    EXPECT_FALSE(screen->loginInputControlContainer());
    EXPECT_FALSE(screen->usernameField());
    EXPECT_FALSE(screen->checkCodeInputControlContainer());
    EXPECT_FALSE(screen->checkCodeErrorView());
    EXPECT_FALSE(screen->closeButton());
    // Reading view() again rebuilds new subviews, refills the remembered name and reuses the same
    // cipher object.
    ASSERT_TRUE(screen->view());
    EXPECT_NE(screen->usernameField(), firstField);
    EXPECT_EQ(screen->usernameField()->text(), "小王");
    EXPECT_EQ(screen->loginInputControlContainer()->superview(), screen->view());
    EXPECT_EQ(screen->aesCrypto(), crypto);
}

}  // namespace
