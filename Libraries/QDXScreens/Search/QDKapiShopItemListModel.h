// The items of one shop, 24 to a page, in the sort order and with the filters of its
// searchRequest ("com.quenda.search.api.getShopItemList"). Pages accumulate in itemList;
// the item-detail home pages over the same list.
//
// The first page after a reset sets totalCount from "total_results"; later pages never
// change it. reset makes the total unknown (−1): hasNextPage then answers NO until the
// first page has answered, while the first loadMore still sends. Every answer keeps the
// shop's "shopTitle" and "shopId" (a missing one keeps the previous value). A failure
// changes nothing, so the next load asks for the same page again. A load while one runs
// is dropped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopItemsRequest.h"

class QDKapiShopItemListModel : public QDSDKRequestModel {
    QD_CLASS(QDKapiShopItemListModel, QDSDKRequestModel)
public:
    using ItemList = std::vector<std::shared_ptr<QDWapItem>>;
    static constexpr uint32_t kPageSize = 24;

    // initWithSellerId: the request for the whole list of that seller, sort order 0,
    // page 0, 24 to a page.
    explicit QDKapiShopItemListModel(std::optional<std::string> sellerId = std::nullopt);
    ~QDKapiShopItemListModel() override;

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    void setSellerId(std::optional<std::string> value) { sellerId_ = std::move(value); }
    const std::optional<std::string>& shopId() const { return shopId_; }
    void setShopId(std::optional<std::string> value) { shopId_ = std::move(value); }
    const std::optional<std::string>& shopTitle() const { return shopTitle_; }
    void setShopTitle(std::optional<std::string> value) { shopTitle_ = std::move(value); }
    const ItemList& itemList() const { return itemList_; }
    const std::shared_ptr<KAPIShopItemsRequest>& searchRequest() const { return searchRequest_; }

    uint32_t pageSize() const override { return kPageSize; }
    // NO while the total is unknown (negative), else currentPage × 24 < totalCount.
    bool hasNextPage() const override;

    // totalCount −1, currentPage 0, the list emptied; the load times stay.
    void reset() override;
    // Both arguments are ignored: asks for page currentPage + 1 of sellerId.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The sort order each sort-bar button selects when tapped: "0", "5", the price button
    // ("2" while the order is 1, else "1"), "4".
    std::vector<std::string> quickOrderTypes() const;
    // The order each button stands for now: "0", "5", the current order when it is 1 or 2
    // (else "1"), "4".
    std::vector<std::string> quickOrderTypesForSetting() const;

private:
    std::optional<std::string> sellerId_, shopId_, shopTitle_;
    ItemList itemList_;
    std::shared_ptr<KAPIShopItemsRequest> searchRequest_;
};
