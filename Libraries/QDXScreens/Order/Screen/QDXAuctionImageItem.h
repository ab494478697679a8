// The picture row of the order split screen's left pane: the item's picture, the
// 130-point placeholder until it has loaded.
#pragma once

#include "Platform/TableFramework/Items/TableImageItem.h"

class QDXAuctionImageItem : public TableImageItem {
    QD_CLASS(QDXAuctionImageItem, TableImageItem)
public:
    QDXAuctionImageItem();
    // itemWithText:imageURL:
    static std::shared_ptr<QDXAuctionImageItem> itemWithTextImageURL(std::string text, std::string imageURL);
};
