// The answer of the older create-trade request ("com.quenda.kapi.trade.createTrade"):
// texts read from the keys of the same name.
#pragma once

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDCreateTradeResult : public QDModel {
    QD_CLASS(QDCreateTradeResult, QDModel)
public:
    QDText bizOrderId, coinwellOrderId, buyerNumId, buyerNick, sellerNick, reason, extraInfo;
};
