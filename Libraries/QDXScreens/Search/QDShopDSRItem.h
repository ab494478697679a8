// The detailed seller ratings row of the shop information screen (style 0, shown by
// QDShopDSRCell).
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDUI/Views/QDTableItem.h"

class QDShopDSRItem : public QDTableItem {
    QD_CLASS(QDShopDSRItem, QDTableItem)
public:
    QDShopDSRItem() = default;
    static std::shared_ptr<QDShopDSRItem> itemWithShopDSR(std::shared_ptr<QDKapiShopDSRScore> shopDSR);
    void initWithShopDSR(std::shared_ptr<QDKapiShopDSRScore> shopDSR);

    const std::shared_ptr<QDKapiShopDSRScore>& shopDSR() const { return shopDSR_; }

private:
    std::shared_ptr<QDKapiShopDSRScore> shopDSR_;
};
