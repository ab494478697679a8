/*
 * Builds the address row cell once in the constructor (fonts, colors, hidden check icon,
 * separator). Each setObject then resets reused state and shows the item's text, subtitle and
 * either the default check or an arrow accessory. layoutSubviews pins fixed frames after the base
 * layout, and the row height is fixed whatever the item.
 */
#include "Libraries/QDXScreens/Account/QDAddressItemCell.h"

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDAddressItemCell, b) {
    b.property("statusView", &QDAddressItemCell::statusView, &QDAddressItemCell::setStatusView);
}

QDAddressItemCell::QDAddressItemCell() : TableLinkedItemCell(UITableViewCellStyleValue2) {
    setSelectedBackgroundView(QDTableCellParts::selectedBackgroundView(*this));
    auto text = textLabel();
    text->setFont(QDXStyleSheet::globalFont("normalFont"));
    text->setTextColor(UIColor::blackColor());
    text->setHighlightedTextColor(UIColor::blackColor());
    text->setTextAlignment(UITextAlignmentLeft);
    auto detail = detailTextLabel();
    detail->setFont(QDXStyleSheet::globalFont("littleFont"));
    detail->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    detail->setHighlightedTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    detail->setNumberOfLines(1);
    statusView_ = std::make_shared<UIImageView>(UIImage::imageNamed(kStatusImageName));
    statusView_->setFrame(kStatusFrame);
    statusView_->setHidden(true);
    // The icon sits in the content view at a fixed frame and stays hidden until setObject sees
    // status "1".
    contentView()->addSubview(statusView_);
    separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this);
}

const std::shared_ptr<UILabel>& QDAddressItemCell::subtitleLabel() const { return detailTextLabel(); }

void QDAddressItemCell::setObject(std::shared_ptr<NSObject> object) {
    // Setting the same object again does nothing, so the icon and accessory are not rebuilt on
    // repeated calls.
    if (object == this->object()) return;
    TableLinkedItemCell::setObject(object);
    // A reused cell shows nothing of the address it showed before.
    statusView_->setHidden(true);
    setAccessoryView(nullptr);
    auto item = std::dynamic_pointer_cast<QDAddressItem>(object);
    textLabel()->setText(item ? item->text() : std::string());
    detailTextLabel()->setText(item ? item->subtitle() : std::string());
    if (!item) return;
    // Worked cases: status "1" shows the icon and "0" hides it, both with no arrow; a status of ""
    // or "10" falls to the arrow branch, which draws only when the item has a tap target.
    if (item->status().size() == 1) {
        statusView_->setHidden(item->status() != "1");
        setAccessoryView(nullptr);
        setAccessoryType(UITableViewCellAccessoryNone);
    } else if (item->hasTapTarget()) {
        // A 20 x 16 clear container holds the 10 x 16 arrow at its left edge, so the accessory is
        // wider than the picture.
        auto accessory = std::make_shared<UIView>(CGRectMake(0, 0, kAccessorySize.width, kAccessorySize.height));
        accessory->setBackgroundColor(UIColor::clearColor());
        auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed(kAccessoryImageName));
        arrow->setFrame(kAccessoryImageFrame);
        accessory->addSubview(arrow);
        setAccessoryView(accessory);
        contentView()->setBackgroundColor(UIColor::clearColor());
    }
}

void QDAddressItemCell::layoutSubviews() {
    // Runs after the base layout so the fixed frames here override where the value 2 style placed
    // the labels.
    TableLinkedItemCell::layoutSubviews();
    setBackgroundColor(UIColor::clearColor());
    textLabel()->setFrame(kTextFrame);
    detailTextLabel()->setFrame(kSubtitleFrame);
    // The separator is placed at y 51, the row height, through the style sheet's frame helper.
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(kRowHeight));
}

double QDAddressItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
