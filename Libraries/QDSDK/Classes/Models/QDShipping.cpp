/*
 * Registers the properties of the shipment, trace-step and logistics-company models. Shipment
 * parsing builds the nested location as a QDLocation, and a trace step joins its address and
 * remark.
 */
#include "QDShipping.h"

QD_PROPERTIES(QDShipping, tid, seller_nick, buyer_nick, delivery_start, delivery_end, out_sid, item_title, created,
              modified, receiver_name, receiver_phone, receiver_mobile, location, status, type, freight_payer,
              seller_confirm, company_name, is_success)
QD_PROPERTIES(QDTraceRecord, acceptAddress, acceptTime, remark)
QD_PROPERTIES(QDLogisticsCompany, id, code, name)

Class QDShipping::classForKey(std::string_view name) const {
    return name == "location" ? QDLocation::staticClass() : nullptr;
}

std::string QDTraceRecord::fullDescription() const {
    // A missing part adds nothing, so a step without a remark ends in a single space.
    return QDDataItem::textOrEmpty(acceptAddress) + " " + QDDataItem::textOrEmpty(remark);
}
