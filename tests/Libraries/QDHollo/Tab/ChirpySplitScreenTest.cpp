// The messaging tab's split screen and its contacts tab against a real messaging login:
// the loading label, the error view and its button, the panes after a login, a new tab
// for another app user, the app logout, and the tab's two lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyRecentContactListViewController.h"
#include "Libraries/QDHollo/HolloUserTestSupport.h"
#include "Libraries/QDHollo/Tab/QDChirpySplitViewController.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListViewController.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsTabController.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Renderer/RenderedView.h"

namespace hollo_user_test {
namespace {

// The application's helper as the split screen asks it for the error texts.
class SplitScreenHelper : public RecordingHolloHelper {
public:
    // The code of each error the split screen asked a title for, in order, with -1 when the value
    // is not an NSError.
    std::vector<int64_t> askedCodes;
    // The title is the same for every NSError, so the tests tell the errors apart by the subtitle.
    std::optional<std::string> titleForHolloError(const Value& error) override {
        auto e = error.objectAs<NSError>();
        askedCodes.push_back(e ? e->code() : -1);
        return std::string(e ? "登录失败" : "未知错误！");
    }
    std::optional<std::string> subtitleForHolloError(const Value& error) override {
        auto e = error.objectAs<NSError>();
        // The subtitle embeds the code, so the tests can match it against "错误 " followed by the
        // code.
        return std::string(e ? "错误 " + std::to_string(e->code()) : "未知错误！");
    }
};

class ChirpySplitScreenTest : public HolloUserTest {
protected:
    // Installed as the default helper in SetUp, so the split screen asks this instance for its
    // error texts.
    std::shared_ptr<SplitScreenHelper> helper = std::make_shared<SplitScreenHelper>();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDChirpySplitViewController> split;

    // The stored messaging identity is cleared here, so the split screen must build it from the
    // app session: the nick "abc" and the stored password "p".
    void SetUp() override {
        HolloUserTest::SetUp();
        // The app session the messaging identity is made from.
        VOX::setUserNick(std::string("abc"));
        QDSDKStorePassword("p");
        user->setOriginalUserId(std::nullopt);
        user->setHolloUserId(std::nullopt);
        user->setPassword(std::nullopt);
        // Points the service gateway at the test web server, so logins go to it.
        Configuration::setOverride("serviceClient.gatewayURL", Value(web.origin()));
        QDHolloHelper::setDefaultHelper(helper);
        // Fixed text metrics keep the layout, and so the rendered shots, the same from run to run.
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 768, 1024));
        window->makeKeyAndVisible();
    }
    // Hides and drops the window and clears the orientation root before releasing the split
    // screen. It then drains the main loop so pending work ends, and only then resets the globals
    // SetUp changed.
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        QDOrientation::setRootViewController(nullptr);
        split.reset();
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        VOX::setUserNick(std::nullopt);
        HolloUserTest::TearDown();
    }

    // The split screen as the main screen makes it (by name), shown in the window.
    void show() {
        // Created by class name, as the main screen does. The cast yields null, and the assert
        // fails, if the name resolves to another class.
        split = std::dynamic_pointer_cast<QDChirpySplitViewController>(NSObjectCreateByName("QDChirpySplitViewController"));
        ASSERT_TRUE(split);
        // Registered with QDOrientation as well as the window.
        QDOrientation::setRootViewController(split);
        window->setRootViewController(split);
    }
    // Waits until at least one login-success notification has been counted, then drains the main
    // loop so the split screen's reactions to it have run.
    void waitForLogin() {
        ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY) > 0; }));
        main->runUntilIdle();
    }
    // Posts the failure notification with an NSError in kHolloErrorDomain as its object.
    void postFailure(int64_t code) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(
            NOTIFICATION_HOLLO_DID_LOGIN_FAILED, Value(NSError::errorWithDomainCodeUserInfo(kHolloErrorDomain, code)));
    }
    // Null whenever the master pane is absent or is not the contacts tab.
    std::shared_ptr<QDXQVContactsTabController> tab() {
        return std::dynamic_pointer_cast<QDXQVContactsTabController>(split->masterViewController());
    }
};

