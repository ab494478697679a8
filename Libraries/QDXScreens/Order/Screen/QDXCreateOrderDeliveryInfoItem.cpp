#include "QDXCreateOrderDeliveryInfoItem.h"

QD_PROPERTIES(QDXCreateOrderDeliveryInfoItem, hasMorePostage)
