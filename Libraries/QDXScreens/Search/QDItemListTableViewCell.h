// A row of the item result list's list mode (its QDItemTableViewItem's item): the
// picture (130 x 130 at (20, 15)), the title in two 24-point lines, the recent sales
// "最近售出:<sold>件", the mall mark for isB2c "1", the former price struck through and
// the price after it, the post fee ("运费: <post_fee>", or "运费: 卖家承担运费" when the
// fee is not above 0), the seller's place "所在地: <place>" and the service badges at
// the right edge. Rows are 160 points high and have no selection style.
//
// The contents are filled at layout, which every setObject asks for. The title is
// titleWidth wide; the price column starts at title x + titleWidth +
// centerTextLeftMargin: 224 and 140 while the root orientation is landscape, 150 and
// 54 in portrait. While highlighted, a black cover at alpha 0.1 lies over the row.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "QDItemTableViewItem.h"
#include "Platform/TableFramework/Cells/TableViewCell.h"

class LineHeightLabel;
class QDItemServiceView;
class RemoteImageView;
class UIDeleteLineLabel;
class UIImageView;
class UILabel;

class QDItemListTableViewCell : public TableViewCell {
    QD_CLASS(QDItemListTableViewCell, TableViewCell)
public:
    static constexpr double kRowHeight = 160;
    static constexpr double kLandscapeTitleWidth = 224;
    static constexpr double kLandscapeCenterTextLeftMargin = 140;
    static constexpr double kPortraitTitleWidth = 150;
    static constexpr double kPortraitCenterTextLeftMargin = 54;
    // Between the struck price and the price when both show: the struck line spans its
    // whole label, so with less than a blank's width the two prices read as one.
    static constexpr double kPriceGap = 8;
    static constexpr const char* kMallMarkImageURL = "bundle://regalo-icon_16.png";

    QDItemListTableViewCell();

    // The row item (not retained) and its item.
    std::shared_ptr<QDItemTableViewItem> tableItem() const { return tableItem_.lock(); }
    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    double titleWidth() const { return titleWidth_; }
    double centerTextLeftMargin() const { return centerTextLeftMargin_; }

    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<LineHeightLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& soldOutLabel() const { return soldOutLabel_; }
    const std::shared_ptr<UIImageView>& mallMarkView() const { return mallMarkView_; }
    const std::shared_ptr<UIDeleteLineLabel>& originalPriceLabel() const { return originalPriceLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& postFeeLabel() const { return postFeeLabel_; }
    const std::shared_ptr<UILabel>& locationLabel() const { return locationLabel_; }
    const std::shared_ptr<QDItemServiceView>& serviceImage() const { return serviceImage_; }
    // The cover laid over the row while it is highlighted (nil otherwise).
    const std::shared_ptr<UIView>& highlightCover() const { return highlightCover_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void prepareForReuse() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::weak_ptr<QDItemTableViewItem> tableItem_;
    std::shared_ptr<QDWapItem> item_;
    double titleWidth_ = kLandscapeTitleWidth;
    double centerTextLeftMargin_ = kLandscapeCenterTextLeftMargin;
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<LineHeightLabel> titleLabel_;
    std::shared_ptr<UILabel> soldOutLabel_, priceLabel_, postFeeLabel_, locationLabel_;
    std::shared_ptr<UIImageView> mallMarkView_;
    std::shared_ptr<UIDeleteLineLabel> originalPriceLabel_;
    std::shared_ptr<QDItemServiceView> serviceImage_;
    std::shared_ptr<UIView> highlightCover_;
};
