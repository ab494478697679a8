// Whether the signed-in user has something among the favourites
// ("kapi.favorite.checkUserCollect", version "1.0", "itemId" = the id, "type" = the kind:
// "0" a shop, "1" an item). The shop and item checks derive from it. Every check builds
// and sends a new request, also while an earlier one runs. An answer sets isCollected
// from the payload's "isCollect" (NO when missing) before the action delegate hears
// the finished selector; a failure leaves the previous value. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDCollectionCheckModel : public QDSDKActionModel {
    QD_CLASS(QDCollectionCheckModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "kapi.favorite.checkUserCollect";
    static constexpr const char* kVersion = "1.0";

    ~QDCollectionCheckModel() override;

    bool isCollected() const { return isCollected_; }
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

protected:
    // Sends a new check of the id among the favourites of the kind.
    void checkoutIsCollected(const std::string& id, const std::string& type);

private:
    bool isCollected_ = false;
    std::shared_ptr<KAPIRequest> request_;
};
