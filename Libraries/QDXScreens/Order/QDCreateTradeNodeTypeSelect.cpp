/*
 * Select lists key and cell itself because its C++ base is no runtime class.
 */
#include "QDCreateTradeNodeTypeSelect.h"

QD_PROPERTIES(QDCreateTradeNodeTypeSelect, key, cell)
