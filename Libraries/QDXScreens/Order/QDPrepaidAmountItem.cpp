/*
 * Builds the face-value row item from charge categories and reads the face values its buttons
 * show.
 */
#include "QDPrepaidAmountItem.h"

QD_IMPLEMENT_CLASS(QDPrepaidAmountItem)

std::shared_ptr<QDPrepaidAmountItem> QDPrepaidAmountItem::itemWithAmountArraySelectAmoutIndex(
    std::vector<std::shared_ptr<QDChargeItem>> amountArray, int32_t selectAmoutIndex) {
    auto item = std::make_shared<QDPrepaidAmountItem>();
    item->setText("");
    item->setAmountArray(std::move(amountArray));
    item->setSelectAmoutIndex(selectAmoutIndex);
    return item;
}

const std::vector<std::shared_ptr<QDFaceValue>>& QDPrepaidAmountItem::faceValues() const {
    static const std::vector<std::shared_ptr<QDFaceValue>> kNoFaceValues;
    // An empty array or a null first category both give the shared empty list, so the buttons can
    // always iterate the result.
    if (amountArray_.empty() || !amountArray_.front()) return kNoFaceValues;
    return amountArray_.front()->faceValues;
}
