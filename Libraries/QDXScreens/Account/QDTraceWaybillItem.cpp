/*
 * Builds a trade-block line that holds only its text, which the waybill cell shows.
 */
#include "QDTraceWaybillItem.h"

QD_IMPLEMENT_CLASS(QDTraceWaybillItem)

std::shared_ptr<QDTraceWaybillItem> QDTraceWaybillItem::itemWithText(std::string text) {
    auto item = std::make_shared<QDTraceWaybillItem>();
    item->setText(std::move(text));
    return item;
}
