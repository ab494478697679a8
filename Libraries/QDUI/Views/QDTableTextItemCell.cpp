/*
 * Styles text rows. The constructor fixes the label's look and adds the separator. setObject fills
 * in the text and picks the arrow accessory for each new item. layoutSubviews insets the label and
 * puts the separator at y 51.
 */
#include "Libraries/QDUI/Views/QDTableTextItemCell.h"

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTableTextItemCell)

namespace {

constexpr CGRect kTextCellAccessoryFrame{{0, 0}, {20, 16}};
constexpr CGRect kTextCellArrowFrame{{0, 0}, {10, 16}};
constexpr const char* kTextCellArrowImageName = "user_image_accessory";

// A clear 20 x 16 holder with the 10 x 16 arrow image at its left, leaving 10 points of space on
// the right.
std::shared_ptr<UIView> textCellArrowAccessory() {
    auto accessory = std::make_shared<UIView>(kTextCellAccessoryFrame);
    accessory->setBackgroundColor(UIColor::clearColor());
    accessory->addSubview(UIImageViewQDAdditions::initWithFrameImageName(kTextCellArrowFrame, kTextCellArrowImageName));
    return accessory;
}

}  // namespace

QDTableTextItemCell::QDTableTextItemCell() : TableTextItemCell(UITableViewCellStyleValue2) {
    setSelectedBackgroundView(QDTableCellParts::selectedBackgroundView(*this));
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    textLabel()->setTextColor(UIColor::blackColor());
    textLabel()->setHighlightedTextColor(UIColor::blackColor());
    textLabel()->setTextAlignment(UITextAlignmentLeft);
    separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this);
}

void QDTableTextItemCell::setObject(std::shared_ptr<NSObject> object) {
    // Same object: text, font and accessory keep their values.
    if (object == this->object()) return;
    TableTextItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<TableTextItem>(object);
    // A non-text object clears the label and, below, gets no arrow.
    textLabel()->setText(item ? item->text() : "");
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    // A reused cell drops the arrow of the row it showed before.
    setAccessoryView(item && item->hasTapTarget() ? textCellArrowAccessory() : nullptr);
}

void QDTableTextItemCell::layoutSubviews() {
    TableTextItemCell::layoutSubviews();
    textLabel()->setFrame(QDTableCellParts::insetTextLabelFrame(*this));
    // The separator sits at the fixed 51 whatever the cell's real height.
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(QDTableCellParts::kSeparatorRowHeight));
}

double QDTableTextItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    // Every row is 51 high, whatever the object.
    return kRowHeight;
}
