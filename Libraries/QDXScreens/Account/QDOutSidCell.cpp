/*
 * Draws a framed white row whose text sits in a read-only text view rather than in the cell's
 * label, and the label is emptied on each new object.
 */
#include "QDOutSidCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDTraceCellParts.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"

QD_IMPLEMENT_CLASS(QDOutSidCell)

QDOutSidCell::QDOutSidCell() : TableTextItemCell(UITableViewCellStyleValue2) {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    layer()->setBorderWidth(QDTraceCellParts::kBorderWidth);
    // Without that style colour the layer keeps its default border colour.
    if (auto grey = QDXStyleSheet::globalColor("grayBorderLineColor")) layer()->setBorderColor(grey->CGColor());
    textView_ = QDTraceCellParts::readOnlyTextView(CGRectMake(5, 9, 310, 30), QDXStyleSheet::globalFont("littleFont"),
                                                   QDXStyleSheet::globalColor("light136GrayColor"));
    contentView()->addSubview(textView_);
}

void QDOutSidCell::setObject(std::shared_ptr<NSObject> object) {
    // The same object again returns before the base call, so the text is not set again.
    if (object == this->object()) return;
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableTextItem>(object);
    // A null object or one that is not a text item shows empty text.
    textView_->setText(item ? item->text() : std::string());
    textLabel()->setText("");
}
