// The buyers' ratings of one seller by rating type ("kapi.shop.getSellerRate", version
// "1.0", 10 to a page): "2" all (the type a new model starts on), "1" good, "0" neutral,
// "-1" bad. Every type keeps its own list, last page and total, so switching to a type
// already loaded shows its list at once and the next load continues from its last page.
//
// A load asks for the current type's next page ("1" for a type not answered yet). An
// answer is filed under the type the request asked for, even when the current type has
// changed meanwhile. A failure changes nothing, so the next load asks for the same page
// again. A load while one runs is dropped. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIShopRateRequest.h"

class QDShopRateModel : public QDSDKRequestModel {
    QD_CLASS(QDShopRateModel, QDSDKRequestModel)
public:
    using RateList = std::vector<std::shared_ptr<QDShopRateItem>>;
    static constexpr uint32_t kPageSize = 10;
    static constexpr const char* kAllRates = "2";

    // initWithSellerId: the rating request of that seller ("requireMall" "true", 10 to a
    // page), made once; it keeps the seller id given here.
    explicit QDShopRateModel(std::optional<std::string> sellerId = std::nullopt);
    ~QDShopRateModel() override;

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    void setSellerId(std::optional<std::string> value) { sellerId_ = std::move(value); }
    const std::string& currentRateType() const { return currentRateType_; }
    // Switches the type; what was loaded for every type stays.
    void setCurrentRateType(std::string type) { currentRateType_ = std::move(type); }
    // The ratings loaded for the current type; nullopt before its first page.
    std::optional<RateList> currentRateList() const;
    // Whether the last answer said the shop is a mall shop.
    bool isMall() const { return isMall_; }

    uint32_t pageSize() const override { return kPageSize; }
    // The current type's last page × 10 < its total (NO before its first page).
    bool hasNextPage() const override;

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::shared_ptr<KAPIShopRateRequest>& request() const { return request_; }
    // The last page answered for a type, as sent ("" when none), and its total as
    // answered (nil when none).
    std::string loadedPageForType(const std::string& type) const;
    Value totalForType(const std::string& type) const;

private:
    std::optional<std::string> sellerId_;
    std::string currentRateType_ = kAllRates;
    bool isMall_ = false;
    std::shared_ptr<KAPIShopRateRequest> request_;
    std::map<std::string, RateList> rateLists_;
    std::map<std::string, std::string> loadedPages_;
    std::map<std::string, Value> totals_;
};
