/*
 * Lists url as the link node's only property through QD_PROPERTIES.
 */
#include "QDCreateTradeNodeTypeLink.h"

QD_PROPERTIES(QDCreateTradeNodeTypeLink, url)
