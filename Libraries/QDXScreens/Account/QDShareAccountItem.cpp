/*
 * Builds a bound-account row from the account name, set as the item's text, and the icon's image
 * name, and registers iconName as a property.
 */
#include "Libraries/QDXScreens/Account/QDShareAccountItem.h"

QD_REGISTER_CLASS(QDShareAccountItem, b) { b.property("iconName", &QDShareAccountItem::iconName); }

std::shared_ptr<QDShareAccountItem> QDShareAccountItem::itemWithTextImageName(std::string text, std::string iconName) {
    auto item = std::make_shared<QDShareAccountItem>();
    item->setText(std::move(text));
    item->iconName = std::move(iconName);
    return item;
}
