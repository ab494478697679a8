// The older item list of one shop: pages of 21 items of a KAPIShopItemsRequest for the
// whole list ("com.quenda.search.api.getShopItemList"). Without the seller's user id it
// first asks the user model (the shell's "QDUserInfoModel", an action model made by
// class name) for the user "user_id" of shopOwner, then loads its pages with it.
//
// A failed page is asked for again under the same page number. A user look-up that
// fails, or answers no user id, reaches the delegates as a failure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QDItemListModel.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopItemsRequest.h"

class QDShopItemListModel : public QDItemListModel {
    QD_CLASS(QDShopItemListModel, QDItemListModel)
public:
    static constexpr uint32_t kPageSize = 21;
    // The class of the user model, provided by the application shell.
    static constexpr const char* kUserModelClassName = "QDUserInfoModel";

    QDShopItemListModel();
    ~QDShopItemListModel() override;

    const std::shared_ptr<KAPIShopItemsRequest>& searchRequest() const { return searchRequest_; }
    int32_t pageNo() const { return pageNo_; }
    const std::optional<std::string>& shopOwner() const { return shopOwner_; }
    void setShopOwner(std::optional<std::string> nick) { shopOwner_ = std::move(nick); }
    const std::optional<std::string>& shopOwnerUserId() const { return shopOwnerUserId_; }
    // A different id is stored and handed to the search request.
    void setShopOwnerUserId(const std::optional<std::string>& userId);

    // Asks the user model for shopOwner's user id.
    void loadUserInfo();
    // The user model's answer: the user's "user_id" becomes shopOwnerUserId, then a page loads.
    void userInfoRequestFinished(const std::shared_ptr<NSObject>& request);
    // The user model failed: the failure goes to the delegates.
    void userInfoRequestFailed(const std::shared_ptr<NSObject>& request);

    void loadMore(unsigned cachePolicy, bool more) override { loadMoreData(); }
    void loadMoreData() override;
    // Page 1, totalCount -1, then the base's reset.
    void resetData() override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // "0", "5", the price button, "4" (see QDKapiSearchItemListModel).
    std::vector<std::string> quickOrderTypes() const;
    std::vector<std::string> quickOrderTypesForSetting() const;

private:
    void failLoad();

    std::shared_ptr<KAPIShopItemsRequest> searchRequest_;
    std::shared_ptr<QDSDKActionModel> userModel_;
    int32_t pageNo_ = 1;
    std::optional<std::string> shopOwner_, shopOwnerUserId_;
};
