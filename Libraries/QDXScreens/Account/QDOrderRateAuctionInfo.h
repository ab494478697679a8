// The bought item at the top of a sub-order part of the rating form; all texts as sent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateAuctionInfo : public QDModel {
    QD_CLASS(QDOrderRateAuctionInfo, QDModel)
public:
    std::optional<std::string> auctionId;
    std::optional<std::string> auctionPicUrl;
    std::optional<std::string> auctionPrice;
    std::optional<std::string> auctionTitle;
    std::optional<std::string> skuInfo;
};
