// The ratings of one item ("kapi.wdetail.getItemRates", envelope "v" "1.0"), page by
// page; 20 to a page unless the caller sets pageSize. Unset parameters are not sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

// Every parameter is a QDText field with a const-reference getter and a by-value setter that moves
// its argument in. The .cpp binds each pair to the parameter's name.
class KAPIItemRatesRequest : public KAPIRequest {
    QD_CLASS(KAPIItemRatesRequest, KAPIRequest)
public:
    // The gateway method name that both constructors hand to KAPIRequest.
    static constexpr const char* kMethod = "kapi.wdetail.getItemRates";

    KAPIItemRatesRequest();
    // Explicit, so a bare QDText cannot silently convert into a request. Every other parameter
    // keeps its field default.
    explicit KAPIItemRatesRequest(QDText auctionNumId);

    // auctionNumId, rateType, hasRateContent, pageNo, pageSize, orderType.
    std::vector<std::string> requestParamNames() const override;

    const QDText& auctionNumId() const { return auctionNumId_; }
    void setAuctionNumId(QDText value) { auctionNumId_ = std::move(value); }
    const QDText& rateType() const { return rateType_; }
    void setRateType(QDText value) { rateType_ = std::move(value); }
    const QDText& hasRateContent() const { return hasRateContent_; }
    void setHasRateContent(QDText value) { hasRateContent_ = std::move(value); }
    const QDText& pageNo() const { return pageNo_; }
    void setPageNo(QDText value) { pageNo_ = std::move(value); }
    const QDText& pageSize() const { return pageSize_; }
    void setPageSize(QDText value) { pageSize_ = std::move(value); }
    const QDText& orderType() const { return orderType_; }
    void setOrderType(QDText value) { orderType_ = std::move(value); }

private:
    QDText auctionNumId_;
    QDText rateType_;
    QDText hasRateContent_;
    QDText pageNo_;
    // The only field with an initializer. The other five start default-constructed until a setter
    // runs.
    QDText pageSize_ = std::string("20");
    QDText orderType_;
};
