// A row of the item search's category tree: the category (its name is the row's
// title) and whether its children are shown under it.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDItemNavCat.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDCategoryTableItem : public QDTitleTableItem {
    QD_CLASS(QDCategoryTableItem, QDTitleTableItem)
public:
    QDCategoryTableItem() = default;
    static std::shared_ptr<QDCategoryTableItem> itemWithNavItemStyle(std::shared_ptr<QDItemNavCat> category,
                                                                     int32_t style);
    // initWithTitleAndStyle with the category's name, then keeps the category.
    void initWithNavItemStyle(std::shared_ptr<QDItemNavCat> category, int32_t style);

    const std::shared_ptr<QDItemNavCat>& catItem() const { return catItem_; }
    void setCatItem(std::shared_ptr<QDItemNavCat> category) { catItem_ = std::move(category); }
    bool isExpanded() const { return isExpanded_; }
    void setIsExpanded(bool expanded) { isExpanded_ = expanded; }

private:
    std::shared_ptr<QDItemNavCat> catItem_;
    bool isExpanded_ = false;
};
