// The interface of the payment hand-off with empty or forwarding bodies; the app's
// hand-off, QDXCoinwellUtility, gives the working ones. Class methods only (statics):
// the forwarding methods here call this class's own empty methods; QDXCoinwellUtility
// declares its own secure-pay entries, which hide these.
//
// Order lists are Arrays of payment order numbers (texts) or SPOrder objects.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDTrade;
class UIViewController;

class QDCoinwellUtility : public NSObject {
    QD_CLASS(QDCoinwellUtility, NSObject)
public:
    using Controller = std::shared_ptr<UIViewController>;

    static bool useCoinwellFortiva() { return false; }
    static void gotoCoinwellForOrderIdFromControllerToController(const std::string&, const Controller&,
                                                                 const Controller&) {}
    static void gotoCoinwellForOrderIdsFromControllerToUrl(const Array&, const Controller&,
                                                           const std::optional<std::string>&) {}
    static void gotoCoinwellForOrderIdsFromController(const Array& orderIds, const Controller& from) {
        gotoCoinwellForOrderIdsFromControllerToUrl(orderIds, from, std::nullopt);
    }
    static void gotoCoinwellForOrderIdFromControllerToUrl(const std::string& orderId, const Controller& from,
                                                          const std::optional<std::string>& url) {
        gotoCoinwellForOrderIdsFromControllerToUrl(Array{Value(orderId)}, from, url);
    }
    static void gotoCoinwellForOrderIdFromController(const std::string& orderId, const Controller& from) {
        gotoCoinwellForOrderIdFromControllerToUrl(orderId, from, std::nullopt);
    }
    static void gotoCoinwellForTradeFromControllerAction(const std::shared_ptr<QDTrade>&, const Controller&, int32_t) {}
    static void gotoCoinwellForOrderIdsFromControllerFortiva(const Array&, const Controller&, bool) {}
    static void gotoCoinwellForOrderIdsFromControllerToUrlFortiva(const Array&, const Controller&,
                                                                  const std::optional<std::string>&, bool) {}
    static void gotoCoinwellForTradeFromControllerActionFortiva(const std::shared_ptr<QDTrade>&, const Controller&,
                                                                int32_t, bool) {}
};
