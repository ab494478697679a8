// A choice shown as a row of segments, one per name; what is sent is the entry of
// choiceValueEnum beside the chosen name, as the server wrote it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Account/QDOrderRateInfoRateOption.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateInfoSelectOption : public QDOrderRateInfoRateOption {
    QD_CLASS(QDOrderRateInfoSelectOption, QDOrderRateInfoRateOption)
public:
    std::optional<std::string> nullable;
    Value choiceValueEnum;
    std::vector<std::string> choiceNameEnum;
};
