// The framework's caption item as the app shows it: the list data source picks QDTableCaptionItemCell for it.
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTableCaptionItem : public TableCaptionItem {
    QD_CLASS(QDTableCaptionItem, TableCaptionItem)
public:
    QDTableCaptionItem() = default;
};
