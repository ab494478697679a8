// The group-buying part of an item-detail answer ("swarmItemInfo"), present while the
// item is on group buying. Prices in fen, times in milliseconds since 1970.
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiSwarmItemInfo : public QDModel {
    QD_CLASS(QDKapiSwarmItemInfo, QDModel)
public:
    QDText activityPrice, discount, groupId, soldCount, limitNum, onlineStartTime, onlineEndTime;
    // "WAIT_FOR_START", "AVAIL_BUY", "EXIST_HOLDER", "NO_STOCK" or "OUT_OF_TIME".
    QDText swarmItemStatus;
};
