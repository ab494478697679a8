// Removes one of the user's favourites ("com.quenda.favorite.api.deleteCollect",
// default version). The favourite's id is what the caller holds: an entry's
// collectInfoId, or the item or shop id followed by the kind digit. Nothing of the
// answer is kept: the action delegate hears the request through its finished or failed
// selector. A deletion while one runs is dropped. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDFavoriteDeleteItemModel : public QDSDKActionModel {
    QD_CLASS(QDFavoriteDeleteItemModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.favorite.api.deleteCollect";

    ~QDFavoriteDeleteItemModel() override;

    // Sends "infoId" (the favourite's id) and "type" (the kind).
    void deleteFavoriteItemType(const std::string& infoId, const std::string& type);

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
