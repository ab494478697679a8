// The payment hand-off: every payment of the client goes through it. A caller hands
// over payment order numbers (or a bought trade), its screen, an action and whether
// secure pay is allowed; the hand-off switches the main screen's module, picks the
// step navigation for the payment screens and then starts the payment kit (secure-pay
// switch on and allowed) or pushes the web cashier page. Nothing is reported back.
//
// Actions: 1 pay (the bought-trades step navigation, module 5 and a reload of the
// waiting-for-payment list: "QDXRefreshTradeListNotification" with the number 1),
// 2 confirm receipt (same step navigation, module 7), 3 flight payment (the main
// screen's "tripTradeController", no module switch). Any other action leaves no step
// navigation: no cashier is pushed and none counts as shown.
//
// While the kit runs, the shared instance is its delegate and shows its screens: the
// cashier (type 0) on the step navigation, 974 wide in landscape and 718 in portrait,
// once any voz panel has closed; voz panels (type 1) embedded in the toolbar container,
// 188 high; bottom panels (type 2) slid in over the main screen. Close requests take
// them away in order, each step in the previous one's completion.
//
// The main screen asks isInCoinwelling before it leaves and then showInCoinwellAlertBackup:
// with what it wanted to do: the 320 x 320 question "确定要退出币泉吗" slides in; its confirm
// closes the bottom panel, the voz panel and the cashier in turn and runs the block once.
// Once the kit has reported the payment's result, nothing is asked: everything closes and
// the block runs. A cashier the buyer left (went back from it on its step navigation, or
// its step navigation went off the screen with the order that held it) no longer counts,
// and the kit's panels over it close with it.
// Both are registered class selectors, reached by name.
//
// Screens learn of a payment: once the kit reports its result, when a web cashier page
// shows the answer to its form, and 0.5 s after the cashier is left, the main screen
// asks the trade counts again (its badges) and the lists reload.
//
// The main screen is reached through QDXVozContainerHelper by selector text
// ("gotoModulePageWithType:", "tradeStepNavigationController", "tripTradeController").
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Coinwell/QDCoinwellUtility.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLibDelegate.h"
#include "Libraries/SPForQuenda/Service/SPOrder.h"

class QDXTradeCoinwellWapController;

