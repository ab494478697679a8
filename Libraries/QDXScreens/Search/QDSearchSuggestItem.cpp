/*
 * Registers QDSearchSuggestItem with the class runtime; nothing else is defined here.
 */
#include "QDSearchSuggestItem.h"

QD_IMPLEMENT_CLASS(QDSearchSuggestItem)
