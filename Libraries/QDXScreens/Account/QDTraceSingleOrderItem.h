// The one ordered item of a trade: text = its title, subtitle = its SKU text, imageURL
// = its picture; needBorder frames the row (the error rows of the quick view).
#pragma once

#include "Platform/TableFramework/Items/TableSubtitleItem.h"

class QDTraceSingleOrderItem : public TableSubtitleItem {
    QD_CLASS(QDTraceSingleOrderItem, TableSubtitleItem)
public:
    QDTraceSingleOrderItem() = default;
    static std::shared_ptr<QDTraceSingleOrderItem> itemWithTextSubtitleImageURL(std::string text, std::string subtitle,
                                                                                std::string imageURL);

    bool needBorder() const { return needBorder_; }
    void setNeedBorder(bool need) { needBorder_ = need; }

private:
    bool needBorder_ = false;
};
