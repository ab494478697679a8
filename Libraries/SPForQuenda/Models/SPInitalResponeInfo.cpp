/*
 * Builds the key table for the session-start answer's own fields.
 */
#include "SPInitalResponeInfo.h"

QD_IMPLEMENT_CLASS(SPInitalResponeInfo)

const SPFieldTable<SPInitalResponeInfo>& SPInitalResponeInfo::fields() {
    // The table is built once, on the first call, and then shared. With exactTrue, a number 1 at
    // "is_mobile" reads NO.
    static const auto table = SPFieldTable<SPInitalResponeInfo>()
                                  .text(&SPInitalResponeInfo::session_, "session")
                                  .exactTrue(&SPInitalResponeInfo::isMobileUser_, "is_mobile")
                                  .exactTrue(&SPInitalResponeInfo::isOtpUser_, "otpcode")
                                  .text(&SPInitalResponeInfo::tipInfo_, "smstip");
    return table;
}
