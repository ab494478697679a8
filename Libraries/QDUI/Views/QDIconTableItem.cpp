/*
 * Registers the item's three properties by name, so they can be read and set by name, and gives
 * the init that stores both images and makes the item animatable.
 */
#include "Libraries/QDUI/Views/QDIconTableItem.h"

#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(QDIconTableItem, b) {
    b.property("iconImage", &QDIconTableItem::iconImage, &QDIconTableItem::setIconImage);
    b.property("loadingImage", &QDIconTableItem::loadingImage, &QDIconTableItem::setLoadingImage);
    b.property("animatable", &QDIconTableItem::animatable, &QDIconTableItem::setAnimatable);
}

void QDIconTableItem::initWithIconImageLoadingImage(std::shared_ptr<UIImage> iconImage,
                                                    std::shared_ptr<UIImage> loadingImage) {
    iconImage_ = std::move(iconImage);
    loadingImage_ = std::move(loadingImage);
    animatable_ = true;
}
