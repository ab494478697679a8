/*
 * Builds the one-entry table that reads the error list of this answer.
 */
#include "SPPwdAndOTPResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdAndOTPResponeInfo)

const SPFieldTable<SPPwdAndOTPResponeInfo>& SPPwdAndOTPResponeInfo::fields() {
    // Messages per input are then looked up with SPPwdErrorInfo::messageOfType.
    static const auto table = SPFieldTable<SPPwdAndOTPResponeInfo>().optionalList(
        &SPPwdAndOTPResponeInfo::errorlist_, "errlist", SPPwdErrorInfo::fields());
    return table;
}
