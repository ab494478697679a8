// Adds an item ("1") or a shop ("0") to the user's favourites
// ("com.quenda.favorite.api.addCollect", default version). Nothing of the answer is
// kept: the action delegate hears the request through its finished or failed selector,
// the model delegates through the usual notifications. An add while one runs is
// dropped. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDFavoriteAddItemModel : public QDSDKActionModel {
    QD_CLASS(QDFavoriteAddItemModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.favorite.api.addCollect";

    ~QDFavoriteAddItemModel() override;

    // Sends "itemId" (the item id or shop id) and "type" (the kind).
    void addFavoriteItemType(const std::string& itemId, const std::string& type);

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
