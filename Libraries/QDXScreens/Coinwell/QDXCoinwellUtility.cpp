/*
 * Implements the payment hand-off as class methods around one shared instance, which is also the
 * payment kit's delegate and the step navigation's delegate. An entry first sets the step
 * navigation for the action and switches the main screen's module. It then either starts the kit
 * with the orders or pushes a web cashier page. The kit's requests to show and close screens keep
 * the showing flags and the weak screen references that the guard reads, and each close runs the
 * next one in its completion. paymentDidEnd tells the screens that a payment ended, after a
 * result, after an end nothing else reported, or on a timer after the cashier is popped.
 */
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"
#include "Libraries/SPForQuenda/Service/SPLibService.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"

// Class selectors are called by name on the class; "backup" is an instance selector because the
// leave question calls its confirm selector on the shared instance.
QD_REGISTER_CLASS(QDXCoinwellUtility, b) {
    b.classSelector("isInCoinwelling", &QDXCoinwellUtility::isInCoinwelling);
    b.classSelector("showInCoinwellAlertBackup:", &QDXCoinwellUtility::showInCoinwellAlertBackup);
    // The bought-trades lists pay and confirm receipt through it by name.
    b.classSelector("gotoCoinwellForTrade:fromController:action:fortiva:",
                    &QDXCoinwellUtility::gotoCoinwellForTradeFromControllerActionFortiva);
    // The leave question's confirm target is the shared instance.
    b.selector("backup", &QDXCoinwellUtility::backupOfSharedInstance);
}

namespace {

constexpr const char* kCoinwellDefaultPlaceholderPicture =
    "https://img.quenda.example/coinwell/order_placeholder_60x60.jpg";

std::shared_ptr<QDContainerViewController> coinwellMainContainer() {
    return std::dynamic_pointer_cast<QDContainerViewController>(QDXVozContainerHelper::mainViewController());
}

}  // namespace

std::shared_ptr<QDXCoinwellUtility> QDXCoinwellUtility::sharedCoinwellUtility() {
    // Created on first call and kept for the life of the process; the kit and the step navigation
    // hold it only through weak delegates.
    static const std::shared_ptr<QDXCoinwellUtility> shared = std::make_shared<QDXCoinwellUtility>();
    return shared;
}

// Puts every flag, the stored block and the weak screen references back to their starting values.
void QDXCoinwellUtility::resetForTesting() {
    auto shared = sharedCoinwellUtility();
    shared->currentStepController_.reset();
    shared->complete_ = nullptr;
    shared->isShowingVoz_ = shared->isShowingBottom_ = shared->isShowingCachier_ = false;
    shared->cashierScreen_.reset();
    shared->cashierPushed_ = false;
    shared->resultShown_ = shared->closingCashier_ = false;
    shared->closingSheet_.reset();
    shared->waitingSheet_.reset();
    shared->vozPanel_.reset();
}

// ---- routing

bool QDXCoinwellUtility::useCoinwellFortiva() { return QDPrefsHelper::coinwellSecurityEnabled(); }

// Secure pay needs both the preference switch and the caller's permission; if either is false the
// payment goes to the web cashier.
bool QDXCoinwellUtility::canUseCoinwellFortiva(bool allowed) { return useCoinwellFortiva() && allowed; }

std::string QDXCoinwellUtility::placeholderPictureURL() {
    // A configured value wins over the built-in default.
    return Configuration::stringForKeyPath("payment.placeholderPictureURL", kCoinwellDefaultPlaceholderPicture);
}

std::vector<std::string> QDXCoinwellUtility::getWapOrderArray(const Array& orders) {
    std::vector<std::string> numbers;
    // Texts are taken as they are and SPOrder objects give their trade number; any other value is
    // skipped, so ["A", an order with trade number "B", 5] gives ["A", "B"].
    for (const Value& order : orders) {
        if (order.isString()) numbers.push_back(*order.asString());
        else if (auto record = order.objectAs<SPOrder>()) numbers.push_back(record->tradeNum());
    }
    return numbers;
}

SPOrderList QDXCoinwellUtility::getSPOrderArray(const Array& orders) {
    SPOrderList records;
    for (const Value& order : orders) {
        // A bare number becomes an order with the placeholder picture, while an SPOrder passes
        // through unchanged.
        if (order.isString()) records.push_back(SPOrder::initWithImageTradeNum(placeholderPictureURL(), *order.asString()));
        else if (auto record = order.objectAs<SPOrder>()) records.push_back(record);
    }
    return records;
}

