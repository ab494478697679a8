/*
 * Gives the single-choice base its parsing rules and its chosen cell. The choice is kept as a weak
 * pointer and falls back to the server's "checked" mark when unset. Both submit and price read the
 * choice through selectedCell.
 */
#include "QDCreateTradeSingleChoiceNode.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeChoiceSupport.h"

Class QDCreateTradeSingleChoiceNode::classForKey(std::string_view name) const {
    if (name == "cell") return QDCreateTradeNodeType::staticClass();
    if (name == "feature") return QDCreateTradeFeature::staticClass();
    // It calls QDCreateTradeNodeType directly, since this class declares no QD_CLASS and so has no
    // runtime super.
    return QDCreateTradeNodeType::classForKey(name);
}

QDCreateTradeNodePtr QDCreateTradeSingleChoiceNode::selectedCell() const {
    // The stored choice is weak, so a choice that was never set, was set to nil, or has expired is
    // looked up again.
    if (auto stored = selectedCell_.lock()) return stored;
    auto checked = QDCreateTradeChoice::lastServerChecked(cell);
    selectedCell_ = checked;
    return checked;
}

std::optional<Dictionary> QDCreateTradeSingleChoiceNode::dictionaryNeedToSubmit() const {
    auto chosen = selectedCell();
    return chosen ? pair(key, chosen->valueText()) : std::nullopt;
}

double QDCreateTradeSingleChoiceNode::getPrice() const {
    auto chosen = selectedCell();
    return chosen ? chosen->getPrice() : 0;
}
