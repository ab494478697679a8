// The answer of "kapi.trade.createTradeOrder": the created orders and the payment order
// numbers that the payment hand-off takes. Every field is a text read from the key of
// the same name of the gateway's data object.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDCreateOrderResult : public QDModel {
    QD_CLASS(QDCreateOrderResult, QDModel)
public:
    QDText bizOrderId;       // the created marketplace order id(s)
    QDText coinwellOrderId;  // payment order numbers, joined by ","
    QDText buyerNumId;
    QDText nextUrl;          // the page that continues the payment on the web
    QDText secrityPay;       // "true" when secure pay applies
    QDText time;
    QDText orderKey;

    // coinwellOrderId split at every ","; none when it is missing.
    std::vector<std::string> coinwellOrderIdArray() const;
    bool isSecrityPaySelected() const { return QDDataItem::equals(secrityPay, "true"); }
};
