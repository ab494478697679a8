/*
 * Lists one shop's items in pages, resolving the shop owner's user id first when it is unknown.
 * loadMoreData either sends the page request or starts a look-up through an action model created
 * by class name. The look-up's finished callback stores the id and calls loadMoreData again, while
 * failures go to the delegates through didFailLoadWithError. Page answers go through appendPage,
 * which advances pageNo or ends the list.
 */
#include "QDShopItemListModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_REGISTER_CLASS(QDShopItemListModel, b) {
    // The names are registered so the user model can call these methods through the selector names
    // set in loadUserInfo.
    b.selector("userInfoRequestFinished:", &QDShopItemListModel::userInfoRequestFinished);
    b.selector("userInfoRequestFailed:", &QDShopItemListModel::userInfoRequestFailed);
}

QDShopItemListModel::QDShopItemListModel() : searchRequest_(std::make_shared<KAPIShopItemsRequest>()) {
    searchRequest_->setRequestMethod(KAPIShopItemsRequest::kItemListMethod);
    searchRequest_->setOrderBy(0);
    setVOXRequestSelectors(searchRequest_);
    searchRequest_->setPageNo(1);
    searchRequest_->setPageSize(kPageSize);
}

QDShopItemListModel::~QDShopItemListModel() {
    QDRequestModelSupport::detachRequest(searchRequest_);
    // The user model loses its delegate before it is cancelled, so no callback reaches a destroyed
    // list.
    if (userModel_) {
        userModel_->setActionDelegate(nullptr);
        userModel_->cancel();
    }
}

void QDShopItemListModel::setShopOwnerUserId(const std::optional<std::string>& userId) {
    if (userId == shopOwnerUserId_) return;
    shopOwnerUserId_ = userId;
    searchRequest_->setShopOwnerUserId(userId);
}

void QDShopItemListModel::failLoad() {
    // The same code-0 error is used both when no user model can be made and when the answer has no
    // user id.
    didFailLoadWithError(NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
}

void QDShopItemListModel::loadUserInfo() {
    // The user model is made once and reused by later look-ups.
    if (!userModel_) {
        userModel_ = std::dynamic_pointer_cast<QDSDKActionModel>(
            NSObjectCreateByName(kUserModelClassName, QDSDKActionModel::staticClass()));
        if (!userModel_) {
            failLoad();  // the application provides no user model
            return;
        }
        userModel_->setActionDelegate(self<QDShopItemListModel>());
        userModel_->setActionFinishedSelector("userInfoRequestFinished:");
        userModel_->setActionFailedSelector("userInfoRequestFailed:");
    }
    // Without a shop owner nick, the key is set to a null value.
    userModel_->setValueForKey(shopOwner_ ? Value(*shopOwner_) : Value(), "nick");
    userModel_->setValueForKey(Value("user_id"), "fields");
    userModel_->loadMore(URLRequestCachePolicyDefault, false);
}

void QDShopItemListModel::userInfoRequestFinished(const std::shared_ptr<NSObject>& request) {
    auto user = QDModel::modelWithJSON<QDUser>(QDRequestModelSupport::responseJSONOf(request)["user"]);
    if (!user->user_id || user->user_id->isNaN()) {
        failLoad();  // asking again would only repeat the same look-up
        return;
    }
    // With the id set, loadMoreData now passes its id check and sends page pageNo.
    setShopOwnerUserId(user->user_id->stringValue());
    loadMoreData();
}

void QDShopItemListModel::userInfoRequestFailed(const std::shared_ptr<NSObject>& request) {
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    // A reported error is passed on as it is; without one, the delegates get the code-0 error.
    std::shared_ptr<NSError> error = service ? service->responseError() : nullptr;
    didFailLoadWithError(error ? error : NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
}

void QDShopItemListModel::loadMoreData() {
    if (!shopOwnerUserId_ || shopOwnerUserId_->empty()) {
        loadUserInfo();
        return;
    }
    // This is checked after the id test, so a look-up can start even while a page loads.
    if (isLoading()) return;
    searchRequest_->setPageNo(uint32_t(pageNo_));
    searchRequest_->setShopOwnerUserId(shopOwnerUserId_);
    searchRequest_->setDelegate(self<QDShopItemListModel>());
    searchRequest_->sendRequest();
}

void QDShopItemListModel::resetData() {
    pageNo_ = 1;
    setTotalCount(-1);
    QDItemListModel::resetData();
}

void QDShopItemListModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    appendPage(searchRequest_->responseJSON(), pageNo_, searchRequest_->pageSize());
    QDItemListModel::requestDidFinishLoad(request);
}

std::vector<std::string> QDShopItemListModel::quickOrderTypes() const {
    return QDRequestModelSupport::sortButtons("5", searchRequest_->orderBy(), false);
}

std::vector<std::string> QDShopItemListModel::quickOrderTypesForSetting() const {
    return QDRequestModelSupport::sortButtons("5", searchRequest_->orderBy(), true);
}
