// The pictures of a trade's ordered items, one URL per order in order (text "");
// needBorder frames the row.
#pragma once

#include <string>
#include <vector>

#include "Platform/TableFramework/Items/TableSubtitleItem.h"

class QDTraceMultipleOrdersItem : public TableSubtitleItem {
    QD_CLASS(QDTraceMultipleOrdersItem, TableSubtitleItem)
public:
    QDTraceMultipleOrdersItem() = default;
    static std::shared_ptr<QDTraceMultipleOrdersItem> itemWithImagesArray(std::vector<std::string> imagesArray);

    const std::vector<std::string>& imagesArray() const { return imagesArray_; }
    void setImagesArray(std::vector<std::string> images) { imagesArray_ = std::move(images); }
    bool needBorder() const { return needBorder_; }
    void setNeedBorder(bool need) { needBorder_ = need; }

private:
    std::vector<std::string> imagesArray_;
    bool needBorder_ = false;
};
