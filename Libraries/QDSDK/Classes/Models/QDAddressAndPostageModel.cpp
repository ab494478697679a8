/*
 * Registers the delivery models' properties and tells the JSON loader which model class to build
 * for each nested key; any other key returns nullptr and is not built as a model.
 */
#include "QDAddressAndPostageModel.h"

QD_PROPERTIES(QDKapiPostageModel, desc, price, shipping)
QD_PROPERTIES(QDAddressAndPostageModel, address, postage)
QD_PROPERTIES(QDAddressAndPostageForAuctionModel, deliverList, needAddress, quantity)

Class QDAddressAndPostageModel::classForKey(std::string_view name) const {
    if (name == "postage") return QDKapiPostageModel::staticClass();
    if (name == "address") return QDShippingAddress::staticClass();
    return nullptr;
}

Class QDAddressAndPostageForAuctionModel::classForKey(std::string_view name) const {
    return name == "deliverList" ? QDAddressAndPostageModel::staticClass() : nullptr;
}
