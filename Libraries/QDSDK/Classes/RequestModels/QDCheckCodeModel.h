// Fetches a new check-code image for an order form: a KAPIQueryTradeBuyRequest for the
// purchase (its item, SKU, quantity, chosen address and group-buy key) that asks for
// the check code and no delivery options. checkCodeUrl is the answer's "extInfo" →
// "checkCode", set before the delegates hear that the load finished.
//
// The purchase is the order screens' QDCreateTradeInfo, which lives above this library:
// the screen hands over the values the check code needs as a CreateOrderData.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryTradeBuyRequest.h"

class QDCheckCodeModel : public QDSDKRequestModel {
    QD_CLASS(QDCheckCodeModel, QDSDKRequestModel)
public:
    struct CreateOrderData {
        std::optional<std::string> selectedAddressId;  // the chosen delivery address, if any
        std::optional<std::string> itemId, skuId;
        int32_t quantity = 0;
        std::optional<std::string> swarmKey;  // the "swarmKey" extra property: the group-buy key
    };

    QDCheckCodeModel() = default;
    explicit QDCheckCodeModel(CreateOrderData createOrderData);
    ~QDCheckCodeModel() override;

    // Drops the previous request (without a report) and sends a new one.
    void reloadCheckCode();
    void loadMore(unsigned cachePolicy, bool more) override { reloadCheckCode(); }
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const CreateOrderData& createOrderData() const { return createOrderData_; }
    void setCreateOrderData(CreateOrderData data) { createOrderData_ = std::move(data); }
    const std::optional<std::string>& checkCodeUrl() const { return checkCodeUrl_; }
    void setCheckCodeUrl(std::optional<std::string> url) { checkCodeUrl_ = std::move(url); }
    const std::shared_ptr<KAPIQueryTradeBuyRequest>& checkCodeRequest() const { return request_; }

private:
    CreateOrderData createOrderData_;
    std::optional<std::string> checkCodeUrl_;
    std::shared_ptr<KAPIQueryTradeBuyRequest> request_;
};
