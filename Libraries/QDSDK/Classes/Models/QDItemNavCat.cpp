#include "QDItemNavCat.h"

// Registers the JSON-filled properties of both category models.
QD_PROPERTIES(QDItemNavCat, categoryId, name, auctionCount)
QD_PROPERTIES(QDCategoryDTOItem, catId, name, url, leaf, num)
