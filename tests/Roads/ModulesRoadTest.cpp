// The modules road: from start-up, the home page's "特色服务" rows open flight booking, group
// buying, the brand map, the category album and phone top-up, one after another; each shows
// what its server answered.
#include "RoadTest.h"

#include <string>

#include "Libraries/QDPageKit/QDXCategoryViewController.h"
#include "Libraries/QDPageKit/QDXGlobalBrandMapViewController.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHomeViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDXScreens/Charge/QDXChargeViewController.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmNavViewController.h"

namespace {

constexpr const char* kModulesSection = LocalMarketplace::kModulesSectionTitle;
constexpr const char* kAlbumItem = "简约连衣裙 女装1号";  // the first item of the first category
constexpr const char* kSwarmItem = "轻薄移动电源 手机数码10号";  // a group buy of the city shown first

class ModulesRoad : public road_test::RoadTest {
protected:
    // Back to the home page from a module opened on its stack.
    void backHome() {
        auto stack = mainScreen()->portalNavigationController();
        ASSERT_TRUE(stack);
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitForText(kModulesSection)) << "the home page again";
    }
};

}  // namespace

TEST_F(ModulesRoad, EveryModuleOpensFromTheHomePage) {
    setRoad("modules");
    startUp();
    closeNotice();
    step("home-entries", [&] {
        ASSERT_TRUE(waitForText(kModulesSection));
        for (const char* entry : {"机票预订", "团购", "品牌地图", "类目专辑", "话费充值"})
            EXPECT_TRUE(showsText(entry)) << entry;
    });
    step("flight-booking", [&] {
        ASSERT_TRUE(tap("机票预订"));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDFlightHomeViewController>() != nullptr; }));
    });
    step("flight-back", [&] { backHome(); });
    step("group-buying", [&] {
        ASSERT_TRUE(tap("团购"));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXSwarmNavViewController>() != nullptr; }));
        EXPECT_TRUE(waitForText(kSwarmItem)) << "a group buy of the marketplace";
    });
    step("group-buying-back", [&] { backHome(); });
    step("brand-map", [&] {
        ASSERT_TRUE(tap("品牌地图"));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXGlobalBrandMapViewController>() != nullptr; }));
        EXPECT_TRUE(waitForText("国家")) << "the tag panel";
        EXPECT_TRUE(waitForText("青禾小铺")) << "the brands";
    });
    step("brand-map-back", [&] { backHome(); });
    step("category-album", [&] {
        ASSERT_TRUE(tap("类目专辑"));
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXCategoryViewController>() != nullptr; }));
        EXPECT_TRUE(waitForText("全部女装")) << "the category's albums";
        EXPECT_TRUE(waitForText(kAlbumItem)) << "the first album's items";
    });
    step("category-album-sorted", [&] {
        // Which of two items the list shows higher up (in the turned interface's coordinates).
        auto above = [&](const char* upper, const char* lower) {
            auto a = findText(upper), b = findText(lower);
            const UIView* screen = mainScreen()->view().get();
            return a && b && a->convertPointToView(CGPointZero, screen).y < b->convertPointToView(CGPointZero, screen).y;
        };
        ASSERT_TRUE(waitUntil([&] { return above("简约连衣裙 女装1号", "精选半身裙 女装4号"); })) << "as listed";
        ASSERT_TRUE(tap("价 格"));
        EXPECT_TRUE(waitUntil([&] { return above("精选半身裙 女装4号", "简约连衣裙 女装1号"); }))
            << "cheapest first: ¥11.94 in the group buy above ¥59.00";
        ASSERT_TRUE(tap("价 格"));
        EXPECT_TRUE(waitUntil([&] { return above("轻薄半身裙 女装12号", "简约针织开衫 女装6号"); }))
            << "dearest first: ¥259.00 above ¥128.00";
        ASSERT_TRUE(tap("销 量"));
        EXPECT_TRUE(waitUntil([&] { return above("精选连衣裙 女装9号", "新款半身裙 女装8号"); }))
            << "most sold first: 795 above 619";
    });
    step("category-album-back", [&] { backHome(); });
    step("phone-top-up", [&] {
        // Top-up is for a logged-in user: the login gate asks first.
        ASSERT_TRUE(tap("话费充值"));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return onMainScreen<QDXChargeViewController>() != nullptr; }));
        EXPECT_TRUE(waitForText("充值中心"));
    });
}