std::shared_ptr<QDXTradeCoinwellWapController> QDXCoinwellUtility::wapControllerOfOderIds(const Array& orderIds) {
    // The web page's pay URL is built from the plain order numbers only.
    return QDXTradeCoinwellWapController::initWithWapURL(
        TradeCoinwellWapController::payURLOfTradeNos(getWapOrderArray(orderIds)));
}

void QDXCoinwellUtility::getFortivaController(const Array& orders) {
    sharedCoinwellUtility()->resultShown_ = false;  // a new payment
    // Recorded so that checkLoginAfterRefusal can tell whether the login changed after the kit was
    // started.
    sharedCoinwellUtility()->handedToken_ = VOX::wapSID();
    // The kit holds the shared instance only weakly, and its screens come back through the
    // delegate methods below.
    SPLibService::initialSPServiceWithOrderWithSessionIDDelegate(
        getSPOrderArray(orders), VOX::wapSID(), WeakDelegate<SPForQuendaLibDelegate>(sharedCoinwellUtility()));
}

std::shared_ptr<QDStepNavigationController> QDXCoinwellUtility::getPayStepNavigationOfAction(int32_t action) {
    // Actions 1 and 2 share the bought-trades step navigation and 3 uses the flight one; for
    // action 4 the name is null, so the result is null and gotoCoinwellController later does
    // nothing.
    const char* name = action == 1 || action == 2 ? "tradeStepNavigationController"
                       : action == 3              ? "tripTradeController"
                                                  : nullptr;
    auto main = QDXVozContainerHelper::mainViewController();
    if (!name || !main) return nullptr;
    return QDXMainScreenAccess::objectNamed<QDStepNavigationController>(*main, name);
}

void QDXCoinwellUtility::gotoCoinwellController(const std::shared_ptr<UIViewController>& controller) {
    auto shared = sharedCoinwellUtility();
    auto steps = shared->currentStepController();
    // Without a step navigation nothing is pushed and no cashier counts as shown.
    if (!steps || !controller) return;
    // Becoming the delegate is what lets a pop back from the cashier reach
    // stepNavigationControllerWillPopToViewController.
    steps->setDelegate(WeakDelegate<QDStepNavigationControllerDelegate>(shared));
    shared->isShowingCachier_ = true;
    shared->cashierScreen_ = controller;
    // From here on, cashierStillShown checks that this screen is still in the stack.
    shared->cashierPushed_ = true;
    auto info = std::make_shared<QDStepNavigationContentInfo>(kCashierWidthLandscape, kCashierWidthPortrait,
                                                              UIEdgeInsets{0, 0, 0, 0});
    steps->pushViewControllerWithContentInfoAnimated(controller, info, true);
}

// The from screen is not used; action 3 and any other value return here, so only paying and
// confirming receipt switch the module.
void QDXCoinwellUtility::gotoCoinwellFromControllerAction(const Controller&, int32_t action) {
    if (action != 1 && action != 2) return;
    auto main = QDXVozContainerHelper::mainViewController();
    if (main) main->performSelectorWithObject("gotoModulePageWithType:", Value(action == 1 ? kPayModule : kConfirmReceiptModule));
    // Only paying reloads the waiting-for-payment list, with the number 1 as the object.
    if (action == 1)
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRefreshTradeListNotification, Value(1));
}

// ---- entries

void QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(
    const Array& orderIds, const Controller& from, const std::optional<std::string>& url, int32_t action,
    bool fortiva) {
    // Set first, and set to null for an action that has no step navigation, so a step navigation
    // left from an earlier payment is not reused.
    sharedCoinwellUtility()->setCurrentStepController(getPayStepNavigationOfAction(action));
    gotoCoinwellFromControllerAction(from, action);
    if (canUseCoinwellFortiva(fortiva)) {
        getFortivaController(orderIds);
        return;
    }
    // A given url is opened as it is; otherwise the page's pay URL is built from the order
    // numbers.
    gotoCoinwellController(url ? QDXTradeCoinwellWapController::initWithWapURL(url) : wapControllerOfOderIds(orderIds));
}

void QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(
    const std::vector<std::string>& orderIds, const Controller& from, const std::optional<std::string>& url,
    int32_t action, bool fortiva) {
    Array values;
    // Each number is wrapped as a text value and sent through the Array entry.
    for (const auto& number : orderIds) values.push_back(Value(number));
    gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(values, from, url, action, fortiva);
}

