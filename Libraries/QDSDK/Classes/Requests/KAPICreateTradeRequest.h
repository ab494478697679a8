// Creates the trade of one item ("com.quenda.kapi.trade.createTrade"). The buyer's
// address ("buyerIp") is a deployment value (serviceClient.buyerIp); "ua" is the
// device's system name and version. setAnonymous() puts "anony" = "true" / "false"
// into the data at once. createTradeResult() reads the answer's data object into a
// QDCreateTradeResult, found by name (nullptr when the order screens' library, which
// defines it, is not linked).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"

class QDModel;

class KAPICreateTradeRequest : public KAPIRequest {
    QD_CLASS(KAPICreateTradeRequest, KAPIRequest)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.trade.createTrade";

    KAPICreateTradeRequest();

    // itemNumId, buyerIp, quantity, wapOrderFrom, ua, memo, addressId, shipping,
    // autoNameValuePair, codeSubServiceType, skuId, swarmProcessState, swarmKey, wapPromId, ttid.
    std::vector<std::string> requestParamNames() const override;

    const QDText& itemNumId() const { return itemNumId_; }
    void setItemNumId(QDText value) { itemNumId_ = std::move(value); }
    const QDText& buyerIp() const { return buyerIp_; }
    void setBuyerIp(QDText value) { buyerIp_ = std::move(value); }
    int32_t quantity() const { return quantity_; }
    void setQuantity(int32_t value) { quantity_ = value; }
    // Sent as its decimal text.
    std::string quantityText() const { return std::to_string(quantity_); }
    const QDText& wapOrderFrom() const { return wapOrderFrom_; }
    void setWapOrderFrom(QDText value) { wapOrderFrom_ = std::move(value); }
    const QDText& ua() const { return ua_; }
    void setUa(QDText value) { ua_ = std::move(value); }
    const QDText& memo() const { return memo_; }
    void setMemo(QDText value) { memo_ = std::move(value); }
    const QDText& addressId() const { return addressId_; }
    void setAddressId(QDText value) { addressId_ = std::move(value); }
    const QDText& shipping() const { return shipping_; }
    void setShipping(QDText value) { shipping_ = std::move(value); }
    const QDText& autoNameValuePair() const { return autoNameValuePair_; }
    void setAutoNameValuePair(QDText value) { autoNameValuePair_ = std::move(value); }
    const QDText& codeSubServiceType() const { return codeSubServiceType_; }
    void setCodeSubServiceType(QDText value) { codeSubServiceType_ = std::move(value); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText value) { skuId_ = std::move(value); }
    const QDText& swarmProcessState() const { return swarmProcessState_; }
    void setSwarmProcessState(QDText value) { swarmProcessState_ = std::move(value); }
    const QDText& swarmKey() const { return swarmKey_; }
    void setSwarmKey(QDText value) { swarmKey_ = std::move(value); }
    const QDText& wapPromId() const { return wapPromId_; }
    void setWapPromId(QDText value) { wapPromId_ = std::move(value); }
    const QDText& ttid() const { return ttid_; }
    void setTtid(QDText value) { ttid_ = std::move(value); }

    bool anonymous() const { return anonymous_; }
    void setAnonymous(bool value);
    // The answer's data object as a QDCreateTradeResult.
    std::shared_ptr<QDModel> createTradeResult() const;

private:
    QDText itemNumId_;
    QDText buyerIp_;
    int32_t quantity_ = 1;
    QDText wapOrderFrom_ = std::string("10");
    QDText ua_;
    QDText memo_;
    QDText addressId_;
    QDText shipping_;
    QDText autoNameValuePair_;
    QDText codeSubServiceType_ = std::string("0");
    QDText skuId_ = std::string("0");
    QDText swarmProcessState_;
    QDText swarmKey_;
    QDText wapPromId_;
    QDText ttid_;
    bool anonymous_ = false;
};
