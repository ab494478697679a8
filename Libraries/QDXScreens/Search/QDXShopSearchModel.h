// The shops matching a shop search, 10 to a page ("com.quenda.search.api.getShopList",
// version "1.0"). The search screen sets the keyword, sort and shop kind on
// searchRequest and reloads; pages accumulate in shopList.
//
// currentPage is the number of the next page to ask for: 1 once the request exists and
// after reset, one more after each answer. Every answer sets totalCount from its "num".
// reset empties the list and goes back to page 1; the request keeps its query and the
// total stays until the next answer. A failure changes nothing, so the next load asks
// for the same page again. A load while one runs is dropped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapShop.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopSearchRequest.h"

class QDXShopSearchModel : public QDSDKRequestModel {
    QD_CLASS(QDXShopSearchModel, QDSDKRequestModel)
public:
    using ShopList = std::vector<std::shared_ptr<QDWapShop>>;
    static constexpr uint32_t kPageSize = 10;
    static constexpr const char* kVersion = "1.0";
    static constexpr const char* kAllShops = "all";

    QDXShopSearchModel() = default;
    ~QDXShopSearchModel() override;

    // Made on first use: version "1.0", type "all", 10 to a page, page "1"; the model
    // is its delegate and currentPage becomes 1.
    const std::shared_ptr<KAPIShopSearchRequest>& searchRequest();
    const ShopList& shopList() const { return shopList_; }

    uint32_t pageSize() const override { return kPageSize; }
    // Fewer shops were loaded than the last answer announced: (currentPage − 1) × 10 < totalCount.
    bool hasNextPage() const override;

    // The shop list emptied and currentPage 1.
    void reset() override;
    // Both arguments are ignored: asks for page currentPage.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    std::shared_ptr<KAPIShopSearchRequest> searchRequest_;
    ShopList shopList_;
};
