// The object of one entry row of the cart list: the entry, whether it is selected (from
// the cart helper when the row was asked for) and whether it lies in a valid group.
// Its URL is the entry's cartId, which the navigator opens nothing for; the cart screen
// acts on the tap itself.
#pragma once

#include <memory>

#include "Platform/TableFramework/Items/TableLinkedItem.h"

class NewCartItem;

class QDXCartListItem : public TableLinkedItem {
    QD_CLASS(QDXCartListItem, TableLinkedItem)
public:
    QDXCartListItem() = default;
    static std::shared_ptr<QDXCartListItem> initWithItem(const std::shared_ptr<NewCartItem>& entry);

    const std::shared_ptr<NewCartItem>& cartItem() const { return cartItem_; }
    // An entry of the same cartId as the current one changes nothing.
    void setCartItem(const std::shared_ptr<NewCartItem>& entry);

    bool selected = false;
    bool isValid = true;

private:
    std::shared_ptr<NewCartItem> cartItem_;
};
