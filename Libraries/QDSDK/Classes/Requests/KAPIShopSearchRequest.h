// The shop search ("com.quenda.search.api.getShopList"), sent without the user's
// session. reset() gives the defaults: currentPage "1", sort "shop_renqi", type "all",
// q and loc unset; pageSize is left to the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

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
    void setSort(QDText value) { sort_ = std::move(value); }
    const QDText& type() const { return type_; }
    void setType(QDText value) { type_ = std::move(value); }
    const QDText& loc() const { return loc_; }
    void setLoc(QDText value) { loc_ = std::move(value); }

    // q nil, currentPage "1", sort "shop_renqi", type "all", loc nil; pageSize untouched.
    void reset();
    // Sets q, sort, type and loc from the entries of those names that the dictionary
    // holds (texts; a number as its decimal text); other keys change nothing.
    void configureWithDictionary(const Value& dictionary);

private:
    QDText q_;
    QDText currentPage_;
    QDText pageSize_;
    QDText sort_;
    QDText type_;
    QDText loc_;
};
