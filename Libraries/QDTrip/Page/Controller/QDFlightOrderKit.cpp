/*
 * Helpers shared by the flight order screens; none of them keeps state. The failure reporter reads
 * the action's meta table and chooses between a network alert and the screen's own error handling.
 * The payment path splits a reply's number list with paymentOrderIds, then payOrders parks the
 * screen's step navigation and passes the numbers on. The navigation helpers reach the portal
 * navigation controller through the main view controller, then either pop it or put the order list
 * in place of the screen's step navigation.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderKit.h"

#include <algorithm>

#include "Libraries/QDShell/QDXMainScreenAccess.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIAlertView.h"

namespace QDFlightOrderKit {

std::string textOf(const Value& value) { return value.isNilOrNull() ? std::string() : value.description(); }

void showNetworkAlert() {
    // The alert has no delegate and no other buttons, so tapping "确定" only closes it.
    auto alert = std::make_shared<UIAlertView>("温馨提示", "亲，请检查网络连接状态", WeakDelegate<UIAlertViewDelegate>(),
                                               std::string("确定"), std::vector<std::string>{});
    alert->show();
}

void showActionFailure(QDTripViewController& screen, const std::shared_ptr<EasyAction>& action, bool unreadableTold) {
    // A null action gives an empty table. That table has no "error", and the second branch also
    // needs an action, so a null action goes to the last branch.
    const Value table = action ? action->metaTable() : Value();
    // "error" takes priority: the network alert shows even when the table also carries
    // "errorInfo".
    if (table.dictionaryPtr() && table.dictionaryPtr()->contains("error"))
        showNetworkAlert();
    else if (unreadableTold && action)
        screen.processEasyActionErrorInfo(QDFlightPageKit::failureErrorInfo(action));
    else
        screen.processEasyActionErrorInfo(table["errorInfo"]);
}

// Worked trace for "a; b,,c" (size 7): the pieces are "a", then " b" trimmed to "b", then "" which
// is dropped, then "c" up to the end. The next start is 8, which is past 7, so the loop stops. An
// empty or null value gives no numbers.
std::vector<std::string> paymentOrderIds(const Value& coinwellIds) {
    std::vector<std::string> ids;
    const std::string all = textOf(coinwellIds);
    size_t start = 0;
    // The test is "<=" rather than "<", so the text after the last separator is still read; a
    // trailing separator only adds an empty piece, which is dropped.
    while (start <= all.size()) {
        size_t end = all.find_first_of(";,", start);
        if (end == std::string::npos) end = all.size();
        std::string piece = NSString::stringByTrimmingWhitespaceAndNewlines(std::string_view(all).substr(start, end - start));
        if (!piece.empty()) ids.push_back(std::move(piece));
        start = end + 1;
    }
    return ids;
}

void payOrders(const std::shared_ptr<UIViewController>& screen, const std::vector<std::string>& orderIds) {
    if (orderIds.empty() || !screen) return;
    // Without a main view controller the parking is skipped, but the numbers still go to the
    // payment hand-off below.
    if (auto main = QDXVozContainerHelper::mainViewController()) {
        auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*screen);
        main->performSelectorWithObject("setTripTradeController:", Value(steps));
    }
    QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(orderIds, screen, std::nullopt, 3, true);
}

void popPortalNavigation() {
    auto main = QDXVozContainerHelper::mainViewController();
    if (!main) return;
    if (auto portal = QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, "portalNavigationController"))
        portal->popViewController();
}

bool isPaidStatus(const Value& status) {
    if (status.isNilOrNull()) return false;
    const std::string text = QDFlightHelper::getPayStatus(status.integerValue());
    return text == "已付款" || text == "成功";
}

void openOrderListInPlaceOf(const std::shared_ptr<UIViewController>& screen) {
    auto main = QDXVozContainerHelper::mainViewController();
    auto portal = main ? QDXMainScreenAccess::objectNamed<QDNavigationController>(*main, "portalNavigationController") : nullptr;
    if (!portal || !screen) return;
    // A screen whose view is not loaded gives a zero frame, so its view is not loaded just to be
    // measured.
    const CGRect frame = screen->isViewLoaded() ? screen->view()->bounds() : CGRectZero;
    auto list = QDTripViewController::controllerWithClassNameFrame("QDFlightOrderViewController", frame);
    if (!list) return;
    auto listSteps = QDTripStepNavigationController::initWithRootViewController(list);
    std::shared_ptr<UIViewController> steps = UIViewControllerQDStepNavigationController::stepNavigationController(*screen);
    auto stack = portal->viewControllers();
    // A screen without a step navigation skips the search and falls through to the push.
    auto at = steps ? std::find(stack.begin(), stack.end(), steps) : stack.end();
    if (at == stack.end()) {
        portal->pushViewControllerWithTransitionStyle(listSteps, QDTransitionStyleSlideLeft);
        return;
    }
    *at = listSteps;
    portal->setViewControllersWithTransitionStyle(stack, QDTransitionStyleSlideLeft);
}

}  // namespace QDFlightOrderKit
