// Whether the signed-in user has collected an item: the favourites check with "itemId" =
// the item id and "type" "1" (see QDCollectionCheckModel). The item page's tab bar
// makes one, with itself as action delegate, and checks after each detail load.
// Main thread only.
#pragma once

#include <string>

#include "Libraries/QDSDK/Classes/RequestModels/QDCollectionCheckModel.h"

class QDItemCollectionCheckModel : public QDCollectionCheckModel {
    QD_CLASS(QDItemCollectionCheckModel, QDCollectionCheckModel)
public:
    // The kind of an item among the favourites.
    static constexpr const char* kItemType = "1";

    void checkoutItemIsCollected(const std::string& itemId) { checkoutIsCollected(itemId, kItemType); }
};
