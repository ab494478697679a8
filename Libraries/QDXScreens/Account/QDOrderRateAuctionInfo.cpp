/*
 * Registers the five item fields for JSON mapping.
 */
#include "QDOrderRateAuctionInfo.h"

QD_PROPERTIES(QDOrderRateAuctionInfo, auctionId, auctionPicUrl, auctionPrice, auctionTitle, skuInfo)
