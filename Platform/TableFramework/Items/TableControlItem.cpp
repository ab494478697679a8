/*
 * Registers only the caption as a property; the control view is set through setControl, as the
 * factory does when it builds an item.
 */
#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(TableControlItem, b) {
    b.property("caption", &TableControlItem::caption, &TableControlItem::setCaption);
}

std::shared_ptr<TableControlItem> TableControlItem::itemWithCaptionControl(std::string caption, std::shared_ptr<UIView> control) {
    auto item = std::make_shared<TableControlItem>();
    item->setCaption(std::move(caption));
    item->setControl(std::move(control));
    return item;
}
