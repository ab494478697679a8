// A row of text with its caption at the right edge.
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class TableRightCaptionItem : public TableCaptionItem {
    QD_CLASS(TableRightCaptionItem, TableCaptionItem)
public:
    TableRightCaptionItem() = default;
    static std::shared_ptr<TableRightCaptionItem> itemWithTextCaption(std::string text, std::string caption,
                                                                      std::string URL = {});
};
