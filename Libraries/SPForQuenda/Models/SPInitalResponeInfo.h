// The answer to the session start: the gateway session and how the payer proves
// identity (SMS code to a bound mobile, one-time password).
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPInitalResponeInfo : public SPAnswerModel<SPInitalResponeInfo, SPBaseInfo> {
    QD_CLASS(SPInitalResponeInfo, SPBaseInfo)
    SP_PROPERTY(std::string, session, setSession);  // "session"
    SP_PROPERTY(bool, isMobileUser, setIsMobileUser);  // "is_mobile", exact true
    SP_PROPERTY(bool, isOtpUser, setIsOtpUser);        // "otpcode", exact true
    SP_PROPERTY(std::string, tipInfo, setTipInfo);     // "smstip"

public:
    static const SPFieldTable<SPInitalResponeInfo>& fields();
};
