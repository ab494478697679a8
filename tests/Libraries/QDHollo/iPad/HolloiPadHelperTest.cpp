// The tablet's hooks of the messaging screens: links from messages through the navigator
// (only http and https, without the query keys that configure screens), pictures over the
// main screen, the app login through the gate, error subtitles and click tracking.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/iPad/QDHolloiPadHelper.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDShell/Web/QDWebBroswerViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Packages/PhotoBrowser/PhotoBrowser.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Runtime/LoginGateStandIn.h"
#include "Support/UserTrack/TrackedRecords.h"

// The main screen, as far as these hooks see it.
class QDXMainViewController : public UIViewController {
    // Only the class exists here: the picture test sets an instance as the window's root and as
    // the main view controller, so that the image hook has a screen to present over.
    QD_CLASS(QDXMainViewController, UIViewController)
};

QD_IMPLEMENT_CLASS(QDXMainViewController)

// A chat starter of another library: only its selector is known.
class HolloiPadLoginTarget : public NSObject {
    QD_CLASS(HolloiPadLoginTarget, NSObject)
public:
    // Counts the calls that reach loginToHollo through its selector: the login test expects 0
    // after a failed completion and 1 after a successful one.
    int logins = 0;
    void loginToHollo(const Value&) { ++logins; }
};

// The helper can reach this method only by the name "loginToHollo:". The plain NSObject in the
// login test lacks that selector, and that case must call nothing.
QD_REGISTER_CLASS(HolloiPadLoginTarget, b) { b.selector("loginToHollo:", &HolloiPadLoginTarget::loginToHollo); }

namespace {

// The container the navigator hands out for "_parent": records what it is asked to show.
class HolloiPadRecordingContainer : public UIViewController, public QDContainer {
public:
    // Each request to show a controller, with its style, in call order; the link tests read
    // entries [0] and [1] by position.
    std::vector<std::pair<std::shared_ptr<UIViewController>, QDTransitionStyle>> added;
    void addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                             QDTransitionStyle style) override {
        added.emplace_back(controller, style);
    }
};

class HolloiPadRecordingNavigator : public QDUINavigator {
public:
    std::shared_ptr<HolloiPadRecordingContainer> container = std::make_shared<HolloiPadRecordingContainer>();
    // Each container lookup as a pair of target and view; the first test expects the target
    // "_parent" and the message view it passed.
    std::vector<std::pair<std::optional<std::string>, std::shared_ptr<UIView>>> asked;
    // Set to false to make the lookup return nullptr, so the test can check that a link with no
    // container shows nothing.
    bool hasContainer = true;
    std::shared_ptr<UIViewController> containerViewControllerForTargetInView(
        const std::optional<std::string>& target, const std::shared_ptr<UIView>& view) override {
        asked.emplace_back(target, view);
        return hasContainer ? container : nullptr;
    }
};

// The application's helper with the client's login-error texts of its own.
class HolloiPadHelperWithTexts : public QDHolloiPadHelper {
public:
    // Matches on the code alone: code 1 gives a text, code 2 an empty one and every other code
    // none. The subtitle test expects client(2) to fall back to the unknown-error text, so the
    // helper treats an empty text like a missing one. It expects hollo(1) to fall back too, so
    // this override is not used for messaging-domain errors.
    std::optional<std::string> loginErrorMessageForError(const std::shared_ptr<NSError>& error) override {
        if (error && error->code() == 1) return std::string("用户名或密码错误");
        if (error && error->code() == 2) return std::string("");
        return std::nullopt;
    }
};

class HolloiPadHelperTest : public ::testing::Test {
protected:
    // A throwaway home whose path the tracking test reads the records from; TearDown resets it
    // last, after everything that could still write.
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<HolloiPadRecordingNavigator> navigator = std::make_shared<HolloiPadRecordingNavigator>();
    std::shared_ptr<HolloiPadHelperWithTexts> helper = std::make_shared<HolloiPadHelperWithTexts>();
    std::shared_ptr<UIView> messageView = std::make_shared<UIView>(CGRectMake(0, 0, 200, 40));

    void SetUp() override {
        // Installed before anything else so that time-based code in the helper runs on the virtual
        // clock; TearDown removes it with Clock::setCurrent(nullptr).
        clock = VirtualClock::install();
        UIApplication::sharedApplication()->resetForTesting();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        // Link hooks look up their container through the shared navigator, so the recording one
        // must be installed before any link opens.
        QDUINavigator::setNavigator(navigator);
        // The authorizer's completions are shared across tests; clearing them lets the login test
        // take entry 0 as the completion of its own call.
        QDXUserAuthorizer::completions().clear();
    }
    // Shared state goes first: completions, navigator and main view controller. The window is then
    // hidden and released, and the main run loop is drained so that queued work ends before the
    // application and clock are reset.
    void TearDown() override {
        QDXUserAuthorizer::completions().clear();
        QDUINavigator::setNavigator(nullptr);
        QDXVozContainerHelper::setMainViewController(nullptr);
        window->setHidden(true);
        window.reset();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        Clock::setCurrent(nullptr);
        home.reset();
    }
    void openLink(const std::string& text) {
        helper->handleLinkURLInMessageContentMessageView(NSURL::URLWithString(text), messageView);
    }
    const auto& added() const { return navigator->container->added; }
};

