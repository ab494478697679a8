// One buyer's rate of an item as the gateway sends it in "rateList"
// ("kapi.wdetail.getItemRates"). Every property is the JSON key of the same name,
// except rateId, which is the key "id".
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemRate : public QDModel {
    QD_CLASS(QDKapiItemRate, QDModel)
public:
    QDText auctionNumId, auctionTitle, rateId, userId, userNick;
    QDText userStar;  // the rater's buyer credit level (1 to 20) as decimal text
    QDText annoy, rateType, feedback, feedbackDate, reply;
    Value skuMap;        // property name -> value
    Value appendedFeed;  // kept as sent; not shown

    // "name:value " for every pair of skuMap in its order ("" without a map).
    std::string skuInfo() const;

    const KeyMap* keyMapDictionary() const override;
};
