/*
 * QD_PROPERTIES declares checkCodeUrl, the address of the check-code picture, as the item's
 * property.
 */
#include "QDXCreateOrderCheckCodeItem.h"

QD_PROPERTIES(QDXCreateOrderCheckCodeItem, checkCodeUrl)
