/*
 * Registers needDetail and itemsArray by name and builds a trade block from its element list and
 * open flag. The list is moved in whole, so the shipment cell still finds the orders item at index
 * 0.
 */
#include "QDTraceShipmentItem.h"

QD_REGISTER_CLASS(QDTraceShipmentItem, b) {
    b.property("needDetail", &QDTraceShipmentItem::needDetail, &QDTraceShipmentItem::setNeedDetail);
    b.property("itemsArray", &QDTraceShipmentItem::itemsArray, &QDTraceShipmentItem::setItemsArray);
}

std::shared_ptr<QDTraceShipmentItem> QDTraceShipmentItem::itemWithArrayNeedDetail(ItemList itemsArray,
                                                                                  bool needDetail) {
    auto item = std::make_shared<QDTraceShipmentItem>();
    item->setItemsArray(std::move(itemsArray));
    item->setNeedDetail(needDetail);
    return item;
}
