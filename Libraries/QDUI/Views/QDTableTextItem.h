// The framework's text item as the app shows it: the list data source picks QDTableTextItemCell for it.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDTableTextItem : public TableTextItem {
    QD_CLASS(QDTableTextItem, TableTextItem)
public:
    QDTableTextItem() = default;
};
