// The item search of the open platform ("quenda.items.search", a GET) and the base of
// every item search request: it holds the whole filter state of a search (keyword,
// category, price range, condition, seller, location, switches, sort code, page),
// can be filled from the query of a search URL and turns the filters into request
// parameters at send time. Search and shop screens keep one, change its filters and
// copy it (copy() carries every filter) when they open a new result list.
//
// Conditions: at most one of isNew / isSecond / isUnused is YES; stuffStatus is
// 0 all, 1 second-hand, 2 new, 3 unused. Prices are whole numbers, 0 meaning open.
//
// Sort codes map through orderParamMap() (decimal code -> the "sort"/"order_by"
// value); subclasses replace the table, and configureWithDictionary() reads a search
// URL's "sort" back through the same table.
//
// The answer becomes responseJSON = {"total_results", "items" (QDWapItems),
// "categories" (QDItemCategorys)}. An "error_response", an answer that is no JSON
// object or one without "items_search_response" is a failure with a QDErrorResponse.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "QDChangeObservers.h"

class VOXSearchRequest : public VOXRequest {
    QD_CLASS(VOXSearchRequest, VOXRequest)
public:
    static constexpr const char* kMethod = "quenda.items.search";
    static constexpr const char* kFields =
        "num_iid,title,nick,pic_url,cid,price,type,delist_time,promoted_service,post_fee,location.state,location.city";

    VOXSearchRequest();

    // ---- sort codes
    // Decimal code -> parameter value: "0" "popularity", "1" "price:asc", "2" "price:desc",
    // "3" "seller_credit", "4" "volume", "5" "list_time".
    virtual const Dictionary& orderParamMap() const;
    // The code whose value equals the text; 0 when none does.
    int32_t orderTypeFromString(const std::string& text) const;
    // The value of orderBy, or nullopt for a code outside the table.
    std::optional<std::string> orderParamValue() const;

    // Fills the filters from a search URL's query (texts): "q", "pidvid"/"ppath",
    // "isprepay", "cat", "ssid", "loc", "isnew", "global", "zk_group", "tab",
    // "pspuid"/"spuid", "olu", "start_price", "end_price", "sort", "auction_tag",
    // "_extra_parameters" (a JSON object).
    virtual void configureWithDictionary(const Value& query);
    // Clears the filters (keyword "", condition all, switches off, prices and sort 0,
    // page 1); isGlobal, isMZK, props and pageSize stay.
    virtual void resetParams();
    // Sets the parameter when the flag is YES and the value is neither nil nor ""; else
    // removes it.
    void setParamNameValue(bool flag, const std::string& name, const std::optional<std::string>& value);

    // The filters as parameters, then the open platform's signing.
    Dictionary dataForRequest() override;
    void requestFinished(const std::shared_ptr<HTTPRequest>& request) override;

    // ---- conditions
    void setStuffStatusToAll();
    bool isNew() const { return isNew_; }
    void setIsNew(bool value);
    bool isSecond() const { return isSecond_; }
    void setIsSecond(bool value);
    bool isUnused() const { return isUnused_; }
    void setIsUnused(bool value);
    int32_t stuffStatus() const { return stuffStatus_; }
    // "", "second", "new", "unused" for the codes 0 to 3.
    static std::string stuffStatusName(int32_t status);

