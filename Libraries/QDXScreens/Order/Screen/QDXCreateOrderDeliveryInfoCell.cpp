/*
 * Lays out the postage row. The caption and the chosen postage beneath it both start at x 20, a
 * 1-point line runs across the top of the cell, and each object that is set decides whether the
 * disclosure indicator shows.
 */
#include "QDXCreateOrderDeliveryInfoCell.h"

#include <algorithm>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDXCreateOrderDeliveryInfoItem.h"
#include "QDXCreateOrderLines.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderDeliveryInfoCell)

QDXCreateOrderDeliveryInfoCell::QDXCreateOrderDeliveryInfoCell() {
    if (auto detail = detailTextLabel()) detail->setTextColor(QDXStyleSheet::globalColor("blueTextColor"));
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    // The line is made at the cell's width at creation time; the flexible-width mask keeps it full
    // width as the cell resizes.
    auto line = QDXCreateOrderLines::lineViewWithFrame(CGRectMake(0, 0, bounds().size.width, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    addSubview(line);
}

void QDXCreateOrderDeliveryInfoCell::setObject(std::shared_ptr<NSObject> object) {
    TableSettingsItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDXCreateOrderDeliveryInfoItem>(object);
    // Any object that is not a delivery item gets no indicator.
    setAccessoryType(item && item->hasMorePostage ? UITableViewCellAccessoryDisclosureIndicator
                                                  : UITableViewCellAccessoryNone);
}

void QDXCreateOrderDeliveryInfoCell::layoutSubviews() {
    TableSettingsItemCell::layoutSubviews();
    CGRect text = textLabel()->frame();
    text.origin.x = kLabelX;
    textLabel()->setFrame(text);
    // The chosen postage stands under its caption, its right edge kept.
    if (auto detail = detailTextLabel()) {
        CGRect value = detail->frame();
        // The width shrinks by as much as the left edge moves, so the right edge stays put. For
        // example, x 100 and width 200 become x 20 and width 280, and the right edge stays at 300.
        // The width stops at 0 rather than going negative.
        value.size.width = std::max(0.0, value.size.width - (kLabelX - value.origin.x));
        value.origin.x = kLabelX;
        detail->setFrame(value);
    }
}
