/*
 * Builds and sends the cart change requests. Every model goes through begin, which refuses a new
 * request while the model's last one is busy, so each model has at most one request running.
 */
#include "QDCartChangeModels.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDCartChangeModel)
QD_IMPLEMENT_CLASS(QDAuctionAddCartModel)
QD_IMPLEMENT_CLASS(QDCartDeleteItemModel)
QD_IMPLEMENT_CLASS(QDCartUpdateItemModel)
QD_IMPLEMENT_CLASS(QDCartMoveFavoriteModel)

namespace {

// Sends a nil text as an empty string.
Value textValue(const QDText& text) { return Value(QDDataItem::textOrEmpty(text)); }

}  // namespace

std::shared_ptr<KAPIRequest> QDCartChangeModel::begin(const std::string& method) {
    // Returning nil makes each caller stop before adding parameters, so a dropped call changes
    // nothing.
    if (QDRequestModelSupport::isBusy(*this, request_)) return nullptr;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, method);
    return request_;
}

void QDAuctionAddCartModel::addCartItemItemSKU(const std::string& itemId, const Value& skuId) {
    auto request = begin("com.quenda.kapi.cart.addCart");
    if (!request) return;
    request->addParam(Value(itemId), "itemNumId");
    // Always one unit; the caller cannot choose the quantity.
    request->addParam(Value("1"), "quantity");
    request->addParam(Value("wap_iphone"), "from");
    // A skuId that is not a string, or is an empty string, is left out, so the request carries no
    // skuId.
    if (skuId.isString() && !skuId.stringValue().empty()) request->addParam(skuId, "skuId");
    request->sendRequest();
}

void QDCartDeleteItemModel::deleteItems(const std::vector<std::string>& cartIds) {
    auto request = begin("com.quenda.kapi.cart.deleteCart");
    if (!request) return;
    request->addParam(Value(QDDataItem::joined(cartIds, ",")), "cartId");
    request->sendRequest();
}

void QDCartUpdateItemModel::updateItemQuantity(const std::shared_ptr<NewCartItem>& entry, unsigned quantity) {
    // Zero or a null entry returns before begin, so no request starts and a running one is
    // untouched.
    if (quantity == 0 || !entry) return;
    auto request = begin("com.quenda.kapi.cart.updateCartCount");
    if (!request) return;
    request->addParam(textValue(entry->cartId), "cartId");
    request->addParam(Value(entry->itemNumIdText()), "itemNumId");
    request->addParam(Value(std::to_string(quantity)), "quantity");
    request->sendRequest();
}

void QDCartMoveFavoriteModel::moveCartItemToFavorite(const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return;
    auto request = begin("com.quenda.kapi.cart.addFavor");
    if (!request) return;
    request->addParam(textValue(entry->cartId), "cartId");
    request->addParam(Value(entry->itemNumIdText()), "itemNumId");
    request->sendRequest();
}
