// The shop search ("com.quenda.search.api.getShopList"), sent without the user's
// session. reset() gives the defaults: currentPage "1", sort "shop_renqi", type "all",
// q and loc unset; pageSize is left to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "QDChangeObservers.h"

class KAPIShopSearchRequest : public KAPIRequest {
    QD_CLASS(KAPIShopSearchRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.search.api.getShopList";

    KAPIShopSearchRequest();

    // q, currentPage, pageSize, sort, type, loc.
    std::vector<std::string> requestParamNames() const override;

    const QDText& q() const { return q_; }
    void setQ(QDText value) { q_ = std::move(value); }
    const QDText& currentPage() const { return currentPage_; }
    void setCurrentPage(QDText value) { currentPage_ = std::move(value); }
    const QDText& pageSize() const { return pageSize_; }
    void setPageSize(QDText value) { pageSize_ = std::move(value); }
    const QDText& sort() const { return sort_; }
    // A different value is stored and reported to the sort observers.
    void setSort(QDText value);
    const QDText& type() const { return type_; }
    void setType(QDText value) { type_ = std::move(value); }
    const QDText& loc() const { return loc_; }
    void setLoc(QDText value) { loc_ = std::move(value); }

    // q nil, currentPage "1", sort "shop_renqi", type "all", loc nil; pageSize untouched.
    void reset();
    // Sets q, sort, type and loc from the entries of those names that the dictionary
    // holds (texts; a number as its decimal text); other keys change nothing.
    void configureWithDictionary(const Value& dictionary);

    // Told (previous, new) after every change of sort: by setSort, reset or
    // configureWithDictionary; setting the same value again is no change. The result
    // screen redraws its sort bar from it. Answers a token for removeSortObserver.
    using SortObserver = std::function<void(const QDText& previous, const QDText& current)>;
    int addSortObserver(SortObserver observer) { return sortObservers_.add(std::move(observer)); }
    void removeSortObserver(int token) { sortObservers_.remove(token); }

private:
    QDText q_;
    QDText currentPage_;
    QDText pageSize_;
    QDText sort_;
    QDText type_;
    QDText loc_;
    QDChangeObservers<QDText> sortObservers_;
};
