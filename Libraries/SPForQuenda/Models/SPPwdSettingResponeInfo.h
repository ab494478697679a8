// The answer that tells which identity checks the payer needs.
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPPwdSettingResponeInfo : public SPBaseInfo {
    QD_CLASS(SPPwdSettingResponeInfo, SPBaseInfo)
    SP_PROPERTY(bool, isOtpUser, setIsOtpUser);  // "otpcode", not false
    SP_PROPERTY(bool, needPwd, setNeedPwd);      // "pwd", not false

public:
    SPPwdSettingResponeInfo() = default;
    static std::shared_ptr<SPPwdSettingResponeInfo> initWithData(const Value& data) {
        return readAnswer<SPPwdSettingResponeInfo>(data);
    }

protected:
    void readData(const Value& data) override;
};
