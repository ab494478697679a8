// The delivery part of an order form: the addresses an order can go to, each with its
// delivery options and their postage (yuan, as text).
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDShippingAddress.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiPostageModel : public QDModel {
    QD_CLASS(QDKapiPostageModel, QDModel)
public:
    QDText desc;
    QDText price;     // yuan
    QDText shipping;  // the option's code, sent with the order
};

class QDAddressAndPostageModel : public QDModel {
    QD_CLASS(QDAddressAndPostageModel, QDModel)
public:
    std::shared_ptr<QDShippingAddress> address;
    std::vector<std::shared_ptr<QDKapiPostageModel>> postage;

    Class classForKey(std::string_view propertyName) const override;
};

class QDAddressAndPostageForAuctionModel : public QDModel {
    QD_CLASS(QDAddressAndPostageForAuctionModel, QDModel)
public:
    std::vector<std::shared_ptr<QDAddressAndPostageModel>> deliverList;
    QDText needAddress;  // "true" when the item needs a delivery address
    QDText quantity;

    bool auctionNeedAddress() const { return QDDataItem::isTrue(needAddress); }
    Class classForKey(std::string_view propertyName) const override;
};
