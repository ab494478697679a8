// A settings row: a caption above its value text.
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class TableSettingsItem : public TableCaptionItem {
    QD_CLASS(TableSettingsItem, TableCaptionItem)
public:
    TableSettingsItem() = default;
    static std::shared_ptr<TableSettingsItem> itemWithTextCaption(std::string text, std::string caption,
                                                                  std::string URL = {});
};
