// The head row of my information: the nick as text, the avatar, the numbers of buyer
// and seller ratings and both credit levels. Shown by QDUserHeadItemCell. Archived, it
// keeps its text and its avatar URL ("imageURL").
//
//   auto head = QDUserHeadItem::itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel(
//       user->nick, user->avatar, "12", "0", 3, 0);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Storage/NSCoder.h"
#include "Platform/TableFramework/Items/TableTextItem.h"

class Style;
class UIImage;

class QDUserHeadItem : public TableTextItem, public NSCoding {
    QD_CLASS(QDUserHeadItem, TableTextItem)
public:
    QDUserHeadItem() = default;
    static std::shared_ptr<QDUserHeadItem> itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel(
        std::string text, std::string imageURL, std::string buyerNum, std::string sellerNum, int32_t buyerLevel,
        int32_t sellerLevel);

    std::string imageURL;
    std::shared_ptr<UIImage> defaultImage;
    std::shared_ptr<Style> imageStyle;
    std::string buyerNum, sellerNum;
    int32_t buyerLevel = 0, sellerLevel = 0;

    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;
};