TEST_F(ChirpySplitScreenTest, OpeningLogsInUnderTheLoadingLabelThenShowsTheTabAndTheDefaultScreen) {
    show();
    // The identity comes from the app session; the login starts at once.
    EXPECT_EQ(user->originalUserId(), "abc");
    // The messaging id the test expects is the nick "abc" after a fixed prefix.
    EXPECT_EQ(user->holloUserId(), "vovuduraabc");
    EXPECT_EQ(user->password(), "p");
    EXPECT_TRUE(user->isLogining());
    EXPECT_TRUE(split->isLoadingShown());
    {
        split->view()->layoutIfNeeded();
        RenderedView shot(*split->view());
        shot.save("ChirpySplitScreenTest-loading");
    }
    waitForLogin();
    EXPECT_FALSE(split->isLoadingShown());
    EXPECT_FALSE(split->shownErrorView());
    ASSERT_TRUE(tab());
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXChirpyDefaultViewController>(split->detailViewController()));
    EXPECT_TRUE(split->showMasterInPortrait());
    EXPECT_EQ(split->currentQuendaUserId(), "abc");

    split->view()->layoutIfNeeded();
    RenderedView shot(*split->view());
    shot.save("ChirpySplitScreenTest-content");
    // A pixel at (100, 600) lies in the master pane; pixelNear allows small differences from the
    // expected colour.
    EXPECT_TRUE(pixelNear(shot.at(100, 600), {84, 86, 87, 255})) << "the recent list beside the detail";
}

TEST_F(ChirpySplitScreenTest, FailuresShowTheHelpersTextsAndTheButtonLogsInAgain) {
    show();
    waitForLogin();
    logOutOfTheServer();
    // An ASSERT inside a helper returns only from the helper, so the test stops here if one
    // failed.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    // The give-up notification carries no error object, yet the split screen records code 1006 for
    // it. Code 1005 is the only case without a button.
    struct Case {
        std::function<void()> post;
        int64_t code;
        bool button;
    } cases[] = {
        {[&] { postFailure(1001); }, 1001, true},
        {[&] { NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN); },
         1006, true},
        {[&] { postFailure(1005); }, 1005, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        c.post();
        ASSERT_TRUE(split->error());
        EXPECT_EQ(split->error()->code(), c.code);
        auto error = split->shownErrorView();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->titleLabel()->text(), "登录失败");
        EXPECT_EQ(error->subtitleLabel()->text(), "错误 " + std::to_string(c.code));
        EXPECT_TRUE(error->imageView() && error->imageView()->image());
        EXPECT_EQ(bool(error->actionButton()), c.button);
        if (c.button) {
            EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新登录");
        }
    }
    // The cases run in order, so the last code asked for is 1005.
    EXPECT_EQ(helper->askedCodes.back(), 1005);

    // Posted again so the saved shot shows the error with its button.
    postFailure(1001);
    split->view()->layoutIfNeeded();
    RenderedView shot(*split->view());
    shot.save("ChirpySplitScreenTest-error");

    // The button logs in again; the success clears the error.
    const size_t logins = loginRequests().size();
    ASSERT_TRUE(UITouchInjector::tap(split->shownErrorView()->actionButton()));
    ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
    main->runUntilIdle();
    EXPECT_GT(loginRequests().size(), logins);
    EXPECT_FALSE(split->error());
    EXPECT_FALSE(split->shownErrorView());
}

