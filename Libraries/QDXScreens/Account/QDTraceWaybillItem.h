// One line of a trace's trade block (order number, consignment time).
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDTraceWaybillItem : public TableTextItem {
    QD_CLASS(QDTraceWaybillItem, TableTextItem)
public:
    QDTraceWaybillItem() = default;
    static std::shared_ptr<QDTraceWaybillItem> itemWithText(std::string text);
};
