/*
 * Makes category rows and registers their catItem and isExpanded properties by name, so both can
 * be read and set through the class system.
 */
#include "QDCategoryTableItem.h"

QD_REGISTER_CLASS(QDCategoryTableItem, b) {
    b.property("catItem", &QDCategoryTableItem::catItem, &QDCategoryTableItem::setCatItem);
    b.property("isExpanded", &QDCategoryTableItem::isExpanded, &QDCategoryTableItem::setIsExpanded);
}

std::shared_ptr<QDCategoryTableItem> QDCategoryTableItem::itemWithNavItemStyle(std::shared_ptr<QDItemNavCat> category,
                                                                               int32_t style) {
    auto row = std::make_shared<QDCategoryTableItem>();
    row->initWithNavItemStyle(std::move(category), style);
    return row;
}

void QDCategoryTableItem::initWithNavItemStyle(std::shared_ptr<QDItemNavCat> category, int32_t style) {
    // A null category gives an empty title and a null catItem; the title is set before the
    // category is kept.
    initWithTitleAndStyle(category ? QDDataItem::textOrEmpty(category->name) : std::string(), style);
    catItem_ = std::move(category);
}
