// What the payer typed into the new-card form, sent with the sign action.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPNeedInputData : public NSObject {
    QD_CLASS(SPNeedInputData, NSObject)
    SP_PROPERTY(std::string, certNum, setCertNum);
    SP_PROPERTY(std::string, certType, setCertType);
    SP_PROPERTY(std::string, cvv2, setCvv2);
    SP_PROPERTY(std::string, validate, setValidate);
    SP_PROPERTY(std::string, pwd, setPwd);
    SP_PROPERTY(std::string, userName, setUserName);
    SP_PROPERTY(std::string, bankMobile, setBankMobile);

public:
    SPNeedInputData() = default;
};
