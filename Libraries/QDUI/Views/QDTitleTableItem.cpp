/*
 * Exposes title and indentation as named properties, and initialises an item in two steps: first
 * the style, then the title and the default indentation.
 */
#include "Libraries/QDUI/Views/QDTitleTableItem.h"

QD_REGISTER_CLASS(QDTitleTableItem, b) {
    b.property("title", &QDTitleTableItem::title, &QDTitleTableItem::setTitle);
    b.property("indentation", &QDTitleTableItem::indentation, &QDTitleTableItem::setIndentation);
}

void QDTitleTableItem::initWithTitleAndStyle(std::string title, int32_t style) {
    initWithStyle(style);
    title_ = std::move(title);
    indentation_ = kDefaultIndentation;
}
