// What the item page's tests share: the detail tab's set-up (loopback gateway playing
// the gateway, the open platform and the messaging status page; the login gate stand-in)
// with two more stand-ins registered under the names the page reaches
// (ItemPageTestSupport.cpp): the cart screen "QDXCartViewController", whose class method
// "cartHelper" answers the helper the test installs, and the chat screen
// "QDXChirpyChatViewController", which keeps the id, title and link it is given. The
// badge notifications are recorded; the page is opened as the root of step panels in
// the window.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DetailScreenTestSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailActionSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace item_page_test {

using detail_screen_test::descAnswer;
using gateway_test::gatewayAnswer;
using test_support::json;

inline constexpr const char* kItemPageDetailMethod = "kapi.wdetail.getItemDetail";
inline constexpr const char* kFavoriteAddMethod = "com.quenda.favorite.api.addCollect";
inline constexpr const char* kFavoriteDeleteMethod = "com.quenda.favorite.api.deleteCollect";
inline constexpr const char* kFavoriteCheckMethod = "kapi.favorite.checkUserCollect";
inline constexpr const char* kAddCartMethod = "com.quenda.kapi.cart.addCart";
inline constexpr const char* kStatusPath = "/muliuserstatus.aw";

// The cart screen's helper the stand-in answers (nil: no cart screen has one).
void setCartHelper(std::shared_ptr<QDCartHelper> helper);
// What the chat stand-ins were made with and given, in order.
struct ChatOpened {
    std::optional<std::string> holloId, title, link;
};
std::vector<ChatOpened>& chatsOpened();
// Puts the cart screen and chat screen stand-ins under their names; restore puts back
// what the libraries registered.
void registerItemPageStandIns();
void restoreItemPageClasses();
// True when the controller is the chat stand-in.
bool isChatStandIn(const std::shared_ptr<UIViewController>& controller);

// A detail answer of item 42 sold by "店主" (880), with the extra keys of the item and
// of the data object.
inline std::string itemPageAnswer(const std::string& itemExtra = "", const std::string& extra = "") {
    return gatewayAnswer(
        R"({"trade":{"buySupport":"true"},"seller":{"userNumId":"880","nick":"店主","type":"C"},)"
        R"("item":{"itemNumId":"42","title":"T恤","price":"1000","itemStatus":"正常","quantity":"9",)"
        R"("picsPath":["http://127.0.0.1:9/i/p.jpg"])" +
        itemExtra + "}" + (extra.empty() ? "" : "," + extra) + "}");
}

class ItemPageTest : public detail_screen_test::DetailScreenTest {
protected:
    std::shared_ptr<QDXItemDetailSplitViewController> page;
    std::shared_ptr<QDStepNavigationController> steps;
    // The badge notifications' user info, as JSON texts ("null" without).
    std::vector<std::string> cartBadges, favoriteBadges;
    std::vector<std::shared_ptr<NSObject>> observers;
    std::string statusAnswer = "0123456789N";
    std::vector<std::string> statusNicks;
    std::mutex statusMutex;
    std::string statusHost;

    void SetUp() override {
        DetailScreenTest::SetUp();
        registerItemPageStandIns();
        QDUserTrack::registerClassNameToPageMap(Value::dictionary({{"QDXItemDetailSplitViewController", Value("Detail")}}));
        setCartHelper(nullptr);
        chatsOpened().clear();
        UIAlertView::resetForTesting();
        QDPrefsHelper::setBDetailH5Enabled(false);
        QDPrefsHelper::setCDetailH5Enabled(false);
        statusHost = Configuration::stringForKeyPath("hosts.messagingStatusPageBaseURL");
        Configuration::setOverride("hosts.messagingStatusPageBaseURL", Value(server.origin()));
        server.route(kStatusPath, [this](const TestHTTPRequest& r) {
            std::lock_guard<std::mutex> lock(statusMutex);
            statusNicks.push_back(r.queryItem("uids"));
            return TestHTTPResponse::text(statusAnswer);
        });
        serveInTurn(detail_screen_test::kDescMethod, {descAnswer(R"("<p>详情</p>")")});
        auto center = NSNotificationCenter::defaultCenter();
        observers.push_back(center->addObserverForNameObjectUsingBlock(
            QDXItemDetailActionSupport::kCartBadgeNotification, Value(),
            [this](const std::shared_ptr<NSNotification>& note) { cartBadges.push_back(text(note->userInfo())); }));
        observers.push_back(center->addObserverForNameObjectUsingBlock(
            QDXItemDetailActionSupport::kFavoriteBadgeNotification, Value(),
            [this](const std::shared_ptr<NSNotification>& note) { favoriteBadges.push_back(text(note->userInfo())); }));
    }

