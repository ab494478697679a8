// One tip text of the new-card answer.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Models/SPFieldTable.h"
#include "Platform/Runtime/NSObject.h"

class SPTipInfo : public NSObject {
    QD_CLASS(SPTipInfo, NSObject)
    SP_PROPERTY(std::string, tip, setTip);

public:
    // Default construction leaves the tip empty.
    SPTipInfo() = default;
    explicit SPTipInfo(std::string tip) : tip_(std::move(tip)) {}
    // Wraps the explicit constructor in a shared pointer; the text is moved at each step, not
    // copied.
    static std::shared_ptr<SPTipInfo> initWithTip(std::string tip) { return std::make_shared<SPTipInfo>(std::move(tip)); }

    // "tip".
    static SPFieldTable<SPTipInfo> fields();
};
