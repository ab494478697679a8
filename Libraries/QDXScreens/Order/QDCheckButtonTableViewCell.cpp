/*
 * Builds the switch once in the constructor and syncs it from the node on every refreshDisplay; a
 * value change is only forwarded to the delegate.
 */
#include "QDCheckButtonTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

QD_IMPLEMENT_CLASS(QDCheckButtonTableViewCell)

QDCheckButtonTableViewCell::QDCheckButtonTableViewCell() {
    checkBtn_ = std::make_shared<UISwitch>();
    checkBtn_->addActionForControlEvents(
        [cell = WeakRef<QDCheckButtonTableViewCell>(this)](UIControl*, UIEvent*) {
            if (auto* self = cell.get()) self->sendToDelegate(kSwitchButtonClickedSelector, self->checkBtn_);
        },
        UIControlEventValueChanged);
    setAccessoryView(checkBtn_);
}

void QDCheckButtonTableViewCell::refreshDisplay() {
    textLabel()->setText(nodeName());
    auto node = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckButton>(type());
    // Without a switch node the switch is both disabled and off.
    checkBtn_->setEnabled(node && node->isEnabled());
    checkBtn_->setOn(node && node->selected);
}
