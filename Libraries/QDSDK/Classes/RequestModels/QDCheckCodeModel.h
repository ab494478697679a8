// Fetches a new check-code image for an order form: a KAPIQueryTradeBuyRequest for the
// purchase (its item, SKU, quantity, chosen address and group-buy key) that asks for
// the check code and no delivery options. checkCodeUrl is the answer's "extInfo" →
// "checkCode", set before the delegates hear that the load finished.
//
// The purchase (the order screens' QDCreateTradeInfo) is read by the names of its
// registered properties: selectedAddressId, itemId, skuId, quantity and extraProperties
// (its "swarmKey" entry is the group-buy key).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryTradeBuyRequest.h"

class QDCheckCodeModel : public QDSDKRequestModel {
    QD_CLASS(QDCheckCodeModel, QDSDKRequestModel)
public:
    QDCheckCodeModel() = default;
    explicit QDCheckCodeModel(std::shared_ptr<NSObject> createOrderData);
    ~QDCheckCodeModel() override;

    // Drops the previous request (without a report) and sends a new one.
    void reloadCheckCode();
    void loadMore(unsigned cachePolicy, bool more) override { reloadCheckCode(); }
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::shared_ptr<NSObject>& createOrderData() const { return createOrderData_; }
    void setCreateOrderData(std::shared_ptr<NSObject> data) { createOrderData_ = std::move(data); }
    const std::optional<std::string>& checkCodeUrl() const { return checkCodeUrl_; }
    void setCheckCodeUrl(std::optional<std::string> url) { checkCodeUrl_ = std::move(url); }
    const std::shared_ptr<KAPIQueryTradeBuyRequest>& checkCodeRequest() const { return request_; }

private:
    std::shared_ptr<NSObject> createOrderData_;
    std::optional<std::string> checkCodeUrl_;
    std::shared_ptr<KAPIQueryTradeBuyRequest> request_;
};
