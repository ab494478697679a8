// The answer that tells which identity checks the payer needs.
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPPwdSettingResponeInfo : public SPAnswerModel<SPPwdSettingResponeInfo, SPBaseInfo> {
    QD_CLASS(SPPwdSettingResponeInfo, SPBaseInfo)
    SP_PROPERTY(bool, isOtpUser, setIsOtpUser);  // "otpcode", not false
    SP_PROPERTY(bool, needPwd, setNeedPwd);      // "pwd", not false

public:
    static const SPFieldTable<SPPwdSettingResponeInfo>& fields();
};
