/*
 * Loads the favourites list page by page: loadMore asks for the page after currentPage and tags
 * the request with that page number, and requestDidFinishLoad appends the answer's collects before
 * passing the request on to the base. reset empties the list and the page count, so loading starts
 * again from page 1.
 */
#include "QDFavoriteItemListModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDFavoriteItemListModel)

QDFavoriteItemListModel::QDFavoriteItemListModel(std::string favoriteType) : favoriteType_(std::move(favoriteType)) {}

QDFavoriteItemListModel::~QDFavoriteItemListModel() { QDRequestModelSupport::detachRequest(request_); }

void QDFavoriteItemListModel::reset() {
    QDSDKRequestModel::reset();
    favoriteItemList_.clear();
    setCurrentPage(0);
    setTotalCount(0);
    isFinishLoadFav_ = false;
}

void QDFavoriteItemListModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, request_) || isFinishLoadFav_) return;
    // The cache policy and flag are ignored, and types other than "0" and "1" send nothing.
    if (favoriteType_ != "0" && favoriteType_ != "1") return;
    uint32_t page = currentPage() + 1;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, kVersion);
    request_->addParam(Value(std::to_string(kPageSize)), "pageSize");
    request_->addParam(Value(std::to_string(page)), "page");
    request_->addParam(Value(favoriteType_), "type");
    request_->setUserInfo(Value(Dictionary{{"currentPage", Value(int64_t(page))}}));
    request_->sendRequest();
}

void QDFavoriteItemListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (auto sent = std::dynamic_pointer_cast<KAPIRequest>(request)) {
        const Value& answer = sent->responseJSON();
        FavoriteList entries = QDModel::modelArrayWithJSON<QDFavoriteItem>(answer["collects"]);
        // A page shorter than kPageSize ends the list, even when its entries are dropped below.
        if (entries.size() < kPageSize) isFinishLoadFav_ = true;
        int64_t page = sent->userInfo()["currentPage"].integerValue();
        // The size check drops a repeated answer: after a full page 1, page 2 is appended while
        // fewer than 2 × kPageSize entries are held, and a second page-2 answer then finds the
        // list full.
        if (page > 0 && int64_t(favoriteItemList_.size()) < page * int64_t(kPageSize)) {
            favoriteItemList_.insert(favoriteItemList_.end(), entries.begin(), entries.end());
            if (currentPage() == 0) setTotalCount(answer["total_results"].intValue());
            setCurrentPage(currentPage() + 1);
        }
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
