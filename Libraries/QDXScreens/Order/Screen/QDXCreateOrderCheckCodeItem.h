// The check-code row of the confirm-order form: the address of the check-code picture.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Items/TableItem.h"

class QDXCreateOrderCheckCodeItem : public TableItem {
    QD_CLASS(QDXCreateOrderCheckCodeItem, TableItem)
public:
    QDXCreateOrderCheckCodeItem() = default;
    static std::shared_ptr<QDXCreateOrderCheckCodeItem> itemWithCheckCodeUrl(std::string url) {
        auto item = std::make_shared<QDXCreateOrderCheckCodeItem>();
        item->checkCodeUrl = std::move(url);
        return item;
    }

    std::string checkCodeUrl;
};
