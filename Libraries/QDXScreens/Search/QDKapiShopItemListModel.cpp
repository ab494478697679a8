/*
 * One request pages through a single seller's items; the constructor sets its method, seller and
 * defaults. loadMore asks for page currentPage + 1. requestDidFinishLoad appends the page, counts
 * it, and keeps the shop's title and id. reset marks the total unknown with -1, which hasNextPage
 * reads. The seller id is written into the request again on every load, so setSellerId takes
 * effect with the next page.
 */
#include "QDKapiShopItemListModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDKapiShopItemListModel)

QDKapiShopItemListModel::QDKapiShopItemListModel(std::optional<std::string> sellerId)
    : sellerId_(std::move(sellerId)), searchRequest_(std::make_shared<KAPIShopItemsRequest>()) {
    searchRequest_->setRequestMethod(KAPIShopItemsRequest::kItemListMethod);
    searchRequest_->setShopOwnerUserId(sellerId_);
    searchRequest_->setOrderBy(0);
    // Page 0 is only a starting value, because loadMore always overwrites it with currentPage + 1.
    searchRequest_->setPageNo(0);
    searchRequest_->setPageSize(kPageSize);
    setVOXRequestSelectors(searchRequest_);
}

QDKapiShopItemListModel::~QDKapiShopItemListModel() { QDRequestModelSupport::detachRequest(searchRequest_); }

bool QDKapiShopItemListModel::hasNextPage() const {
    if (totalCount() < 0) return false;  // unknown until the first page has answered
    // Example: with totalCount 50, two answered pages give 48 < 50, so there are more. Three pages
    // give 72, so there are none.
    return QDSDKRequestModel::hasNextPage();
}

void QDKapiShopItemListModel::reset() {
    // Using -1 rather than 0 lets hasNextPage tell a list that has not answered yet from an empty
    // shop. The base's reset is not called here.
    setTotalCount(-1);
    setCurrentPage(0);
    itemList_.clear();
}

void QDKapiShopItemListModel::loadMore(unsigned, bool) {
    // Unlike the item search, there is no keyword or seller check, so a load is sent even with no
    // seller id.
    if (QDRequestModelSupport::isBusy(*this, searchRequest_)) return;
    searchRequest_->setPageNo(currentPage() + 1);
    searchRequest_->setShopOwnerUserId(sellerId_);
    searchRequest_->setDelegate(self<NSObject>());
    searchRequest_->sendRequest();
}

void QDKapiShopItemListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request == searchRequest_) {
        const Value& answer = searchRequest_->responseJSON();
        Value page = answer["items"];
        if (auto& items = page.arrayPtr())
            for (auto& value : *items)
                if (auto item = value.objectAs<QDWapItem>()) itemList_.push_back(std::move(item));
        // This is read before the increment, so only the answer that moves currentPage from 0 to 1
        // sets the total.
        if (currentPage() == 0) setTotalCount(answer["total_results"].intValue());
        setCurrentPage(currentPage() + 1);
        // Title and id are read from every page, not only the first.
        if (auto title = answer["shopTitle"].asString()) shopTitle_ = std::move(title);
        if (auto shop = answer["shopId"].asString()) shopId_ = std::move(shop);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}

std::vector<std::string> QDKapiShopItemListModel::quickOrderTypes() const {
    // "5" is this list's second button code, where the item search uses "3".
    return QDRequestModelSupport::sortButtons("5", searchRequest_->orderBy(), false);
}

std::vector<std::string> QDKapiShopItemListModel::quickOrderTypesForSetting() const {
    return QDRequestModelSupport::sortButtons("5", searchRequest_->orderBy(), true);
}
