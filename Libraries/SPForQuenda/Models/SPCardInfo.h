// A card the payer has saved with the payment service, with the bank's offer on it.
#pragma once

#include <memory>
#include <string>

#include "Libraries/SPForQuenda/Models/SPDiscountInfo.h"

class SPCardInfo : public NSObject {
    QD_CLASS(SPCardInfo, NSObject)
    SP_PROPERTY(std::string, bankName, setBankName);    // "bankname"
    SP_PROPERTY(std::string, bankCode, setBankCode);    // "bankcode"
    SP_PROPERTY(std::string, cardIndex, setCardIndex);  // "cardid"
    SP_PROPERTY(std::string, instName, setInstName);    // "instname"
    SP_PROPERTY(std::shared_ptr<SPDiscountInfo>, discountInfo, setDiscountInfo);  // "discount", when present

public:
    SPCardInfo() = default;

    // All five fields, the offer read with the given form.
    static SPFieldTable<SPCardInfo> fields(const SPFieldTable<SPDiscountInfo>& discountForm);
};
