// Category lists of the catalog and the item search: a category of the search's smart
// navigation, and a category of the category browser.
#pragma once

#include <cstdint>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDItemNavCat : public QDModel {
    QD_CLASS(QDItemNavCat, QDModel)
public:
    QDText categoryId, name;
    int64_t auctionCount = 0;  // items found in the category
};

class QDCategoryDTOItem : public QDModel {
    QD_CLASS(QDCategoryDTOItem, QDModel)
public:
    QDText catId, name, url;
    QDText leaf;  // whether the category has no sub-categories, as text
    QDText num;   // items in the category, as text
};
