// The row of several items side by side in the item result list's grid mode (shown by
// QDXMultiItemViewCell): the items of the row, the number of tiles a full row has
// (numberOfItems; a shorter last row keeps the number of the rows above, so its tiles
// stand where theirs do) and the square picture size asked of the picture server
// (160 after init). A null entry of items is a place without a tile.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/TableFramework/Items/TableItem.h"

class QDItemListTableItem : public TableItem {
    QD_CLASS(QDItemListTableItem, TableItem)
public:
    using Items = std::vector<std::shared_ptr<QDWapItem>>;
    static constexpr uint32_t kDefaultImageSize = 160;

    QDItemListTableItem() = default;
    static std::shared_ptr<QDItemListTableItem> itemWithItems(Items items);
    void initWithItems(Items items) { items_ = std::move(items); }

    const Items& items() const { return items_; }
    void setItems(Items items) { items_ = std::move(items); }
    uint32_t numberOfItems() const { return numberOfItems_; }
    void setNumberOfItems(uint32_t number) { numberOfItems_ = number; }
    uint32_t imageSize() const { return imageSize_; }
    void setImageSize(uint32_t size) { imageSize_ = size; }

private:
    Items items_;
    uint32_t numberOfItems_ = 0;
    uint32_t imageSize_ = kDefaultImageSize;
};
