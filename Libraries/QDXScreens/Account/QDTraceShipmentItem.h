// The trade block of a trace in the logistics quick view: itemsArray holds the orders
// item, the summary item, the order-number line and the consignment-time line, in this
// order; needDetail tells whether the block is open.
#pragma once

#include <memory>
#include <vector>

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTraceShipmentItem : public TableCaptionItem {
    QD_CLASS(QDTraceShipmentItem, TableCaptionItem)
public:
    using ItemList = std::vector<std::shared_ptr<NSObject>>;

    QDTraceShipmentItem() = default;
    static std::shared_ptr<QDTraceShipmentItem> itemWithArrayNeedDetail(ItemList itemsArray, bool needDetail);

    bool needDetail() const { return needDetail_; }
    void setNeedDetail(bool need) { needDetail_ = need; }
    const ItemList& itemsArray() const { return itemsArray_; }
    void setItemsArray(ItemList items) { itemsArray_ = std::move(items); }
    // The element at the index, or nil.
    std::shared_ptr<NSObject> itemAtIndex(size_t index) const {
        return index < itemsArray_.size() ? itemsArray_[index] : nullptr;
    }

private:
    bool needDetail_ = false;
    ItemList itemsArray_;
};
