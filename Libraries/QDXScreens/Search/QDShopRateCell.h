// One buyer rating: the rated item's title at (20, 20) with "¥<price>" at the right
// edge; under it the buyer's nick with the buyer's credit icons 5 points after it, and
// the date at the right edge (y 42); at (20, 60) the rating, which for an ordinary shop
// starts with six spaces that leave room for the good, neutral or bad mark at (20, 56);
// and 10 points under it the shopkeeper's reply "[掌柜解释]　<reply>" when there is one.
// No selection highlight. The row is the rating's height within 265 points, + 76, +
// the reply's height within 265 + 10 when there is a reply.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTableViewCell.h"
#include "QDShopRateTableItem.h"

class QDUserCreditView;
class UIImageView;
class UILabel;

class QDShopRateCell : public QDTableViewCell {
    QD_CLASS(QDShopRateCell, QDTableViewCell)
public:
    static constexpr double kMeasureWidth = 265;
    static constexpr double kRowPadding = 76, kReplyGap = 10;
    static constexpr const char* kGoodImageURL = "bundle://shop_rate_good.png";
    static constexpr const char* kNeutralImageURL = "bundle://shop_rate_center.png";
    static constexpr const char* kBadImageURL = "bundle://shop_rate_bad.png";
    static constexpr const char* kMarkedContentFormat = "      %@";
    static constexpr const char* kReplyFormat = "[掌柜解释]　%@";

    QDShopRateCell();

    const std::shared_ptr<QDShopRateTableItem>& rateTableItem() const { return rateTableItem_; }
    const std::shared_ptr<UILabel>& itemTitleLabel() const { return itemTitleLabel_; }
    const std::shared_ptr<UILabel>& itemPriceLabel() const { return itemPriceLabel_; }
    const std::shared_ptr<QDUserCreditView>& buyerCreditView() const { return buyerCreditView_; }
    const std::shared_ptr<UILabel>& buyerNickLabel() const { return buyerNickLabel_; }
    const std::shared_ptr<UILabel>& rateDateLabel() const { return rateDateLabel_; }
    const std::shared_ptr<UIImageView>& rateTypeImageView() const { return rateTypeImageView_; }
    const std::shared_ptr<UILabel>& rateContentLabel() const { return rateContentLabel_; }
    const std::shared_ptr<UILabel>& sellerReplyLabel() const { return sellerReplyLabel_; }

    // The rating as shown: six spaces first for an ordinary shop.
    static std::string contentText(const QDShopRateTableItem& item);

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDShopRateTableItem> rateTableItem_;
    std::shared_ptr<UILabel> itemTitleLabel_, itemPriceLabel_, buyerNickLabel_, rateDateLabel_;
    std::shared_ptr<UILabel> rateContentLabel_, sellerReplyLabel_;
    std::shared_ptr<QDUserCreditView> buyerCreditView_;
    std::shared_ptr<UIImageView> rateTypeImageView_;
};
