/*
 * Maps the order answer's keys onto text fields and splits the payment order numbers.
 */
#include "QDCreateOrderResult.h"

#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDCreateOrderResult, bizOrderId, coinwellOrderId, buyerNumId, nextUrl, secrityPay, time, orderKey)

std::vector<std::string> QDCreateOrderResult::coinwellOrderIdArray() const {
    // A missing value gives no numbers; "a,b" gives two.
    if (!coinwellOrderId) return {};
    return NSString::componentsSeparatedByString(*coinwellOrderId, ",");
}
