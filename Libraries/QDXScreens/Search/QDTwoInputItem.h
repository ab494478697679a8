// A row of the item search's filter panel: a title with two fields at the right edge,
// the lower and the upper price (shown by QDRightTwoInputCell, whose fields write
// their texts into firstValue and secondValue as they change).
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDTitleTableItem.h"

class QDTwoInputItem : public QDTitleTableItem {
    QD_CLASS(QDTwoInputItem, QDTitleTableItem)
public:
    QDTwoInputItem() = default;
    // Style 1 unless given.
    static std::shared_ptr<QDTwoInputItem> itemWithTitleFirstValueSecondValue(std::string title, std::string firstValue,
                                                                              std::string secondValue,
                                                                              int32_t style = kStyleBottom);

    const std::string& firstValue() const { return firstValue_; }
    void setFirstValue(std::string value) { firstValue_ = std::move(value); }
    const std::string& secondValue() const { return secondValue_; }
    void setSecondValue(std::string value) { secondValue_ = std::move(value); }

private:
    std::string firstValue_, secondValue_;
};
