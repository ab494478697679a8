// One item's detail as the gateway answers "kapi.wdetail.getItemDetail" (version
// "2.0"), with the texts and flags the item page derives from it: SPU rows, price or
// price range, promotion price, delivery and promotion texts, seckill countdown, buy
// and add-to-cart state, the buy button's title and the item as a list item.
//
//   auto model = std::make_shared<QDKapiItemDetailModel>("12345");
//   model->addDelegate(screen);
//   model->loadMore(URLRequestCachePolicyDefault, false);   // loadStatus 1, then 2 or 3
//
// loadStatus: 0 idle, 1 loading, 2 loaded, 3 failed. A load is ignored while one
// runs. Delegates hear modelDidFinishLoad after the records are parsed. The model is
// the request's delegate without being kept by its owner's side: released, it is never
// called back. Prices are whole fen, written "¥%0.2f" in yuan.
//
// The seckill start ("seckillstart" of the item tag) is a local time of the
// marketplace (configuration "itemDetail.marketplaceTimeZone") and is counted from the
// server time (VOX::timestamp). The web link uses "itemDetail.itemWebURL".
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDelivery.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemGuarantee.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemPromotion.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSkuInfo.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemTrade.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSwarmItemInfo.h"

class KAPIItemDetailRequest;

class QDKapiItemDetailModel : public QDSDKRequestModel {
    QD_CLASS(QDKapiItemDetailModel, QDSDKRequestModel)
public:
    enum LoadStatus : int32_t { kIdle = 0, kLoading = 1, kLoaded = 2, kFailed = 3 };

    QDKapiItemDetailModel() = default;
    // initWithItemId: loads nothing yet.
    explicit QDKapiItemDetailModel(std::string itemId);
    ~QDKapiItemDetailModel() override;

    // ---- loading
    // Starts a load unless a request runs or the status is loading.
    void loadMore(unsigned cachePolicy, bool more) override;
    void startLoadData();
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;
    bool isOutdated() const override { return false; }

    // ---- state
    const std::string& itemId() const { return itemId_; }
    void setItemId(std::string itemId) { itemId_ = std::move(itemId); }
    int32_t loadStatus() const { return loadStatus_; }
    const std::vector<std::string>& spuNames() const { return spuNames_; }
    const std::vector<std::string>& spuValues() const { return spuValues_; }
    const QDText& itemPriceRange() const { return itemPriceRange_; }
    const QDText& promotionPrice() const { return promotionPrice_; }

    std::shared_ptr<QDKapiItem> item;
    std::shared_ptr<QDKapiItemTrade> trade;
    std::optional<std::vector<std::shared_ptr<QDKapiItemPromotion>>> promotion;
    std::shared_ptr<QDKapiItemDelivery> delivery;
    std::shared_ptr<QDKapiItemSkuInfo> skuInfo;
    std::optional<std::vector<std::shared_ptr<QDKapiItemProperty>>> props;
    std::optional<std::vector<std::shared_ptr<QDKapiItemGuarantee>>> guarantees;
    std::shared_ptr<QDUser> seller;
    std::shared_ptr<QDKapiSwarmItemInfo> swarmItemInfo;
    Value extraProperties = Value::dictionary();  // "zvn": the affiliate value

    const std::shared_ptr<QDItemPromotion>& externalPromotion() const { return externalPromotion_; }
    // Stores the group-buy join's promotion and works out the promotion price again.
    void setExternalPromotion(std::shared_ptr<QDItemPromotion> promotion);

    // ---- derived values (computed on each call)
    QDText itemImageUrlPath() const;
    // "至全国 <title>" for fee kinds 0 and 2, else "至<destination> <fee titles joined by "; ">".
    std::string deliveryInfo() const;
    // One line per promotion name ("name: detail; detail"), or the group-buy notice.
    std::string promotionInfo() const;
    QDText qenkeParams() const;
    std::shared_ptr<QDWapItem> qdWapItem() const;
    // "1天1小时1分钟" until a seckill start in the future; nil otherwise.
    QDText seckillWattingTime() const;
    std::string itemLinkForWeb() const;
    bool canBuy() const;
    bool canAddToCart() const;
    bool isSkuItem() const { return item && item->isSkuItem(); }
    std::string titleForBuyButton() const;

    // ---- steps of a finished load (run in this order)
    void itemDetailRequestDidSucceed(const Value& data);
    void itemDetailRequestDidFailed() { loadStatus_ = kFailed; }
    void processSpu();
    void processSku();
    void processPromotion();

    static constexpr const char* kGroupBuyNotice =
        "请务必在15分钟内下单, 并在下单后30分钟内完成支付, 否则您的订单将自动关闭";

private:
    bool isSeckillItem() const { return item && (item->tagValue() & QDKapiItem::kTagSeckill); }
    bool swarmStatusIs(std::string_view status) const;

    std::string itemId_;
    int32_t loadStatus_ = kIdle;
    std::vector<std::string> spuNames_, spuValues_;
    QDText itemPriceRange_, promotionPrice_;
    std::shared_ptr<QDItemPromotion> externalPromotion_;
    std::weak_ptr<KAPIItemDetailRequest> sentRequest_;
};
