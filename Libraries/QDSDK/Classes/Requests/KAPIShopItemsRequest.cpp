/*
 * Fetches one shop's items by wrapping a KAPIRequest. gatewayRequest builds that request from the
 * search filters, and its GET address becomes this request's URL, with no body. On completion, a
 * private KAPIRequest subclass decodes the answer the gateway's way and records the outcome. On
 * failure, its JSON and error are passed on. Otherwise, item entries are renamed into item
 * dictionaries and modeled as QDWapItems.
 */
#include "KAPIShopItemsRequest.h"

#include "QDRequestAnswers.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Foundation/NSDecimalNumber.h"

QD_IMPLEMENT_CLASS(KAPIShopItemsRequest)

namespace {

// Decodes an answer the gateway's way and only records the outcome: the shop request
// reports for itself.
class ShopItemsAnswer : public KAPIRequest {
public:
    // Starts false and is set by whichever of the two overrides the decoding invokes.
    bool succeeded = false;
    void responseSuccess() override { succeeded = true; }
    void responseFailed() override { succeeded = false; }
};

}  // namespace

KAPIShopItemsRequest::KAPIShopItemsRequest() {
    setPageNo(1);
    setPageSize(10);
    setUsePOST(false);
}

const Dictionary& KAPIShopItemsRequest::orderParamMap() const {
    static const Dictionary map{{"0", Value("_coefp")},
                                {"1", Value("bid")},
                                {"2", Value("_bid")},
                                {"4", Value("hotsell")},
                                {"5", Value("oldstarts")}};
    return map;
}

void KAPIShopItemsRequest::copyParametersTo(VOXRequest& copy) const {
    VOXSearchRequest::copyParametersTo(copy);
    // dynamic_cast skips the field when the copy is not a shop-items request. requestMethod_ is
    // not copied.
    if (auto* other = dynamic_cast<KAPIShopItemsRequest*>(&copy)) other->shopOwnerUserId_ = shopOwnerUserId_;
}

// Empty: every parameter travels in the address from urlForRequest.
Dictionary KAPIShopItemsRequest::dataForRequest() { return Dictionary(); }

std::shared_ptr<KAPIRequest> KAPIShopItemsRequest::gatewayRequest() const {
    // A fresh gateway request on every call, so filters changed between calls are picked up.
    auto gateway = KAPIRequest::requestWithMethod(requestMethod_);
    // An unset value becomes a nil Value rather than being skipped, so "uid", "catId" and "sort"
    // are always added.
    auto text = [](const std::optional<std::string>& value) { return value ? Value(*value) : Value(); };
    gateway->addParam(Value(std::to_string(pageNo())), "currentPage");
    gateway->addParam(Value(std::to_string(pageSize())), "pageSize");
    gateway->addParam(text(shopOwnerUserId_), "uid");
    gateway->addParam(text(categoryId()), "catId");
    gateway->addVoxParam(Value("1.0"), "v");
    // Keyword and price range are sent only with the whole-list method; the category method
    // ignores them even when set.
    if (requestMethod_ == kItemListMethod) {
        if (keyword()) gateway->addParam(Value(*keyword()), "q");
        // A startPrice of 0 sends no "startPrice".
        if (startPrice() != 0) gateway->addParam(Value(std::to_string(startPrice())), "startPrice");
        if (sendsEndPrice()) gateway->addParam(Value(std::to_string(endPrice())), "endPrice");
    }
    gateway->addParam(text(orderParamValue()), "sort");
    return gateway;
}

std::string KAPIShopItemsRequest::urlForRequest() { return gatewayRequest()->urlForGetRequest(); }

Value KAPIShopItemsRequest::itemDictionaries(const Value& data) {
    // Pairs of (output key, answer key). Only the answer keys listed here, plus "auctionId", are
    // carried over.
    static const std::pair<const char*, const char*> kKeys[] = {
        {"title", "title"}, {"pic_url", "picUrl"}, {"reservePrice", "reservePrice"},
        {"price", "salePrice"}, {"sold", "sold"}, {"type", "auctionType"}};
    Array out;
    if (auto& entries = data["itemsArray"].arrayPtr()) {
        for (auto& entry : *entries) {
            // Non-dictionary entries are dropped; a missing "itemsArray" gives an empty list.
            if (!entry.isDictionary()) continue;
            Dictionary item;
            Value auctionId = entry["auctionId"];
            // auctionId is converted to a decimal number before it becomes "num_iid".
            if (!auctionId.isNil()) item.set("num_iid", Value(NSDecimalNumber::decimalNumberWithValue(auctionId)));
            for (auto& [to, from] : kKeys) {
                Value value = entry[from];
                if (!value.isNil()) item.set(to, value);
            }
            out.push_back(Value(std::move(item)));
        }
    }
    return Value(std::move(out));
}

void KAPIShopItemsRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<KAPIShopItemsRequest>();
    auto answer = std::make_shared<ShopItemsAnswer>();
    answer->requestFinished(request);
    Value data = answer->responseJSON();
    // A failure passes on the gateway's decoded JSON as well as its error.
    if (!answer->succeeded) {
        setResponseJSON(data);
        setResponseError(answer->responseError());
        reportFailure();
        return;
    }
    Dictionary result;
    // A missing answer key leaves its output key out rather than storing nil.
    auto copyEntry = [&](const char* to, const char* from) {
        Value value = data[from];
        if (!value.isNil()) result.set(to, value);
    };
    copyEntry("total_results", "totalResults");
    result.set("items", QDRequestAnswers::objectList(QDModel::modelArrayWithJSON<QDWapItem>(itemDictionaries(data))));
    copyEntry("shopTitle", "shopTitle");
    copyEntry("shopId", "shopId");
    setResponseJSON(Value(std::move(result)));
    reportSuccess();
}
