/*
 * Decodes a cell's value and selected flag, and decodes its feature as the cell feature kind.
 */
#include "QDCreateTradeNodeTypeCell.h"

QD_PROPERTIES(QDCreateTradeNodeTypeCell, value, selected)

Class QDCreateTradeNodeTypeCell::classForKey(std::string_view name) const {
    if (name == "feature") return QDCreateTradeFeatureCell::staticClass();
    return super::classForKey(name);
}
