/*
 * Makes a spacer row item whose only content is the given text.
 */
#include "QDShortClearItem.h"

QD_IMPLEMENT_CLASS(QDShortClearItem)

std::shared_ptr<QDShortClearItem> QDShortClearItem::itemWithText(std::string text) {
    auto item = std::make_shared<QDShortClearItem>();
    item->setText(std::move(text));
    return item;
}
