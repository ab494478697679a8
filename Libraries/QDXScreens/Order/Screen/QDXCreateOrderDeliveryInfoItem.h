// The postage row of the confirm-order form: the chosen postage with the caption
// "运送方式:"; hasMorePostage when the buyer can choose another one.
#pragma once

#include "Platform/TableFramework/Items/TableSettingsItem.h"

class QDXCreateOrderDeliveryInfoItem : public TableSettingsItem {
    QD_CLASS(QDXCreateOrderDeliveryInfoItem, TableSettingsItem)
public:
    QDXCreateOrderDeliveryInfoItem() = default;
    static std::shared_ptr<QDXCreateOrderDeliveryInfoItem> itemWithTextCaption(std::string text, std::string caption) {
        return TableCaptionItem::makeItem<QDXCreateOrderDeliveryInfoItem>(std::move(text), std::move(caption), {});
    }

    bool hasMorePostage = false;
};
