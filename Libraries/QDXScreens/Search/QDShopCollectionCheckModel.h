// Whether the signed-in user has collected a shop: the favourites check with "itemId" =
// the shop id and "type" "0" (see QDCollectionCheckModel). Main thread only.
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/RequestModels/QDCollectionCheckModel.h"

class QDShopCollectionCheckModel : public QDCollectionCheckModel {
    QD_CLASS(QDShopCollectionCheckModel, QDCollectionCheckModel)
public:
    // The kind of a shop among the favourites.
    static constexpr const char* kShopType = "0";

    void checkoutShopIsCollected(const std::string& shopId) { checkoutIsCollected(shopId, kShopType); }
};
