/*
 * Styles a subtitle cell as the address row. The constructor sets the fonts, the detail colour,
 * the indicator and a 1-point top line. setObject sets the indicator again for every object.
 * layoutSubviews moves both labels after the base layout.
 */
#include "QDXCreateOrderAddressInfoCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDXCreateOrderLines.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderAddressInfoCell)

QDXCreateOrderAddressInfoCell::QDXCreateOrderAddressInfoCell() {
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    if (auto detail = detailTextLabel()) {
        detail->setFont(QDXStyleSheet::globalFont("smallFont"));
        detail->setTextColor(
            UIColor::colorWithRedGreenBlueAlpha(kSubtitleGrey / 255, kSubtitleGrey / 255, kSubtitleGrey / 255, 1));
    }
    setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    // The line takes the cell's width at construction, and the flexible width below keeps it
    // spanning the cell when that width changes.
    auto line = QDXCreateOrderLines::lineViewWithFrame(CGRectMake(0, 0, bounds().size.width, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    addSubview(line);
}

void QDXCreateOrderAddressInfoCell::setObject(std::shared_ptr<NSObject> object) {
    TableSubtitleItemCell::setObject(std::move(object));
    setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
}

void QDXCreateOrderAddressInfoCell::layoutSubviews() {
    TableSubtitleItemCell::layoutSubviews();
    CGRect text = textLabel()->frame();
    // Only the origin moves: x to 20 and y rounded down, so a y of 11.5 becomes 11.
    text.origin = CGPointMake(kLabelX, std::floor(text.origin.y));
    textLabel()->setFrame(text);
    if (auto detail = detailTextLabel()) {
        CGRect frame = detail->frame();
        frame.origin = CGPointMake(kLabelX, std::floor(frame.origin.y));
        // The detail keeps the width the base gave it, less 10, so its right end pulls in by the
        // same amount.
        frame.size.width -= kDetailWidthLoss;
        detail->setFrame(frame);
    }
}
