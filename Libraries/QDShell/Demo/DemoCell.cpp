/*
 * Lays out and sizes a demo row: picture on the left, title over price in the column to its right.
 * Row height and layout both measure the texts through demoTextHeights with the same column width,
 * so the height a table asks for matches the frames the cell sets later. setObject fills the views
 * and then requests layout, because the label frames depend on the measured text.
 */
#include "DemoCell.h"

#include <algorithm>

#include "Libraries/QDShell/Demo/DemoItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

QD_IMPLEMENT_CLASS(DemoCell)

namespace {

// Builds the same fonts, colours and line limits as the visible labels, so that measurements taken
// on a label made here match the cell's own labels.
std::shared_ptr<UILabel> demoCellLabel(double fontSize, std::shared_ptr<UIColor> colour, int lines) {
    auto label = std::make_shared<UILabel>();
    label->setFont(QDXStyleSheet::globalFontWithSize(fontSize));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setNumberOfLines(lines);
    label->setLineBreakMode(UILineBreakModeTailTruncation);
    return label;
}

// The heights of the title (at most two lines) and the price (one line) in a column width.
std::pair<double, double> demoTextHeights(const DemoModel& model, double columnWidth) {
    auto title = demoCellLabel(DemoCell::kDemoTitleFontSize, UIColor::blackColor(), 2);
    title->setText(model.title);
    auto price = demoCellLabel(DemoCell::kDemoPriceFontSize, UIColor::orangeColor(), 1);
    price->setText(model.price);
    // The height of 9999 is never reached, so the line count alone bounds each label, which is at
    // most two title lines and one price line.
    return {title->sizeThatFits(CGSizeMake(columnWidth, 9999)).height,
            price->sizeThatFits(CGSizeMake(columnWidth, 9999)).height};
}

// Subtracts the picture side and three margins (before the picture, between the picture and the
// text, and at the right edge); e.g. a width of 320 gives 320 - 80 - 30 = 210, and widths under
// 110 clamp to 0.
double demoColumnWidth(double width) { return std::max(0.0, width - DemoItem::kImageSide - 3 * DemoCell::kDemoCellMargin); }

}  // namespace

DemoCell::DemoCell() {
    pictureView_ = std::make_shared<RemoteImageView>();
    pictureView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView()->addSubview(pictureView_);
    titleLabel_ = demoCellLabel(kDemoTitleFontSize, UIColor::blackColor(), 2);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(titleLabel_);
    priceLabel_ = demoCellLabel(kDemoPriceFontSize, UIColor::orangeColor(), 1);
    contentView()->addSubview(priceLabel_);
}

double DemoCell::rowHeightForItemWidth(const DemoItem& item, double width) {
    // An item without a model still gets room for the picture: 20 + 80 = 100.
    if (!item.demoModel()) return kDemoCellRowPadding + DemoItem::kImageSide;
    auto [title, price] = demoTextHeights(*item.demoModel(), demoColumnWidth(width));
    // For example, texts measuring 40 + 17 = 57 are shorter than the 80-point picture, so the row
    // is 100.
    return kDemoCellRowPadding + std::max(item.imageSize().height, title + price);
}

double DemoCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<DemoItem>(object);
    if (!item) return TableViewCell::tableViewRowHeightForObject(tableView, object);
    // With no table view, the cell's own width stands in for the table width.
    return rowHeightForItemWidth(*item, tableView ? tableView->bounds().size.width : bounds().size.width);
}

void DemoCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<DemoItem>(object);
    auto model = item ? item->demoModel() : nullptr;
    // A row that is not a DemoItem, or that has no model, gets empty texts and an empty picture
    // URL, so a reused cell shows nothing left over from its previous row.
    titleLabel_->setText(model ? model->title : std::string());
    priceLabel_->setText(model ? model->price : std::string());
    pictureView_->setUrlPath(model ? model->pic_url : std::string());
    setNeedsLayout();
}

void DemoCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double side = DemoItem::kImageSide;
    pictureView_->setFrame(CGRectMake(kDemoCellMargin, (size.height - side) / 2, side, side));
    const double column = demoColumnWidth(size.width);
    // The column starts after two margins and the picture, at x = 100.
    const double x = 2 * kDemoCellMargin + side;
    auto item = std::dynamic_pointer_cast<DemoItem>(object());
    auto [title, price] = item && item->demoModel() ? demoTextHeights(*item->demoModel(), column)
                                                    : std::pair<double, double>{0, 0};
    // The title starts half the row padding (10) from the top, and the price sits directly beneath
    // it.
    titleLabel_->setFrame(CGRectMake(x, kDemoCellRowPadding / 2, column, title));
    priceLabel_->setFrame(CGRectMake(x, kDemoCellRowPadding / 2 + title, column, price));
}
