/*
 * Shows a subtitle item: text in the table font, up to two subtitle lines, and an optional square
 * picture at the left, loaded from the image URL with the default image meanwhile. Layout sizes
 * the picture to the row and pushes both labels past it; the row height reserves the same room.
 */
#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableSubtitleItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableSubtitleItemCell)

TableSubtitleItemCell::TableSubtitleItemCell() : TableLinkedItemCell(UITableViewCellStyleSubtitle) {
    auto sheet = DefaultStyleSheet::current();
    textLabel()->setFont(sheet->tableFont());
    if (detailTextLabel()) {
        detailTextLabel()->setFont(sheet->font());
        detailTextLabel()->setTextColor(sheet->tableSubTextColor());
        detailTextLabel()->setNumberOfLines(2);
    }
    image_ = std::make_shared<RemoteImageView>();
    image_->setContentMode(UIViewContentModeScaleAspectFill);
    image_->setClipsToBounds(true);
    image_->setHidden(true);
    contentView()->addSubview(image_);
}

void TableSubtitleItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object);
    if (!item) return;
    textLabel()->setText(item->text());
    if (detailTextLabel()) detailTextLabel()->setText(item->subtitle());
    // A default image alone is enough to show the picture.
    const bool picture = !item->imageURL().empty() || item->defaultImage();
    image_->setHidden(!picture);
    image_->setDefaultImage(item->defaultImage());
    image_->setUrlPath(item->imageURL());
    setNeedsLayout();
}

void TableSubtitleItemCell::prepareForReuse() {
    TableLinkedItemCell::prepareForReuse();
    // Drops the previous row's image so it does not show while the next one loads.
    image_->unsetImage();
}

void TableSubtitleItemCell::layoutSubviews() {
    TableLinkedItemCell::layoutSubviews();
    if (image_->isHidden()) return;
    const CGRect content = contentView()->bounds();
    // At most 50 points, shrinking to the row less one margin: a 70-point row gives 50 at y 10, a
    // 44-point row 34 at y 5.
    const double size = std::min(kImageSize, content.size.height - kMargin);
    image_->setFrame(CGRectMake(kMargin, (content.size.height - size) / 2, size, size));
    const double shift = kMargin + size;
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        if (!label) continue;
        CGRect f = label->frame();
        // Only labels starting left of the picture plus a margin move: with a 50-point picture
        // they start at x 70, losing the width they moved, never below zero.
        if (f.origin.x < shift + kMargin) {
            const double dx = shift + kMargin - f.origin.x;
            f.origin.x += dx;
            f.size.width = std::max(0.0, f.size.width - dx);
            label->setFrame(f);
        }
    }
}

double TableSubtitleItemCell::tableViewRowHeightForObject(UITableView* tableView,
                                                          const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableSubtitleItem>(object);
    if (!item) return TableLinkedItemCell::tableViewRowHeightForObject(tableView, object);
    auto sheet = DefaultStyleSheet::current();
    double width = contentWidthForTableView(tableView);
    const bool picture = !item->imageURL().empty() || item->defaultImage();
    if (picture) width -= kImageSize + kMargin;
    double h = sheet->tableFont()->lineHeight();
    if (!item->subtitle().empty()) h += heightOfText(item->subtitle(), *sheet->font(), width, 2);
    // A 20-point text line and two 16-point subtitle lines give 52, so 72 with margins; a one-line
    // item with a picture still gets 50 + 20 = 70.
    if (picture) h = std::max(h, kImageSize);
    return std::max(kDefaultRowHeight, h + 2 * kMargin);
}
