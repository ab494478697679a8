// The actions that lay their loading box over the window (the shared HUD), one row each of
// one table: how the person reaches the screen, how he starts the action, and the call it sends.
//
// The first walk meets a lapse for good with each of them (the marketplace forgets demo's
// sessions and his auto-login token, as a restart with a reset does): the lapse is told once,
// with the login panel, and after the alert's 确定 no loading box is left: the panel takes the
// finger, demo types his login and logs in. The action's call went once and never again.
//
// The second walk starts each action while its call is never answered and takes the screen
// away (every module back at its root, as a lapse, a logout or another user does): the box goes
// with its screen, and the window takes taps again.
#include "RoadFinders.h"
#include "RoadTest.h"

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Search/QDSearchTypeSwitchView.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDXScreens/Search/QDXShopViewController.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/NSURLRequest.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kBoxPlainKeyword = "皮鞋";
constexpr const char* kBoxPlainTitle = "精选皮鞋 男鞋3号";  // no SKUs
constexpr const char* kBoxSkuKeyword = "连衣裙";
constexpr const char* kBoxSkuTitle = "简约连衣裙 女装1号";
constexpr const char* kBoxGroupKeyword = "蜡烛";
constexpr const char* kBoxGroupTitle = "轻薄香薰蜡烛 家居4号";
constexpr const char* kBoxShopKeyword = "小铺";
constexpr const char* kBoxShopName = "青禾小铺";

