/*
 * Registers the "value" property with the class runtime and builds a titled switch row whose
 * switch starts at the given value.
 */
#include "QDRightSwitchItem.h"

QD_REGISTER_CLASS(QDRightSwitchItem, b) { b.property("value", &QDRightSwitchItem::value, &QDRightSwitchItem::setValue); }

std::shared_ptr<QDRightSwitchItem> QDRightSwitchItem::itemWithTitleBoolValue(std::string title, bool value,
                                                                             int32_t style) {
    auto row = itemWithTitleAndStyle<QDRightSwitchItem>(std::move(title), style);
    row->setValue(value);
    return row;
}
