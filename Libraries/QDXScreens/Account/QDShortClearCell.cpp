/*
 * Registers the class of the 10-point spacer cell.
 */
#include "QDShortClearCell.h"

QD_IMPLEMENT_CLASS(QDShortClearCell)
