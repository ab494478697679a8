/*
 * Pages a keyword search. The constructor prepares one long-lived search request, and
 * setSearchParams resets paging and fills its parameters. loadMoreData sends the current page, and
 * each answer is appended through appendPage, which advances pageNo or ends the list.
 */
#include "QDKapiSearchItemListModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDItem.h"

QD_IMPLEMENT_CLASS(QDKapiSearchItemListModel)

QDKapiSearchItemListModel::QDKapiSearchItemListModel() : searchRequest_(std::make_shared<KAPISearchRequest>()) {
    // The search runs without a user session, 21 items per page, in the default order 0, and
    // reports to this model's request callbacks.
    searchRequest_->setNeedsUserSession(false);
    searchRequest_->setPageSize(kPageSize);
    searchRequest_->setOrderBy(0);
    setVOXRequestSelectors(searchRequest_);
    resetData();
}

QDKapiSearchItemListModel::~QDKapiSearchItemListModel() {
    QDRequestModelSupport::detachRequest(searchRequest_);
}

void QDKapiSearchItemListModel::resetData() {
    pageNo_ = 1;
    setTotalCount(-1);
    QDItemListModel::resetData();
}

void QDKapiSearchItemListModel::reloadData() {
    // The flag is cleared by the base's finish and fail overrides; this reload keeps the list and
    // pageNo as they are.
    if (isReloading()) return;
    setIsReloading(true);
    loadMoreData();
}

void QDKapiSearchItemListModel::setSearchParams(const Value& params) {
    resetData();
    // Non-text values, and params that are not a dictionary, add nothing.
    if (auto& entries = params.dictionaryPtr())
        for (auto& [key, value] : *entries)
            if (value.isString()) searchRequest_->setParamNameValue(true, key, value.stringValue());
}

void QDKapiSearchItemListModel::loadMoreData() {
    auto& keyword = searchRequest_->keyword();
    // Without a keyword or a category the search is skipped unless forceLoadData is set; an empty
    // keyword counts as none.
    if ((!keyword || keyword->empty()) && !searchRequest_->categoryId() && !forceLoadData_) return;
    if (isLoading()) return;
    searchRequest_->setPageNo(uint32_t(pageNo_));
    searchRequest_->setDelegate(self<QDKapiSearchItemListModel>());
    searchRequest_->sendRequest();
}

void QDKapiSearchItemListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    Value answer = searchRequest_->responseJSON();
    // Each QDItem parsed from "items" is stamped with the search's ssid before appendPage reads
    // the same answer.
    if (auto& ssid = searchRequest_->ssid()) {
        Value items = answer["items"];
        if (auto& list = items.arrayPtr())
            for (auto& value : *list)
                if (auto item = value.objectAs<QDItem>()) item->ssid = ssid;
    }
    appendPage(answer, pageNo_, searchRequest_->pageSize());
    QDItemListModel::requestDidFinishLoad(request);
}

std::vector<std::string> QDKapiSearchItemListModel::quickOrderTypes() const {
    return QDRequestModelSupport::sortButtons("3", searchRequest_->orderBy(), false);
}

std::vector<std::string> QDKapiSearchItemListModel::quickOrderTypesForSetting() const {
    return QDRequestModelSupport::sortButtons("3", searchRequest_->orderBy(), true);
}
