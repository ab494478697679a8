// The summary of a trace's trade block: text = the item count, caption = the total
// price, both styled text (spans with the app style sheet's text classes).
#pragma once

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTraceSummaryItem : public TableCaptionItem {
    QD_CLASS(QDTraceSummaryItem, TableCaptionItem)
public:
    QDTraceSummaryItem() = default;
    static std::shared_ptr<QDTraceSummaryItem> itemWithTextCaption(std::string text, std::string caption);
};
