// The logistics trace of a trade with its steps; the detail of a short code that leads
// to a page; the decoded result of a two-dimensional code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

class QDTransitStepInfo : public QDModel {
    QD_CLASS(QDTransitStepInfo, QDModel)
public:
    QDText status_time, status_desc;
};

class QDLogisticsTraceSearchResult : public QDModel {
    QD_CLASS(QDLogisticsTraceSearchResult, QDModel)
public:
    QDText out_sid, company_name;
    std::shared_ptr<NSDecimalNumber> tid;
    QDText status;

    // The steps in the server's order (the last is the latest). Steps without a time or
    // a description are dropped when the list is set.
    const std::vector<std::shared_ptr<QDTransitStepInfo>>& trace_list() const { return trace_list_; }
    void setTrace_list(std::vector<std::shared_ptr<QDTransitStepInfo>> steps);

    void setup() override { trace_list_.clear(); }
    Class classForKey(std::string_view propertyName) const override;

private:
    std::vector<std::shared_ptr<QDTransitStepInfo>> trace_list_;
};

class QDQenCodeDetail : public QDModel {
    QD_CLASS(QDQenCodeDetail, QDModel)
public:
    QDText qen_code, direct_url;
    Value type;     // "1", "2" or "9"; a number is accepted as well
    Value overdue;  // the text "true" when the code has expired
    QDText status, item_id;
    QDText item_status;  // "0" and "1" are valid states
    QDText item_keywords, item_category, shop_id, shop_category;

    bool isOverdue() const { return overdue.isString() && overdue.stringValue() == "true"; }
    // 1, 2 or 9; 0 for anything else.
    int32_t qencodeType() const;
    bool isItemValid() const { return QDDataItem::equals(item_status, "0") || QDDataItem::equals(item_status, "1"); }
};

class QDQRCodeItem : public QDModel {
    QD_CLASS(QDQRCodeItem, QDModel)
public:
    QDText resultType, content, actionType, targetUrl, sellerId, sellerNick;
};
