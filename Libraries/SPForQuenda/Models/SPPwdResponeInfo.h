// The answer to the pay-password check: the messages per input and whether
// paying without the password is switched on.
#pragma once

#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"

class SPPwdResponeInfo : public SPAnswerModel<SPPwdResponeInfo, SPBaseInfo> {
    QD_CLASS(SPPwdResponeInfo, SPBaseInfo)
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorlist, setErrorlist);  // "errlist"
    SP_PROPERTY(bool, pwdSetting, setPwdSetting);  // "nopwd", truth value

public:
    static const SPFieldTable<SPPwdResponeInfo>& fields();
};