    // ---- filters
    const std::optional<std::string>& keyword() const { return keyword_; }
    void setKeyword(std::optional<std::string> value) { keyword_ = std::move(value); }
    const std::optional<std::string>& sellerNick() const { return sellerNick_; }
    void setSellerNick(std::optional<std::string> value) { sellerNick_ = std::move(value); }
    const std::optional<std::string>& productId() const { return productId_; }
    void setProductId(std::optional<std::string> value) { productId_ = std::move(value); }
    const std::optional<std::string>& categoryId() const { return categoryId_; }
    void setCategoryId(std::optional<std::string> value) { categoryId_ = std::move(value); }
    const std::optional<std::string>& location() const { return location_; }
    void setLocation(std::optional<std::string> value) { location_ = std::move(value); }
    uint32_t pageNo() const { return pageNo_; }
    void setPageNo(uint32_t value) { pageNo_ = value; }
    uint32_t pageSize() const { return pageSize_; }
    void setPageSize(uint32_t value) { pageSize_ = value; }
    bool isPrepay() const { return isPrepay_; }
    void setIsPrepay(bool value) { isPrepay_ = value; }
    bool isMall() const { return isMall_; }
    void setIsMall(bool value) { isMall_ = value; }
    bool isFreeShipping() const { return isFreeShipping_; }
    void setIsFreeShipping(bool value) { isFreeShipping_ = value; }
    bool isAutoPost() const { return isAutoPost_; }
    void setIsAutoPost(bool value) { isAutoPost_ = value; }
    bool isQVOnline() const { return isQVOnline_; }
    void setIsQVOnline(bool value) { isQVOnline_ = value; }
    bool isCod() const { return isCod_; }
    void setIsCod(bool value) { isCod_ = value; }
    bool isGlobal() const { return isGlobal_; }
    void setIsGlobal(bool value) { isGlobal_ = value; }
    bool isMZK() const { return isMZK_; }
    void setIsMZK(bool value) { isMZK_ = value; }
    uint32_t startPrice() const { return startPrice_; }
    void setStartPrice(uint32_t value) { startPrice_ = value; }
    uint32_t endPrice() const { return endPrice_; }
    void setEndPrice(uint32_t value) { endPrice_ = value; }
    // Whether a price range sends its end: set, and not below the start.
    bool sendsEndPrice() const { return endPrice_ != 0 && endPrice_ >= startPrice_; }
    const std::optional<std::string>& props() const { return props_; }
    void setProps(std::optional<std::string> value) { props_ = std::move(value); }
    int32_t orderBy() const { return orderBy_; }
    // A different code is stored and reported to the orderBy observers.
    void setOrderBy(int32_t value);
    const std::optional<std::string>& ssid() const { return ssid_; }
    void setSsid(std::optional<std::string> value) { ssid_ = std::move(value); }
    const std::optional<std::string>& auctionTag() const { return auctionTag_; }
    void setAuctionTag(std::optional<std::string> value) { auctionTag_ = std::move(value); }
    // ---- observing the sort code
    // Told (previous code, new code) after every change of orderBy: by setOrderBy, a
    // search URL's "sort" or resetParams; setting the same code again is no change. The
    // result screens redraw their sort bar from it. An observer removed while others are
    // told is not told any more; one added is told from the next change. Main thread only.
    using OrderByObserver = std::function<void(int32_t previous, int32_t current)>;
    // Answers a token for removeOrderByObserver.
    int addOrderByObserver(OrderByObserver observer);
    void removeOrderByObserver(int token);

    // A dictionary of extra parameters, or nil.
    const Value& extraParameters() const { return extraParameters_; }
    void setExtraParameters(Value value) { extraParameters_ = std::move(value); }

protected:
    // The base's parameters, then every filter (the copy has the same condition).
    void copyParametersTo(VOXRequest& copy) const override;

private:
    std::optional<std::string> keyword_ = std::string();
    std::optional<std::string> sellerNick_, productId_, categoryId_, location_;
    uint32_t pageNo_ = 1;
    uint32_t pageSize_ = 10;
    bool isNew_ = false, isSecond_ = false, isUnused_ = false;
    int32_t stuffStatus_ = 0;
    bool isPrepay_ = false, isMall_ = false, isFreeShipping_ = false, isAutoPost_ = false;
    bool isQVOnline_ = false, isCod_ = false, isGlobal_ = false, isMZK_ = false;
    uint32_t startPrice_ = 0, endPrice_ = 0;
    std::optional<std::string> props_;
    int32_t orderBy_ = 0;
    std::optional<std::string> ssid_, auctionTag_;
    Value extraParameters_;
    QDChangeObservers<int32_t> orderByObservers_;
};
