// A bank's offer on card payments: the card type it applies to, whether it
// takes an amount off or gives a rate, its names, limits and threshold.
//
// The answers read it in different forms (the cashier's lists, the sign answer):
// each takes fields(reading) with some keys left out.
#pragma once

#include <cstdint>
#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPDiscountInfo : public NSObject {
    QD_CLASS(SPDiscountInfo, NSObject)
    SP_PROPERTY(std::string, dstamt, setDstamt);        // "dstamt": the discount amount
    SP_PROPERTY(int32_t, type, setType);                // "cardtype": the card type it applies to
    SP_PROPERTY(int32_t, perferentType, setPerferentType);  // "type": 1 "reduce", else 0
    SP_PROPERTY(std::string, name, setName);            // "name"
    SP_PROPERTY(std::string, discountName, setDiscountName);  // "discountname"
    SP_PROPERTY(std::string, dstrate, setDstrate);      // "dstrate": the rate
    SP_PROPERTY(std::string, topdstamt, setTopdstamt);  // "topdstamt": the upper limit
    SP_PROPERTY(std::string, redceamt, setRedceamt);    // "reduceamt": the amount taken off
    SP_PROPERTY(std::string, baseline, setBaseline);    // "baseline": the threshold amount
    SP_PROPERTY(std::string, desc, setDesc);            // no answer fills it

public:
    SPDiscountInfo() = default;

    // "description": the offer's description (also what the object prints as).
    std::string description() const override { return description_; }
    void setDescription(std::string description) { description_ = std::move(description); }

    // Every key, the card type read the given way.
    static SPFieldTable<SPDiscountInfo> fields(SPCardTypeReading cardTypeReading);

private:
    std::string description_;
};
