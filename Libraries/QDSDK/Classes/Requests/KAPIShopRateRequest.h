// A seller's ratings ("kapi.shop.getSellerRate", envelope "v" "1.0"), 10 to a page;
// "requireMall" is "true" unless the caller changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// QDText fields with const-reference getters and setters that move their value in. The .cpp binds
// each pair to its parameter name.
class KAPIShopRateRequest : public KAPIRequest {
    QD_CLASS(KAPIShopRateRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "kapi.shop.getSellerRate";

    KAPIShopRateRequest();
    // Explicit, so a lone QDText cannot convert into a request.
    explicit KAPIShopRateRequest(QDText sellerId);

    // sellerId, pageNo, pageSize, rateResult, requireMall.
    std::vector<std::string> requestParamNames() const override;

    const QDText& sellerId() const { return sellerId_; }
    void setSellerId(QDText value) { sellerId_ = std::move(value); }
    const QDText& pageNo() const { return pageNo_; }
    void setPageNo(QDText value) { pageNo_ = std::move(value); }
    const QDText& pageSize() const { return pageSize_; }
    void setPageSize(QDText value) { pageSize_ = std::move(value); }
    const QDText& rateResult() const { return rateResult_; }
    void setRateResult(QDText value) { rateResult_ = std::move(value); }
    const QDText& requireMall() const { return requireMall_; }
    void setRequireMall(QDText value) { requireMall_ = std::move(value); }

private:
    QDText sellerId_;
    // No default: pageNo, sellerId and rateResult start default-constructed.
    QDText pageNo_;
    // Ten per page unless setPageSize changes it.
    QDText pageSize_ = std::string("10");
    QDText rateResult_;
    // Starts as "true", the only other field with a default.
    QDText requireMall_ = std::string("true");
};
