// The plain cell of a category row of the featured categories page, reused under its class
// name.
#pragma once

#include "Platform/UIKit/UITableViewCell.h"

class QDXFeaturedCategoryCell : public UITableViewCell {
    QD_CLASS(QDXFeaturedCategoryCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "QDXFeaturedCategoryCell";
    QDXFeaturedCategoryCell() : UITableViewCell(UITableViewCellStyleDefault, kReuseIdentifier) {}
};
