// A shop's information with its rating scores ("kapi.shop.getWapShopInfo", version
// "1.0"). One of sellerId, shopId and sellerNick identifies the shop; the request is
// built on the first load with those of them that are non-empty at that moment
// ("sellerId", "shopId", "userNick") and sent again unchanged by later loads. A load
// while it runs is dropped. An answer replaces shopInfo with the whole payload; a
// failure keeps it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDShopInfoModel : public QDSDKActionModel {
    QD_CLASS(QDShopInfoModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "kapi.shop.getWapShopInfo";
    static constexpr const char* kVersion = "1.0";

    // initWithSellerId:
    explicit QDShopInfoModel(std::optional<std::string> sellerId = std::nullopt);
    ~QDShopInfoModel() override;

    const std::optional<std::string>& sellerId() const { return sellerId_; }
    void setSellerId(std::optional<std::string> value) { sellerId_ = std::move(value); }
    const std::optional<std::string>& shopId() const { return shopId_; }
    void setShopId(std::optional<std::string> value) { shopId_ = std::move(value); }
    const std::optional<std::string>& sellerNick() const { return sellerNick_; }
    void setSellerNick(std::optional<std::string> value) { sellerNick_ = std::move(value); }
    // nullptr until the first answer.
    const std::shared_ptr<QDKapiShopInfo>& shopInfo() const { return shopInfo_; }
    void setShopInfo(std::shared_ptr<QDKapiShopInfo> info) { shopInfo_ = std::move(info); }
    // nullptr until the first load.
    const std::shared_ptr<KAPIRequest>& shopInfoRequest() const { return shopInfoRequest_; }

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    std::optional<std::string> sellerId_, shopId_, sellerNick_;
    std::shared_ptr<QDKapiShopInfo> shopInfo_;
    std::shared_ptr<KAPIRequest> shopInfoRequest_;
};
