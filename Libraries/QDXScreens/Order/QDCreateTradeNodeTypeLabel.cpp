/*
 * Lists the label node's key and value as its properties, and builds its feature as a label
 * feature.
 */
#include "QDCreateTradeNodeTypeLabel.h"

QD_PROPERTIES(QDCreateTradeNodeTypeLabel, key, value)

Class QDCreateTradeNodeTypeLabel::classForKey(std::string_view name) const {
    if (name == "feature") return QDCreateTradeFeatureLabel::staticClass();
    return super::classForKey(name);
}
