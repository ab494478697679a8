/*
 * Registers the address-book entry's properties and builds its display texts: the division from
 * province, city and area, then the full address.
 */
#include "QDShippingAddress.h"

QD_PROPERTIES(QDShippingAddress, deliverId, fullName, mobile, post, divisionCode, province, city, area, addressDetail,
              status)

std::string QDShippingAddress::division() const {
    std::string out = QDDataItem::textOrEmpty(province) + QDDataItem::textOrEmpty(city);
    // An area given as the text "null" is skipped like a missing one.
    if (area && *area != "null") out += *area;
    return out;
}

std::string QDShippingAddress::fullAddress() const { return division() + QDDataItem::textOrEmpty(addressDetail); }