TEST_F(HolloiPadHelperTest, WebAndItemLinksOpenInTheParentContainerWithTheDefaultStyle) {
    openLink("http://www.example.com/page?x=1");
    ASSERT_EQ(added().size(), 1u);
    auto browser = std::dynamic_pointer_cast<QDWebBroswerViewController>(added()[0].first);
    ASSERT_NE(browser, nullptr);
    // The browser opened for a message link has native interception turned off.
    EXPECT_FALSE(browser->nativeInterceptionEnabled());
    EXPECT_EQ(added()[0].second, 5);
    ASSERT_EQ(navigator->asked.size(), 1u);
    EXPECT_EQ(navigator->asked[0].first, std::optional<std::string>("_parent"));
    EXPECT_EQ(navigator->asked[0].second, messageView);

    // A link to the item host opens the item detail screen, checked by class name, instead of the
    // web browser, and gets the same style value 5.
    openLink("http://item.quenda.example/item.htm?id=22");
    ASSERT_EQ(added().size(), 2u);
    EXPECT_EQ(added()[1].first->getClass()->name, "QDXItemDetailHomeController");
    EXPECT_EQ(added()[1].second, 5);

    // Without a container nothing is shown.
    navigator->hasContainer = false;
    openLink("http://www.example.com/other");
    // The count stays at 2, and nothing was added for the third link.
    EXPECT_EQ(added().size(), 2u);
}

TEST_F(HolloiPadHelperTest, LinksThatNameClassesOrConfigureScreensOpenNothingOrLoseThoseKeys) {
    // Each of these must add nothing: the controller scheme in either letter case, a custom scheme
    // carrying _nav_url, javascript, mailto and this https address.
    const char* const nothing[] = {
        "controller://QDWebBroswerViewController?_initialSelector=initWithURL:",
        "CONTROLLER://QDWebBroswerViewController",
        "quenda://open?_nav_url=http%3A%2F%2Fwww.example.com%2F",
        "javascript:alert(1)",
        "https://www.example.com/secure",  // no screen for it
        "mailto:a@example.com",
    };
    for (const char* link : nothing) {
        openLink(link);
        // The check is cumulative: one wrong addition anywhere in the loop fails every later link
        // as well.
        EXPECT_TRUE(added().empty()) << link;
    }
    // A null URL is ignored in the same way.
    helper->handleLinkURLInMessageContentMessageView(nullptr, messageView);
    EXPECT_TRUE(added().empty());

    // An http link that mixes one ordinary key with the reserved keys still opens, but only the
    // ordinary key survives. The title does not come from _obj_properties, the style is not taken
    // from _transition_style, and the home URL keeps a=1.
    openLink("http://www.example.com/page?a=1&_obj_properties=%7B%22title%22%3A%22hacked%22%7D&_target=_voz&"
             "_transition_style=9&_selector=logout");
    ASSERT_EQ(added().size(), 1u);
    auto browser = std::dynamic_pointer_cast<QDWebBroswerViewController>(added()[0].first);
    ASSERT_NE(browser, nullptr);
    EXPECT_NE(browser->title(), "hacked");
    EXPECT_EQ(added()[0].second, 5);
    ASSERT_NE(browser->homeURL(), nullptr);
    const std::string opened = browser->homeURL()->absoluteString();
    EXPECT_NE(opened.find("a=1"), std::string::npos) << opened;
    // Every key in kReservedQueryKeys is checked as a substring of the whole URL, so a new
    // reserved key is covered as soon as it is added to that list.
    for (const char* key : QDHolloiPadHelper::kReservedQueryKeys)
        EXPECT_EQ(opened.find(key), std::string::npos) << opened;
}

