// Shows a QDTraceShipmentItem, the trade block of a trace in the logistics quick view,
// on a light blue-grey content view between 2-point grey side borders:
//
//   - a 28-point title picture: "trade_title_infomation_expand" while closed,
//     "trade_title_infomation_collapse" while open (needDetail);
//   - under it the shipment view (70 high): the orders item (the block's first element)
//     in a single-order or a pictures cell, 12 points down;
//   - while open, the detail view (114 high, from y 98): the summary, the order number
//     and the consignment time, 38 high each, under dotted lines.
//
// Both views are made the first time they are needed, from the item shown then.
// 98 high closed, 212 open. Setting the item it shows again does nothing unless the
// block was opened or closed since.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

class UIImageView;
class UIView;
class QDTraceShipmentItem;

class QDTraceShipmentCell : public TableCaptionItemCell {
    QD_CLASS(QDTraceShipmentCell, TableCaptionItemCell)
public:
    static constexpr double kClosedRowHeight = 98;
    static constexpr double kOpenRowHeight = 212;
    static constexpr double kTitleHeight = 28;
    static constexpr double kShipmentHeight = 70;
    static constexpr double kDetailHeight = 114;
    static constexpr double kDetailLineHeight = 38;
    static constexpr const char* kCollapseImageName = "trade_title_infomation_collapse";
    static constexpr const char* kExpandImageName = "trade_title_infomation_expand";

    QDTraceShipmentCell();

    const std::shared_ptr<UIImageView>& titleImageView() const { return titleImageView_; }
    // Made on first use, from the item shown then.
    const std::shared_ptr<UIView>& shipmentImageView();
    const std::shared_ptr<UIView>& detailInfomationView();
    // Whether each has been made yet.
    bool hasShipmentImageView() const { return shipmentImageView_ != nullptr; }
    bool hasDetailInfomationView() const { return detailInfomationView_ != nullptr; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<QDTraceShipmentItem> shownItem() const;

    std::shared_ptr<UIImageView> titleImageView_;
    std::shared_ptr<UIView> leftBorder_, rightBorder_;
    std::shared_ptr<UIView> shipmentImageView_, detailInfomationView_;
    std::shared_ptr<UIView> ordersCell_;
    bool shownOpen_ = false;
};