SPOrderList QDXCoinwellUtility::paymentOrdersOfTradeAction(const QDTrade& trade, int32_t action) {
    std::optional<std::string> picture;
    // The trade's own picture wins, then the first order's picture; an empty path counts as none.
    if (trade.pic_path && !trade.pic_path->empty()) picture = trade.pic_path;
    else if (!trade.orders.empty() && trade.orders.front() && trade.orders.front()->pic_path &&
             !trade.orders.front()->pic_path->empty())
        picture = trade.orders.front()->pic_path;
    // For example, a picture path p becomes p_60x60.jpg, while the placeholder is used unchanged.
    std::string image = picture ? NSString::stringWithFormat("%@_60x60.jpg", *picture) : placeholderPictureURL();
    SPOrderList orders{SPOrder::initWithImageTradeNum(image, trade.coinwell_no.value_or(""))};
    // Paying a trade that has has_yfx adds its yfx_id as a second order with the placeholder
    // picture; confirming receipt never adds it.
    if (action == 1 && trade.has_yfx)
        orders.push_back(SPOrder::initWithImageTradeNum(placeholderPictureURL(), trade.yfx_id.value_or("")));
    return orders;
}

void QDXCoinwellUtility::gotoCoinwellForTradeFromControllerActionFortiva(const std::shared_ptr<QDTrade>& trade,
                                                                         const Controller& from, int32_t action,
                                                                         bool fortiva) {
    // A null trade does nothing at all, not even the module switch.
    if (!trade) return;
    sharedCoinwellUtility()->setCurrentStepController(getPayStepNavigationOfAction(action));
    gotoCoinwellFromControllerAction(from, action);
    Array orders;
    for (auto& order : paymentOrdersOfTradeAction(*trade, action)) orders.push_back(Value(order));
    if (canUseCoinwellFortiva(fortiva)) {
        getFortivaController(orders);
    } else if (action == 2) {
        // Confirming receipt on the web gets a page built from the trade itself.
        gotoCoinwellController(QDXTradeCoinwellWapController::initWithTradeAction(trade, 2));
    } else {
        // Other actions go through the order-number entry with the SPOrder values, and their trade
        // numbers build the web page.
        gotoCoinwellForOrderIdsFromControllerToUrlFortiva(orders, from, std::nullopt, fortiva);
    }
}

// ---- a refused start

void QDXCoinwellUtility::checkLoginAfterRefusal(LoginCheckHandler done) {
    // handedToken_ is copied now, but the answer reads the session when it runs, so a login the
    // check renewed comes back as Renewed with the new token.
    auto answer = [handed = handedToken_, done] {
        if (!VOX::isLoggedIn()) done(LoginCheck::Lapsed, std::string());
        else if (VOX::wapSID() != handed) done(LoginCheck::Renewed, VOX::wapSID());
        else done(LoginCheck::Stands, std::string());
    };
    // Already logged out, or the login already changed: no request is needed.
    if (!VOX::isLoggedIn() || VOX::wapSID() != handedToken_) {
        answer();
        return;
    }
    auto check = QDSession::loginCheckRequest();
    // Success and failure both just read the session again, so a failed request with the login
    // unchanged answers Stands.
    check->setSuccessBlock([answer](const std::shared_ptr<VOXRequest>&) { answer(); });
    check->setFailBlock([answer](const std::shared_ptr<VOXRequest>&) { answer(); });
    check->sendRequest();
}

// ---- the guard

bool QDXCoinwellUtility::cashierStillShown() const {
    if (!isShowingCachier_) return false;
    auto steps = currentStepController();
    if (!steps) return false;
    // Its step navigation is off the screen: the order it belonged to was closed with it.
    if (steps->isViewLoaded() && !steps->view()->window()) return false;
    // Not yet pushed means the kit's cashier is waiting for the voz panel to close; until then it
    // counts as shown while its step navigation is on screen.
    if (!cashierPushed_) return true;
    auto cashier = cashierScreen_.lock();
    const auto& stack = steps->viewControllers();
    // Once pushed, it counts only while the weakly held screen is alive and still in the stack.
    return cashier && std::find(stack.begin(), stack.end(), cashier) != stack.end();
}

bool QDXCoinwellUtility::isInCoinwelling() {
    auto shared = sharedCoinwellUtility();
    // A cashier the buyer left some other way is closed now, with what the kit showed over it.
    if (shared->isShowingCachier_ && !shared->cashierStillShown()) shared->cashierLeft();
    // The cleanup above has already cleared the panel flags of a cashier that was left, so this is
    // false unless a kit screen is really up.
    return shared->isShowingVoz_ || shared->isShowingBottom_ || shared->cashierStillShown();
}

void QDXCoinwellUtility::cashierLeft() {
    isShowingCachier_ = false;
    if (isShowingBottom_) destoryBottom(nullptr);
    if (isShowingVoz_) destoryVoz(nullptr);
}

