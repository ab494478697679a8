// The shipping-address row of the confirm-order form: "收货地址" over the address in use.
#pragma once

#include "Platform/TableFramework/Items/TableSubtitleItem.h"

class QDXCreateOrderAddressInfoItem : public TableSubtitleItem {
    QD_CLASS(QDXCreateOrderAddressInfoItem, TableSubtitleItem)
public:
    QDXCreateOrderAddressInfoItem() = default;
    static std::shared_ptr<QDXCreateOrderAddressInfoItem> itemWithTextSubtitle(std::string text, std::string subtitle) {
        auto item = std::make_shared<QDXCreateOrderAddressInfoItem>();
        item->setText(std::move(text));
        item->setSubtitle(std::move(subtitle));
        return item;
    }
};
