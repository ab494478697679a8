// Creates a voz-up order ("com.quenda.kzr.api.charge.createOrder", with the user's
// session): "account", "type", "itemId" (nil sent as ""), "sid" (the web session id)
// and "ttid" (the channel id), then "fstSectionId", "secSectionId", "skuId" and
// "zwAccount" only when set (an empty text counts as set). The gateway request itself
// drops a "sid" while the user has no web session. Every load sends a new request. An
// answer sets tradeNo from the payload's "tradeNo" (a text; a number gives its decimal
// text); a failure keeps it and reaches the delegates with the request's error.
// Main thread only.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "QDChargeRequestModel.h"

class QDChargeCreateOrderModel : public QDChargeRequestModel {
    QD_CLASS(QDChargeCreateOrderModel, QDChargeRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.kzr.api.charge.createOrder";

    const QDText& tradeNo() const { return tradeNo_; }
    void setTradeNo(QDText tradeNo) { tradeNo_ = std::move(tradeNo); }
    const QDText& account() const { return account_; }
    void setAccount(QDText account) { account_ = std::move(account); }
    const QDText& type() const { return type_; }
    void setType(QDText type) { type_ = std::move(type); }
    const QDText& itemId() const { return itemId_; }
    void setItemId(QDText itemId) { itemId_ = std::move(itemId); }
    const QDText& fstSectionId() const { return fstSectionId_; }
    void setFstSectionId(QDText id) { fstSectionId_ = std::move(id); }
    const QDText& secSectionId() const { return secSectionId_; }
    void setSecSectionId(QDText id) { secSectionId_ = std::move(id); }
    const QDText& skuId() const { return skuId_; }
    void setSkuId(QDText id) { skuId_ = std::move(id); }
    const QDText& zwAccount() const { return zwAccount_; }
    void setZwAccount(QDText account) { zwAccount_ = std::move(account); }

    // load:more: (both arguments ignored).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

private:
    QDText tradeNo_, account_, type_, itemId_, fstSectionId_, secSectionId_, skuId_, zwAccount_;
};
