/*
 * The switch is created once in the constructor and reused. setObject rebinds the cell to an item
 * and sets the switch from it, and layoutSubviews places the switch after the base layout. The
 * value-changed action writes back into whatever item is bound at that moment.
 */
#include "QDRightSwitchCell.h"

#include <cmath>

#include "Platform/UIKit/UISwitch.h"

QD_REGISTER_CLASS(QDRightSwitchCell, b) { b.selector("switchValueChanged:", &QDRightSwitchCell::switchValueChanged); }

QDRightSwitchCell::QDRightSwitchCell() {
    switch_ = std::make_shared<UISwitch>(CGRectZero);
    switch_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    switch_->addTargetActionForControlEvents(this, "switchValueChanged:", UIControlEventValueChanged);
    contentView()->addSubview(switch_);
}

void QDRightSwitchCell::setObject(std::shared_ptr<NSObject> object) {
    QDTitleTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDRightSwitchItem>(object);
    if (item != switchItem_) switchItem_ = std::move(item);
    // An object that is not a QDRightSwitchItem clears the bound item and turns the switch off.
    switch_->setOn(switchItem_ && switchItem_->value());
}

void QDRightSwitchCell::layoutSubviews() {
    QDTitleTableViewCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    const CGSize size = switch_->frame().size;
    // Example: in a 320 x 44 content view, a 51 x 31 switch lands at x 249 and y floor(6.5) = 6.
    switch_->setFrame(CGRectMake(content.width - kSwitchRightMargin - size.width,
                                 std::floor((content.height - size.height) / 2), size.width, size.height));
}

void QDRightSwitchCell::switchValueChanged(const std::shared_ptr<NSObject>&) {
    // Without a bound item, the change is not stored anywhere.
    if (switchItem_) switchItem_->setValue(switch_->isOn());
}