class QDXCoinwellUtility : public QDCoinwellUtility,
                           public SPForQuendaLibDelegate,
                           public QDStepNavigationControllerDelegate {
    QD_CLASS(QDXCoinwellUtility, QDCoinwellUtility)
public:
    static constexpr const char* kRefreshTradeListNotification = "QDXRefreshTradeListNotification";
    static constexpr const char* kLeaveQuestion = "确定要退出币泉吗";
    static constexpr float kCashierWidthLandscape = 974;
    static constexpr float kCashierWidthPortrait = 718;
    static constexpr double kVozPanelHeight = 188;
    static constexpr double kQuestionSide = 320;
    static constexpr double kRefreshDelay = 0.5;
    static constexpr int32_t kPayModule = 5;
    static constexpr int32_t kConfirmReceiptModule = 7;
    static constexpr int kPanelType = 1;
    static constexpr int kPanelPosition = 1;

    static std::shared_ptr<QDXCoinwellUtility> sharedCoinwellUtility();

    // ---- routing
    static bool useCoinwellFortiva();
    static bool canUseCoinwellFortiva(bool allowed);
    static std::vector<std::string> getWapOrderArray(const Array& orders);
    static SPOrderList getSPOrderArray(const Array& orders);
    // The picture given to the kit for orders without one of their own.
    static std::string placeholderPictureURL();
    static std::shared_ptr<QDXTradeCoinwellWapController> wapControllerOfOderIds(const Array& orderIds);
    static void getFortivaController(const Array& orders);
    static std::shared_ptr<QDStepNavigationController> getPayStepNavigationOfAction(int32_t action);
    static void gotoCoinwellController(const std::shared_ptr<UIViewController>& controller);
    static void gotoCoinwellFromControllerAction(const Controller& from, int32_t action);

    // ---- entries
    static void gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(const Array& orderIds, const Controller& from,
                                                                        const std::optional<std::string>& url,
                                                                        int32_t action, bool fortiva);
    static void gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(const std::vector<std::string>& orderIds,
                                                                        const Controller& from,
                                                                        const std::optional<std::string>& url,
                                                                        int32_t action, bool fortiva);
    static void gotoCoinwellForOrderIdsFromControllerToUrlFortiva(const Array& orderIds, const Controller& from,
                                                                  const std::optional<std::string>& url, bool fortiva) {
        gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(orderIds, from, url, 1, fortiva);
    }
    static void gotoCoinwellForOrderIdsFromControllerFortiva(const Array& orderIds, const Controller& from,
                                                             bool fortiva) {
        gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(orderIds, from, std::nullopt, 1, fortiva);
    }
    static void gotoCoinwellForTradeFromControllerActionFortiva(const std::shared_ptr<QDTrade>& trade,
                                                                const Controller& from, int32_t action, bool fortiva);
    // The payment orders of a bought trade (see gotoCoinwellForTrade...).
    static SPOrderList paymentOrdersOfTradeAction(const QDTrade& trade, int32_t action);

    // ---- the guard
    static bool isInCoinwelling();
    static void showInCoinwellAlertBackup(std::function<void()> block);
    static void backup();
    // "backup" by name: the leave question's confirm on the shared instance.
    void backupOfSharedInstance() { backup(); }

    // ---- kit delegate
    void viewControllerWithOrderViewControllerAndviewControllerType(const SPOrderList& orders,
                                                                    const std::shared_ptr<UIViewController>& controller,
                                                                    int32_t type) override;
    void destoryViewControllerWithType(int32_t type) override;
    // A result dialog is up: the payment has ended, so leaving it asks nothing, and the
    // screens learn of it (paymentDidEnd).
    void paymentReslutStatusType(int32_t status) override;
    // The service refused to start the kit for the login handed over: the gateway's login
    // check tells whether it had lapsed (renewing it on the way when the silent re-login can).
    void checkLoginAfterRefusal(LoginCheckHandler done) override;

    // ---- closing
    void destoryVoz(std::function<void()> completion);
    void destoryBottom(std::function<void()> completion);
    void destoryCashier();
    void _notifyToReloadTradeList();
    // A payment (or a confirmed receipt) has its answer, or its cashier was left: the main
    // screen asks the trade counts again ("refreshMyQuendaWhenActive:") and every list
    // reloads ("QDXRefreshTradeListNotification", object: the hand-off).
    void paymentDidEnd();
    // The payment ending now (the kit's close request 0, or the guard's leaving) would leave
    // the screens untold: no result was reported and no cashier is there whose pop tells them.
    // A refusal ("没有可支付的交易。") or a kit closed before its cashier (the identity check
    // left) ends so, and then paymentDidEnd runs at once.
    bool endsUntold() const;

    // ---- step navigation delegate
    void stepNavigationControllerWillPopToViewController(QDStepNavigationController* stepNavigationController,
                                                         const std::shared_ptr<UIViewController>& viewController) override;
    void stepNavigationControllerDidPopToViewController(QDStepNavigationController*,
                                                        const std::shared_ptr<UIViewController>&) override {}

    // ---- state
    std::shared_ptr<QDStepNavigationController> currentStepController() const { return currentStepController_.lock(); }
    void setCurrentStepController(const std::shared_ptr<QDStepNavigationController>& steps) {
        currentStepController_ = steps;
    }
    const std::function<void()>& complete() const { return complete_; }
    bool isShowingVoz() const { return isShowingVoz_; }
    bool isShowingBottom() const { return isShowingBottom_; }
    bool isShowingCachier() const { return isShowingCachier_; }
    // The cashier as the guard sees it: shown, its step navigation still there and, once
    // pushed, the cashier screen still on it (however it left, it no longer counts).
    bool cashierStillShown() const;
    // Whether the payment under way has shown its result.
    bool resultShown() const { return resultShown_; }
    // Tests: the shared instance as at start (no flags, no block, no step navigation).
    static void resetForTesting();

private:
    std::weak_ptr<QDStepNavigationController> currentStepController_;
    // The cashier screen pushed last (none while the kit's cashier waits for its turn).
    std::weak_ptr<UIViewController> cashierScreen_;
    bool cashierPushed_ = false;
    std::function<void()> complete_;
    bool isShowingVoz_ = false;
    bool isShowingBottom_ = false;
    bool isShowingCachier_ = false;
    bool resultShown_ = false;     // the kit reported the payment's result
    std::string handedToken_;      // the login handed to the kit with the orders
    bool closingCashier_ = false;  // the hand-off itself pops the cashier
    // The sheet the hand-off closed last (while it slides out), and a sheet the kit asked for
    // meanwhile, which slides in once that one is gone.
    std::weak_ptr<UIViewController> closingSheet_;
    std::weak_ptr<UIViewController> waitingSheet_;
    // The kit's panel in the toolbar's embedded slot: closing the kit's panels closes it only,
    // never a panel another screen showed there (the login panel).
    std::weak_ptr<UIViewController> vozPanel_;
    // The buyer left the cashier (went back, or closed what holds it): the flag and the
    // kit's panels over it go.
    void cashierLeft();
};
