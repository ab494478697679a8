// Shows a QDTradeOrderItem, one sub-order of a trade in the bought-trades list, 105
// high on the list's background pattern: the picture (46 × 46, the picture path +
// "_100x100.jpg", the small default picture until it arrives) vertically centred at
// x 20; beside it the title over two lines in the "tradeGrayLabelTowLine" style and
// the SKU tags below it; the price and quantity markup at x 306; a separator line
// along the bottom. The base subtitle cell's own picture is never used.
//
// A new item replaces the SKU view (never a second one); setting the item it already
// shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

class QDSkuView;
class RemoteImageView;
class StyledTextLabel;
class UIImageView;
class UILabel;

class QDTradeOrderItemCell : public TableSubtitleItemCell {
    QD_CLASS(QDTradeOrderItemCell, TableSubtitleItemCell)
public:
    static constexpr double kRowHeight = 105;
    static constexpr const char* kTitleStyleName = "tradeGrayLabelTowLine";
    static constexpr const char* kSeparatorImageName = "common_tableview_seperator";

    QDTradeOrderItemCell();

    const std::shared_ptr<RemoteImageView>& picView() const { return picView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<QDSkuView>& skuView() const { return skuView_; }
    const std::shared_ptr<StyledTextLabel>& infoLabel() const { return infoLabel_; }
    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }
    // No picture view of the base cell's own.
    std::shared_ptr<UIImageView> imageView2() const { return nullptr; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<RemoteImageView> picView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<QDSkuView> skuView_;
    std::shared_ptr<StyledTextLabel> infoLabel_;
    std::shared_ptr<UIImageView> separatorLineView_;
};
