// One bought item's part of the rating form: the item, its score, the overall result,
// the written comment, the anonymous switch and further options (the server's map of
// option key to option object). key identifies the sub order and goes back unchanged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDXScreens/Account/QDOrderRateAuctionInfo.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoCheckboxOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoScoreOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoSelectOption.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfoTextOption.h"
#include "Platform/Runtime/Value.h"

class QDSubOrderRateInfo : public QDModel {
    QD_CLASS(QDSubOrderRateInfo, QDModel)
public:
    std::optional<std::string> key;
    std::shared_ptr<QDOrderRateAuctionInfo> auctionInfo;
    std::shared_ptr<QDOrderRateInfoScoreOption> orderMerchandiseScore;
    std::shared_ptr<QDOrderRateInfoSelectOption> rateResult;
    std::shared_ptr<QDOrderRateInfoTextOption> feedback;
    std::shared_ptr<QDOrderRateInfoCheckboxOption> rateAnnoy;
    Value extendsRateOptions;

    Class classForKey(std::string_view propertyName) const override;
};
