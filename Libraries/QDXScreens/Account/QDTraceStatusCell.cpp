/*
 * Draws the logistics line row. The constructor adds a stretched separator and a hidden arrow.
 * setObject restyles the label and shows the arrow only for a waybill, and layoutSubviews fixes
 * the label frame and puts the arrow near the right edge. shownText_ and shownHaveOutSid_ hold
 * what was last applied.
 */
#include "QDTraceStatusCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "QDTraceCellParts.h"
#include "QDTraceStatusItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTraceStatusCell)

namespace {

constexpr double kStatusSeparatorInsetX = 20, kStatusSeparatorAboveBottom = 4, kStatusSeparatorHeight = 2;
constexpr double kStatusTextX = 20, kStatusTextY = 14, kStatusTextWidth = 728, kStatusTextHeight = 20;
constexpr double kStatusArrowRightMargin = 40;
// The arrow is centred in the upper 48 points of the row.
constexpr double kStatusArrowBandHeight = 48;

}  // namespace

QDTraceStatusCell::QDTraceStatusCell() {
    setSelectedBackgroundView(QDTableCellParts::selectedBackgroundView(*this));
    auto content = contentView();
    // Sizes come from the content view as first made: the mask keeps the separator 20 points in
    // from each side as the width changes, but its y stays where this sets it.
    const CGSize size = content->bounds().size;
    // With no separator image, line stays null and the separator view shows nothing.
    std::shared_ptr<UIImage> line;
    if (auto image = UIImage::imageNamed(kSeparatorImageName))
        line = UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsZero);
    separatorView_ = std::make_shared<UIImageView>(line);
    separatorView_->setFrame(CGRectMake(kStatusSeparatorInsetX, size.height - kStatusSeparatorAboveBottom,
                                        size.width - 2 * kStatusSeparatorInsetX, kStatusSeparatorHeight));
    separatorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    content->addSubview(separatorView_);
    arrowView_ = std::make_shared<UIImageView>(UIImage::imageNamed(kArrowImageName));
    arrowView_->setHidden(true);
    content->addSubview(arrowView_);
}

void QDTraceStatusCell::setObject(std::shared_ptr<NSObject> object) {
    auto item = std::dynamic_pointer_cast<QDTraceStatusItem>(object);
    // The list changes an item's text and waybill flag and reloads its row: the same
    // item is shown again only when it changed since.
    const std::string text = item ? item->text() : std::string();
    const bool haveOutSid = item && item->haveOutSid();
    if (object == this->object() && text == shownText_ && haveOutSid == shownHaveOutSid_) return;
    // Recorded before the base call, so the next comparison sees this item's values.
    shownText_ = text;
    shownHaveOutSid_ = haveOutSid;
    TableTextItemCell::setObject(object);
    // Applied after the base call on every accepted change, so this font, orange and background
    // are what the label ends with.
    auto orange = QDTraceCellParts::rgb(255, 71, 4);
    auto& label = *textLabel();
    label.setFont(QDXStyleSheet::globalFont("smallFont"));
    label.setTextColor(orange);
    label.setHighlightedTextColor(orange);
    label.setBackgroundColor(QDXStyleSheet::globalColor("backgroundTextColor"));
    arrowView_->setHidden(!haveOutSid);
    setNeedsLayout();
}

void QDTraceStatusCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    textLabel()->setFrame(CGRectMake(kStatusTextX, kStatusTextY, kStatusTextWidth, kStatusTextHeight));
    // A missing arrow image gives a zero-size frame at the right margin.
    const CGSize arrow = arrowView_->image() ? arrowView_->image()->size() : CGSizeZero;
    // Example: a 320-wide row and an 8x13 arrow give x = 320 - 8 - 40 = 272 and y = floor((48 -
    // 13) / 2) = 17.
    arrowView_->setFrame(CGRectMake(bounds().size.width - arrow.width - kStatusArrowRightMargin,
                                    std::floor((kStatusArrowBandHeight - arrow.height) / 2), arrow.width,
                                    arrow.height));
}
