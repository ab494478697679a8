// One buyer rating of the shop rating screen (shown by QDShopRateCell), with whether the
// shop is a mall shop (whose ratings show no good, neutral or bad mark).
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDUI/Views/QDTableItem.h"

class QDShopRateTableItem : public QDTableItem {
    QD_CLASS(QDShopRateTableItem, QDTableItem)
public:
    QDShopRateTableItem() = default;
    static std::shared_ptr<QDShopRateTableItem> itemWithRateItem(std::shared_ptr<QDShopRateItem> rateItem);
    void initWithRateItem(std::shared_ptr<QDShopRateItem> rateItem);

    const std::shared_ptr<QDShopRateItem>& rateItem() const { return rateItem_; }
    bool isMall() const { return isMall_; }
    void setIsMall(bool isMall) { isMall_ = isMall; }

private:
    std::shared_ptr<QDShopRateItem> rateItem_;
    bool isMall_ = false;
};
