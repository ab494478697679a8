// A row of the shop's item list in list mode: the item list row without the service
// badges, the place and the post fee, with the price at the right edge (20 points in)
// and the struck-through former price just left of it.
#pragma once

#include "QDItemListTableViewCell.h"

class QDShopItemListTableViewCell : public QDItemListTableViewCell {
    QD_CLASS(QDShopItemListTableViewCell, QDItemListTableViewCell)
public:
    static constexpr double kRightMargin = 20;

    QDShopItemListTableViewCell() = default;

    void layoutSubviews() override;
};
