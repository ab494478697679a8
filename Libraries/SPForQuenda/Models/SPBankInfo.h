// A bank the payer can pay with by card, with its tip and its offers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPDiscountInfo.h"

class SPBankInfo : public NSObject {
    QD_CLASS(SPBankInfo, NSObject)
    SP_PROPERTY(std::string, bankName, setBankName);  // "bankname"
    SP_PROPERTY(std::string, bankCode, setBankCode);  // "bankcode"
    SP_PROPERTY(std::string, bankTip, setBankTip);    // "banktip"
    // One offer per element of "discounts"; no list when "discounts" is missing.
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPDiscountInfo>>>, discountlistArray, setDiscountlistArray);

public:
    SPBankInfo() = default;

    // All four fields, the offers read with the given form.
    static SPFieldTable<SPBankInfo> fields(const SPFieldTable<SPDiscountInfo>& discountForm);
};
