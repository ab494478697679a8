// The base of the rating form's options: its kind ("score", "select", "text",
// "checkbox"), the kind's description (carried) and the label shown left of its control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateInfoRateOption : public QDModel {
    QD_CLASS(QDOrderRateInfoRateOption, QDModel)
public:
    std::optional<std::string> type;
    std::optional<std::string> typeDesc;
    std::optional<std::string> showName;
};
