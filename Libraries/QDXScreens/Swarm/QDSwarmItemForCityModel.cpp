/*
 * Loads a city's group-buy pages one request at a time. The page asked is the number of items held
 * divided by six. The answer handler appends the page and sets the finished flag on a short page
 * or on error code "15", and only then does the base handler run.
 */
#include "QDSwarmItemForCityModel.h"

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDate.h"

QD_IMPLEMENT_CLASS(QDSwarmItemForCityModel)

void QDSwarmItemForCityModel::setRequestCity(std::optional<std::string> city) {
    // reset clears requestCity_, so the new city has to be stored after it.
    reset();
    requestCity_ = std::move(city);
}

void QDSwarmItemForCityModel::reset() {
    super::reset();
    items_.clear();
    requestCity_.reset();
    isloadingFinished_ = false;
}

void QDSwarmItemForCityModel::loadMore(unsigned, bool) { loadItemsforCity(requestCity_); }

void QDSwarmItemForCityModel::loadItemsforCity(const std::optional<std::string>& city) {
    if (isLoading()) return;
    if (!city || city->empty()) isloadingFinished_ = true;
    if (isloadingFinished_) {
        // A list with nothing (more) to ask is loaded as it stands; a screen would
        // otherwise find it unloaded and ask again and again.
        if (!isLoaded()) setLoadedTime(NSDateNow());
        didFinishLoad();
        return;
    }
    auto request = openPlatformRequest(kMethod);
    request->addParam(Value(QDSwarmItem::kRequestFields), "fields");
    request->addParam(Value(*city), "city");
    // Example: 12 items held asks page 2 with a page size of 6.
    addPageParameters(*request, items_.size() / kPageSize, kPageSize);
    send(request);
}

void QDSwarmItemForCityModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    auto page = QDModel::modelArrayWithJSON<QDSwarmItem>(service ? service->responseJSON()["item_list"]["item_data"]
                                                                 : Value());
    auto pageNo = service ? service->params().get("page_no").asString() : std::nullopt;
    // Example: with 6 items held, only an answer whose page_no is "1" is appended; a late answer
    // for page 0 is dropped.
    if (pageNo == std::to_string(items_.size() / kPageSize)) items_.insert(items_.end(), page.begin(), page.end());
    // The short-page check runs even when the page was dropped.
    if (page.size() < kPageSize) isloadingFinished_ = true;
    super::requestDidFinishLoad(request);
}

void QDSwarmItemForCityModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    // Other failures leave the list unfinished, so the next load asks the same page again.
    if (service && service->responseError() && service->responseError()->code() == kNoMoreItemsCode)
        isloadingFinished_ = true;
    super::requestDidLoadFailed(request);
}
