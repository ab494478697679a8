// Whether the signed-in user has collected a shop ("kapi.favorite.checkUserCollect",
// version "1.0", "itemId" = the shop id, "type" "0"). Every check builds and sends a
// new request, also while an earlier one runs. An answer sets isCollected from the
// payload's "isCollect" (NO when missing); a failure leaves the previous value.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDShopCollectionCheckModel : public QDSDKActionModel {
    QD_CLASS(QDShopCollectionCheckModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "kapi.favorite.checkUserCollect";
    static constexpr const char* kVersion = "1.0";
    // The kind of a shop among the favourites.
    static constexpr const char* kShopType = "0";

    ~QDShopCollectionCheckModel() override;

    void checkoutShopIsCollected(const std::string& shopId);
    bool isCollected() const { return isCollected_; }
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    bool isCollected_ = false;
    std::shared_ptr<KAPIRequest> request_;
};
