// A row of the shop's category tree: the category (its name is the row's title, style
// 1) and whether its sub-categories are shown under it.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDShopCatTableItem : public QDTitleTableItem {
    QD_CLASS(QDShopCatTableItem, QDTitleTableItem)
public:
    QDShopCatTableItem() = default;
    static std::shared_ptr<QDShopCatTableItem> itemWithShopCategory(std::shared_ptr<QDShopCategory> category);
    void initWithShopCategory(std::shared_ptr<QDShopCategory> category);

    const std::shared_ptr<QDShopCategory>& shopCategory() const { return shopCategory_; }
    bool isExpanded() const { return isExpanded_; }
    void setIsExpanded(bool expanded) { isExpanded_ = expanded; }

private:
    std::shared_ptr<QDShopCategory> shopCategory_;
    bool isExpanded_ = false;
};
