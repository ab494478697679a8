/*
 * Shows a QDTraceShipmentItem as a title image, an orders area and an optional detail area between
 * grey side borders. Both areas are built lazily from the item's elements, index 0 for orders and
 * 1–3 for detail lines. Each element is wrapped in the cell class for its exact item class, and
 * the built area is then kept. setObject adds the areas and shows or hides the detail by
 * needDetail, layoutSubviews re-fits every part to the current width, and row height follows
 * needDetail.
 */
#include "QDTraceShipmentCell.h"

#include "QDTraceCellParts.h"
#include "QDTraceMultipleOrdersCell.h"
#include "QDTraceMultipleOrdersItem.h"
#include "QDTraceShipmentItem.h"
#include "QDTraceSingleOrderCell.h"
#include "QDTraceSingleOrderItem.h"
#include "QDTraceSummaryCell.h"
#include "QDTraceSummaryItem.h"
#include "QDTraceWaybillCell.h"
#include "QDTraceWaybillItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDTraceShipmentCell)

namespace {

// The orders cell sits this far down in the shipment view.
constexpr double kShipmentOrdersTop = 12;
// Separator lines start this far in from the left.
constexpr double kShipmentSeparatorInset = 6;

// The element as a cell of class C showing it, when it is exactly of class I.
template <class C, class I>
std::shared_ptr<C> shipmentLineCell(const std::shared_ptr<NSObject>& element) {
    // The check is for the exact class, so a subclass or null element gets no cell.
    if (!element || !element->isMemberOfClass(I::staticClass())) return nullptr;
    auto cell = std::make_shared<C>();
    cell->setObject(element);
    return cell;
}

}  // namespace

QDTraceShipmentCell::QDTraceShipmentCell() : TableCaptionItemCell(UITableViewCellStyleValue2) {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(QDTraceCellParts::rgb(230, 235, 244));
    titleImageView_ = std::make_shared<UIImageView>(CGRectZero);
    contentView()->addSubview(titleImageView_);
    leftBorder_ = QDTraceCellParts::borderView(CGRectZero);
    rightBorder_ = QDTraceCellParts::borderView(CGRectZero);
    // The borders are added to the cell rather than the content view and are sized from the cell's
    // bounds.
    addSubview(leftBorder_);
    addSubview(rightBorder_);
}

std::shared_ptr<QDTraceShipmentItem> QDTraceShipmentCell::shownItem() const {
    return std::dynamic_pointer_cast<QDTraceShipmentItem>(object());
}

const std::shared_ptr<UIView>& QDTraceShipmentCell::shipmentImageView() {
    // Once built the view is cached, so a later item still shows the orders of the item present at
    // first build.
    if (shipmentImageView_) return shipmentImageView_;
    const double width = contentView()->bounds().size.width;
    shipmentImageView_ = std::make_shared<UIView>(CGRectMake(0, kTitleHeight, width, kShipmentHeight));
    shipmentImageView_->setBackgroundColor(UIColor::clearColor());
    auto item = shownItem();
    auto first = item ? item->itemAtIndex(0) : nullptr;
    // A single-order cell is tried first, then the pictures cell; any other element leaves
    // ordersCell_ null.
    if (auto single = shipmentLineCell<QDTraceSingleOrderCell, QDTraceSingleOrderItem>(first)) ordersCell_ = single;
    else if (auto pictures = shipmentLineCell<QDTraceMultipleOrdersCell, QDTraceMultipleOrdersItem>(first))
        ordersCell_ = pictures;
    if (ordersCell_) shipmentImageView_->addSubview(ordersCell_);
    return shipmentImageView_;
}

