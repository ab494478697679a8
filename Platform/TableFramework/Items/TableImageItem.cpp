/*
 * Registers the imageURL property and builds items from text, image URL, an optional default image
 * and a URL.
 */
#include "Platform/TableFramework/Items/TableImageItem.h"
#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(TableImageItem, b) {
    b.property("imageURL", &TableImageItem::imageURL, &TableImageItem::setImageURL);
}

std::shared_ptr<TableImageItem> TableImageItem::itemWithTextImageURL(std::string text, std::string imageURL,
                                                                     std::shared_ptr<UIImage> defaultImage, std::string URL) {
    // The image style is left unset, so an item from this factory has no style until setImageStyle
    // is called.
    auto item = std::make_shared<TableImageItem>();
    item->setText(std::move(text));
    item->setImageURL(std::move(imageURL));
    item->setDefaultImage(std::move(defaultImage));
    item->setURL(std::move(URL));
    return item;
}
