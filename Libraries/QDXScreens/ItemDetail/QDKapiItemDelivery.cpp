/*
 * Maps delivery records; classForKey makes each "deliveryFees" entry decode as a
 * QDKapiItemDeliveryFee, and every other key falls to the base.
 */
#include "QDKapiItemDelivery.h"

QD_PROPERTIES(QDKapiItemDeliveryFee, title)
QD_PROPERTIES(QDKapiItemDelivery, deliveryFeeType, title, deliveryFees, destination)

Class QDKapiItemDelivery::classForKey(std::string_view propertyName) const {
    if (propertyName == "deliveryFees") return QDKapiItemDeliveryFee::staticClass();
    return QDModel::classForKey(propertyName);
}
