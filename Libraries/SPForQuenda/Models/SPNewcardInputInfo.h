// One input of the new-card form as the service asks for it: its tip and whether it shows.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPNewcardInputInfo : public NSObject {
    QD_CLASS(SPNewcardInputInfo, NSObject)
    SP_PROPERTY(std::string, tip, setTip);
    SP_PROPERTY(bool, isDisplay, setIsDisplay);

public:
    SPNewcardInputInfo() = default;
    SPNewcardInputInfo(std::string tip, bool isDisplay) : tip_(std::move(tip)), isDisplay_(isDisplay) {}
    static std::shared_ptr<SPNewcardInputInfo> initWithTipIsDisplay(std::string tip, bool isDisplay) {
        return std::make_shared<SPNewcardInputInfo>(std::move(tip), isDisplay);
    }

    // "tip" and "display" (truth value).
    static SPFieldTable<SPNewcardInputInfo> fields();
};
