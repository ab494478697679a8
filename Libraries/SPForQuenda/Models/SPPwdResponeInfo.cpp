/*
 * Builds the key table for the pay-password answer.
 */
#include "SPPwdResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdResponeInfo)

const SPFieldTable<SPPwdResponeInfo>& SPPwdResponeInfo::fields() {
    // Built once. "nopwd" is read with the platform's boolean reading into pwdSetting.
    static const auto table = SPFieldTable<SPPwdResponeInfo>()
                                  .optionalList(&SPPwdResponeInfo::errorlist_, "errlist", SPPwdErrorInfo::fields())
                                  .truthValue(&SPPwdResponeInfo::pwdSetting_, "nopwd");
    return table;
}
