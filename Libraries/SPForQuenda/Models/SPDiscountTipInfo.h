// What the discount dialog shows: the bank, the discount, its description, the
// amount to pay and the tips.
#pragma once

#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPDiscountTipInfo : public NSObject {
    QD_CLASS(SPDiscountTipInfo, NSObject)
    SP_PROPERTY(std::string, carinfo, setCarinfo);            // the bank name
    SP_PROPERTY(std::string, discount, setDiscount);          // the discount amount
    SP_PROPERTY(std::string, discountinfo, setDiscountinfo);  // the discount description
    SP_PROPERTY(std::string, paymoney, setPaymoney);          // the amount to pay
    SP_PROPERTY(std::vector<std::string>, tipArray, setTipArray);
    SP_PROPERTY(bool, showTipInfo, setShowTipInfo);

public:
    SPDiscountTipInfo() = default;
};
