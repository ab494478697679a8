/*
 * The feature decides the switch's starting state, and selected then gates both the pair submitted
 * and the price added.
 */
#include "QDCreateTradeNodeTypeCheckButton.h"

QD_PROPERTIES(QDCreateTradeNodeTypeCheckButton, key, value, selected)

Class QDCreateTradeNodeTypeCheckButton::classForKey(std::string_view name) const {
    if (name == "feature") return QDCreateTradeFeatureCheckButton::staticClass();
    return super::classForKey(name);
}

void QDCreateTradeNodeTypeCheckButton::setFeature(std::shared_ptr<QDCreateTradeFeature> feature) {
    super::setFeature(std::move(feature));
    // Every feature set, including the one during decoding, resets selected from the feature, and
    // a missing feature leaves the switch off. Setting a feature later overwrites the buyer's
    // choice.
    selected = this->feature() && this->feature()->isChecked();
}

bool QDCreateTradeNodeTypeCheckButton::isEnabled() const { return !(feature() && feature()->isDisabled()); }

std::optional<Dictionary> QDCreateTradeNodeTypeCheckButton::dictionaryNeedToSubmit() const {
    return selected ? pair(key, value) : std::nullopt;
}

// A switch that is off adds 0; one that is on adds the feature's price through the base.
double QDCreateTradeNodeTypeCheckButton::getPrice() const { return selected ? super::getPrice() : 0; }
