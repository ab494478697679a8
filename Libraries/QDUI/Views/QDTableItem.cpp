/*
 * Registers style and checked as named properties through their getters and setters; initWithStyle
 * also clears checked, so factory-made items start unchecked.
 */
#include "Libraries/QDUI/Views/QDTableItem.h"

QD_REGISTER_CLASS(QDTableItem, b) {
    b.property("style", &QDTableItem::style, &QDTableItem::setStyle);
    b.property("checked", &QDTableItem::checked, &QDTableItem::setChecked);
}

void QDTableItem::initWithStyle(int32_t style) {
    style_ = style;
    checked_ = false;
}
