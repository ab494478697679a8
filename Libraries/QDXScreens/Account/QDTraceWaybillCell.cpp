/*
 * Shows one trade-block line through a read-only text view built in the constructor. setObject
 * copies the item's text into that view and blanks the cell's label, and layoutSubviews sizes the
 * view from the content view.
 */
#include "QDTraceWaybillCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDTraceCellParts.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"

QD_IMPLEMENT_CLASS(QDTraceWaybillCell)

namespace {
constexpr double kWaybillTextInset = 5;
}  // namespace

QDTraceWaybillCell::QDTraceWaybillCell() : TableTextItemCell(UITableViewCellStyleValue2) {
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    textView_ = QDTraceCellParts::readOnlyTextView(CGRectZero, QDXStyleSheet::globalFont("arialBold12Font"),
                                                   QDXStyleSheet::globalColor("blackColor"));
    contentView()->addSubview(textView_);
}

void QDTraceWaybillCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableTextItem>(object);
    textView_->setText(item ? item->text() : std::string());
    // Cleared after the base call, so anything the base put in the label is gone and only the text
    // view shows the text.
    textLabel()->setText("");
}

void QDTraceWaybillCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // Offset by 5 but sized to the full content; for example, a 320x38 content view gives (5, 5,
    // 320, 38).
    textView_->setFrame(CGRectMake(kWaybillTextInset, kWaybillTextInset, size.width, size.height));
}
