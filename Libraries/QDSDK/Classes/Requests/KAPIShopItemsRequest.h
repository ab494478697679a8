// The items of one shop through the mobile API gateway: a GET of a signed gateway URL
// for requestMethod, by shop category ("com.quenda.search.api.getShopItemByCatId", the
// default) or as the whole list with keyword and price range
// ("com.quenda.search.api.getShopItemList"). The business data are "currentPage",
// "pageSize", "uid" (shopOwnerUserId), "catId" (categoryId), for the whole list also
// "q", "startPrice" and "endPrice", and "sort"; the envelope's "v" is "1.0".
//
// The answer is decoded as the gateway's: a refusal in "ret" is a failure with the
// gateway's QDErrorResponse (an expired session, code "27", starts the silent re-login).
// On success responseJSON = {"total_results", "items" (QDWapItems from "itemsArray",
// with "auctionId" -> "num_iid", "picUrl" -> "pic_url", "salePrice" -> "price",
// "auctionType" -> "type"), "shopTitle", "shopId"}, each left out when missing.
#pragma once

#include <optional>
#include <string>

#include "VOXSearchRequest.h"

class KAPIRequest;

class KAPIShopItemsRequest : public VOXSearchRequest {
    QD_CLASS(KAPIShopItemsRequest, VOXSearchRequest)
public:
    static constexpr const char* kItemsByCategoryMethod = "com.quenda.search.api.getShopItemByCatId";
    static constexpr const char* kItemListMethod = "com.quenda.search.api.getShopItemList";

    KAPIShopItemsRequest();

    // Codes 0, 1, 2, 4, 5: "_coefp", "bid", "_bid", "hotsell", "oldstarts".
    const Dictionary& orderParamMap() const override;
    // Nothing: the whole call is the address.
    Dictionary dataForRequest() override;
    // The gateway request's signed GET address.
    std::string urlForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

    // The gateway request the address is made of.
    std::shared_ptr<KAPIRequest> gatewayRequest() const;
    // The items of the answer's data object ("itemsArray") as item dictionaries.
    static Value itemDictionaries(const Value& data);

    const std::optional<std::string>& shopOwnerUserId() const { return shopOwnerUserId_; }
    void setShopOwnerUserId(std::optional<std::string> value) { shopOwnerUserId_ = std::move(value); }
    const std::string& requestMethod() const { return requestMethod_; }
    void setRequestMethod(std::string value) { requestMethod_ = std::move(value); }

protected:
    // Copies shopOwnerUserId too; the copy keeps the default requestMethod.
    void copyParametersTo(VOXRequest& copy) const override;

private:
    std::optional<std::string> shopOwnerUserId_;
    std::string requestMethod_ = kItemsByCategoryMethod;
};
