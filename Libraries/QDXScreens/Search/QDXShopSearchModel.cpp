/*
 * Pages through shop search results with one lazily made request, appending each page's shops and
 * advancing currentPage only when an answer to that request arrives.
 */
#include "QDXShopSearchModel.h"

#include <string>

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDXShopSearchModel)

QDXShopSearchModel::~QDXShopSearchModel() { QDRequestModelSupport::detachRequest(searchRequest_); }

const std::shared_ptr<KAPIShopSearchRequest>& QDXShopSearchModel::searchRequest() {
    if (!searchRequest_) {
        setCurrentPage(1);
        searchRequest_ = std::make_shared<KAPIShopSearchRequest>();
        // Removed first so the request carries a single "v" entry.
        searchRequest_->removeVoxParam("v");
        searchRequest_->addVoxParam(Value(kVersion), "v");
        searchRequest_->setType(std::string(kAllShops));
        searchRequest_->setPageSize(std::to_string(pageSize()));
        searchRequest_->setCurrentPage(std::string("1"));
        QDRequestModelSupport::attach(*this, searchRequest_);
    }
    return searchRequest_;
}

bool QDXShopSearchModel::hasNextPage() const {
    // E.g. after two answers currentPage is 3, so 20 shops are loaded; there are more pages while
    // totalCount is above 20.
    const int64_t loaded = (int64_t(currentPage()) - 1) * int64_t(kPageSize);
    return loaded < int64_t(totalCount());
}

void QDXShopSearchModel::reset() {
    shopList_.clear();
    setCurrentPage(1);
}

void QDXShopSearchModel::loadMore(unsigned, bool) {
    auto& request = searchRequest();
    if (QDRequestModelSupport::isBusy(*this, request)) return;
    // Synced from currentPage on each load, so a reset takes effect on the next request.
    request->setCurrentPage(std::to_string(currentPage()));
    request->sendRequest();
}

void QDXShopSearchModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request && request == searchRequest_) {
        const Value& answer = searchRequest_->responseJSON();
        setTotalCount(answer["num"].intValue());
        auto page = QDModel::modelArrayWithJSON<QDWapShop>(answer["list"]);
        shopList_.insert(shopList_.end(), page.begin(), page.end());
        setCurrentPage(currentPage() + 1);
    }
    // Answers to other requests skip the appending; the base runs for every request, after the
    // list and page are updated.
    QDSDKRequestModel::requestDidFinishLoad(request);
}