void QDXCoinwellUtility::showInCoinwellAlertBackup(std::function<void()> block) {
    // Outside a payment the block is dropped without running.
    if (!isInCoinwelling()) return;
    auto shared = sharedCoinwellUtility();
    // Stored before either branch; backup runs it once and then clears it.
    shared->complete_ = std::move(block);
    // The payment has its result: there is nothing left to lose, so nothing to ask.
    if (shared->resultShown_) {
        backup();
        return;
    }
    // A text field or text view that gives up first responder lets its keyboard go before the
    // question slides in.
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        auto responder = window->firstResponder();
        if (responder && (responder->isKindOfClass(UITextField::staticClass()) ||
                          responder->isKindOfClass(UITextView::staticClass())))
            responder->resignFirstResponder();
    }
    auto main = coinwellMainContainer();
    // With no main container, the block stays stored but no question is shown.
    if (!main) return;
    std::weak_ptr<QDContainerViewController> weakMain = main;
    // Confirm calls "backup" on the shared instance, which is the registered
    // backupOfSharedInstance; the completion only slides the question out and holds the container
    // weakly.
    auto question = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
        CGRectMake(0, 0, kQuestionSide, kQuestionSide), kLeaveQuestion, shared.get(), "backup", [weakMain] {
            if (auto container = weakMain.lock()) container->dismissSlidedViewControllerAnimatedCompletion(true, [] {});
        });
    main->slideModalViewControllerTypeFromPositionAnimatedCompletion(question, kPanelType, kPanelPosition, true, [] {});
}

void QDXCoinwellUtility::backup() {
    auto shared = sharedCoinwellUtility();
    // Asked before anything closes, because closing the cashier clears the flags that endsUntold
    // reads; while the cashier is still pushed, its pop tells the screens instead.
    if (shared->endsUntold()) shared->paymentDidEnd();
    // The bottom panel closes first, then the voz panel, then the cashier, each started in the
    // previous close's completion.
    shared->destoryBottom([shared] {
        shared->destoryVoz([shared] {
            shared->destoryCashier();
            // Moved out and cleared before the call, so the block runs only once even if it stores
            // a new block.
            auto block = std::move(shared->complete_);
            shared->complete_ = nullptr;
            if (block) block();
        });
    });
}

// ---- kit delegate

void QDXCoinwellUtility::viewControllerWithOrderViewControllerAndviewControllerType(
    const SPOrderList&, const std::shared_ptr<UIViewController>& controller, int32_t type) {
    // A null screen is ignored for every type.
    if (!controller) return;
    switch (type) {
    case 0:
        // Without a step navigation the cashier cannot be shown and does not count as shown.
        isShowingCachier_ = currentStepController() != nullptr;
        // Not pushed yet, so cashierStillShown lets it count without the stack check until
        // gotoCoinwellController pushes it.
        cashierPushed_ = false;
        // If no voz panel is up, destoryVoz runs this at once.
        destoryVoz([controller] { gotoCoinwellController(controller); });
        break;
    case 1:
        if (auto toolbar = QDXVozContainerHelper::toolbarController()) {
            toolbar->presentEmbedModalViewControllerTypeWithHeightAnimated(controller, QDEmbedModalTypeFlashOnTap,
                                                                          kVozPanelHeight, true);
            // The slot holds one panel: with another one up (the login panel) the kit's does not show.
            if (toolbar->embedModalViewController() == controller) {
                isShowingVoz_ = true;
                vozPanel_ = controller;
            }
        }
        break;
    case 2:
        if (auto main = coinwellMainContainer()) {
            isShowingBottom_ = true;
            // A sheet the kit closed just before may still be sliding out (the discount detail
            // closes as its payment goes out, and the result can come back sooner): the new one
            // slides in once that one is gone, unless the kit closed sheets again meanwhile.
            const auto leaving = closingSheet_.lock();
            if (leaving && main->qdSlidedModalViewController() == leaving) {
                waitingSheet_ = controller;
                auto self = sharedCoinwellUtility();
                main->dismissSlidedViewControllerAnimatedCompletion(true, [self, main, controller] {
                    // A later request replaced the waiting sheet, or destoryBottom cleared it, so
                    // this sheet is dropped.
                    if (self->waitingSheet_.lock() != controller) return;
                    self->waitingSheet_.reset();
                    main->slideModalViewControllerTypeFromPositionAnimatedCompletion(controller, kPanelType,
                                                                                     kPanelPosition, true, [] {});
                });
                break;
            }
            // No sheet is sliding out, so the new one slides in at once.
            main->slideModalViewControllerTypeFromPositionAnimatedCompletion(controller, kPanelType, kPanelPosition,
                                                                             true, [] {});
        }
        break;
    default:
        break;
    }
}

