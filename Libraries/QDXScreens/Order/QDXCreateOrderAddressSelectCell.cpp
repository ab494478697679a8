/*
 * Subtitle-style address row. The constructor sets the fonts and the grey subtitle colour.
 * setObject copies the title and subtitle from a QDXCreateOrderAddressSelectItem, and
 * layoutSubviews then gives both labels one left edge and one width.
 */
#include "QDXCreateOrderAddressSelectCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCreateOrderAddressSelectCell)

QDXCreateOrderAddressSelectCell::QDXCreateOrderAddressSelectCell() : QDTableViewCell(UITableViewCellStyleSubtitle) {
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    detailTextLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    detailTextLabel()->setTextColor(UIColor::colorWithRedGreenBlueAlpha(134 / 255.0, 134 / 255.0, 134 / 255.0, 1));
}

void QDXCreateOrderAddressSelectCell::setObject(std::shared_ptr<NSObject> object) {
    QDTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectItem>(object);
    // Any object that is not an address item clears both labels, so a reused row keeps no old
    // text.
    textLabel()->setText(item ? item->title() : std::string());
    detailTextLabel()->setText(item ? item->subtitle() : std::string());
    // The label frames are set in layout, so new text is followed by a relayout request.
    setNeedsLayout();
}

void QDXCreateOrderAddressSelectCell::layoutSubviews() {
    // The base layout runs first, and only x and width are changed afterwards, keeping its y and
    // height.
    QDTableViewCell::layoutSubviews();
    // For example, a content view 320 wide gives both labels a width of 260, starting at x 20.
    const double width = contentView()->bounds().size.width - kLabelWidthLoss;
    for (const auto& label : {textLabel(), detailTextLabel()}) {
        CGRect frame = label->frame();
        frame.origin.x = kLabelX;
        frame.size.width = width;
        label->setFrame(frame);
    }
}
