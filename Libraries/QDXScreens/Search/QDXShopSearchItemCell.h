// A row of the shop search results (its QDXShopSearchItem): the shop picture (130 x 130
// at (20, 15)), the title and "主营宝贝:<main business>" under it, the seller's credit
// icons or, for a mall shop, the mall mark, and at the right edge "掌柜:<nick>" over
// "所在地:<place>" (no text without a place). Rows are 160 points high and have no
// selection style; while highlighted, a black cover at alpha 0.1 lies over the row.
//
// Widths follow the root orientation at layout: in landscape title 320, main business
// 260, seller and place 400; in portrait all 240. Seller and place keep 20 points from
// the right edge.
#pragma once

#include <memory>

#include "QDXShopSearchItem.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDUserCreditView;
class RemoteImageView;
class UIImageView;
class UILabel;

class QDXShopSearchItemCell : public TableViewCell {
    QD_CLASS(QDXShopSearchItemCell, TableViewCell)
public:
    static constexpr double kRowHeight = 160;
    static constexpr double kRightMargin = 20;
    static constexpr double kLandscapeTitleWidth = 320, kLandscapeKeyBizWidth = 260, kLandscapeRightWidth = 400;
    static constexpr double kPortraitWidth = 240;
    static constexpr const char* kMallIconURL = "bundle://regalo-icon_16.png";
    static constexpr const char* kKeyBizFormat = "主营宝贝:%@";
    static constexpr const char* kSellerFormat = "掌柜:%@";
    static constexpr const char* kLocationFormat = "所在地:%@";

    QDXShopSearchItemCell();

    const std::shared_ptr<QDXShopSearchItem>& shopItem() const { return shopItem_; }
    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& keyBizLabel() const { return keyBizLabel_; }
    const std::shared_ptr<UILabel>& sellerLabel() const { return sellerLabel_; }
    const std::shared_ptr<UILabel>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<QDUserCreditView>& creditView() const { return creditView_; }
    const std::shared_ptr<UIImageView>& mallIconView() const { return mallIconView_; }
    // The cover laid over the row while it is highlighted (nil otherwise).
    const std::shared_ptr<UIView>& highlightCover() const { return highlightCover_; }

    // Another item fills the row; the same one changes nothing.
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void prepareForReuse() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDXShopSearchItem> shopItem_;
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<UILabel> titleLabel_, keyBizLabel_, sellerLabel_, locationLabel_;
    std::shared_ptr<QDUserCreditView> creditView_;
    std::shared_ptr<UIImageView> mallIconView_;
    std::shared_ptr<UIView> highlightCover_;
};