const std::shared_ptr<UIView>& QDTraceShipmentCell::detailInfomationView() {
    // Cached like the shipment view, so the detail lines come from the item shown when it was
    // first opened.
    if (detailInfomationView_) return detailInfomationView_;
    const double width = contentView()->bounds().size.width;
    detailInfomationView_ =
        std::make_shared<UIView>(CGRectMake(0, kClosedRowHeight, width, kDetailHeight));
    detailInfomationView_->setBackgroundColor(UIColor::clearColor());
    auto item = shownItem();
    std::shared_ptr<UIView> lines[] = {
        shipmentLineCell<QDTraceSummaryCell, QDTraceSummaryItem>(item ? item->itemAtIndex(1) : nullptr),
        shipmentLineCell<QDTraceWaybillCell, QDTraceWaybillItem>(item ? item->itemAtIndex(2) : nullptr),
        shipmentLineCell<QDTraceWaybillCell, QDTraceWaybillItem>(item ? item->itemAtIndex(3) : nullptr),
    };
    // Each of the three lines sits at i × kDetailLineHeight under a 1-point separator; a missing
    // element leaves only the separator.
    for (size_t i = 0; i < 3; ++i) {
        const double y = double(i) * kDetailLineHeight;
        detailInfomationView_->addSubview(
            QDTraceCellParts::lineSeparatorView(CGRectMake(kShipmentSeparatorInset, y, width - kShipmentSeparatorInset, 1)));
        if (lines[i]) {
            lines[i]->setFrame(CGRectMake(0, y, width, kDetailLineHeight));
            detailInfomationView_->addSubview(lines[i]);
        }
    }
    return detailInfomationView_;
}

void QDTraceShipmentCell::setObject(std::shared_ptr<NSObject> object) {
    auto item = std::dynamic_pointer_cast<QDTraceShipmentItem>(object);
    // The same block again is shown again only when it was opened or closed meanwhile.
    if (object == this->object() && !(item && item->needDetail() != shownOpen_)) return;
    TableCaptionItemCell::setObject(object);
    // A null or foreign object shows closed.
    shownOpen_ = item && item->needDetail();
    contentView()->addSubview(shipmentImageView());
    titleImageView_->setImage(UIImage::imageNamed(shownOpen_ ? kCollapseImageName : kExpandImageName));
    if (shownOpen_) {
        contentView()->addSubview(detailInfomationView());
        detailInfomationView_->setHidden(false);
    } else if (detailInfomationView_) {
        detailInfomationView_->setHidden(true);
    }
    setNeedsLayout();
}

void QDTraceShipmentCell::layoutSubviews() {
    TableCaptionItemCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    titleImageView_->setFrame(CGRectMake(0, 0, width, kTitleHeight));
    const CGSize size = bounds().size;
    const double border = QDTraceCellParts::kBorderWidth;
    // The borders run from below the title to the row's bottom, so they lengthen when the row
    // opens.
    leftBorder_->setFrame(CGRectMake(0, kTitleHeight, border, size.height - kTitleHeight));
    rightBorder_->setFrame(CGRectMake(size.width - border, kTitleHeight, border, size.height - kTitleHeight));
    // The block's parts follow the row's width.
    if (shipmentImageView_) {
        shipmentImageView_->setFrame(CGRectMake(0, kTitleHeight, width, kShipmentHeight));
        if (ordersCell_)
            ordersCell_->setFrame(CGRectMake(0, kShipmentOrdersTop, width, kShipmentHeight - kShipmentOrdersTop));
    }
    if (detailInfomationView_) {
        detailInfomationView_->setFrame(CGRectMake(0, kClosedRowHeight, width, kDetailHeight));
        for (const auto& line : detailInfomationView_->subviews()) {
            CGRect frame = line->frame();
            // Views 1 point high or less are treated as separators and keep their 6-point inset;
            // all others take the full width.
            const bool separator = frame.size.height <= 1;
            frame.size.width = separator ? width - kShipmentSeparatorInset : width;
            line->setFrame(frame);
        }
    }
}

double QDTraceShipmentCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDTraceShipmentItem>(object);
    // Open rows use the taller height that fits the detail area below the closed part.
    return item && item->needDetail() ? kOpenRowHeight : kClosedRowHeight;
}
