/*
 * Shows the cascade node's chosen entry as the row's detail text. The prompt is shown whenever
 * nothing is chosen.
 */
#include "QDCascadeTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCascade.h"

QD_IMPLEMENT_CLASS(QDCascadeTableViewCell)

namespace {
constexpr const char* kCascadeCellNoChoiceText = "请选择";
}  // namespace

// The Value1 style places the detail text at the right of the row's name.
QDCascadeTableViewCell::QDCascadeTableViewCell() : QDXCreateTradeTableViewCell(UITableViewCellStyleValue1) {}

void QDCascadeTableViewCell::refreshDisplay() {
    // A type that is not a cascade node, or no type at all, leaves chosen null, so the prompt is
    // shown. A chosen entry without a name shows an empty text.
    auto cascade = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCascade>(type());
    auto chosen = cascade ? cascade->selectedMeta() : nullptr;
    showChoice(chosen ? QDDataItem::textOrEmpty(chosen->name) : kCascadeCellNoChoiceText, false);
}
