/*
 * Every new item starts with the bundled 130-point default image. The factory sets the text and
 * the picture address on a fresh item.
 */
#include "QDXAuctionImageItem.h"

#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDXAuctionImageItem)

QDXAuctionImageItem::QDXAuctionImageItem() { setDefaultImage(UIImage::imageNamed(RemoteImageViewQDXDefaultImage::kQDXSysDefaultImage130Name)); }

std::shared_ptr<QDXAuctionImageItem> QDXAuctionImageItem::itemWithTextImageURL(std::string text, std::string imageURL) {
    auto item = std::make_shared<QDXAuctionImageItem>();
    item->setText(std::move(text));
    item->setImageURL(std::move(imageURL));
    return item;
}
