/*
 * Builds a cell with two custom buttons and a separator line, and gives the buttons the item's
 * pictures in setObject. Each tap goes through a registered selector to sendToDelegate, which
 * looks up the current item on every tap and performs its Sina or Douban selector on the item's
 * delegate.
 */
#include "Libraries/QDXScreens/Account/QDShareItemCell.h"

#include "Libraries/QDUI/Views/QDTableCellParts.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDShareItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// The buttons' target-actions name these selectors, so they must stay registered under exactly
// these names.
QD_REGISTER_CLASS(QDShareItemCell, b) {
    b.selector("sinaTouched", &QDShareItemCell::sinaTouched);
    b.selector("doubanTouched", &QDShareItemCell::doubanTouched);
}

QDShareItemCell::QDShareItemCell() : TableLinkedItemCell(UITableViewCellStyleDefault) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto makeButton = [this](const CGRect& frame, const char* action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setFrame(frame);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        contentView()->addSubview(button);
        return button;
    };
    sinaBtn_ = makeButton(kSinaButtonFrame, "sinaTouched");
    doubanBtn_ = makeButton(kDoubanButtonFrame, "doubanTouched");
    separatorLineView_ = QDTableCellParts::addSeparatorLineView(*this);
}

void QDShareItemCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableLinkedItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDShareItem>(object);
    textLabel()->setText(item ? item->text : std::string());
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    // An object that is not a share item clears both pictures but leaves the buttons in place.
    sinaBtn_->setBackgroundImageForState(item ? UIImage::imageNamed(item->sinaIconName) : nullptr, UIControlStateNormal);
    doubanBtn_->setBackgroundImageForState(item ? UIImage::imageNamed(item->doubanIconName) : nullptr,
                                           UIControlStateNormal);
}

void QDShareItemCell::sinaTouched() { sendToDelegate(true); }
void QDShareItemCell::doubanTouched() { sendToDelegate(false); }

void QDShareItemCell::sendToDelegate(bool sina) {
    auto item = std::dynamic_pointer_cast<QDShareItem>(object());
    if (!item) return;
    // The item is read at tap time, so a reused cell fires the selector of the item it shows now.
    const std::string& selector = sina ? item->sinaSEL : item->doubanSEL;
    // Nothing happens once the weakly held delegate is gone, or when the item has no selector for
    // that button.
    if (auto delegate = item->shareDelegate(); delegate && !selector.empty()) delegate->performSelector(selector);
}

void QDShareItemCell::layoutSubviews() {
    TableLinkedItemCell::layoutSubviews();
    textLabel()->setFrame(QDTableCellParts::insetTextLabelFrame(*this));
    // The separator's y comes from the row height, 51, and is set on every layout pass.
    separatorLineView_->setFrame(QDXStyleSheet::globalSeparatorLineViewFrameWithY(kRowHeight));
}

double QDShareItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return kRowHeight;
}
