/*
 * Holds only the class macro; the factory is inline in the declaration.
 */
#include "QDXCreateOrderAddressInfoItem.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderAddressInfoItem)
