// The foldable detail row of a trade in the bought-trades list: the caption ("成交于
// ..."), the detail lines (order number, payment number, receiver, address) and
// whether the row is unfolded (needDetail, NO at creation). Shown by
// QDTradeDetailItemCell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/TableFramework/Items/TableCaptionItem.h"

class QDTradeDetailItem : public TableCaptionItem {
    QD_CLASS(QDTradeDetailItem, TableCaptionItem)
public:
    QDTradeDetailItem() = default;
    // Text "", the caption and the lines.
    static std::shared_ptr<QDTradeDetailItem> itemWithTextArrayCaption(std::vector<std::string> lines,
                                                                       std::string caption);

    const std::vector<std::string>& textArray() const { return textArray_; }
    void setTextArray(std::vector<std::string> lines) { textArray_ = std::move(lines); }
    bool needDetail() const { return needDetail_; }
    void setNeedDetail(bool unfolded) { needDetail_ = unfolded; }

private:
    std::vector<std::string> textArray_;
    bool needDetail_ = false;
};
