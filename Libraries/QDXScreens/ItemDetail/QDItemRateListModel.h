// The rates of one item, page by page ("kapi.wdetail.getItemRates", version "1.0",
// 20 rates a page, only rates with a text), each page appended in the server's order.
// One request object serves every page: a load asks for page currentPage + 1 and
// sends it, which lets a request still running go without a report, so an older page
// never lands after a newer one; only the very page already on its way is not asked
// again.
//
// The filter is set with setParams: {"rateType": "1" good, "0" neutral, "-1" bad}
// (nothing for all rates) — the list is emptied and the next load starts at page 1.
// The counts of good, neutral and bad rates follow each answer that carries them.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIItemRatesRequest.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemRate.h"

class QDItemRateListModel : public QDSDKRequestModel {
    QD_CLASS(QDItemRateListModel, QDSDKRequestModel)
public:
    using RateList = std::vector<std::shared_ptr<QDKapiItemRate>>;
    static constexpr const char* kPageSize = "20";
    static constexpr const char* kHasRateContent = "1";

    // initWithAuctionNumId: the one request for the item ("pageSize" "20", "hasRateContent" "1").
    explicit QDItemRateListModel(QDText auctionNumId = std::nullopt);
    ~QDItemRateListModel() override;

    const std::shared_ptr<KAPIItemRatesRequest>& itemRatesRequest() const { return itemRatesRequest_; }
    const RateList& itemRates() const { return itemRates_; }
    int32_t goodCount() const { return goodCount_; }
    int32_t normalCount() const { return normalCount_; }
    int32_t badCount() const { return badCount_; }
    uint32_t totalPage() const { return totalPage_; }
    void setTotalPage(uint32_t pages) { totalPage_ = pages; }
    // The last page answered held no rate, so asking further pages would bring none.
    bool lastPageWasEmpty() const { return lastPageWasEmpty_; }

    // Empties the list, currentPage and totalPage 0, then the base's reset.
    void reset() override;
    // reset, clears "rateType", "pageNo" and "orderType", then takes "rateType",
    // "pageSize" and "orderType" from the dictionary where present.
    void setParams(const Dictionary& params);

    // Both arguments are ignored: asks for the next page.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    std::shared_ptr<KAPIItemRatesRequest> itemRatesRequest_;
    RateList itemRates_;
    int32_t normalCount_ = 0, badCount_ = 0, goodCount_ = 0;
    uint32_t totalPage_ = 0;
    bool lastPageWasEmpty_ = false;
};
