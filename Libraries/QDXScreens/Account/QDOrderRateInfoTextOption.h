// A text field: maxLength (an integer as text, 0 or less for no limit), contentType
// ("number" admits only digits and a point) and a unit shown after the field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Account/QDOrderRateInfoRateOption.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateInfoTextOption : public QDOrderRateInfoRateOption {
    QD_CLASS(QDOrderRateInfoTextOption, QDOrderRateInfoRateOption)
public:
    std::optional<std::string> nullable;
    std::optional<std::string> maxLength;
    std::optional<std::string> contentType;
    std::optional<std::string> unit;
};
