// The search-to-cart road: from the portal the buyer searches a keyword in the toolbar,
// sees the results in rows and in a grid (turning the tablet too), opens an item with
// SKUs, adds it to the cart (the login gate asks for the login first), chooses its SKU
// and sees the cart badge count one more; then reads the item's rates and deal records and
// adds it to the favourites (the heart fills). A second road searches shops from the
// toolbar and reads a shop's name on the list.
#include "RoadTest.h"

#include <cstdlib>

#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailActionSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/Search/QDSearchTypeSwitchView.h"
#include "Libraries/QDXScreens/Search/QDXItemListViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDXScreens/Search/QDXShopListViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kSearchKeyword = "连衣裙";
constexpr const char* kSkuItem = "1000000037";
constexpr const char* kSkuItemTitle = "简约连衣裙 女装1号";
constexpr const char* kSkuColor = "米白";
constexpr const char* kSkuSize = "S";
constexpr const char* kChosenSku = "10000000370";  // 米白, S
constexpr const char* kAddCartMethod = "com.quenda.kapi.cart.addCart";
// The item's newest rate and deal as the marketplace makes them, and what the heart says.
constexpr const char* kNewestRateWords = "质量很好，和描述一致。";
constexpr const char* kNewestDealBuyer = "买**371";
constexpr const char* kFavouriteAdded = "添加收藏成功";
// A shop of the catalogue and a keyword of its name.
constexpr const char* kShopKeyword = "小铺";
constexpr const char* kShopName = "青禾小铺";

class SearchToCartRoad : public road_test::RoadTest {
protected:
    static int cartBadge() {
        return std::atoi(
            QDNotificationCountView::lastCountTextForName(QDXItemDetailActionSupport::kCartBadgeNotification).c_str());
    }
    // Taps the section of the results' list/grid switch (0 rows, 1 grid).
    bool tapModeSwitch(int section) {
        auto list = onMainScreen<QDXItemListViewController>();
        if (!list || !list->modeSwitch() || !list->modeSwitch()->window()) return false;
        auto control = list->modeSwitch();
        const CGRect bounds = control->bounds();
        const CGPoint at{bounds.size.width * (section == 0 ? 0.25 : 0.75), bounds.size.height / 2};
        UITouchInjector::tapAt(control->window(), control->convertPointToView(at, control->window().get()));
        main->runUntilIdle();
        return true;
    }
    // Taps the item page's tab at the row (its titles are drawn vertically, as pictures).
    bool tapItemTab(int row) {
        auto page = onMainScreen<QDXItemDetailTabBarController>();
        if (!page || !page->tabItemsTableView()) return false;
        auto cell = page->tabItemsTableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
        return cell && tapView(cell);
    }
    uint32_t itemsPerLine() const {
        auto list = onMainScreen<QDXItemListViewController>();
        return list ? list->itemDataSource()->numberOfItemsPerLine() : 0;
    }
};

}  // namespace

