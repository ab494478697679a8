/*
 * Provides the runtime class implementation for the plain featured category cell.
 */
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryCell.h"

QD_IMPLEMENT_CLASS(QDXFeaturedCategoryCell)
