// The signed-in user's shipping addresses ("com.quenda.kapi.deliver.getAddressList")
// with the one in use: after each load the first default address (status "1"), else
// the first address, else none. addressList is nil until the first load ends; every
// load, failed or not, leaves a list (empty on a failure or without addresses) before
// the delegates hear of it. A load while one runs is dropped. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDAddressModel : public QDSDKActionModel {
    QD_CLASS(QDAddressModel, QDSDKActionModel)
public:
    using AddressList = std::vector<std::shared_ptr<QDShippingAddress>>;
    static constexpr const char* kMethod = "com.quenda.kapi.deliver.getAddressList";
    // The error code of a user without any address.
    static constexpr const char* kAddressEmptyCode = "ADDRESS_EMPTY";

    const std::optional<AddressList>& addressList() const { return addressList_; }
    void setAddressList(std::optional<AddressList> list) { addressList_ = std::move(list); }
    const std::shared_ptr<QDShippingAddress>& selectedAddress() const { return selectedAddress_; }
    void setSelectedAddress(std::shared_ptr<QDShippingAddress> address) { selectedAddress_ = std::move(address); }

    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::optional<AddressList> addressList_;
    std::shared_ptr<QDShippingAddress> selectedAddress_;
    std::shared_ptr<KAPIRequest> request_;
};
