/*
 * Registers the base item's userInfo property with its getter and setter.
 */
#include "Platform/TableFramework/Items/TableItem.h"

QD_REGISTER_CLASS(TableItem, b) { b.property("userInfo", &TableItem::userInfo, &TableItem::setUserInfo); }
