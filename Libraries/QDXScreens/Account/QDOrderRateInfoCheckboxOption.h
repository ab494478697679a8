// An on/off switch: on when checked is "true", locked when disabled is "true".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Account/QDOrderRateInfoRateOption.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateInfoCheckboxOption : public QDOrderRateInfoRateOption {
    QD_CLASS(QDOrderRateInfoCheckboxOption, QDOrderRateInfoRateOption)
public:
    std::optional<std::string> checked;
    std::optional<std::string> disabled;
};
