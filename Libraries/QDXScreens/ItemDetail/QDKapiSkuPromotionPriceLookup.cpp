/*
 * Holds the item-detail model and weak links to the price label and the SKU control. skuChanged
 * reads the control's chosen SKU and shows either a cached price or the SKU's own price, and it
 * may start a promotion request. The request's callbacks, registered here as selectors, fill
 * skuPromotionPriceMap_ and update the label only while that SKU is still chosen.
 */
#include "QDKapiSkuPromotionPriceLookup.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/Requests/KAPITradeAllPromotionRequest.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemPromotion.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

// These selector names must match the strings handed to the request in getPromotionForSelectedSku;
// otherwise the answers are never delivered.
QD_REGISTER_CLASS(QDKapiSkuPromotionPriceLookup, b) {
    b.selector("skuChanged", &QDKapiSkuPromotionPriceLookup::skuChanged);
    b.selector("allPromotionRequestDidSucceed:", &QDKapiSkuPromotionPriceLookup::allPromotionRequestDidSucceed);
    b.selector("allPromotionRequestDidFailed:", &QDKapiSkuPromotionPriceLookup::allPromotionRequestDidFailed);
}

std::shared_ptr<QDKapiSkuPromotionPriceLookup> QDKapiSkuPromotionPriceLookup::initWithItemDetail(
    std::shared_ptr<QDKapiItemDetailModel> model) {
    auto lookup = std::make_shared<QDKapiSkuPromotionPriceLookup>();
    lookup->itemDetailModel_ = std::move(model);
    return lookup;
}

std::optional<std::string> QDKapiSkuPromotionPriceLookup::shownItemPrice() const {
    if (!itemDetailModel_) return std::nullopt;
    return itemDetailModel_->promotionPrice() ? itemDetailModel_->promotionPrice() : itemDetailModel_->itemPriceRange();
}

void QDKapiSkuPromotionPriceLookup::skuChanged() {
    auto label = priceLabel_.lock();
    if (!itemDetailModel_ || !label) return;
    const auto price = shownItemPrice();
    // A price without '~' is a single price, so the label is left as it is.
    if (!price || price->find('~') == std::string::npos) return;
    auto control = skuControl_.lock();
    const auto sku = control ? control->selectedSku() : nullptr;
    // With no complete choice, the label goes back to the item's own price or range.
    if (!sku) {
        label->setText(*price);
        return;
    }
    const std::string skuId = QDDataItem::textOrEmpty(sku->skuId);
    // An empty cached price counts as missing, so the SKU's own price is shown and another request
    // goes out.
    if (auto cached = skuPromotionPriceMap_.find(skuId); cached != skuPromotionPriceMap_.end() && !cached->second.empty()) {
        label->setText(kPriceFormatPrefix + cached->second);
        return;
    }
    // The SKU's own price shows at once; a request is sent only when the item has a promotion
    // price, and its answer later replaces this text.
    label->setText(sku->priceString());
    if (!QDDataItem::isEmpty(itemDetailModel_->promotionPrice())) getPromotionForSelectedSku();
}

void QDKapiSkuPromotionPriceLookup::getPromotionForSelectedSku() {
    auto control = skuControl_.lock();
    const auto sku = control ? control->selectedSku() : nullptr;
    // Needs both the model and a chosen SKU; the request carries the item id and that SKU's id.
    if (!itemDetailModel_ || !sku) return;
    auto request = std::make_shared<KAPITradeAllPromotionRequest>(itemDetailModel_->itemId(), sku->skuId);
    request->addVoxParam(Value(kRequestVersion), "v");
    request->setDelegate(self());
    request->setRequestDidFinishSelector("allPromotionRequestDidSucceed:");
    request->setRequestDidFailedSelector("allPromotionRequestDidFailed:");
    request->sendRequest();
}

void QDKapiSkuPromotionPriceLookup::allPromotionRequestDidSucceed(const std::shared_ptr<NSObject>& sender) {
    auto request = std::dynamic_pointer_cast<KAPITradeAllPromotionRequest>(sender);
    if (!request) return;
    const Value& answer = request->responseJSON();
    const Value list = answer.isDictionary() ? answer["promotion"] : Value();
    // A missing or empty promotion list leaves both the cache and the label untouched, so the next
    // skuChanged for that SKU asks again.
    if (!list.isArray() || list.count() == 0) return;
    auto first = QDModel::modelWithJSON<QDKapiItemPromotion>(list[size_t(0)]);
    const std::string skuId = QDDataItem::textOrEmpty(request->skuId());
    const std::string price = first ? QDDataItem::textOrEmpty(first->price()) : std::string();
    // Only the first promotion's price is kept, keyed by the SKU id the request was made for
    // rather than the SKU chosen now.
    skuPromotionPriceMap_[skuId] = price;

    auto control = skuControl_.lock();
    auto label = priceLabel_.lock();
    const auto sku = control ? control->selectedSku() : nullptr;
    // If the buyer has cleared the choice or moved to another SKU in the meantime, nothing is
    // shown; the cached price is used when that SKU is chosen again.
    if (!label || !sku || QDDataItem::textOrEmpty(sku->skuId) != skuId) return;
    // Inside one animation block the alpha goes to 0, the text changes, and the alpha returns to
    // 1.
    UIView::beginAnimationsContext(kAnimationName);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseIn);
    UIView::setAnimationDuration(kFadeSeconds);
    label->setAlpha(0);
    label->setText(kPriceFormatPrefix + price);
    label->setAlpha(1);
    UIView::commitAnimations();
}
