/*
 * Wraps one cart entry as a table item whose URL is the entry's cartId text. The stored entry is
 * replaced only when the cartId changes.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListItem.h"

#include "Libraries/QDXScreens/Cart/NewCartItem.h"

QD_IMPLEMENT_CLASS(QDXCartListItem)

std::shared_ptr<QDXCartListItem> QDXCartListItem::initWithItem(const std::shared_ptr<NewCartItem>& entry) {
    auto item = std::make_shared<QDXCartListItem>();
    item->setCartItem(entry);
    return item;
}

void QDXCartListItem::setCartItem(const std::shared_ptr<NewCartItem>& entry) {
    // Entries compare by cartId text, and a matching one keeps the current entry object.
    if (entry && cartItem_ && QDDataItem::textOrEmpty(entry->cartId) == QDDataItem::textOrEmpty(cartItem_->cartId)) return;
    cartItem_ = entry;
    setURL(entry ? QDDataItem::textOrEmpty(entry->cartId) : std::string());
}
