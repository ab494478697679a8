#include "QDCreateTradeNodeTypeImage.h"

QD_PROPERTIES(QDCreateTradeNodeTypeImage, url)
