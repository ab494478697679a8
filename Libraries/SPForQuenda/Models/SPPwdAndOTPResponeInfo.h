// The answer to the check of the pay password together with a one-time password.
#pragma once

#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"

class SPPwdAndOTPResponeInfo : public SPAnswerModel<SPPwdAndOTPResponeInfo, SPBaseInfo> {
    QD_CLASS(SPPwdAndOTPResponeInfo, SPBaseInfo)
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorlist, setErrorlist);  // "errlist"

public:
    static const SPFieldTable<SPPwdAndOTPResponeInfo>& fields();
};
