// The row of one shop in the shop search results (shown by QDXShopSearchItemCell):
// copies of the shop's texts, its seller grade, the square picture size asked of the
// picture server (160) and whether it is a mall shop (shopType "1").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDWapShop.h"
#include "Platform/TableFramework/Items/TableItem.h"

class QDXShopSearchItem : public TableItem {
    QD_CLASS(QDXShopSearchItem, TableItem)
public:
    static constexpr int32_t kImageSize = 160;
    static constexpr const char* kMallShopType = "1";

    QDXShopSearchItem() = default;
    static std::shared_ptr<QDXShopSearchItem> itemWithShop(const std::shared_ptr<QDWapShop>& shop);
    // shopId from sid, sellerId from uid, sellerNick from nick, shopPicUrl from pic_path,
    // shopTitle, shopKeyBiz, shopLocation, sellerCredit from sellerGrade.
    void initWithShop(const std::shared_ptr<QDWapShop>& shop);

    const QDText& shopId() const { return shopId_; }
    const QDText& sellerId() const { return sellerId_; }
    const QDText& sellerNick() const { return sellerNick_; }
    const QDText& shopPicUrl() const { return shopPicUrl_; }
    const QDText& shopTitle() const { return shopTitle_; }
    const QDText& shopKeyBiz() const { return shopKeyBiz_; }
    const QDText& shopLocation() const { return shopLocation_; }
    int32_t sellerCredit() const { return sellerCredit_; }
    int32_t imageSize() const { return imageSize_; }
    bool isRegalo() const { return isRegalo_; }

private:
    QDText shopId_, sellerId_, sellerNick_, shopPicUrl_, shopTitle_, shopKeyBiz_, shopLocation_;
    int32_t sellerCredit_ = 0;
    int32_t imageSize_ = kImageSize;
    bool isRegalo_ = false;
};
