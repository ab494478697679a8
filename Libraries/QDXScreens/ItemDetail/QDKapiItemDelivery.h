// Postage of an item ("delivery" of an item-detail answer) and its per-carrier fees.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemDeliveryFee : public QDModel {
    QD_CLASS(QDKapiItemDeliveryFee, QDModel)
public:
    QDText title;
};

class QDKapiItemDelivery : public QDModel {
    QD_CLASS(QDKapiItemDelivery, QDModel)
public:
    QDText deliveryFeeType;  // 0 / absent and 2: the title tells the postage
    QDText title;
    std::vector<std::shared_ptr<QDKapiItemDeliveryFee>> deliveryFees;
    QDText destination;

    Class classForKey(std::string_view propertyName) const override;
};
