// The row of one item in the item result list's list mode (shown by
// QDItemListTableViewCell): the item and the square picture size asked of the
// picture server (160 after init).
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/TableFramework/Items/TableItem.h"

class QDItemTableViewItem : public TableItem {
    QD_CLASS(QDItemTableViewItem, TableItem)
public:
    static constexpr uint32_t kDefaultImageSize = 160;

    QDItemTableViewItem() = default;
    static std::shared_ptr<QDItemTableViewItem> itemWithItem(std::shared_ptr<QDWapItem> item);
    void initWithItem(std::shared_ptr<QDWapItem> item) { item_ = std::move(item); }

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    void setItem(std::shared_ptr<QDWapItem> item) { item_ = std::move(item); }
    uint32_t imageSize() const { return imageSize_; }
    void setImageSize(uint32_t size) { imageSize_ = size; }

private:
    std::shared_ptr<QDWapItem> item_;
    uint32_t imageSize_ = kDefaultImageSize;
};
