// The shop screen on a real window at the root of a navigation stack, against the
// loopback gateway: loading the shop information, installing the column and the item
// list, the server's identities, the error views and the icon panels.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Search/QDShopIconViewController.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopCategoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopInfoViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopRateViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopViewController.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace search_test;

namespace {

constexpr const char* kShopScreenInfoMethod = "kapi.shop.getWapShopInfo";
constexpr const char* kShopScreenItemsMethod = "com.quenda.search.api.getItemList";

std::string shopScreenInfoAnswer() {
    return gatewayAnswer(R"({"id":"555","title":"小店","nick":"店主","sellerId":"880","picUrl":"p.jpg",
                             "shopDSRScore":{"merchandisScore":"4.8"}})");
}

class ShopScreen : public SearchScreenTest {
protected:
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<QDShopSplitViewController> shop;

    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        shop.reset();
        stack.reset();
        SearchScreenTest::TearDown();
    }

    void show(std::shared_ptr<QDShopSplitViewController> screen) {
        shop = std::move(screen);
        stack = QDNavigationController::initWithRootViewController(shop);
        QDOrientation::setRootViewController(stack);
        window->setRootViewController(stack);
        window->layoutIfNeeded();
        advance(1);
    }

    std::vector<Value> sentTo(const std::string& method) {
        std::vector<Value> out;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == method) out.push_back(json(request.queryItem("data")));
        return out;
    }

    bool infoSettled() {
        bool ok = runUntil([&] { return !shop->shopInfoModel()->isLoading() && shop->shopInfoModel()->shopInfoRequest() &&
                                        !shop->shopInfoModel()->shopInfoRequest()->isRunning(); });
        advance(1);
        window->layoutIfNeeded();
        return ok;
    }
};

}  // namespace

TEST_F(ShopScreen, OpenedByNickItLoadsTheInformationFirstThenInstallsTheColumnAndTheItems) {
    auto gate = serveHeld(kShopScreenInfoMethod, shopScreenInfoAnswer());
    Value nick[] = {Value("店主")};
    auto made = NSObjectCreateByNameWithInitializer("QDShopSplitViewController", "init", {}, UIViewController::staticClass());
    auto screen = std::dynamic_pointer_cast<QDShopSplitViewController>(made);
    ASSERT_TRUE(screen);
    screen->performSelector("setSellerNick:", nick);
    show(screen);

    ASSERT_TRUE(runUntil([&] { return sentTo(kShopScreenInfoMethod).size() == 1; }));
    EXPECT_EQ(sentTo(kShopScreenInfoMethod)[0], json(R"({"userNick":"店主"})"));
    ASSERT_TRUE(shop->loadingView());
    EXPECT_EQ(shop->loadingView()->superview(), shop->view());
    EXPECT_EQ(shop->loadingView()->text(), "正在加载...");
    EXPECT_FALSE(shop->masterViewController());
    EXPECT_FALSE(shop->shopViewController());
    EXPECT_FALSE(shop->sellerHolloStatusModel() && shop->sellerHolloStatusModel()->isLoading())
        << "no online state before the information";
    EXPECT_TRUE(shop->dataForUserTrack()["seller_id"].isNil());

    gate->open();
    ASSERT_TRUE(infoSettled());
    EXPECT_FALSE(shop->loadingView()->superview());
    EXPECT_EQ(shop->sellerId(), std::optional<std::string>("880"));
    EXPECT_EQ(shop->shopId(), std::optional<std::string>("555"));
    ASSERT_TRUE(shop->shopViewController());
    EXPECT_EQ(shop->masterViewController(), shop->iconColumn());
    EXPECT_EQ(shop->iconColumn()->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(shop->shopViewController()->shopId(), std::optional<std::string>("555"));
    EXPECT_EQ(shop->dataForUserTrack()["shop_id"].stringValue(), "555");
    EXPECT_EQ(sentTo(kShopScreenInfoMethod).size(), 1u);

    // Icon 0 shows the loaded information without asking again.
    auto cell = shop->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0));
    ASSERT_TRUE(cell && UITouchInjector::tap(cell));
    advance(2);
    auto info = std::dynamic_pointer_cast<QDXShopInfoViewController>(shop->iconDetailController()->extraViewController());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->shopInfoModel(), shop->shopInfoModel());
    EXPECT_EQ(sentTo(kShopScreenInfoMethod).size(), 1u);

    // Before the information, the collected state is dropped.
    auto early = QDShopSplitViewController::init();
    early->setIsShopCollected(true);
    EXPECT_FALSE(early->shopViewController());
}

TEST_F(ShopScreen, AShopThatCannotBeLoadedShowsItsErrorWithABackButton) {
    const struct {
        std::string answer;  // empty: the server is not reachable
        std::string title, subtitle, action;
    } cases[] = {
        {gatewayAnswer("{}", "FAIL_BIZ_SHOP_NOT_EXIST::店铺不存在"), "店铺不存在", "", "返回"},
    };
    for (const auto& c : cases) {
        serveInTurn(kShopScreenInfoMethod, {c.answer});
        auto screen = QDShopSplitViewController::init();
        screen->setShopId(std::string("555"));
        show(screen);
        ASSERT_TRUE(infoSettled());
        ASSERT_TRUE(shop->errorView()) << c.title;
        EXPECT_EQ(shop->errorView()->titleLabel()->text(), c.title);
        EXPECT_EQ(shop->errorView()->frame(), shop->view()->bounds());
        bool backButton = false;
        for (const auto& sub : shop->errorView()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(sub); button && button->frame() == CGRectMake(12, 24, 68, 68))
                backButton = true;
        EXPECT_TRUE(backButton) << c.title;
        EXPECT_FALSE(shop->masterViewController());
        EXPECT_FALSE(shop->sellerHolloStatusModel()) << "no nick, no online state";
    }
}