TEST_F(ChirpySplitScreenTest, AnotherAppUserGetsANewTabAndTheAppLogoutClearsBothPanes) {
    show();
    waitForLogin();
    auto first = tab();
    ASSERT_TRUE(first);
    // Appearing again with the same app user keeps the panes.
    split->refresh();
    EXPECT_EQ(tab(), first);
    VOX::setUserNick(std::string("xyz"));
    split->refresh();
    ASSERT_TRUE(tab());
    EXPECT_NE(tab(), first);
    EXPECT_EQ(split->currentQuendaUserId(), "xyz");

    // The main screen puts a chat (or anything) in the detail pane by name.
    auto detail = std::make_shared<UIViewController>();
    // The selector is performed by name with a single argument boxed as an NSObject.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(detail))};
    split->performSelector("setDetailViewController:", args);
    EXPECT_EQ(split->detailViewController(), detail);

    // After the app logout notification, both panes are empty.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDChirpySplitViewController::kAppLogoutNotification);
    EXPECT_FALSE(split->masterViewController());
    EXPECT_FALSE(split->detailViewController());
}

TEST_F(ChirpySplitScreenTest, TheTabStartsOnRecentContactsAndItsButtonsSwitchTheLists) {
    show();
    waitForLogin();
    auto contactsTab = tab();
    ASSERT_TRUE(contactsTab);
    contactsTab->view()->layoutIfNeeded();
    // Tab 1 is the recent-contacts list and tab 0 the contacts list, as the taps below show.
    EXPECT_EQ(contactsTab->currentTab(), 1);
    auto recent = contactsTab->recentContactListViewController();
    EXPECT_EQ(recent->view()->superview(), contactsTab->containerView());
    const double width = contactsTab->view()->bounds().size.width;
    // The contacts button spans the left half of the width, floored, and is 56 tall. The container
    // starts at y 56, and the recent list fills the container's bounds.
    EXPECT_EQ(contactsTab->contactsButton()->frame(), CGRectMake(0, 0, std::floor(width / 2), 56));
    EXPECT_EQ(contactsTab->containerView()->frame().origin.y, 56);
    EXPECT_EQ(recent->view()->frame(), contactsTab->containerView()->bounds());
    // Button images are compared with the cached images for the controller's URLs: the current
    // tab's button shows its selected image.
    auto image = [](const char* url) { return URLImageResponse::cachedImageForURL(url); };
    EXPECT_EQ(contactsTab->contactsButton()->imageForState(UIControlStateNormal),
              image(QDXQVContactsTabController::kContactsImageURL));
    EXPECT_EQ(contactsTab->recentContactsButton()->imageForState(UIControlStateNormal),
              image(QDXQVContactsTabController::kRecentSelectedImageURL));

    ASSERT_TRUE(UITouchInjector::tap(contactsTab->contactsButton()));
    EXPECT_EQ(contactsTab->currentTab(), 0);
    auto contacts = contactsTab->contactsListViewController();
    EXPECT_EQ(contacts->view()->superview(), contactsTab->containerView());
    // Switching lists also removes the other list's view from the container.
    EXPECT_FALSE(recent->view()->superview());
    EXPECT_EQ(contactsTab->contactsButton()->imageForState(UIControlStateNormal),
              image(QDXQVContactsTabController::kContactsSelectedImageURL));
    EXPECT_EQ(contactsTab->recentContactsButton()->imageForState(UIControlStateNormal),
              image(QDXQVContactsTabController::kRecentImageURL));

    // The whole split is laid out before rendering the tab, so the tab's frame is final.
    split->view()->layoutIfNeeded();
    RenderedView shot(*contactsTab->view());
    shot.save("ChirpySplitScreenTest-contacts-tab");

    ASSERT_TRUE(UITouchInjector::tap(contactsTab->recentContactsButton()));
    EXPECT_EQ(contactsTab->currentTab(), 1);
    EXPECT_EQ(recent->view()->superview(), contactsTab->containerView());
    EXPECT_FALSE(contacts->view()->superview());
}

}  // namespace
}  // namespace hollo_user_test
