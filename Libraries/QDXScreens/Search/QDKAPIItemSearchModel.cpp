/*
 * One reusable search request drives the model. The constructor fixes its session, page size and
 * sort defaults, and loadMore asks for the page after currentPage. requestDidFinishLoad folds this
 * request's answer into itemList, then hands every request on to the base. A new query needs reset
 * first, so that paging starts again at page 1 and the total is read again.
 */
#include "QDKAPIItemSearchModel.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDKAPIItemSearchModel)

QDKAPIItemSearchModel::QDKAPIItemSearchModel() : searchRequest_(std::make_shared<KAPISearchRequest>()) {
    searchRequest_->setNeedsUserSession(false);
    searchRequest_->setPageSize(kPageSize);
    searchRequest_->setOrderBy(0);
    setVOXRequestSelectors(searchRequest_);
}

QDKAPIItemSearchModel::~QDKAPIItemSearchModel() { QDRequestModelSupport::detachRequest(searchRequest_); }

void QDKAPIItemSearchModel::reset() {
    QDSDKRequestModel::reset();
    itemList_.clear();
    setCurrentPage(0);
    setTotalCount(0);
}

void QDKAPIItemSearchModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, searchRequest_)) return;
    if (QDDataItem::isEmpty(searchRequest_->keyword()) && QDDataItem::isEmpty(searchRequest_->categoryId())) return;
    // currentPage grows only when an answer arrives. Example: after two answered pages currentPage
    // is 2, so page 3 is asked.
    searchRequest_->setPageNo(currentPage() + 1);
    searchRequest_->setDelegate(self<NSObject>());
    searchRequest_->sendRequest();
}

void QDKAPIItemSearchModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == searchRequest_) {
        const Value& answer = searchRequest_->responseJSON();
        const auto& ssid = searchRequest_->ssid();
        Value page = answer["items"];
        // A missing or non-array "items" appends nothing, but the page is still counted below.
        if (auto& items = page.arrayPtr()) {
            for (auto& value : *items) {
                auto item = value.objectAs<QDWapItem>();
                if (!item) continue;
                // When the request has no ssid, each item keeps its own.
                if (ssid) item->ssid = ssid;
                itemList_.push_back(std::move(item));
            }
        }
        // This is read before the increment, so only the answer that moves currentPage from 0 to 1
        // sets the total.
        if (currentPage() == 0) setTotalCount(answer["total_results"].intValue());
        setCurrentPage(currentPage() + 1);
    }
    // The base is called for every request, including requests that are not this model's.
    QDSDKRequestModel::requestDidFinishLoad(request);
}

std::vector<std::string> QDKAPIItemSearchModel::quickOrderTypes() const {
    // Both sort lists come from one helper with "3" as this screen's second button code. The flag
    // picks the tapped form (false) or the current form (true).
    return QDRequestModelSupport::sortButtons("3", searchRequest_->orderBy(), false);
}

std::vector<std::string> QDKAPIItemSearchModel::quickOrderTypesForSetting() const {
    return QDRequestModelSupport::sortButtons("3", searchRequest_->orderBy(), true);
}