TEST_F(SearchToCartRoad, SearchOpenItemAndAddToCart) {
    setRoad("search-to-cart");
    auto app = UIApplication::sharedApplication();
    startUp();
    closeNotice();
    step("search", [&] {
        ASSERT_TRUE(typeInto(QDXSearchBar::kItemPlaceholder, kSearchKeyword));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        ASSERT_TRUE(waitForText(kSkuItemTitle)) << "the results of the keyword";
    });
    step("search-guide", [&] {
        // The first search lays its one-time guide over the screen; a tap anywhere closes it.
        auto guide = onMainScreen<QDXUserGuideViewController>();
        ASSERT_TRUE(guide && guide->isViewLoaded() && guide->view()->window()) << "the search guide";
        ASSERT_TRUE(tapView(guide->view()));
        EXPECT_FALSE(guide->view()->window());
    });
    step("results-rows", [&] {
        ASSERT_TRUE(tapModeSwitch(0));
        ASSERT_TRUE(waitUntil([&] { return itemsPerLine() == 1; }));
        EXPECT_TRUE(waitForText(kSkuItemTitle));
    });
    step("results-grid", [&] {
        ASSERT_TRUE(tapModeSwitch(1));
        ASSERT_TRUE(waitUntil([&] { return itemsPerLine() == 5; })) << "five a row in landscape";
        EXPECT_TRUE(waitForText(kSkuItemTitle));
    });
    step("results-portrait", [&] {
        ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
        ASSERT_TRUE(waitUntil([&] { return itemsPerLine() == 3; })) << "three a row in portrait";
        EXPECT_TRUE(waitForText(kSkuItemTitle));
    });
    step("results-landscape", [&] {
        ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
        ASSERT_TRUE(waitUntil([&] { return itemsPerLine() == 5; }));
        EXPECT_TRUE(waitForText(kSkuItemTitle));
    });
    step("open-item", [&] {
        ASSERT_TRUE(tap(kSkuItemTitle));
        ASSERT_TRUE(waitUntil([&] {
            auto page = onMainScreen<QDXItemDetailTabBarController>();
            return page && page->itemId() == kSkuItem;
        }));
        ASSERT_TRUE(waitForText(kSkuItemTitle));
        EXPECT_TRUE(waitForText("¥59.00~64.00")) << "the price range of the SKUs";
        // The buy button sits right of the price: it may still be sliding in when the price shows.
        EXPECT_TRUE(waitForText("立即购买"));
    });
    const int badgeBefore = cartBadge();
    step("add-to-cart-gate", [&] { tapAddToCartAndMeetTheLogin(); });
    step("log-in", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(kSkuPanelConfirm)) << "the SKU panel, once logged in";
        EXPECT_TRUE(gatewayCalls(kAddCartMethod).empty()) << "nothing added before a SKU is chosen";
    });
    step("choose-sku", [&] {
        ASSERT_TRUE(tap(kSkuColor));
        ASSERT_TRUE(tap(kSkuSize));
    });
    step("added", [&] {
        ASSERT_TRUE(tap(kSkuPanelConfirm));
        ASSERT_TRUE(waitForText(kSkuPanelAdded));
        auto sent = gatewayCalls(kAddCartMethod);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0]["data"].find(kChosenSku), std::string::npos) << sent[0]["data"];
        EXPECT_EQ(sent[0]["sign"].size(), 32u);
        EXPECT_TRUE(waitUntil([&] { return cartBadge() == badgeBefore + 1; }))
            << "the cart badge: " << badgeBefore << " before, " << cartBadge() << " now";
    });
    step("rates", [&] {
        // The confirmation over the page goes first (it takes the touches while it shows).
        ASSERT_TRUE(waitUntil([&] { return !showsText(kSkuPanelAdded); }));
        ASSERT_TRUE(tapItemTab(1)) << QDXItemDetailTabBarController::kTabTitles[1];
        EXPECT_TRUE(waitForText(kNewestRateWords)) << "a rate's own words";
    });
    step("deal-records", [&] {
        ASSERT_TRUE(tapItemTab(2)) << QDXItemDetailTabBarController::kTabTitles[2];
        EXPECT_TRUE(waitForText(kNewestDealBuyer)) << "the newest deal's buyer";
        EXPECT_TRUE(showsText("59.00"));
    });
    step("favourite", [&] {
        auto page = onMainScreen<QDXItemDetailTabBarController>();
        ASSERT_TRUE(page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl());
        EXPECT_FALSE(page->detailHeaderView()->isFaved());
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        ASSERT_TRUE(tapView(buttons[QDXItemDetailHeaderView::kActionFavourite]));
        EXPECT_TRUE(waitForText(kFavouriteAdded));
        EXPECT_TRUE(waitUntil([&] { return page->detailHeaderView()->isFaved(); })) << "the heart fills";
    });
}

TEST_F(SearchToCartRoad, SearchShops) {
    setRoad("search-shops");
    startUp();
    closeNotice();
    step("shop-search-type", [&] {
        auto bar = mainScreen()->searchBar();
        ASSERT_TRUE(bar && bar->searchTypeButton());
        ASSERT_TRUE(tapView(bar->searchTypeButton()));
        ASSERT_TRUE(tap(QDSearchTypeSwitchView::kShopButtonTitle));
        ASSERT_TRUE(waitUntil([&] { return bar->searchType() == QDXSearchBar::kShopSearchType; }));
    });
    step("shop-search", [&] {
        ASSERT_TRUE(typeInto(QDXSearchBar::kShopPlaceholder, kShopKeyword));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        ASSERT_TRUE(waitForText(kShopName)) << "the shops of the keyword, by name";
        auto list = onMainScreen<QDXShopListViewController>();
        ASSERT_TRUE(list && list->titleView());
        EXPECT_FALSE(list->titleView()->isHidden()) << "the title bar over the rows";
        EXPECT_TRUE(showsText("共1个店铺"));
    });
}
