// Asks the gateway to build the orders for chosen cart entries and an address
// ("com.quenda.kapi.cart.buildConfirmOrderInfo", version "2.0"). As the second model
// of a queue whose first model is a QDAddressModel, it builds for that model's selected
// address when the queue starts it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "NewCartItem.h"

class QDBuildCartOrderModel : public QDSDKRequestModel, public QDQueueModelPageSupport {
    QD_CLASS(QDBuildCartOrderModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.buildConfirmOrderInfo";

    Value cartAllOrderHiddenAttributes;
    std::vector<std::shared_ptr<NewCartOrderItem>> cartOrderItems;
    QDText addressId;  // the deliverId the orders are built for
    std::vector<std::string> itemIds;  // cart ids

    // Sends "cartIds", "addressId" and "cartType" (nil as "").
    void buildOrderWithCartItemIdsAddressIdCartType(const QDText& cartIds, const QDText& addressId,
                                                    const QDText& cartType);

    bool isLoadFinished() const override { return isLoaded(); }
    // Builds for the queue's address model when asked to load this model; otherwise
    // does nothing (answers NO).
    bool queueLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>& model) override;

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
