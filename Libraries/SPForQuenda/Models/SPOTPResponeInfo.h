// The answer to the request for a one-time password: the base fields only.
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPOTPResponeInfo : public SPBaseInfo {
    QD_CLASS(SPOTPResponeInfo, SPBaseInfo)
public:
    SPOTPResponeInfo() = default;
    static std::shared_ptr<SPOTPResponeInfo> initWithData(const Value& data) { return readAnswer<SPOTPResponeInfo>(data); }
};
