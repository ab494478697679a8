// The row of an address (subtitle style, 50 high): the item's title in the normal font
// above its subtitle in the small font, grey 134, both from x 20 to 60 points short of
// the content's right edge; the checked mark on the address in use.
#pragma once

#include "Libraries/QDUI/Views/QDTableViewCell.h"

class QDXCreateOrderAddressSelectCell : public QDTableViewCell {
    QD_CLASS(QDXCreateOrderAddressSelectCell, QDTableViewCell)
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kLabelX = 20;
    static constexpr double kLabelWidthLoss = 60;

    QDXCreateOrderAddressSelectCell();

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kRowHeight;
    }
};
