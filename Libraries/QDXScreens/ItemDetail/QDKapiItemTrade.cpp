/*
 * Registers the four trade fields so they load from an item-detail answer.
 */
#include "QDKapiItemTrade.h"

QD_PROPERTIES(QDKapiItemTrade, tag, cartSupport, buySupport, url)
