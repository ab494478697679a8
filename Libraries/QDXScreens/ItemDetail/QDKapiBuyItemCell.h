// The item row of the buy panel: the title over the price (the promotion price, else the
// price or price range) with the postage text beside the price when the row is wide
// enough, else under it. The buy panel writes the chosen SKU's price into priceLabel.
// The row is 506 wide and as high as its texts need; setting the model lays it out.
#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class QDKapiItemDetailModel;
class UILabel;

class QDKapiBuyItemCell : public UITableViewCell {
    QD_CLASS(QDKapiBuyItemCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "ItemCell";
    static constexpr double kWidth = 506;
    static constexpr double kMargin = 20;
    static constexpr CGSize kTitleBounds{466, 100};
    static constexpr double kTitleFontSize = 20;
    static constexpr double kPriceFontSize = 30;
    static constexpr double kShippingFontSize = 14;
    static constexpr double kPriceGap = 20;
    static constexpr double kShippingBesidePrice = 40;
    static constexpr double kShippingWhite = 0.4;
    static constexpr int kPriceRed = 255, kPriceGreen = 71, kPriceBlue = 4;
    static constexpr const char* kSellerPaysPostage = "卖家承担运费";

    QDKapiBuyItemCell();

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    void setItemDetailModel(std::shared_ptr<QDKapiItemDetailModel> model);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& shippingLabel() const { return shippingLabel_; }

private:
    void refresh();

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_, shippingLabel_;
};
