// The rating form of one order as the server defines it: the order-level part (may be
// absent) and one part per bought item in server order (may be absent or empty).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Account/QDMainOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDSubOrderRateInfo.h"

class QDOrderRateInfo : public QDModel {
    QD_CLASS(QDOrderRateInfo, QDModel)
public:
    std::optional<std::string> orderType;
    std::shared_ptr<QDMainOrderRateInfo> mainOrderRateInfo;
    std::vector<std::shared_ptr<QDSubOrderRateInfo>> subOrderRateInfos;

    Class classForKey(std::string_view propertyName) const override;
};
