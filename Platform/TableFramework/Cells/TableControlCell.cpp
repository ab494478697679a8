/*
 * Hosts one control view in a table cell. The control comes either from a TableControlItem, with a
 * caption to its left, or from a UIView given directly. setObject swaps the control in the content
 * view. layoutSubviews places it after the caption, right-aligned and vertically centered. The row
 * height follows the control's own height.
 */
#include "Platform/TableFramework/Cells/TableControlCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(TableControlCell)

TableControlCell::TableControlCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textLabel()->setFont(DefaultStyleSheet::current()->tableFont());
}

void TableControlCell::setObject(std::shared_ptr<NSObject> object) {
    // Returning for the same object keeps the current control from being removed and added again.
    if (object == this->object()) return;
    // The old control is removed only if it is still in this cell's content view; it may since
    // have been added elsewhere.
    if (control_ && control_->superviewPointer() == contentView().get()) control_->removeFromSuperview();
    control_.reset();
    TableViewCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<TableControlItem>(object)) {
        textLabel()->setText(item->caption());
        control_ = item->control();
    } else if (auto view = std::dynamic_pointer_cast<UIView>(object)) {
        textLabel()->setText("");
        control_ = view;
    }
    if (control_) contentView()->addSubview(control_);
    setNeedsLayout();
}

void TableControlCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!control_) return;
    const CGRect content = contentView()->bounds();
    double captionRight = kMargin;
    if (!textLabel()->text().empty()) {
        const CGSize caption = sizeWithFont(textLabel()->text(), *textLabel()->font());
        textLabel()->setFrame(CGRectMake(kMargin, 0, caption.width, content.size.height));
        captionRight = kMargin + caption.width + kMargin;
    }
    CGRect f = control_->frame();
    // A control without a width fills the space between the caption and the right margin; one
    // without a height gets up to 30 points.
    if (f.size.width <= 0) f.size.width = std::max(0.0, content.size.width - captionRight - kMargin);
    if (f.size.height <= 0) f.size.height = std::min(content.size.height, 30.0);
    // Right-aligned, but never overlapping the caption. If kMargin were 10, a 320×44 content with
    // an 80-point caption gives captionRight 100. A sizeless control then gets width 210, height
    // 30, x 100 and y 7.
    f.origin.x = std::max(captionRight, content.size.width - kMargin - f.size.width);
    f.origin.y = std::floor((content.size.height - f.size.height) / 2);
    control_->setFrame(f);
}

double TableControlCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const {
    std::shared_ptr<UIView> control;
    if (auto item = std::dynamic_pointer_cast<TableControlItem>(object)) control = item->control();
    else control = std::dynamic_pointer_cast<UIView>(object);
    // Without a control the height is the default row height.
    const double h = control ? control->frame().size.height + 2 * kMargin : 0;
    return std::max(kDefaultRowHeight, h);
}
