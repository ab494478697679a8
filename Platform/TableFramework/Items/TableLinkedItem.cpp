/*
 * Registers URL, accessoryURL and selector as properties; the weakly held delegate is not
 * registered.
 */
#include "Platform/TableFramework/Items/TableLinkedItem.h"

QD_REGISTER_CLASS(TableLinkedItem, b) {
    b.property("URL", &TableLinkedItem::URL, &TableLinkedItem::setURL);
    b.property("accessoryURL", &TableLinkedItem::accessoryURL, &TableLinkedItem::setAccessoryURL);
    b.property("selector", &TableLinkedItem::selector, &TableLinkedItem::setSelector);
}
