/*
 * Registers QDXSearchHistoryItem; all its behaviour comes from QDTitleTableItem.
 */
#include "QDXSearchHistoryItem.h"

QD_IMPLEMENT_CLASS(QDXSearchHistoryItem)
