// Creates the built orders ("com.quenda.kapi.cart.createCartOrder", version "2.0").
// The request's data is the all-orders hidden attributes, then "addressId", then per
// order its hidden attributes (the first key ending in "post", in the order received,
// set to the chosen post mode) and its entries' hidden attributes, later copies
// winning, then "cartType". The answer gives the payment and trade order numbers.
// The owner hears through the action selectors. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "NewCartItem.h"

class QDCreateCartOrderModel : public QDSDKActionModel {
    QD_CLASS(QDCreateCartOrderModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.createCartOrder";

    std::vector<std::string> coinwellOrderIds;
    std::vector<std::string> bizOrderIds;

    void createOrderWithCartTypeCartItemsAddressIdOrderHiddenAttributes(
        const QDText& cartType, const std::vector<std::shared_ptr<NewCartOrderItem>>& orders, const QDText& addressId,
        const Value& allOrderAttributes);

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The text split at "," (nothing for a missing or empty text).
    static std::vector<std::string> splitIds(const Value& text);

    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