    void TearDown() override {
        for (auto& observer : observers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        observers.clear();
        UIAlertView::resetForTesting();
        setCartHelper(nullptr);
        restoreItemPageClasses();
        Configuration::setOverride("hosts.messagingStatusPageBaseURL", Value(statusHost));
        steps.reset();
        page.reset();
        DetailScreenTest::TearDown();
    }

    const std::shared_ptr<QDXItemDetailTabBarController>& tabBar() { return page->detailTabBarController(); }
    std::shared_ptr<QDKapiItemDetailModel> detailModel() { return tabBar()->itemDetailModel(); }

    // The item page over the answer as the root of step panels, active; waits for the
    // detail's load to end.
    void openPage(const std::string& answer) {
        serveInTurn(kItemPageDetailMethod, {answer});
        page = QDXItemDetailSplitViewController::initWithItemId("42");
        steps = QDStepNavigationController::initWithRootViewController(page);
        show(steps);
        page->becomeActive();
        ASSERT_TRUE(runUntil([&] {
            auto model = detailModel();
            return model && (model->loadStatus() == QDKapiItemDetailModel::kLoaded ||
                             model->loadStatus() == QDKapiItemDetailModel::kFailed);
        }));
        advance(1);
        window->layoutIfNeeded();
    }

    // The gateway requests of a method, as their sent business parameters.
    std::vector<Value> sentTo(const std::string& method) const {
        std::vector<Value> out;
        for (const auto& request : gatewayRequests(method)) out.push_back(json(request.queryItem("data")));
        return out;
    }
    // The same as JSON texts.
    std::vector<std::string> sentTextsTo(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& data : sentTo(method)) out.push_back(text(data));
        return out;
    }
    // Waits until the server has seen n requests of the method and the page has come to the
    // outcome of the last answer (bounded in real time), then lets 0.2 s of virtual time pass;
    // fails when more than n went out.
    ::testing::AssertionResult answered(const std::string& method, size_t n, const test_support::Awaited& outcome) {
        auto seen = test_support::waitUntil(std::to_string(n) + " request(s) of " + method + " and " + outcome.what,
                                            [&] { return gatewayRequests(method).size() >= n && outcome.holds(); });
        if (!seen) return seen;
        advance(0.2);
        if (const size_t sent = gatewayRequests(method).size(); sent != n)
            return ::testing::AssertionFailure() << sent << " requests of " << method << ", not " << n;
        return ::testing::AssertionSuccess();
    }
    // Outcomes to wait for.
    test_support::Awaited hudReads(const std::string& expected) {
        return {"the HUD reading \"" + expected + "\"", [this, expected] { return hudText() == expected; }};
    }
    test_support::Awaited hudNoLongerReads(const std::string& former) {
        return {"the HUD no longer reading \"" + former + "\"", [this, former] { return hudText() != former; }};
    }
    test_support::Awaited favouriteShown(bool favourite) {
        return {favourite ? "the item shown as a favourite" : "the item shown as no favourite",
                [this, favourite] { return tabBar()->isItemFavrited() == favourite; }};
    }
    static test_support::Awaited alertShown(size_t count = 1) {
        return {std::to_string(count) + " alert(s) shown", [count] { return UIAlertView::shownAlerts().size() >= count; }};
    }
    test_support::Awaited cartBadgePosted() {
        return {"the cart badge posted", [this] { return !cartBadges.empty(); }};
    }
    // The login gate's last completion, run with success.
    void passLoginGate() {
        auto& completions = buy_panel_test::loginGateCompletions();
        ASSERT_FALSE(completions.empty());
        auto done = completions.back();
        completions.clear();
        logIn();
        done(true);
    }
    std::string hudText() {
        auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
        return hud ? hud->labelText() : "";
    }
    // The clicks recorded on the item page ("Page_Detail").
    std::vector<std::string> detailClicks() {
        std::vector<std::string> out;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101" && f[2] == "Page_Detail") out.push_back(f[4]);
        }
        return out;
    }
    // A value as its JSON text (what the comparisons print).
    static std::string text(const Value& value) { return JSON::write(value); }
    static std::string badge(const char* newCount, const char* showCount, const char* animated, const char* update) {
        return text(Value::dictionary({{"newCount", Value(newCount)},
                                       {"showCount", Value(showCount)},
                                       {"isAnimated", Value(animated)},
                                       {"update", Value(update)}}));
    }
};

}  // namespace item_page_test
