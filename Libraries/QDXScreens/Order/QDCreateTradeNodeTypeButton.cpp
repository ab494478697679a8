/*
 * Registers a button's key and value as its decoded properties.
 */
#include "QDCreateTradeNodeTypeButton.h"

QD_PROPERTIES(QDCreateTradeNodeTypeButton, key, value)
