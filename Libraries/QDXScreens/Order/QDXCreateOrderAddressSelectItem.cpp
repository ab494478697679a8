/*
 * Address row item built from a QDShippingAddress. Its four fields are registered as properties
 * and are filled once by itemWithAddress.
 */
#include "QDXCreateOrderAddressSelectItem.h"

QD_REGISTER_CLASS(QDXCreateOrderAddressSelectItem, b) {
    b.property("title", &QDXCreateOrderAddressSelectItem::title, &QDXCreateOrderAddressSelectItem::setTitle);
    b.property("subtitle", &QDXCreateOrderAddressSelectItem::subtitle, &QDXCreateOrderAddressSelectItem::setSubtitle);
    b.property("deliverId", &QDXCreateOrderAddressSelectItem::deliverId, &QDXCreateOrderAddressSelectItem::setDeliverId);
    b.property("address", &QDXCreateOrderAddressSelectItem::address, &QDXCreateOrderAddressSelectItem::setAddress);
}

std::shared_ptr<QDXCreateOrderAddressSelectItem> QDXCreateOrderAddressSelectItem::itemWithAddress(
    std::shared_ptr<QDShippingAddress> address) {
    auto item = QDTableItem::itemWithStyle<QDXCreateOrderAddressSelectItem>(kStyleNone);
    // A null address still yields an item, with empty title, subtitle and delivery id.
    if (address) {
        using QDDataItem::textOrEmpty;
        // Only the name is followed by a blank, and the region parts are joined directly. For
        // example, parts "N", "P", "C", "A" give "N PCA".
        item->title_ = textOrEmpty(address->fullName) + " " + textOrEmpty(address->province) +
                       textOrEmpty(address->city) + textOrEmpty(address->area);
        item->subtitle_ = textOrEmpty(address->addressDetail);
        item->deliverId_ = address->deliverId;
    }
    // The address is moved in only after its fields are read, because the move leaves the
    // parameter empty.
    item->address_ = std::move(address);
    return item;
}