class LoadingBoxRoad : public road_test::RoadTest {
protected:
    // One action that lays a loading box over the window.
    struct BoxAction {
        const char* name;
        const char* method;                      // the call it sends
        void (LoadingBoxRoad::*reach)();         // to the screen, ready for the tap
        void (LoadingBoxRoad::*start)();         // the tap that starts it
        bool needsTheLogin = true;               // a lapse can meet it
        void (LoadingBoxRoad::*leave)() = &LoadingBoxRoad::forgetTheScreens;  // how its screen goes
    };
    static const BoxAction kActions[];

    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(
            mainScreen()->toolbarController()->embedModalViewController());
    }
    static std::vector<std::shared_ptr<ProgressHUD>> boxesShown() {
        return road_test::shownViewsOnScreen<ProgressHUD>();
    }
    size_t callsOf(const BoxAction& action) const {
        return gatewayCalls(action.method).size() + openPlatformCalls(action.method).size();
    }
    // What a finger at the middle of the view lands on is the view (or inside it).
    static bool takesTheFinger(const std::shared_ptr<UIView>& view) {
        auto window = view ? view->window() : nullptr;
        if (!window) return false;
        CGRect frame = view->convertRectToView(view->bounds(), window.get());
        auto hit = window->hitTest(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)), nullptr);
        return hit && (hit == view || hit->isDescendantOfView(view.get()));
    }

    // ----- reaching the screens (inside a step; they assert)
    // The keyword typed into the toolbar's search field (what it held before deleted) and sent.
    void search(const std::string& keyword) {
        auto bar = mainScreen()->searchBar();
        ASSERT_TRUE(bar && bar->searchField());
        auto field = bar->searchField();
        ASSERT_TRUE(tapView(field));
        for (int keys = 0; keys < 100 && !field->text().empty(); ++keys)
            ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDeleteKey());
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(keyword));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
    }
    void closeSearchGuide() {
        auto guide = onMainScreen<QDXUserGuideViewController>();
        if (guide && guide->isViewLoaded() && guide->view()->window()) ASSERT_TRUE(tapView(guide->view()));
    }
    void openItem(const char* keyword, const char* title) {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        search(keyword);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(title)) << "the results of " << keyword;
        closeSearchGuide();
        ASSERT_TRUE(tap(title));
        ASSERT_TRUE(waitUntil([&] {
            auto page = onMainScreen<QDXItemDetailTabBarController>();
            return page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl() &&
                   page->detailHeaderView()->actionSegmentControl()->window();
        })) << "the item page of " << title;
    }
    std::shared_ptr<UIView> itemAction(int index) const {
        auto page = onMainScreen<QDXItemDetailTabBarController>();
        if (!page || !page->detailHeaderView() || !page->detailHeaderView()->actionSegmentControl()) return nullptr;
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        return size_t(index) < buttons.size() ? buttons[size_t(index)] : nullptr;
    }
    void reachPlainItem() {
        openItem(kBoxPlainKeyword, kBoxPlainTitle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("立即购买"));
    }
    void reachSkuPanel() {
        openItem(kBoxSkuKeyword, kBoxSkuTitle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tapView(itemAction(QDXItemDetailHeaderView::kActionAddToCart)));
        ASSERT_TRUE(waitForText(kSkuPanelConfirm)) << "the SKU panel";
        ASSERT_TRUE(tap("米白"));
        ASSERT_TRUE(tap("S"));
    }
    void reachOrderForm() {
        reachPlainItem();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
    }
    void reachGroupBuyItem() {
        openItem(kBoxGroupKeyword, kBoxGroupTitle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("参团购买"));
    }
    void reachShop() {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        auto bar = mainScreen()->searchBar();
        ASSERT_TRUE(bar && bar->searchTypeButton());
        ASSERT_TRUE(tapView(bar->searchTypeButton()));
        ASSERT_TRUE(tap(QDSearchTypeSwitchView::kShopButtonTitle));
        ASSERT_TRUE(waitUntil([&] { return bar->searchType() == QDXSearchBar::kShopSearchType; }));
        search(kBoxShopKeyword);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText(kBoxShopName)) << "the shops of the keyword";
        closeSearchGuide();
        ASSERT_TRUE(tap(kBoxShopName));
        ASSERT_TRUE(waitUntil([&] {
            auto shop = onMainScreen<QDXShopViewController>();
            return shop && shop->collectButton() && shop->collectButton()->window();
        })) << "the shop with its ☆";
    }

    void reachLoginPanel() {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kCartIndex));
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "the login panel";
        auto panel = loginPanel();
        for (const auto& [field, typed] : {std::pair{panel->usernameField(), std::string(kBuyer)},
                                           std::pair{panel->passwordField(), std::string(kBuyerPassword)}}) {
            ASSERT_TRUE(tapView(field));
            for (int keys = 0; keys < 100 && !field->text().empty(); ++keys)
                ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDeleteKey());
            ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(typed));
        }
    }

    // ----- the taps that start the actions
    void tapFavourite() { ASSERT_TRUE(tapView(itemAction(QDXItemDetailHeaderView::kActionFavourite))); }
    void tapAddToCart() { ASSERT_TRUE(tapView(itemAction(QDXItemDetailHeaderView::kActionAddToCart))); }
    void tapSkuConfirm() { ASSERT_TRUE(tap(kSkuPanelConfirm)); }
    void tapConfirmOrder() { ASSERT_TRUE(tap("确认订单")); }
    void tapJoin() { ASSERT_TRUE(tap("参团购买")); }
    void tapShopStar() { ASSERT_TRUE(tapView(onMainScreen<QDXShopViewController>()->collectButton())); }
    void tapLogin() { ASSERT_TRUE(tapView(loginPanel()->loginButton())); }

    // ----- the screens going
    // Every module back at its root, as a lapse, a logout or another user leaves them.
    void forgetTheScreens() { mainScreen()->forgetTheUsersScreens(); }
    // The login panel closed as its ✕ closes it.
    void closeTheLoginPanel() { loginPanel()->dismissAction(nullptr); }
};

