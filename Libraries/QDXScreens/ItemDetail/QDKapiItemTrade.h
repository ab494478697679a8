// What an item allows ("trade" of an item-detail answer): the trade tag bits and the
// cart and buy flags (only the exact text "true" is on).
#pragma once

#include <cstdint>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemTrade : public QDModel {
    QD_CLASS(QDKapiItemTrade, QDModel)
public:
    static constexpr int32_t kTagAuction = 0x8;
    static constexpr int32_t kTagRecharge = 0x20;

    QDText tag, cartSupport, buySupport, url;

    int32_t tagValue() const { return QDDataItem::intOf(tag); }
    bool isCartSupport() const { return QDDataItem::isTrue(cartSupport); }
    bool isBuySupport() const { return QDDataItem::isTrue(buySupport); }
};
