// What the flight order form and the flight order list share: how a value reads as
// text, how a failed flight action is shown, the payment order numbers of a reply and
// the hand-over of an order to the payment hand-off. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"

class EasyAction;
class QDTripViewController;
class UIViewController;

namespace QDFlightOrderKit {

// The text "%@" gives for a value; nothing for a missing value or null.
std::string textOf(const Value& value);

// The alert "温馨提示" / "亲，请检查网络连接状态" / "确定".
void showNetworkAlert();
// A failed flight action: the network alert when it carries "error" (a transport failure),
// else its "errorInfo" goes to the screen's flight error handling; with `unreadableTold`, a
// reply that could not be read (no "errorInfo") is told in the message table's words
// (`QDFlightPageKit::failureErrorInfo`), so the action never ends in silence.
void showActionFailure(QDTripViewController& screen, const std::shared_ptr<EasyAction>& action,
                       bool unreadableTold = false);

// The payment order numbers of a reply's "coinwell_ids": split at ";" or ",", blanks
// trimmed, empty pieces dropped (the numbers hold neither character).
std::vector<std::string> paymentOrderIds(const Value& coinwellIds);

// Parks the screen's step navigation as the main screen's "tripTradeController" and hands
// the numbers to the payment hand-off with action 3 and secure pay allowed. Nothing
// happens without a number (no cashier for no order).
void payOrders(const std::shared_ptr<UIViewController>& screen, const std::vector<std::string>& orderIds);

// Pops the top of the main screen's portal navigation stack (nothing without a main screen).
void popPortalNavigation();

// Whether a flight order's pay status ("status" of the order list) tells it paid: its
// text is "已付款" or "成功".
bool isPaidStatus(const Value& status);

// "机票订单" in place of the screen's step navigation on the portal stack (a new flight step
// navigation with the order list as its root); pushed on the portal stack when the screen's
// step navigation is not on it.
void openOrderListInPlaceOf(const std::shared_ptr<UIViewController>& screen);

}  // namespace QDFlightOrderKit
