/*
 * Builds a fresh spacer item with the given text moved into it.
 */
#include "QDClearItem.h"

QD_IMPLEMENT_CLASS(QDClearItem)

std::shared_ptr<QDClearItem> QDClearItem::itemWithText(std::string text) {
    auto item = std::make_shared<QDClearItem>();
    item->setText(std::move(text));
    return item;
}
