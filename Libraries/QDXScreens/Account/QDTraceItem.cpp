/*
 * Registers lastTrace as a property and builds a caption item from a step's time and description
 * with its lastTrace flag.
 */
#include "QDTraceItem.h"

QD_REGISTER_CLASS(QDTraceItem, b) { b.property("lastTrace", &QDTraceItem::lastTrace, &QDTraceItem::setLastTrace); }

std::shared_ptr<QDTraceItem> QDTraceItem::itemWithTextCaptionLastTrace(std::string text, std::string caption,
                                                                       bool lastTrace) {
    auto item = makeItem<QDTraceItem>(std::move(text), std::move(caption), {});
    item->setLastTrace(lastTrace);
    return item;
}
