// The framework's control item as the app shows it: the list data source picks QDTableControlCell for it.
#pragma once

#include "Platform/TableFramework/Items/TableControlItem.h"

class QDTableControlItem : public TableControlItem {
    QD_CLASS(QDTableControlItem, TableControlItem)
public:
    QDTableControlItem() = default;
};
