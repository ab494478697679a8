/*
 * Lists the create-trade answer's seven text fields as its properties.
 */
#include "QDCreateTradeResult.h"

QD_PROPERTIES(QDCreateTradeResult, bizOrderId, coinwellOrderId, buyerNumId, buyerNick, sellerNick, reason, extraInfo)
