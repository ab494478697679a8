/*
 * Registers haveOutSid by name and builds a logistics line from its text and waybill flag; the
 * trade data source creates these with its placeholder text and false.
 */
#include "QDTraceStatusItem.h"

QD_REGISTER_CLASS(QDTraceStatusItem, b) {
    b.property("haveOutSid", &QDTraceStatusItem::haveOutSid, &QDTraceStatusItem::setHaveOutSid);
}

std::shared_ptr<QDTraceStatusItem> QDTraceStatusItem::itemWithTextHaveOutSid(std::string text, bool haveOutSid) {
    auto item = std::make_shared<QDTraceStatusItem>();
    item->setText(std::move(text));
    item->setHaveOutSid(haveOutSid);
    return item;
}
