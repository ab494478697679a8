// A row with a bold title text.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class TableTitleItem : public TableTextItem {
    QD_CLASS(TableTitleItem, TableTextItem)
public:
    TableTitleItem() = default;
    static std::shared_ptr<TableTitleItem> itemWithText(std::string text, std::string URL = {});
};
