// The offer that applies to a payment by card: the amount and its description.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

// Read from "discountdetail" both in the card-number answer and in the pay answer.
class SPNewcardDiscountInfo : public NSObject {
    QD_CLASS(SPNewcardDiscountInfo, NSObject)
    SP_PROPERTY(std::string, discountamt, setDiscountamt);
    SP_PROPERTY(std::string, discountdesc, setDiscountdesc);

public:
    // SPFieldTable::make needs this, because it creates the record empty with make_shared before
    // reading it.
    SPNewcardDiscountInfo() = default;
    SPNewcardDiscountInfo(std::string discountamt, std::string discountdesc)
        : discountamt_(std::move(discountamt)), discountdesc_(std::move(discountdesc)) {}
    // Builds a record from known texts without reading an answer. Both strings are moved in.
    static std::shared_ptr<SPNewcardDiscountInfo> initWithDiscountamtDiscountdesc(std::string discountamt,
                                                                                  std::string discountdesc) {
        return std::make_shared<SPNewcardDiscountInfo>(std::move(discountamt), std::move(discountdesc));
    }

    // "discountamt" and "discountdesc".
    static SPFieldTable<SPNewcardDiscountInfo> fields();
};
