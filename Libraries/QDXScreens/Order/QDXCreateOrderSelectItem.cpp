/*
 * Registers the choice-list row class; all its code is inline in the header.
 */
#include "QDXCreateOrderSelectItem.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderSelectItem)
