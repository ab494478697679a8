// Pages through the results of one item search on the mobile search site and keeps
// every loaded item, in page order, in one growing list. The result screens write the
// query into searchRequest (keyword or category, sort code, filters), reset the model
// and load; the item-detail home pages over the same list with loadMore.
//
// A page is asked only when the request has a keyword or a category; without either
// nothing is sent and no callback follows. The page asked is currentPage + 1, so a
// failed page (which changes nothing here) is asked again by the next load. The first
// page after a reset sets totalCount from its "total_results"; later pages never change
// it. A load while a page is under way is dropped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"

class QDKAPIItemSearchModel : public QDSDKRequestModel {
    QD_CLASS(QDKAPIItemSearchModel, QDSDKRequestModel)
public:
    using ItemList = std::vector<std::shared_ptr<QDWapItem>>;
    static constexpr uint32_t kPageSize = 30;

    QDKAPIItemSearchModel();
    ~QDKAPIItemSearchModel() override;

    // The one request of the model (not needing a session, 30 to a page, sort code 0).
    const std::shared_ptr<KAPISearchRequest>& searchRequest() const { return searchRequest_; }
    const ItemList& itemList() const { return itemList_; }
    // The request's page size.
    uint32_t pageSize() const override { return searchRequest_->pageSize(); }

    // The base's reset, then the list emptied, currentPage and totalCount 0.
    void reset() override;
    // Both arguments are ignored: loads the next page (see above).
    void loadMore(unsigned cachePolicy, bool more) override;
    // Hands the request's ssid to every item of the page, appends the page, takes the
    // total from the first page and counts the page, then the base.
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The sort code each sort-bar button selects when tapped: "0", "3", the price button
    // ("2" while the order is 1, else "1"), "4".
    std::vector<std::string> quickOrderTypes() const;
    // The code each button stands for now: "0", "3", the current order when it is 1 or 2
    // (else "1"), "4".
    std::vector<std::string> quickOrderTypesForSetting() const;

    // The search began in the main toolbar's search field (read for tracking only).
    bool positiveSearch() const { return positiveSearch_; }
    void setPositiveSearch(bool value) { positiveSearch_ = value; }

private:
    std::shared_ptr<KAPISearchRequest> searchRequest_;
    ItemList itemList_;
    bool positiveSearch_ = false;
};
