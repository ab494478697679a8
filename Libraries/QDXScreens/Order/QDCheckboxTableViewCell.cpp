/*
 * Shows the chosen cells of a checkbox node as the row's detail text, and an empty detail when the
 * node is not a checkbox.
 */
#include "QDCheckboxTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckbox.h"

QD_IMPLEMENT_CLASS(QDCheckboxTableViewCell)

QDCheckboxTableViewCell::QDCheckboxTableViewCell() : QDXCreateTradeTableViewCell(UITableViewCellStyleValue1) {}

void QDCheckboxTableViewCell::refreshDisplay() {
    auto checkbox = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCheckbox>(type());
    if (!checkbox) {
        showChoice("", false);
        return;
    }
    std::string names;
    const auto& chosen = checkbox->selectedCells();
    for (size_t i = 0; i < chosen.size(); ++i) {
        // A null chosen cell still adds its comma, so chosen A, null, B reads "A,,B".
        if (i > 0) names += ",";
        if (chosen[i]) names += QDDataItem::textOrEmpty(chosen[i]->name);
    }
    // The second argument is whether the node offers any cells at all.
    showChoice(names, !checkbox->cell().empty());
}
