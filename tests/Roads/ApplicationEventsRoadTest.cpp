// The application-events road: start-up on the marketplace's portal, the buyer logs in
// (messaging logs in with the same account), a push with an item URL while the
// application is inactive opens that item page, becoming active again logs messaging in
// again and records it, and an item URL from another application opens its item page.
#include "RoadTest.h"

#include "App/AppDelegate.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDToolbar.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHomeController.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

constexpr const char* kPushedItem = "1000000037";  // 简约连衣裙 女装1号
constexpr const char* kLinkedItem = "1000000074";  // 轻薄针织开衫 女装2号

class ApplicationEventsRoad : public road_test::RoadTest {
protected:
    // The application's own link to an item page (it switches to the portal first).
    static std::string itemURL(const std::string& id) { return "quenda://go/item?id=" + id; }
    // The item page of the id is on top of the portal.
    bool itemPageOnTop(const std::string& id) const {
        auto home = itemHomeIn(portalTop());
        if (!home) return false;
        auto items = home->dataItems();
        return !items.empty() && items.front().description() == id;
    }
    // The item-detail home in the screen or among its children (the navigator wraps it).
    static std::shared_ptr<QDXItemDetailHomeController> itemHomeIn(const std::shared_ptr<UIViewController>& screen) {
        if (!screen) return nullptr;
        if (auto home = std::dynamic_pointer_cast<QDXItemDetailHomeController>(screen)) return home;
        for (const auto& child : screen->childViewControllers())
            if (auto home = itemHomeIn(child)) return home;
        return nullptr;
    }
    size_t beaconsFor(const std::string& action) const {
        size_t n = 0;
        for (const auto& request : requestsTo(LocalMarketplace::Host::Web))
            n += request.path == SystemHelper::kBeaconPath && request.queryItem("clt_act") == action;
        return n;
    }
};

}  // namespace

TEST_F(ApplicationEventsRoad, PushAppURLAndActivation) {
    setRoad("application-events");
    auto app = UIApplication::sharedApplication();

    if (!startUp()) return;
    EXPECT_TRUE(waitUntil([&] { return beaconsFor("startup1") == 1; })) << "the first start is counted";
    logInFromToolbar(QDXMainViewController::kMyInfoIndex);
    step("messaging-tab", [&] {
        // The messaging tab logs in to the messaging server with the buyer's account.
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return market->messagingLoginCount() >= 1 && beaconsFor(AppDelegate::kHolloLoginAction) >= 1; }))
            << "messaging logs in with the buyer: logins " << market->messagingLoginCount() << ", beacons "
            << beaconsFor(AppDelegate::kHolloLoginAction);
    });
    const size_t messagingLogins = market->messagingLoginCount();
    step("push-while-inactive", [&] {
        whileClockRuns([&] { app->simulateResignActive(); });
        app->simulateRemoteNotification(Value::dictionary(
            {{"aps", Value::dictionary({{"alert", Value("新品上架")}})}, {"url", Value(itemURL(kPushedItem))}}));
        ASSERT_TRUE(waitUntil([&] { return itemPageOnTop(kPushedItem); }));
        // The messaging module gave way to the portal, where the item page is.
        EXPECT_EQ(mainScreen()->toolbarController()->toolbar()->selectedIndex(), QDXMainViewController::kHomeIndex);
    });
    step("become-active", [&] {
        app->simulateBecomeActive();
        ASSERT_TRUE(waitUntil([&] { return market->messagingLoginCount() > messagingLogins; }))
            << "messaging logs in again";
        EXPECT_TRUE(waitUntil([&] { return beaconsFor(AppDelegate::kHolloLoginAction) >= 2; }))
            << "the new messaging login is recorded";
        EXPECT_TRUE(itemPageOnTop(kPushedItem));
    });
    step("url-from-another-app", [&] {
        EXPECT_TRUE(app->simulateOpenURL(itemURL(kLinkedItem), "com.example.browser"));
        ASSERT_TRUE(waitUntil([&] { return itemPageOnTop(kLinkedItem); }));
    });
}
