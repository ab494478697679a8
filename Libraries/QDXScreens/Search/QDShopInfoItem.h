// The shop card row of the shop information screen (style 3, shown by QDShopInfoCell).
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDUI/Views/QDTableItem.h"

class QDShopInfoItem : public QDTableItem {
    QD_CLASS(QDShopInfoItem, QDTableItem)
public:
    QDShopInfoItem() = default;
    static std::shared_ptr<QDShopInfoItem> itemWithShopInfo(std::shared_ptr<QDKapiShopInfo> shopInfo);
    void initWithShopInfo(std::shared_ptr<QDKapiShopInfo> shopInfo);

    const std::shared_ptr<QDKapiShopInfo>& shopInfo() const { return shopInfo_; }

private:
    std::shared_ptr<QDKapiShopInfo> shopInfo_;
};
