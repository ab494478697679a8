/*
 * Places an image item's picture at the left margin, vertically centred, and pushes the wrapped
 * text label past it. pictureSize is the one source of the picture's size for both layout and row
 * height, so the two agree. setObject decides whether the picture shows, layoutSubviews places it
 * only when it does, and prepareForReuse drops the loaded image before the cell takes another
 * item.
 */
#include "Platform/TableFramework/Cells/TableImageItemCell.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableImageItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableImageItemCell)

namespace {
// The size comes from the first ImageStyle in the item's image style when that has a positive
// width, else from the default image, else a fixed 34 by 34 when only a URL is given, else zero.
CGSize pictureSize(const TableImageItem& item) {
    if (auto style = item.imageStyle())
        if (auto image = style->firstStyle<ImageStyle>(); image && image->size().width > 0) return image->size();
    if (item.defaultImage()) return item.defaultImage()->size();
    return item.imageURL().empty() ? CGSizeZero : CGSizeMake(34, 34);
}
}  // namespace

TableImageItemCell::TableImageItemCell() {
    image_ = std::make_shared<RemoteImageView>();
    image_->setContentMode(UIViewContentModeScaleAspectFit);
    image_->setHidden(true);
    contentView()->addSubview(image_);
}

void TableImageItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableImageItem>(object);
    if (!item) return;
    // Hidden only when the item has neither URL nor default image; layoutSubviews then leaves the
    // text label where the base put it.
    image_->setHidden(item->imageURL().empty() && !item->defaultImage());
    image_->setDefaultImage(item->defaultImage());
    image_->setUrlPath(item->imageURL());
    setNeedsLayout();
}

void TableImageItemCell::prepareForReuse() {
    TableTextItemCell::prepareForReuse();
    image_->unsetImage();
}

void TableImageItemCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    auto item = std::dynamic_pointer_cast<TableImageItem>(object());
    if (!item || image_->isHidden()) return;
    const CGRect content = contentView()->bounds();
    const CGSize size = pictureSize(*item);
    // Vertically centred: a 34-point picture in a 44-point content view gets y = floor(10 / 2) =
    // 5.
    image_->setFrame(CGRectMake(kMargin, std::floor((content.size.height - size.height) / 2), size.width, size.height));
    CGRect f = textLabel()->frame();
    const double left = kMargin + size.width + kMargin;
    // Only a label that would overlap is moved: with a 34-point picture, left is 10 + 34 + 10 =
    // 54, so a label at x 15 with width 250 becomes x 54 with width 211; the width never goes
    // below zero.
    if (f.origin.x < left) {
        f.size.width = std::max(0.0, f.size.width - (left - f.origin.x));
        f.origin.x = left;
        textLabel()->setFrame(f);
    }
}

double TableImageItemCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableImageItem>(object);
    if (!item) return TableTextItemCell::tableViewRowHeightForObject(tableView, object);
    // The row is tall enough for the text and for the picture with a margin above and below: a
    // 34-point picture asks for at least 54.
    return std::max(TableTextItemCell::tableViewRowHeightForObject(tableView, object),
                    pictureSize(*item).height + 2 * kMargin);
}
