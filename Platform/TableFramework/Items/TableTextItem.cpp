/*
 * Registers the text property and builds text items two ways: linked to a URL and accessory URL,
 * or to a selector performed on a delegate.
 */
#include "Platform/TableFramework/Items/TableTextItem.h"

QD_REGISTER_CLASS(TableTextItem, b) { b.property("text", &TableTextItem::text, &TableTextItem::setText); }

std::shared_ptr<TableTextItem> TableTextItem::itemWithText(std::string text, std::string URL, std::string accessoryURL) {
    auto item = std::make_shared<TableTextItem>();
    item->setText(std::move(text));
    item->setURL(std::move(URL));
    item->setAccessoryURL(std::move(accessoryURL));
    return item;
}

std::shared_ptr<TableTextItem> TableTextItem::itemWithTextDelegateSelector(std::string text,
                                                                           const std::shared_ptr<NSObject>& delegate,
                                                                           std::string selector) {
    auto item = std::make_shared<TableTextItem>();
    item->setText(std::move(text));
    // Only a weak reference is kept, so the tap target lasts only as long as the caller keeps the
    // delegate alive.
    item->setDelegate(delegate);
    item->setSelector(std::move(selector));
    return item;
}
