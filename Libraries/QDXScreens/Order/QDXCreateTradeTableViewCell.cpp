/*
 * Holds the behaviour shared by all order-form node rows. setObject takes both the item and its
 * node from the row object and lets the subclass refresh its views. drawRect paints the item's
 * separator lines, and sendToDelegate forwards the buyer's changes by selector name. Subclasses
 * fill their views in refreshDisplay, using showChoice or showSingleChoice.
 */
#include "QDXCreateTradeTableViewCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeInput.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeSingleChoiceNode.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXCreateTradeTableViewCell)

QDXCreateTradeTableViewCell::QDXCreateTradeTableViewCell(UITableViewCellStyle style) : TableViewCell(style) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    textLabel()->setBackgroundColor(UIColor::clearColor());
    // Only value-1 cells get the blue detail colour, and only when they have a detail label.
    if (style == UITableViewCellStyleValue1 && detailTextLabel())
        detailTextLabel()->setTextColor(QDXStyleSheet::globalColor("blueTextColor"));
}

QDXCreateTradeTableViewCell::~QDXCreateTradeTableViewCell() { delegate_ = nullptr; }

// An item yields its node and a bare node is returned as itself; any other object gives null.
QDCreateTradeNodePtr QDXCreateTradeTableViewCell::nodeOfObject(const std::shared_ptr<NSObject>& object) {
    if (auto item = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(object)) return item->node();
    return std::dynamic_pointer_cast<QDCreateTradeNodeType>(object);
}

void QDXCreateTradeTableViewCell::setType(QDCreateTradeNodePtr node) {
    // The same node causes no refresh, so a change inside the node needs refreshDisplay to be
    // called directly.
    if (node == type_) return;
    type_ = std::move(node);
    refreshDisplay();
}

void QDXCreateTradeTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    // A bare node leaves nodeItem null, which makes drawRect skip all separator lines.
    nodeItem_ = std::dynamic_pointer_cast<QDXCreateOrderNodeItem>(object);
    type_ = nodeOfObject(object);
    refreshDisplay();
    // The redraw repaints the separators, whose style may differ from the row this reused cell
    // showed before.
    setNeedsDisplay();
}

std::string QDXCreateTradeTableViewCell::nodeName() const {
    return type_ ? QDDataItem::textOrEmpty(type_->name) : std::string();
}

void QDXCreateTradeTableViewCell::showChoice(const std::string& detail, bool hasChoices) {
    textLabel()->setText(nodeName());
    if (detailTextLabel()) detailTextLabel()->setText(detail);
    setAccessoryType(hasChoices ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone);
}

void QDXCreateTradeTableViewCell::showSingleChoice() {
    auto* choice = dynamic_cast<QDCreateTradeSingleChoiceNode*>(type_.get());
    auto chosen = choice ? choice->selectedCell() : nullptr;
    // The disclosure indicator appears only when the node has cells to choose from; with nothing
    // chosen the detail stays empty.
    showChoice(chosen ? QDDataItem::textOrEmpty(chosen->name) : std::string(), choice && !choice->cell.empty());
}

void QDXCreateTradeTableViewCell::sendToDelegate(std::string_view selector, const std::shared_ptr<NSObject>& sender) {
    auto delegate = delegate_.lock();
    // If the delegate is gone or lacks the selector, the change is dropped without notice.
    if (!delegate || !delegate->respondsToSelector(selector)) return;
    auto node = type_;  // the delegate may give the cell another row meanwhile
    delegate->performSelectorWithObjectWithObject(selector, Value(sender), Value(node));
}

void QDXCreateTradeTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    CGRect frame = textLabel()->frame();
    // Only the text label's x is pinned to 20; its width and height stay as the base laid them
    // out.
    frame.origin.x = kTextLabelX;
    textLabel()->setFrame(frame);
}

void QDXCreateTradeTableViewCell::drawRect(const CGRect& rect) {
    TableViewCell::drawRect(rect);
    if (!nodeItem_) return;
    const int32_t style = nodeItem_->style();
    const bool top = style == QDTableItem::kStyleTop || style == QDTableItem::kStyleTopAndBottom;
    const bool bottom = style == QDTableItem::kStyleBottom || style == QDTableItem::kStyleTopAndBottom;
    CGContext* context = UIGraphicsGetCurrentContext();
    auto colour = QDXStyleSheet::globalColor("gray230Color");
    // Style 3 or any other value, a missing context or a missing grey draws nothing beyond the
    // base.
    if ((!top && !bottom) || !context || !colour) return;
    const CGSize size = bounds().size;
    context->setFillColor(colour->CGColor());
    if (top) context->fillRect(CGRectMake(0, 0, size.width, kSeparatorThickness));
    // Example: a 320 by 50 row with style 2 fills y 0 to 1 and y 49 to 50 across all 320 points.
    if (bottom) context->fillRect(CGRectMake(0, size.height - kSeparatorThickness, size.width, kSeparatorThickness));
}

double QDXCreateTradeTableViewCell::tableViewRowHeightForObject(UITableView*,
                                                                const std::shared_ptr<NSObject>& object) const {
    auto node = nodeOfObject(object);
    // The class match is exact, so a subclass of the input node gets a row of 50, not 60.
    return node && node->isMemberOfClass(QDCreateTradeNodeTypeInput::staticClass()) ? kInputRowHeight : kRowHeight;
}
