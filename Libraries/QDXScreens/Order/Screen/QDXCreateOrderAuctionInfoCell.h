// The item summary row (144 high, not highlighted): the title in two lines of the big
// font, then "商品件数:" with the quantity and "商品总价(含运费及优惠):" with the total in
// bold orange, the values right-aligned.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class UILabel;

class QDXCreateOrderAuctionInfoCell : public TableViewCell {
    QD_CLASS(QDXCreateOrderAuctionInfoCell, TableViewCell)
public:
    static constexpr double kRowHeight = 144;
    static constexpr double kLeft = 20;
    static constexpr double kTitleTop = 14;
    static constexpr double kTitleHeight = 60;
    static constexpr double kTitleGap = 6;
    static constexpr double kKeyHeight = 24;
    static constexpr double kQuantityKeyWidth = 100;
    static constexpr double kPriceKeyWidth = 300;
    static constexpr double kValueX = 200;
    static constexpr double kValueWidthLoss = 220;
    static constexpr double kPriceFontSize = 18;

    QDXCreateOrderAuctionInfoCell();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& quantityKeyLabel() const { return quantityKeyLabel_; }
    const std::shared_ptr<UILabel>& quantityLabel() const { return quantityLabel_; }
    const std::shared_ptr<UILabel>& priceKeyLabel() const { return priceKeyLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UILabel> titleLabel_, quantityKeyLabel_, quantityLabel_, priceKeyLabel_, priceLabel_;
};
