// The row of face-value buttons of the phone voz-up form: the categories whose first
// element's face values become the buttons (amountArray), the button shown as chosen
// (selectAmoutIndex; none when outside the face values), and the linked item's
// delegate and selector, which every button's tap performs with the button.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDChargeItem.h"
#include "Platform/TableFramework/Items/TableSubtitleItem.h"

class QDPrepaidAmountItem : public TableSubtitleItem {
    QD_CLASS(QDPrepaidAmountItem, TableSubtitleItem)
public:
    QDPrepaidAmountItem() = default;
    // An item with the empty text.
    static std::shared_ptr<QDPrepaidAmountItem> itemWithAmountArraySelectAmoutIndex(
        std::vector<std::shared_ptr<QDChargeItem>> amountArray, int32_t selectAmoutIndex);

    const std::vector<std::shared_ptr<QDChargeItem>>& amountArray() const { return amountArray_; }
    void setAmountArray(std::vector<std::shared_ptr<QDChargeItem>> array) { amountArray_ = std::move(array); }
    int32_t selectAmoutIndex() const { return selectAmoutIndex_; }
    void setSelectAmoutIndex(int32_t index) { selectAmoutIndex_ = index; }

    // The face values the buttons show: those of the first category (none without one).
    const std::vector<std::shared_ptr<QDFaceValue>>& faceValues() const;

private:
    std::vector<std::shared_ptr<QDChargeItem>> amountArray_;
    int32_t selectAmoutIndex_ = 0;
};
