/*
 * Registers QDXSkuItem with the class system; nothing else is added here.
 */
#include "QDXSkuItem.h"

QD_IMPLEMENT_CLASS(QDXSkuItem)
