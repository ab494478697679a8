/*
 * Registers the shop search's six text properties for key-based access and sets up its defaults.
 * The constructor marks the request as sent without a user session, then applies reset. setSort is
 * the one setter that notifies sort observers. reset calls it directly, and
 * configureWithDictionary reaches it through the registered "sort" property, so sort changes from
 * all three paths are reported.
 */
#include "KAPIShopSearchRequest.h"

#include <utility>

QD_REGISTER_CLASS(KAPIShopSearchRequest, b) {
    b.property("q", &KAPIShopSearchRequest::q, &KAPIShopSearchRequest::setQ);
    b.property("currentPage", &KAPIShopSearchRequest::currentPage, &KAPIShopSearchRequest::setCurrentPage);
    b.property("pageSize", &KAPIShopSearchRequest::pageSize, &KAPIShopSearchRequest::setPageSize);
    b.property("sort", &KAPIShopSearchRequest::sort, &KAPIShopSearchRequest::setSort);
    b.property("type", &KAPIShopSearchRequest::type, &KAPIShopSearchRequest::setType);
    b.property("loc", &KAPIShopSearchRequest::loc, &KAPIShopSearchRequest::setLoc);
}

KAPIShopSearchRequest::KAPIShopSearchRequest() : KAPIRequest(kMethod) {
    setNeedsUserSession(false);
    // sort_ starts empty, so setting "shop_renqi" here counts as a change, but no observer can be
    // added before the constructor returns.
    reset();
}

std::vector<std::string> KAPIShopSearchRequest::requestParamNames() const {
    return {"q", "currentPage", "pageSize", "sort", "type", "loc"};
}

void KAPIShopSearchRequest::setSort(QDText value) {
    if (value == sort_) return;
    // exchange stores the new value and hands back the old one, so observers receive (previous,
    // current).
    QDText previous = std::exchange(sort_, std::move(value));
    sortObservers_.notify(previous, sort_);
}

void KAPIShopSearchRequest::reset() {
    q_.reset();
    currentPage_ = std::string("1");
    setSort(std::string("shop_renqi"));
    type_ = std::string("all");
    loc_.reset();
}

void KAPIShopSearchRequest::configureWithDictionary(const Value& dictionary) {
    // Only these four keys are read; currentPage and pageSize are left alone. A nil entry is
    // skipped, so an absent key keeps the current value.
    for (const char* key : {"q", "sort", "type", "loc"}) {
        Value value = dictionary[key];
        if (!value.isNil()) setValueForKey(value, key);
    }
}
