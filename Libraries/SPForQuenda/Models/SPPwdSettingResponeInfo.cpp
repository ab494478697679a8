/*
 * Builds the key table that says which checks the payer needs.
 */
#include "SPPwdSettingResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdSettingResponeInfo)

const SPFieldTable<SPPwdSettingResponeInfo>& SPPwdSettingResponeInfo::fields() {
    // notFalse: "otpcode": 0 gives "0", which is not "false", so YES. SPInitalResponeInfo reads
    // the same key with exactTrue, where a missing key gives NO.
    static const auto table = SPFieldTable<SPPwdSettingResponeInfo>()
                                  .notFalse(&SPPwdSettingResponeInfo::isOtpUser_, "otpcode")
                                  .notFalse(&SPPwdSettingResponeInfo::needPwd_, "pwd");
    return table;
}
