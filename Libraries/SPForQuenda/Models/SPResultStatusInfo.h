// An answer that carries a result: counts of paid and failed orders, the device
// name, the trade fee and the tips to show with it.
#pragma once

#include <optional>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBaseInfo.h"

class SPResultStatusInfo : public SPAnswerModel<SPResultStatusInfo, SPBaseInfo> {
    QD_CLASS(SPResultStatusInfo, SPBaseInfo)
    SP_PROPERTY(std::string, successCount, setSuccessCount);  // "successcount"
    SP_PROPERTY(std::string, failedCount, setFailedCount);    // "failedcount"
    SP_PROPERTY(std::string, deviceName, setDeviceName);      // "device"
    SP_PROPERTY(std::string, tradeFee, setTradeFee);          // "tradefee"
    // The "tip" of each element of "tips"; no list when "tips" is missing.
    SP_PROPERTY(std::optional<std::vector<std::string>>, tipArray, setTipArray);

public:
    static const SPFieldTable<SPResultStatusInfo>& fields();
};
