/*
 * Loads the address list and picks the address in use: the first default one, else the first one,
 * else none. Both the success and failure paths store a list and a selection before the base
 * handler tells the delegates.
 */
#include "QDAddressModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDAddressModel, b) {
    b.property("selectedAddress", &QDAddressModel::selectedAddress, &QDAddressModel::setSelectedAddress);
}

void QDAddressModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    request_->sendRequest();
}

void QDAddressModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value list = QDRequestModelSupport::responseJSONOf(request)["addressList"];
    AddressList addresses = QDModel::modelArrayWithJSON<QDShippingAddress>(list);
    // Cleared first, so a list without any default falls through to its first address, or to none
    // when the list is empty.
    selectedAddress_ = nullptr;
    for (auto& address : addresses)
        if (address->isDefault()) {
            selectedAddress_ = address;
            break;
        }
    if (!selectedAddress_ && !addresses.empty()) selectedAddress_ = addresses.front();
    addressList_ = std::move(addresses);
    QDSDKActionModel::requestDidFinishLoad(request);
}

void QDAddressModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    addressList_ = AddressList();
    selectedAddress_ = nullptr;
    QDSDKActionModel::requestDidLoadFailed(request);
}
