// The answer to the pay-password check: the messages per input and whether
// paying without the password is switched on.
#pragma once

#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"

class SPPwdResponeInfo : public SPBaseInfo {
    QD_CLASS(SPPwdResponeInfo, SPBaseInfo)
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorlist, setErrorlist);  // "errlist"
    SP_PROPERTY(bool, pwdSetting, setPwdSetting);  // "nopwd", truth value

public:
    SPPwdResponeInfo() = default;
    static std::shared_ptr<SPPwdResponeInfo> initWithData(const Value& data) { return readAnswer<SPPwdResponeInfo>(data); }

protected:
    void readData(const Value& data) override;
};
