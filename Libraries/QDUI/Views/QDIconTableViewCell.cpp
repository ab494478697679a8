/*
 * Builds the icon cell once per construction, shows an item's pictures when given an object, and
 * keeps the icon centred in each layout. The push and pop animations move the icon off and back
 * onto the centre and track the selected or normal state in cellStatus_.
 */
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"

#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDIconTableViewCell)

namespace {

constexpr double kIconCellIconSide = 40;
constexpr double kIconCellMarkerWhite = 228.0 / 255.0;

CGSize iconCellImageSize(const std::shared_ptr<UIImage>& image) { return image ? image->size() : CGSizeZero; }

}  // namespace

QDIconTableViewCell::QDIconTableViewCell() { build(); }

QDIconTableViewCell::QDIconTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    build();
}

// Runs from both constructors. The icon view starts 40 x 40 with the style's background colour
// until the first layout sizes it to its image.
void QDIconTableViewCell::build() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    iconImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kIconCellIconSide, kIconCellIconSide));
    iconImageView_->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    iconImageView_->setContentMode(UIViewContentModeCenter);

    loadingImageView_ = std::make_shared<UIImageView>(CGRectZero);
    loadingImageView_->setContentMode(UIViewContentModeCenter);
    loadingImageView_->setBackgroundColor(UIColor::clearColor());
    loadingImageView_->setHidden(true);

    const CGRect icon = iconImageView_->frame();
    // Starting frame only, e.g. x 0 and y (40 - 3) / 2 = 18.5 against the 40-point icon;
    // layoutSubviews moves the marker to the icon's left edge.
    leftLineView_ = std::make_shared<UIView>(
        CGRectMake(icon.origin.x, (icon.size.height - kMarkerHeight) / 2, kMarkerWidth, kMarkerHeight));
    leftLineView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    leftLineView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kIconCellMarkerWhite, 1));

    // The marker lies under the icon.
    contentView()->addSubview(leftLineView_);
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(loadingImageView_);
    cellStatus_ = kCellStatusNormal;
}

// Any object that is not a QDIconTableItem leaves iconItem_ nil and clears both pictures. The
// layout runs at once, so the icon is centred before the cell is shown.
void QDIconTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableViewCell::setObject(object);
    iconItem_ = std::dynamic_pointer_cast<QDIconTableItem>(object);
    iconImageView_->setImage(iconItem_ ? iconItem_->iconImage() : nullptr);
    loadingImageView_->setImage(iconItem_ ? iconItem_->loadingImage() : nullptr);
    setNeedsLayout();
    layoutIfNeeded();
}

void QDIconTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    const CGSize icon = iconCellImageSize(iconImageView_->image());
    // Sizes the icon to its image and centres it in the content view, e.g. content 320 x 72 and a
    // 30 x 30 image give (145, 21).
    iconImageView_->setFrame(
        CGRectMake((content.width - icon.width) / 2, (content.height - icon.height) / 2, icon.width, icon.height));
    // By bounds and centre: the loading picture may still be turned.
    const CGSize loading = iconCellImageSize(loadingImageView_->image());
    const CGRect cell = bounds();
    loadingImageView_->setBounds(CGRectMake(0, 0, loading.width, loading.height));
    // Centred on the cell's bounds rather than the content view's.
    loadingImageView_->setCenter(CGPointMake(CGRectGetMidX(cell), CGRectGetMidY(cell)));
    const CGRect placed = iconImageView_->frame();
    // Puts the marker at the icon's left edge, 1 point above its middle, e.g. (145, 21 + 15 - 1 =
    // 35), 8 x 3, where the centred icon hides it.
    leftLineView_->setFrame(CGRectMake(placed.origin.x, placed.origin.y + placed.size.height / 2 - 1, kMarkerWidth,
                                       kMarkerHeight));
}

// The blocks hold their own shared pointers to the views. The loading picture is moved by its
// centre, not its frame, because it turns in the same block; the completion hides it again.
void QDIconTableViewCell::animateForPush() {
    if (cellStatus_ == kCellStatusSelected) return;
    cellStatus_ = kCellStatusSelected;
    loadingImageView_->setHidden(false);
    auto icon = iconImageView_;
    auto loading = loadingImageView_;
    UIView::animateWithDurationAnimationsCompletion(
        kAnimationDuration,
        [icon, loading] {
            CGRect frame = icon->frame();
            frame.origin.x += kSelectedShift;
            icon->setFrame(frame);
            CGPoint center = loading->center();
            center.x += kSelectedShift;
            loading->setCenter(center);
            loading->setTransform(CGAffineTransformMakeRotation(kLoadingTurn));
        },
        [loading](bool) { loading->setHidden(true); });
}

// The icon is recentred on the content width read when the block runs. The completion clears the
// turn before setting the frame, so the frame then matches the unturned bounds; only x is
// recentred, and y is kept.
void QDIconTableViewCell::animateForPop() {
    if (cellStatus_ == kCellStatusNormal) return;
    cellStatus_ = kCellStatusNormal;
    auto icon = iconImageView_;
    auto loading = loadingImageView_;
    auto content = contentView();
    UIView::animateWithDurationAnimationsCompletion(
        kAnimationDuration,
        [icon, content] {
            CGRect frame = icon->frame();
            frame.origin.x = (content->bounds().size.width - frame.size.width) / 2;
            icon->setFrame(frame);
        },
        [loading, content](bool) {
            loading->setTransform(CGAffineTransformIdentity);
            CGRect frame = loading->frame();
            frame.origin.x = (content->bounds().size.width - iconCellImageSize(loading->image()).width) / 2;
            loading->setFrame(frame);
        });
}

// Ignores the table and the object.
double QDIconTableViewCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
