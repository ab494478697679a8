#include "QDCreateTradeNodeTypeHidden.h"

QD_PROPERTIES(QDCreateTradeNodeTypeHidden, key, value)
