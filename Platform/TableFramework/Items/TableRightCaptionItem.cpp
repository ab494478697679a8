/*
 * Builds right-caption items with text, caption and URL through the inherited makeItem helper; the
 * class has no fields of its own.
 */
#include "Platform/TableFramework/Items/TableRightCaptionItem.h"

QD_IMPLEMENT_CLASS(TableRightCaptionItem)

std::shared_ptr<TableRightCaptionItem> TableRightCaptionItem::itemWithTextCaption(std::string text, std::string caption,
                                                                                  std::string URL) {
    return makeItem<TableRightCaptionItem>(std::move(text), std::move(caption), std::move(URL));
}
