/*
 * Draws QDTableItem rows. setObject keeps the item, schedules a redraw, and shows or hides the
 * checked mark. drawRect paints the separator lines the item's style names. layoutSubviews
 * re-centres a visible mark. The mark view is created once and reused across items.
 */
#include "Libraries/QDUI/Views/QDTableViewCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDTableViewCell)

namespace {

constexpr const char* kCheckedMarkImageURL = "bundle://custom_cell_selected_icon.png";
constexpr double kSeparatorLineThickness = 1;

}  // namespace

void QDTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    // A non-QDTableItem object leaves item_ null, which hides the mark and makes drawRect draw no
    // lines.
    item_ = std::dynamic_pointer_cast<QDTableItem>(object);
    // The lines depend on the new item's style, so the cell must redraw.
    setNeedsDisplay();
    if (item_ && item_->checked()) {
        if (!checkedImage_) {
            checkedImage_ = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kCheckedMarkImageURL));
            // Placed at once from the content view's current bounds, before any later layout
            // re-centres it.
            placeCheckedImage();
            checkedImage_->setBackgroundColor(UIColor::clearColor());
            contentView()->addSubview(checkedImage_);
        }
        checkedImage_->setHidden(false);
    } else if (checkedImage_) {
        checkedImage_->setHidden(true);
    }
}

void QDTableViewCell::placeCheckedImage() {
    const CGSize content = contentView()->bounds().size;
    const auto& image = checkedImage_->image();
    const CGSize size = image ? image->size() : CGSizeZero;
    // Example: content 300 x 46 and a 20 x 20 image give x 300 - 20 - 20 = 260 and y floor(26 / 2)
    // = 13; without an image the mark is zero-sized.
    checkedImage_->setFrame(CGRectMake(content.width - kCheckedMarkRightMargin - size.width,
                                       std::floor((content.height - size.height) / 2), size.width, size.height));
}

void QDTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (checkedImage_ && !checkedImage_->isHidden()) placeCheckedImage();
}

void QDTableViewCell::drawRect(const CGRect& rect) {
    TableViewCell::drawRect(rect);
    if (!item_) return;
    const int32_t style = item_->style();
    // kStyleNone and any value outside 0 to 2 fall through to no lines.
    const bool top = style == QDTableItem::kStyleTop || style == QDTableItem::kStyleTopAndBottom;
    const bool bottom = style == QDTableItem::kStyleBottom || style == QDTableItem::kStyleTopAndBottom;
    if (!top && !bottom) return;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const double width = bounds().size.width, height = bounds().size.height;
    auto dark = QDXStyleSheet::globalColor("darkSegmentLineColor");
    auto grey = QDXStyleSheet::globalColor("graySegmentLineColor");
    auto fillLine = [&](const std::shared_ptr<UIColor>& colour, double y) {
        // A missing style-sheet colour skips only that line.
        if (!colour) return;
        context->setFillColor(colour->CGColor());
        context->fillRect(CGRectMake(0, y, width, kSeparatorLineThickness));
    };
    if (top) {
        fillLine(dark, 0);
        fillLine(grey, 1);
    }
    if (bottom) {
        // Example: in a 46-high row the bottom lines fill y 44 (dark) and 45 (grey).
        fillLine(dark, height - 2);
        fillLine(grey, height - 1);
    }
}

double QDTableViewCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
