/*
 * Registers the caption property and builds caption items through the shared makeItem helper,
 * which sets text, caption and URL.
 */
#include "Platform/TableFramework/Items/TableCaptionItem.h"

QD_REGISTER_CLASS(TableCaptionItem, b) { b.property("caption", &TableCaptionItem::caption, &TableCaptionItem::setCaption); }

std::shared_ptr<TableCaptionItem> TableCaptionItem::itemWithTextCaption(std::string text, std::string caption, std::string URL) {
    return makeItem<TableCaptionItem>(std::move(text), std::move(caption), std::move(URL));
}
