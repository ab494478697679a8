#include "SPPwdSettingResponeInfo.h"

QD_IMPLEMENT_CLASS(SPPwdSettingResponeInfo)

void SPPwdSettingResponeInfo::readData(const Value& data) {
    SPBaseInfo::readData(data);
    static const auto table = SPFieldTable<SPPwdSettingResponeInfo>()
                                  .notFalse(&SPPwdSettingResponeInfo::isOtpUser_, "otpcode")
                                  .notFalse(&SPPwdSettingResponeInfo::needPwd_, "pwd");
    table.read(*this, data);
}
