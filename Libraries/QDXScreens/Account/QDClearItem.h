// A spacer row of 20 points (text "").
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDClearItem : public TableTextItem {
    QD_CLASS(QDClearItem, TableTextItem)
public:
    QDClearItem() = default;
    static std::shared_ptr<QDClearItem> itemWithText(std::string text);
};
