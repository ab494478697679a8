/*
 * Builds a summary from its count text and price caption, passing an empty third argument.
 */
#include "QDTraceSummaryItem.h"

QD_IMPLEMENT_CLASS(QDTraceSummaryItem)

std::shared_ptr<QDTraceSummaryItem> QDTraceSummaryItem::itemWithTextCaption(std::string text, std::string caption) {
    return makeItem<QDTraceSummaryItem>(std::move(text), std::move(caption), {});
}
