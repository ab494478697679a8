/*
 * A table row cell that builds its subviews once in build and fills them from the item in
 * setObject. It places them in layoutSubviews and restyles them on selection. setSelectedAnimated
 * swaps the title colour and icon, then calls setHighlightedAnimated, which puts in or takes out a
 * darkening background view. The badge is added to the cell itself, not its contentView, and is
 * kept at the cell's right edge.
 */
#include "Libraries/QDUI/Views/QDXMyQuendaListCell.h"

#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXMyQuendaListCell)

namespace {
// 252 of 255 on each channel, the same grey that QDXStyleSheet::backgroundColor builds.
constexpr double kMyQuendaCellBackground = 252.0 / 255.0;
}  // namespace

QDXMyQuendaListCell::QDXMyQuendaListCell() { build(); }

QDXMyQuendaListCell::QDXMyQuendaListCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    build();
}

void QDXMyQuendaListCell::build() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(kMyQuendaCellBackground, kMyQuendaCellBackground,
                                                           kMyQuendaCellBackground, 1));
    listImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kImageSide, kImageSide));
    listImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    // A placeholder size. setObject sizes the label to its text, and layoutSubviews only moves it.
    listTitleLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, 20, 20));
    listTitleLabel_->setBackgroundColor(UIColor::clearColor());
    listTitleLabel_->setTextColor(QDXStyleSheet::globalColor("text136Color"));
    listTitleLabel_->setFont(QDXStyleSheet::globalFont("normalFont"));
    listTitleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin);
    contentView()->addSubview(listImageView_);
    contentView()->addSubview(listTitleLabel_);

    badgeView_ = std::make_shared<QDNotificationCountView>();
    badgeView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    CGRect badge = badgeView_->frame();
    // This x comes from the contentView width at build time. layoutSubviews computes x again from
    // the cell's bounds, while y stays at kBadgeTop.
    badge.origin = CGPointMake(contentView()->bounds().size.width - badge.size.width - kBadgeRightMargin, kBadgeTop);
    badgeView_->setFrame(badge);
    addSubview(badgeView_);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
}

void QDXMyQuendaListCell::setObject(std::shared_ptr<NSObject> object) {
    // A pointer comparison. The same object again returns before touching any view; a different
    // object with equal content is shown again.
    if (object == this->object()) return;
    TableViewCell::setObject(object);
    // An object that is not a QDXMyQuendaListItem, or a null one, leaves item_ null and clears the
    // icon, title and badge.
    item_ = std::dynamic_pointer_cast<QDXMyQuendaListItem>(object);
    listImageView_->setImage(item_ ? item_->image() : nullptr);
    listTitleLabel_->setText(item_ ? item_->title() : std::string());
    listTitleLabel_->sizeToFit();
    setbadgeName(item_ ? item_->badgeNotificationName() : std::nullopt);
    setNeedsDisplay();
    setNeedsLayout();
    // Lays out immediately after marking, so the newly sized title is in place before setObject
    // returns.
    layoutIfNeeded();
}

void QDXMyQuendaListCell::setbadgeName(const std::optional<std::string>& name) {
    badgeView_->setNotifyName(name.value_or(std::string()));
}

void QDXMyQuendaListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    listImageView_->setFrame(CGRectMake(kImageX, kContentY, kImageSide, kImageSide));
    CGRect title = listTitleLabel_->frame();
    title.origin = CGPointMake(kTitleX, kContentY);
    listTitleLabel_->setFrame(title);
    CGRect badge = badgeView_->frame();
    badge.origin.x = bounds().size.width - badge.size.width - kBadgeRightMargin;
    badgeView_->setFrame(badge);
}

void QDXMyQuendaListCell::setSelectedAnimated(bool selected, bool animated) {
    // The deselected colour is gray177Color, while build sets text136Color. After the first
    // selection call the title keeps gray177Color when not chosen.
    listTitleLabel_->setTextColor(selected ? UIColor::whiteColor() : QDXStyleSheet::globalColor("gray177Color"));
    listImageView_->setImage(item_ ? (selected ? item_->highlightedImage() : item_->image()) : nullptr);
    // Selecting also highlights, so a chosen row keeps the darkened background until it is
    // deselected.
    setHighlightedAnimated(selected, animated);
    TableViewCell::setSelectedAnimated(selected, animated);
}

void QDXMyQuendaListCell::setHighlightedAnimated(bool highlighted, bool animated) {
    if (highlighted) {
        if (!highlightedBackgroundView_) {
            // Made on the first highlight with the bounds at that moment, then reused for every
            // later highlight. The fill is black at kPressedAlpha (0.1).
            highlightedBackgroundView_ = std::make_shared<UIView>(bounds());
            highlightedBackgroundView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kPressedAlpha));
        }
        setBackgroundView(highlightedBackgroundView_);
    } else {
        setBackgroundView(nullptr);
    }
    TableViewCell::setHighlightedAnimated(highlighted, animated);
}
