// The order-level part of the rating form: up to four scores (each may be absent) and
// further options, kept as the server's map of option key to option object.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoScoreOption.h"
#include "Platform/Runtime/Value.h"

class QDMainOrderRateInfo : public QDModel {
    QD_CLASS(QDMainOrderRateInfo, QDModel)
public:
    std::shared_ptr<QDOrderRateInfoScoreOption> orderMerchandiseScore, serviceQualityScore, saleConsignmentScore,
        logisticsServiceScore;
    Value extendsRateOptions;

    Class classForKey(std::string_view propertyName) const override;
};