TEST_F(HolloiPadHelperTest, APictureOpensFullScreenOverTheMainScreen) {
    // Without the main screen there is nothing to present it over.
    helper->viewImageWithImageURLContainerController(std::string("http://img.example/a.jpg"), nullptr);

    auto main = std::make_shared<QDXMainViewController>();
    window->setRootViewController(main);
    QDXVozContainerHelper::setMainViewController(main);
    helper->viewImageWithImageURLContainerController(std::string("http://img.example/a.jpg"), nullptr);
    // The picture comes inside a navigation controller, presented full screen with a
    // cross-dissolve over the main screen.
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(main->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_EQ(navigation->modalPresentationStyle(), UIModalPresentationFullScreen);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto browser = std::dynamic_pointer_cast<PhotoBrowser>(navigation->viewControllers()[0]);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->displayActionButton());
    // reloadData comes before the count so that the browser asks its delegate for the photos. For
    // one URL it shows one photo at page 0, and the delegate returns that same URL.
    browser->reloadData();
    EXPECT_EQ(browser->numberOfPhotos(), 1);
    EXPECT_EQ(browser->currentPageIndex(), 0);
    ASSERT_NE(browser->delegate(), nullptr);
    EXPECT_EQ(browser->delegate()->photoBrowserPhotoAtIndex(browser.get(), 0)->URL(), "http://img.example/a.jpg");
}

TEST_F(HolloiPadHelperTest, TheAppLoginLogsIntoMessagingOnlyAfterItSucceeded) {
    auto target = std::make_shared<HolloiPadLoginTarget>();
    // The call does not log in at once: it queues one completion on QDXUserAuthorizer and calls
    // loginToHollo only when that completion reports success.
    helper->loginToQuendaWithTargetContainerController(target, nullptr);
    ASSERT_EQ(QDXUserAuthorizer::completions().size(), 1u);
    // A failed login leaves the target alone; the same completion is then called again with
    // success and calls it exactly once.
    QDXUserAuthorizer::completions()[0](false);
    EXPECT_EQ(target->logins, 0);
    QDXUserAuthorizer::completions()[0](true);
    EXPECT_EQ(target->logins, 1);

    // A target without the selector, or one gone by then, is left alone.
    auto plain = std::make_shared<NSObject>();
    helper->loginToQuendaWithTargetContainerController(plain, nullptr);
    QDXUserAuthorizer::completions().back()(true);
    auto gone = std::make_shared<HolloiPadLoginTarget>();
    helper->loginToQuendaWithTargetContainerController(gone, nullptr);
    gone.reset();
    QDXUserAuthorizer::completions().back()(true);
    EXPECT_EQ(target->logins, 1);
}

TEST_F(HolloiPadHelperTest, ErrorSubtitlesByDomainAndCode) {
    // Codes 1001 to 1006 of the messaging domain map to fixed texts. Other codes, errors of the
    // client, an empty Value and a Value that is not an error fall back to the unknown-error text,
    // unless the client's override gives a non-empty one. The title is always nullopt.
    auto hollo = [](int64_t code) { return Value(NSError::errorWithDomainCodeUserInfo(kHolloErrorDomain, code)); };
    auto client = [](int64_t code) { return Value(NSError::errorWithDomainCodeUserInfo("", code)); };
    const std::pair<Value, std::string> cases[] = {
        {hollo(1001), "登录超时，请重试！"},
        {hollo(1002), "请输入验证码以继续登录！"},
        {hollo(1003), "登录验证失败！"},
        {hollo(1004), "登录验证码错误！"},
        {hollo(1005), "请至商品或店铺页面与卖家开始聊天"},
        {hollo(1006), "尚未登录！"},
        {hollo(1007), "未知错误！"},
        {hollo(1), "未知错误！"},
        {client(1), "用户名或密码错误"},
        {client(2), "未知错误！"},
        {client(1001), "未知错误！"},
        {Value(), "未知错误！"},
        {Value("not an error"), "未知错误！"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(helper->subtitleForHolloError(error), std::optional<std::string>(text)) << error.description();
        EXPECT_EQ(helper->titleForHolloError(error), std::nullopt);
    }
}

TEST_F(HolloiPadHelperTest, SendsOfTheChatScreenAreTrackedAsClicks) {
    // Actions 0, 1 and 2 are expected to produce one click record each, in that order. Actions 3
    // and -1 produce none that these checks count.
    for (int action : {0, 1, 2, 3, -1}) helper->trackHolloAction(action);
    std::vector<std::string> controls;
    for (auto& record : trackedRecords(home->path())) {
        auto f = trace_test::fields(record);
        // Only records with at least five fields and event field "2101" are counted. Field 2 holds
        // the page name and field 4 the control name.
        if (f.size() < 5 || f[3] != "2101") continue;
        EXPECT_EQ(f[2], "Page_CorvHolloChat");
        controls.push_back(f[4]);
    }
    ASSERT_EQ(controls.size(), 3u);
    // Suffix checks, because the recorded control name has a prefix before the button name.
    EXPECT_TRUE(NSString::hasSuffix(controls[0], "Button-SendText")) << controls[0];
    EXPECT_TRUE(NSString::hasSuffix(controls[1], "Button-SendAudio")) << controls[1];
    EXPECT_TRUE(NSString::hasSuffix(controls[2], "Button-SendImage")) << controls[2];
}

}  // namespace
