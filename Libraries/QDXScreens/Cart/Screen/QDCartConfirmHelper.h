// What the order confirmation shows of its queue: the total of all orders with their
// chosen post modes, the chosen address, and the post mode chosen for an order. It
// follows the queue's address and build models without holding them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NewCartItem;
class QDAddressModel;
class QDBuildCartOrderModel;
class QDCartOrderPostMode;
class QDQueueModel;

class QDCartConfirmHelper : public NSObject {
    QD_CLASS(QDCartConfirmHelper, NSObject)
public:
    QDCartConfirmHelper() = default;
    // The queue's first model when it is an address model, its second when it is a
    // build model.
    static std::shared_ptr<QDCartConfirmHelper> initWithQueueModel(const std::shared_ptr<QDQueueModel>& queue);

    std::shared_ptr<QDBuildCartOrderModel> buildModel() const { return buildModel_.lock(); }
    std::shared_ptr<QDAddressModel> addressModel() const { return addressModel_.lock(); }

    // The sum over the orders of their total and their chosen mode's post fee, both in
    // whole fen, as "￥%.2f" yuan ("￥0.00" without orders).
    std::string totalPricee() const;
    // The same sum in fen.
    int64_t totalFen() const;
    // "<full name> <full address>" of the chosen address ("" without one).
    std::string selectedAddress() const;

    // The chosen mode of the order at the index (nothing past the end).
    void setSelectedAddressModeForOrderItemAtIndex(const std::shared_ptr<QDCartOrderPostMode>& mode, int64_t index);
    // The chosen mode of the first order holding an entry of the entry's cart id.
    void setSelectedAddressModelForOrderItemHasCartItem(const std::shared_ptr<QDCartOrderPostMode>& mode,
                                                        const std::shared_ptr<NewCartItem>& item);

private:
    std::weak_ptr<QDBuildCartOrderModel> buildModel_;
    std::weak_ptr<QDAddressModel> addressModel_;
};
