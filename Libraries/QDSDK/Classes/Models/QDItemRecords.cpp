/*
 * Registers the JSON properties of the SKU, picture, property-value and property-list records by
 * their field names.
 */
#include "QDItemRecords.h"

QD_PROPERTIES(QDSku, sku_id, iid, num_iid, properties, quantity, price, outer_id, created, modified, status)
QD_PROPERTIES(QDItemImg, id, url, created, position)
QD_PROPERTIES(QDPropValue, cid, pid, vid, name, prop_name, name_alias, is_parent, status, sort_order)
QD_PROPERTIES(QDPropList, cid, pid, name, props)
