/*
 * Hot word items carry their rank as a registered tag property and are indented when created.
 */
#include "QDXHotSearchItem.h"

QD_REGISTER_CLASS(QDXHotSearchItem, b) { b.property("tag", &QDXHotSearchItem::tag, &QDXHotSearchItem::setTag); }

void QDXHotSearchItem::initWithTitleAndStyle(std::string title, int32_t style) {
    QDTitleTableItem::initWithTitleAndStyle(std::move(title), style);
    setIndentation(kHotSearchIndentation);
}
