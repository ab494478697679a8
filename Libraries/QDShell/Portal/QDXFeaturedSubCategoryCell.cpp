/*
 * Provides the runtime class implementation for the plain featured subcategory cell.
 */
#include "Libraries/QDShell/Portal/QDXFeaturedSubCategoryCell.h"

QD_IMPLEMENT_CLASS(QDXFeaturedSubCategoryCell)
