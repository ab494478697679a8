// One entry of the buyer's address book.
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDShippingAddress : public QDModel {
    QD_CLASS(QDShippingAddress, QDModel)
public:
    QDText deliverId, fullName, mobile, post, divisionCode;
    QDText province, city;
    QDText area;  // may be missing or the text "null"
    QDText addressDetail;
    QDText status;  // "1" for the default address

    // Province, city and area joined without separators (no area when it is missing).
    std::string division() const;
    // The division followed by the street address.
    std::string fullAddress() const;
    bool isDefault() const { return QDDataItem::equals(status, "1"); }
};
