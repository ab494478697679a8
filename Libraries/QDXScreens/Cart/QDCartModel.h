// The server's cart: loads the valid and invalid groups of cart entries
// ("com.quenda.kapi.cart.queryCartList", version "2.0") and mirrors confirmed
// deletions locally. Each load resets the model and releases both lists first, so a
// failed load leaves them empty. A load while one runs is dropped. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "NewCartItem.h"

class QDCartModel : public QDSDKActionModel {
    QD_CLASS(QDCartModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.cart.queryCartList";

    std::vector<std::shared_ptr<NewCartSellerItem>> validCartItemList;
    std::vector<std::shared_ptr<NewCartSellerItem>> invalidCartItemList;

    void loadMore(unsigned cachePolicy, bool more) override;
    // The base reset, then both lists released.
    void reset() override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // Removes the entry with the same cartId from the first group holding one (valid
    // groups first, then invalid ones); an emptied group leaves its list.
    void deleteItem(const std::shared_ptr<NewCartItem>& entry);

    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
