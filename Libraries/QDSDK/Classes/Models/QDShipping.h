// Logistics records: the shipment of a trade, one step of a logistics trace and one
// logistics company.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDLocation.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDShipping : public QDModel {
    QD_CLASS(QDShipping, QDModel)
public:
    std::shared_ptr<NSDecimalNumber> tid;
    QDText seller_nick, buyer_nick, delivery_start, delivery_end, out_sid, item_title, created, modified;
    QDText receiver_name;
    // Texts, so that numbers of any length (eleven-digit mobiles) are kept whole.
    QDText receiver_phone, receiver_mobile;
    std::shared_ptr<QDLocation> location;
    QDText status, type, freight_payer, seller_confirm, company_name, is_success;

    Class classForKey(std::string_view propertyName) const override;
};

class QDTraceRecord : public QDModel {
    QD_CLASS(QDTraceRecord, QDModel)
public:
    QDText acceptAddress, acceptTime, remark;

    // "<address> <remark>", a missing part as "".
    std::string fullDescription() const;
};

class QDLogisticsCompany : public QDModel {
    QD_CLASS(QDLogisticsCompany, QDModel)
public:
    uint32_t id = 0;
    QDText code, name;
};
