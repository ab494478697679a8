/*
 * Drives paged rate loading through one long-lived request object. setParams empties the list and
 * rewrites the filter; loadMore writes the next page number on that object and sends it;
 * requestDidFinishLoad advances currentPage, appends the page and copies the totals. The page
 * counter moves only on a finished load, so a failed page is asked for again by the next loadMore.
 */
#include "Libraries/QDXScreens/ItemDetail/QDItemRateListModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDItemRateListModel)

QDItemRateListModel::QDItemRateListModel(QDText auctionNumId)
    : itemRatesRequest_(std::make_shared<KAPIItemRatesRequest>(std::move(auctionNumId))) {
    // setParams can overwrite this page size, and because setParams never clears "pageSize", a
    // size given once stays for later filters.
    itemRatesRequest_->setPageSize(std::string(kPageSize));
    itemRatesRequest_->setHasRateContent(std::string(kHasRateContent));
    setVOXRequestSelectors(itemRatesRequest_);
}

QDItemRateListModel::~QDItemRateListModel() { QDRequestModelSupport::detachRequest(itemRatesRequest_); }

void QDItemRateListModel::reset() {
    itemRates_.clear();
    setCurrentPage(0);
    totalPage_ = 0;
    lastPageWasEmpty_ = false;
    QDSDKRequestModel::reset();
}

void QDItemRateListModel::setParams(const Dictionary& params) {
    reset();
    // Clearing first means a key missing from params drops the earlier filter instead of keeping
    // it.
    itemRatesRequest_->setRateType(std::nullopt);
    itemRatesRequest_->setPageNo(std::nullopt);
    itemRatesRequest_->setOrderType(std::nullopt);
    if (params.contains("rateType")) itemRatesRequest_->setRateType(QDDataItem::textOf(params.get("rateType")));
    if (params.contains("pageSize")) itemRatesRequest_->setPageSize(QDDataItem::textOf(params.get("pageSize")));
    if (params.contains("orderType")) itemRatesRequest_->setOrderType(QDDataItem::textOf(params.get("orderType")));
}

void QDItemRateListModel::loadMore(unsigned, bool) {
    // Example: with two pages loaded, currentPage is 2 and the request asks for "3".
    const std::string page = std::to_string(currentPage() + 1);
    // The same page asked again while it is on its way (the screen's first appearance
    // asks twice before the request reports its start) is not sent twice. After
    // setParams the page is cleared, so a new filter always sends (and drops the old one).
    if (QDRequestModelSupport::isBusy(*this, itemRatesRequest_) && itemRatesRequest_->pageNo() == page) return;
    itemRatesRequest_->setPageNo(page);
    QDRequestModelSupport::send(*this, itemRatesRequest_);
}

void QDItemRateListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Answers from any other request are only passed on to the base.
    if (request == itemRatesRequest_) {
        const Value& answer = itemRatesRequest_->responseJSON();
        setCurrentPage(currentPage() + 1);
        RateList page = QDModel::modelArrayWithJSON<QDKapiItemRate>(answer["rateList"]);
        lastPageWasEmpty_ = page.empty();
        itemRates_.insert(itemRates_.end(), page.begin(), page.end());
        // totalPage and total are overwritten on every page; each of the three counts keeps its
        // old value when the answer lacks its key.
        totalPage_ = uint32_t(answer["totalPage"].intValue());
        setTotalCount(answer["total"].intValue());
        auto count = [&answer](const char* key, int32_t& into) {
            if (answer.isDictionary() && answer.dictionaryPtr()->contains(key))
                into = answer[key].intValue();
        };
        count("feedGoodCount", goodCount_);
        count("feedNormalCount", normalCount_);
        count("feedBadCount", badCount_);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