// The shop comes after the item pages (its search leaves the search bar on shops), the login
// last: a login left unanswered still runs after its panel has gone, and its failure at the
// time-out clears whatever login came after it.
const LoadingBoxRoad::BoxAction LoadingBoxRoad::kActions[] = {
    {"order-form-confirm", "kapi.trade.createTradeOrder", &LoadingBoxRoad::reachOrderForm,
     &LoadingBoxRoad::tapConfirmOrder},
    {"item-favourite", "com.quenda.favorite.api.addCollect", &LoadingBoxRoad::reachPlainItem,
     &LoadingBoxRoad::tapFavourite},
    {"item-add-to-cart", "com.quenda.kapi.cart.addCart", &LoadingBoxRoad::reachPlainItem,
     &LoadingBoxRoad::tapAddToCart},
    {"sku-panel-add-to-cart", "com.quenda.kapi.cart.addCart", &LoadingBoxRoad::reachSkuPanel,
     &LoadingBoxRoad::tapSkuConfirm},
    {"group-buy-join", "quenda.bee.group.join", &LoadingBoxRoad::reachGroupBuyItem, &LoadingBoxRoad::tapJoin},
    {"shop-favourite", "com.quenda.favorite.api.addCollect", &LoadingBoxRoad::reachShop,
     &LoadingBoxRoad::tapShopStar},
    {"login", KAPILoginRequest::kLoginMethod, &LoadingBoxRoad::reachLoginPanel, &LoadingBoxRoad::tapLogin, false,
     &LoadingBoxRoad::closeTheLoginPanel},
};

class LoadingBoxLapseRoad : public LoadingBoxRoad {};

}  // namespace

TEST_F(LoadingBoxLapseRoad, EachActionMeetingALapseLeavesTheLoginPanelUsable) {
    setRoad("loading-box-lapse");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    for (const auto& action : kActions) {
        if (!action.needsTheLogin) continue;
        const std::string name = action.name;
        size_t sent = 0;
        if (!step(name, [&] { (this->*action.reach)(); })) return;
        step(name + "-after-a-lapse", [&] {
            market->endSessionsOf(kBuyer);
            sent = callsOf(action);
            (this->*action.start)();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused";
            ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
            ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "with the login panel";
            EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told once";
        });
        step(name + "-alert-closed", [&] {
            ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
            ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
            ASSERT_TRUE(loginPanel()) << "the login panel stays";
            EXPECT_TRUE(waitUntil([&] { return boxesShown().empty(); })) << "no loading box left";
            EXPECT_TRUE(takesTheFinger(loginPanel()->usernameField())) << "the login fields take the finger";
            EXPECT_TRUE(takesTheFinger(loginPanel()->loginButton())) << "and 登录";
        });
        step(name + "-logged-in-again", [&] {
            logInOnLoginScreen();
            if (HasFatalFailure()) return;
            EXPECT_TRUE(waitUntil([&] { return boxesShown().empty(); })) << "the login's own box ended";
            EXPECT_EQ(callsOf(action), sent + 1) << "the action's call went once, and not again after the login";
        });
        if (HasFatalFailure()) return;
    }
}

TEST_F(LoadingBoxRoad, EveryBoxOverTheWindowGoesWithItsScreen) {
    setRoad("loading-box-screen-gone");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kCartIndex)) return;
    for (const auto& action : kActions) {
        if (!action.needsTheLogin && VOX::isLoggedIn() && !step("log-out", [&] {
                ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
                ASSERT_NO_FATAL_FAILURE(logOutOnMyInformation());
            }))
            return;
        const std::string name = action.name;
        if (!step(name, [&] { (this->*action.reach)(); })) return;
        step(name + "-box-shows", [&] {
            // The call is never answered: only the screen's going can end the box.
            market->setDamagePlan({{action.method, "stall"}});
            const size_t sent = callsOf(action);
            (this->*action.start)();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(waitUntil([&] { return callsOf(action) == sent + 1; })) << "the call sent";
            auto boxes = boxesShown();
            ASSERT_EQ(boxes.size(), 1u) << "its loading box";
            EXPECT_EQ(boxes[0]->superview(), boxes[0]->window()) << "over the window";
            EXPECT_EQ(boxes[0]->mode(), ProgressHUDModeIndeterminate);
        });
        step(name + "-screen-gone", [&] {
            (this->*action.leave)();
            EXPECT_TRUE(waitUntil([&] { return boxesShown().empty(); })) << "the box went with its screen";
            market->setDamagePlan({});
            // The unanswered call times out, so that no transfer stays on its way.
            clock->advance(NSURLRequest::kDefaultTimeoutInterval);
            ASSERT_TRUE(waitUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
            ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
            EXPECT_TRUE(takesTheFinger(mainScreen()->searchBar()->searchField())) << "the window takes taps again";
        });
        if (HasFatalFailure()) return;
    }
}
