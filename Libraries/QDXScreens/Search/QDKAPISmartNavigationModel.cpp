/*
 * Each load sends the request for its keyword. Each answer to that request clears the three
 * category collections and rebuilds them from the answer's "data" object; the base callback then
 * follows for every request. No page count is kept, so repeated loads ask for whatever page the
 * request already holds.
 */
#include "QDKAPISmartNavigationModel.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDKAPISmartNavigationModel)

namespace {

// This is fewer to a page than the item search's 30.
constexpr uint32_t kPageSize = 20;

}  // namespace

QDKAPISmartNavigationModel::QDKAPISmartNavigationModel()
    : searchRequest_(std::make_shared<KAPISmartNavigationRequest>()) {
    searchRequest_->setNeedsUserSession(false);
    searchRequest_->setOrderBy(0);
    searchRequest_->setPageSize(kPageSize);
    setVOXRequestSelectors(searchRequest_);
}

QDKAPISmartNavigationModel::~QDKAPISmartNavigationModel() {
    QDRequestModelSupport::detachRequest(searchRequest_);
}

void QDKAPISmartNavigationModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, searchRequest_)) return;
    if (QDDataItem::isEmpty(searchRequest_->keyword())) return;
    searchRequest_->setDelegate(self<NSObject>());
    searchRequest_->sendRequest();
}

void QDKAPISmartNavigationModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == searchRequest_) {
        // The collections are cleared first, so a type without a left list, or an answer without
        // "navChidCatMap", leaves them empty rather than stale.
        categoryList_.clear();
        leftCategoryList_.clear();
        childCategoryListMap_.clear();
        Value data = searchRequest_->responseJSON()["data"];
        // A "data" that is not a dictionary is replaced by an empty one, so every lookup below
        // runs on an empty object.
        navigationData_ = data.isDictionary() ? data : Value(Dictionary());
        navigationType_ = navigationData_["navType"].intValue();
        // The lambda reads navigationData_, the value just stored, so a non-dictionary "data"
        // never reaches modelArrayWithJSON.
        auto list = [&](const char* key) { return QDModel::modelArrayWithJSON<QDItemNavCat>(navigationData_[key]); };
        if (navigationType_ == 1) {
            categoryList_ = list("navCatList");
        } else if (navigationType_ == 3) {
            categoryList_ = list("navCatList");
            leftCategoryList_ = list("leftCatMapCatetoryList");
        } else {
            categoryList_ = list("categoryList");
        }
        Value children = navigationData_["navChidCatMap"];
        // When the children entry is missing or not a dictionary, the map stays empty. Each parent
        // id key gets its own converted child list.
        if (auto& map = children.dictionaryPtr())
            for (auto& [parentId, entries] : *map)
                childCategoryListMap_[parentId] = QDModel::modelArrayWithJSON<QDItemNavCat>(entries);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
