// The answer to the request for a one-time password: the base fields only.
#pragma once

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPOTPResponeInfo : public SPAnswerModel<SPOTPResponeInfo, SPBaseInfo> {
    QD_CLASS(SPOTPResponeInfo, SPBaseInfo)
};
