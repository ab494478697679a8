/*
 * Radio lists key and cell itself because its C++ base is no runtime class.
 */
#include "QDCreateTradeNodeTypeRadio.h"

QD_PROPERTIES(QDCreateTradeNodeTypeRadio, key, cell)