void QDXCoinwellUtility::destoryViewControllerWithType(int32_t type) {
    auto self = sharedCoinwellUtility();
    auto cashier = [self] { self->destoryCashier(); };
    // Types: 0 closes bottom, then voz, then cashier; 1 bottom; 2 bottom then cashier; 3 voz; 4
    // voz then cashier; 5 cashier; 6 voz then bottom.
    switch (type) {
    case 0:
        // The whole payment ends: a refusal, the kit closed without a payment, or its result.
        if (endsUntold()) paymentDidEnd();
        destoryBottom([self, cashier] { self->destoryVoz(cashier); });
        break;
    case 1:
        destoryBottom(nullptr);
        break;
    case 2:
        destoryBottom(cashier);
        break;
    case 3:
        destoryVoz(nullptr);
        break;
    case 4:
        destoryVoz(cashier);
        break;
    case 5:
        destoryCashier();
        break;
    case 6:
        destoryVoz([self] { self->destoryBottom(nullptr); });
        break;
    default:
        break;
    }
}

// ---- closing

void QDXCoinwellUtility::destoryVoz(std::function<void()> completion) {
    // The flag and the weak slot reference are cleared first, whatever happens next.
    isShowingVoz_ = false;
    auto toolbar = QDXVozContainerHelper::toolbarController();
    auto panel = vozPanel_.lock();
    vozPanel_.reset();
    // If the slot no longer holds the kit's panel, nothing is dismissed and the completion runs at
    // once.
    if (!toolbar || !panel || toolbar->embedModalViewController() != panel) {
        if (completion) completion();
        return;
    }
    toolbar->dismissEmbedModalViewControllerAnimatedCompletion(true, [completion = std::move(completion)] {
        if (completion) completion();
    });
}

void QDXCoinwellUtility::destoryBottom(std::function<void()> completion) {
    isShowingBottom_ = false;
    waitingSheet_.reset();  // a sheet still waiting for its turn is closed with the others
    auto main = coinwellMainContainer();
    if (!main) {
        if (completion) completion();
        return;
    }
    // Remembered so that a type 2 request arriving while this sheet slides out waits for it.
    closingSheet_ = main->qdSlidedModalViewController();
    main->dismissSlidedViewControllerAnimatedCompletion(true, [completion = std::move(completion)] {
        if (completion) completion();
    });
}

void QDXCoinwellUtility::destoryCashier() {
    // The flag is cleared even when there is no step navigation.
    isShowingCachier_ = false;
    auto steps = currentStepController();
    if (!steps) return;
    // Marks the pop as the hand-off's own, so a will-pop callback during it does not run
    // cashierLeft and close the panels a second time.
    closingCashier_ = true;
    steps->popToRootViewControllerAnimated(true);
    closingCashier_ = false;
}

void QDXCoinwellUtility::_notifyToReloadTradeList() {
    // The object here is the shared instance, whereas the pay route posts the number 1.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kRefreshTradeListNotification,
                                                                      Value(sharedCoinwellUtility()));
}

// The status value is never read; any result ends the payment.
void QDXCoinwellUtility::paymentReslutStatusType(int32_t) {
    resultShown_ = true;
    paymentDidEnd();
}

bool QDXCoinwellUtility::endsUntold() const {
    // A result told the screens already; a cashier still on its step navigation tells them as
    // it is popped.
    return !resultShown_ && !(cashierPushed_ && cashierStillShown());
}

void QDXCoinwellUtility::paymentDidEnd() {
    // Without a main screen, only the list notification goes out.
    if (auto main = QDXVozContainerHelper::mainViewController())
        main->performSelectorWithObject("refreshMyQuendaWhenActive:", Value());
    _notifyToReloadTradeList();
}

void QDXCoinwellUtility::stepNavigationControllerWillPopToViewController(QDStepNavigationController*,
                                                                         const std::shared_ptr<UIViewController>&) {
    // The buyer went back from the cashier: what the kit showed over it goes with it.
    if (!closingCashier_) cashierLeft();
    // Cleared for every pop, including the hand-off's own.
    isShowingCachier_ = false;
    // Fires once after 0.5 s and calls the shared instance directly.
    NSTimer::scheduledTimerWithTimeInterval(kRefreshDelay, false, [](const std::shared_ptr<NSTimer>&) {
        sharedCoinwellUtility()->paymentDidEnd();
    });
}
