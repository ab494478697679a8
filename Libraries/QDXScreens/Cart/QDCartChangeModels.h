// The cart's one-shot change models. Each sends one gateway request at a time (a call
// while its request runs is dropped) and keeps nothing of the answer: its action
// delegate gets the request through the finished or failed selector and reads the sent
// parameters back from the request's data() ("cartId", "skuId", "itemNumId") and the
// error from responseError() ("CART_ITEM_QUANTITY_LACK", "ALREADY_COLLECTION" in msg).
// Item ids are sent as their decimal text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "NewCartItem.h"

// The shared part: the running request.
class QDCartChangeModel : public QDSDKActionModel {
    QD_CLASS(QDCartChangeModel, QDSDKActionModel)
public:
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

protected:
    // A new request for the method, or nil while one runs.
    std::shared_ptr<KAPIRequest> begin(const std::string& method);

private:
    std::shared_ptr<KAPIRequest> request_;
};

// Adds one unit of an item ("com.quenda.kapi.cart.addCart"); "skuId" only for a
// non-empty text.
class QDAuctionAddCartModel : public QDCartChangeModel {
    QD_CLASS(QDAuctionAddCartModel, QDCartChangeModel)
public:
    void addCartItemItemSKU(const std::string& itemId, const Value& skuId);
};

// Deletes entries ("com.quenda.kapi.cart.deleteCart"): "cartId" = the ids joined by ",".
class QDCartDeleteItemModel : public QDCartChangeModel {
    QD_CLASS(QDCartDeleteItemModel, QDCartChangeModel)
public:
    void deleteItems(const std::vector<std::string>& cartIds);
};

// Changes an entry's quantity ("com.quenda.kapi.cart.updateCartCount"); 0 sends nothing.
class QDCartUpdateItemModel : public QDCartChangeModel {
    QD_CLASS(QDCartUpdateItemModel, QDCartChangeModel)
public:
    void updateItemQuantity(const std::shared_ptr<NewCartItem>& entry, unsigned quantity);
};

// Moves an entry to the favourites ("com.quenda.kapi.cart.addFavor"); nil sends nothing.
class QDCartMoveFavoriteModel : public QDCartChangeModel {
    QD_CLASS(QDCartMoveFavoriteModel, QDCartChangeModel)
public:
    void moveCartItemToFavorite(const std::shared_ptr<NewCartItem>& entry);
};
