/*
 * Holds only the class macro for the shop favourites check.
 */
#include "QDShopCollectionCheckModel.h"

QD_IMPLEMENT_CLASS(QDShopCollectionCheckModel)
