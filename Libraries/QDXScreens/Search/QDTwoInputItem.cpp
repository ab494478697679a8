/*
 * Registers the two values as named properties and builds a filter row from a title, a style and
 * both values.
 */
#include "QDTwoInputItem.h"

QD_REGISTER_CLASS(QDTwoInputItem, b) {
    b.property("firstValue", &QDTwoInputItem::firstValue, &QDTwoInputItem::setFirstValue);
    b.property("secondValue", &QDTwoInputItem::secondValue, &QDTwoInputItem::setSecondValue);
}

std::shared_ptr<QDTwoInputItem> QDTwoInputItem::itemWithTitleFirstValueSecondValue(std::string title,
                                                                                   std::string firstValue,
                                                                                   std::string secondValue,
                                                                                   int32_t style) {
    // The base factory sets the title and style, and the two values are then set on the row it
    // returns.
    auto row = itemWithTitleAndStyle<QDTwoInputItem>(std::move(title), style);
    row->setFirstValue(std::move(firstValue));
    row->setSecondValue(std::move(secondValue));
    return row;
}
