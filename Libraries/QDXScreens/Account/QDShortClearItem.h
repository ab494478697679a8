// A spacer row of 10 points (text "").
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDShortClearItem : public TableTextItem {
    QD_CLASS(QDShortClearItem, TableTextItem)
public:
    QDShortClearItem() = default;
    static std::shared_ptr<QDShortClearItem> itemWithText(std::string text);
};
