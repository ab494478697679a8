// The plain cell of a subcategory row of the featured categories page, reused under its
// class name.
#pragma once

#include "Platform/UIKit/UITableViewCell.h"

class QDXFeaturedSubCategoryCell : public UITableViewCell {
    QD_CLASS(QDXFeaturedSubCategoryCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "QDXFeaturedSubCategoryCell";
    QDXFeaturedSubCategoryCell() : UITableViewCell(UITableViewCellStyleDefault, kReuseIdentifier) {}
};
