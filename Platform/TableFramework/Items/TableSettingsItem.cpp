/*
 * Builds settings items through the inherited makeItem helper, which sets text, caption and URL;
 * the class adds no fields.
 */
#include "Platform/TableFramework/Items/TableSettingsItem.h"

QD_IMPLEMENT_CLASS(TableSettingsItem)

std::shared_ptr<TableSettingsItem> TableSettingsItem::itemWithTextCaption(std::string text, std::string caption,
                                                                          std::string URL) {
    return makeItem<TableSettingsItem>(std::move(text), std::move(caption), std::move(URL));
}
