// One chosen SKU value in the order split screen's left pane.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class QDXSkuItem : public TableTextItem {
    QD_CLASS(QDXSkuItem, TableTextItem)
public:
    QDXSkuItem() = default;
    // itemWithText:
    static std::shared_ptr<QDXSkuItem> itemWithText(std::string text) {
        auto item = std::make_shared<QDXSkuItem>();
        item->setText(std::move(text));
        return item;
    }
};
