/*
 * Registers imageName by name and makes a title item from a picture name, which the title cell
 * later loads by that name.
 */
#include "QDTraceTitileItem.h"

QD_REGISTER_CLASS(QDTraceTitileItem, b) {
    b.property("imageName", &QDTraceTitileItem::imageName, &QDTraceTitileItem::setImageName);
}

std::shared_ptr<QDTraceTitileItem> QDTraceTitileItem::initWithImageName(std::string imageName) {
    auto item = std::make_shared<QDTraceTitileItem>();
    item->setImageName(std::move(imageName));
    return item;
}
