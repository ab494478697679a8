// The share menu's row: the platform's cell as it is.
#pragma once

#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class RLYCustomShareMenuCell : public UITableViewCell {
    QD_CLASS(RLYCustomShareMenuCell, UITableViewCell)
public:
    RLYCustomShareMenuCell(UITableViewCellStyle style, std::string reuseIdentifier)
        : UITableViewCell(style, std::move(reuseIdentifier)) {}
};
