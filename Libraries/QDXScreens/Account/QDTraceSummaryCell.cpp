/*
 * Shows the trade block's summary in two styled labels. The constructor builds both labels, and
 * setObject fills them from the item's markup. The labels keep the fixed frames given here.
 */
#include "QDTraceSummaryCell.h"

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"
#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDTraceSummaryCell)

namespace {

// Clear background lets the clear content view show through; frame and alignment are the only
// differences between the two labels.
std::shared_ptr<StyledTextLabel> summaryLabel(const CGRect& frame, UITextAlignment alignment) {
    auto label = std::make_shared<StyledTextLabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

QDTraceSummaryCell::QDTraceSummaryCell() {
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    priceLabel_ = summaryLabel(CGRectMake(12, 9, 220, 20), UITextAlignmentLeft);
    countLabel_ = summaryLabel(CGRectMake(220, 11, 70, 16), UITextAlignmentRight);
    contentView()->addSubview(priceLabel_);
    contentView()->addSubview(countLabel_);
}

void QDTraceSummaryCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    // The styled labels show the item; the plain labels would show its markup.
    TableLinkedItemCell::setObject(object);
    // Any caption item fills the labels; any other object clears both of them.
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    priceLabel_->setHtml(item ? item->caption() : std::string());
    countLabel_->setHtml(item ? item->text() : std::string());
}
