// The rows of the item search's filter panel, from the search request's current
// values, in this order: the switches "瑞格" (isMall), "全球购" (isGlobal), "免运费"
// (isFreeShipping), "消费者保障" (isPrepay), and "价格区间" with startPrice and
// endPrice written as decimal numbers ("0" and "0" when unset; the cell then shows
// the placeholders). The rows keep what the user changes; the panel reads them when it
// finishes, and calls reArrangeData each time it appears, which writes the request's
// values back into the same rows.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "QDRightSwitchItem.h"
#include "QDTwoInputItem.h"

class QDXItemSearchFilterDataSource : public QDListDataSource {
    QD_CLASS(QDXItemSearchFilterDataSource, QDListDataSource)
public:
    static constexpr const char* kMallTitle = "瑞格";
    static constexpr const char* kGlobalTitle = "全球购";
    static constexpr const char* kFreeShippingTitle = "免运费";
    static constexpr const char* kPrepayTitle = "消费者保障";
    static constexpr const char* kPriceTitle = "价格区间";

    QDXItemSearchFilterDataSource() = default;
    // Keeps the request (so spelled) and builds the five rows from it.
    static std::shared_ptr<QDXItemSearchFilterDataSource> initWithSerachRequest(std::shared_ptr<KAPISearchRequest> request);

    const std::shared_ptr<KAPISearchRequest>& searchRequest() const { return searchRequest_; }
    const std::shared_ptr<QDRightSwitchItem>& mallItem() const { return mallItem_; }
    const std::shared_ptr<QDRightSwitchItem>& globalItem() const { return globalItem_; }
    const std::shared_ptr<QDRightSwitchItem>& feeItem() const { return feeItem_; }
    const std::shared_ptr<QDRightSwitchItem>& prepayItem() const { return prepayItem_; }
    const std::shared_ptr<QDTwoInputItem>& priceItem() const { return priceItem_; }

    // The request's current values into the five rows (their order stays).
    void reArrangeData();

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    std::shared_ptr<KAPISearchRequest> searchRequest_;
    std::shared_ptr<QDRightSwitchItem> mallItem_, globalItem_, feeItem_, prepayItem_;
    std::shared_ptr<QDTwoInputItem> priceItem_;
};
