// What a tip dialog shows: its kind, title, account, amount, device, tips and
// the word sent back when the payer confirms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPTipDialogInfo : public NSObject {
    QD_CLASS(SPTipDialogInfo, NSObject)
    // 0 success, 1 failure or tip, 2 question, 3 "pop_type" failure or partial success.
    SP_PROPERTY(int32_t, dialogtype, setDialogtype);
    SP_PROPERTY(std::string, title, setTitle);
    SP_PROPERTY(std::string, accountInfo, setAccountInfo);
    SP_PROPERTY(std::string, payCount, setPayCount);
    SP_PROPERTY(std::string, content, setContent);
    SP_PROPERTY(std::string, deviceName, setDeviceName);
    SP_PROPERTY(std::vector<std::string>, tipsArray, setTipsArray);
    SP_PROPERTY(std::string, statusType, setStatusType);

public:
    SPTipDialogInfo() = default;
};
