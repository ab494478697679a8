/*
 * Registers the trace, short-code and two-dimensional-code models. The trace's step list goes
 * through its setter, so incomplete steps are filtered out as the list is filled. The short code's
 * type is reduced to one of three known kinds or 0.
 */
#include "QDLogisticsTraceSearchResult.h"

#include <algorithm>

QD_PROPERTIES(QDTransitStepInfo, status_time, status_desc)
QD_REGISTER_CLASS(QDLogisticsTraceSearchResult, b) {
    // These four are plain properties; trace_list is registered separately with its getter and
    // setter.
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDLogisticsTraceSearchResult, out_sid, company_name, tid, status)
    b.property("trace_list", &QDLogisticsTraceSearchResult::trace_list, &QDLogisticsTraceSearchResult::setTrace_list);
}
QD_PROPERTIES(QDQenCodeDetail, qen_code, direct_url, type, overdue, status, item_id, item_status, item_keywords,
              item_category, shop_id, shop_category)
QD_PROPERTIES(QDQRCodeItem, resultType, content, actionType, targetUrl, sellerId, sellerNick)

void QDLogisticsTraceSearchResult::setTrace_list(std::vector<std::shared_ptr<QDTransitStepInfo>> steps) {
    // Drops null steps and steps whose time or description is absent; erase_if keeps the remaining
    // steps in the server's order.
    std::erase_if(steps, [](const std::shared_ptr<QDTransitStepInfo>& step) {
        return !step || !step->status_desc || !step->status_time;
    });
    trace_list_ = std::move(steps);
}

Class QDLogisticsTraceSearchResult::classForKey(std::string_view name) const {
    return name == "trace_list" ? QDTransitStepInfo::staticClass() : nullptr;
}

int32_t QDQenCodeDetail::qencodeType() const {
    // textOf turns the value into text first, so a numeric 2 and the text "2" both give 2; any
    // other value gives 0.
    QDText text = QDDataItem::textOf(type);
    if (QDDataItem::equals(text, "1")) return 1;
    if (QDDataItem::equals(text, "2")) return 2;
    if (QDDataItem::equals(text, "9")) return 9;
    return 0;
}
