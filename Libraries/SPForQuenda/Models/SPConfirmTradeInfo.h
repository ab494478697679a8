// The answer to confirming receipt of a trade.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdErrorInfo.h"

class SPConfirmTradeInfo : public SPAnswerModel<SPConfirmTradeInfo, SPBaseInfo> {
    QD_CLASS(SPConfirmTradeInfo, SPBaseInfo)
    SP_PROPERTY(bool, needSmsCode, setNeedSmsCode);  // "smscode", exact true
    SP_PROPERTY(bool, needPwd, setNeedPwd);          // "pwd", exact true
    SP_PROPERTY(std::string, smsTip, setSmsTip);     // "smstip"
    SP_PROPERTY(std::optional<std::vector<std::shared_ptr<SPPwdErrorInfo>>>, errorList, setErrorList);  // "errlist"

public:
    static const SPFieldTable<SPConfirmTradeInfo>& fields();
};
