// The postage row (50 high): the caption "运送方式:" in the normal font from x 20 over
// the chosen postage in blue, a grey line along the voz, and a disclosure indicator
// only when the buyer can choose another postage.
#pragma once

#include "Platform/TableFramework/Cells/TableSettingsItemCell.h"

class QDXCreateOrderDeliveryInfoCell : public TableSettingsItemCell {
    QD_CLASS(QDXCreateOrderDeliveryInfoCell, TableSettingsItemCell)
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kLabelX = 20;

    QDXCreateOrderDeliveryInfoCell();
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }
};
