/*
 * Lays out one ordered item as a row. setObject fills both labels and the picture URL and records
 * the border flag. layoutSubviews then places the picture at x 12 and the labels at x 68 from that
 * flag, and the row height follows the same flag.
 */
#include "QDTraceSingleOrderCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDTraceCellParts.h"
#include "QDTraceSingleOrderItem.h"
#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTraceSingleOrderCell)

namespace {

constexpr double kSingleOrderPictureX = 12, kSingleOrderFramedTop = 12;
constexpr double kSingleOrderTextX = 68, kSingleOrderTextWidth = 220;
constexpr double kSingleOrderTitleHeight = 30, kSingleOrderDetailHeight = 15;
// The title always takes two lines.
constexpr const char* kSingleOrderTitleTail = "\n  ";

}  // namespace

QDTraceSingleOrderCell::QDTraceSingleOrderCell() {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    remoteImageView()->setHidden(true);
    auto font = QDXStyleSheet::globalFont("littleFont");
    auto grey = QDXStyleSheet::globalColor("light136GrayColor");
    // Both labels wrap freely (zero lines), so the tail added to the title gives it its second
    // line.
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        label->setFont(font);
        label->setTextColor(grey);
        label->setNumberOfLines(0);
    }
    // Placed at y 0 here; layoutSubviews moves it to its final top once the border flag is known.
    pictureView_ = QDTraceCellParts::orderPictureView(CGPointMake(kSingleOrderPictureX, 0), "");
    contentView()->addSubview(pictureView_);
}

void QDTraceSingleOrderCell::setObject(std::shared_ptr<NSObject> object) {
    // Compares the pointers, so the same item object returns at once even if its fields changed
    // since.
    if (object == this->object()) return;
    // The base subtitle cell would load the plain picture into its own image view.
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object);
    textLabel()->setText(item ? item->text() + kSingleOrderTitleTail : std::string());
    detailTextLabel()->setText(item ? item->subtitle() : std::string());
    pictureView_->setUrlPath(QDTraceCellParts::orderPictureURL(item ? item->imageURL() : std::string()));
    auto single = std::dynamic_pointer_cast<QDTraceSingleOrderItem>(object);
    // Only a QDTraceSingleOrderItem can ask for the frame; any other subtitle item shows unframed
    // with the 0 top.
    needBorder_ = single && single->needBorder();
    QDTraceCellParts::setFramed(*contentView(), needBorder_);
    setNeedsLayout();
}

void QDTraceSingleOrderCell::layoutSubviews() {
    TableSubtitleItemCell::layoutSubviews();
    // Example: framed puts the picture at (12, 12), the title at (68, 10, 220, 30) and the detail
    // at (68, 40, 220, 15); unframed moves all up 12, so the title starts at y -2 and the detail
    // at 28.
    const double top = needBorder_ ? kSingleOrderFramedTop : 0;
    const double side = QDTraceCellParts::kOrderPictureSide;
    pictureView_->setFrame(CGRectMake(kSingleOrderPictureX, top, side, side));
    const CGRect title = CGRectMake(kSingleOrderTextX, top - 2, kSingleOrderTextWidth, kSingleOrderTitleHeight);
    textLabel()->setFrame(title);
    detailTextLabel()->setFrame(
        CGRectMake(kSingleOrderTextX, CGRectGetMaxY(title), kSingleOrderTextWidth, kSingleOrderDetailHeight));
}

// Uses the same border test as setObject, so a framed row gets 70 and any other object 58.
double QDTraceSingleOrderCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDTraceSingleOrderItem>(object);
    return item && item->needBorder() ? kFramedRowHeight : kRowHeight;
}
