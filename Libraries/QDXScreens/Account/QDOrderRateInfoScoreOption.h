// A score shown as a row of stars, one per value; what is sent is an entry of
// choiceValueEnum as the server wrote it (a number stays a number).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Account/QDOrderRateInfoRateOption.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateInfoScoreOption : public QDOrderRateInfoRateOption {
    QD_CLASS(QDOrderRateInfoScoreOption, QDOrderRateInfoRateOption)
public:
    std::optional<std::string> nullable;
    Value choiceValueEnum;
    std::vector<std::string> choiceNameEnum;
};
