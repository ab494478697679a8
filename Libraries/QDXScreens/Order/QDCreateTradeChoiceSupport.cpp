#include "QDCreateTradeChoiceSupport.h"

namespace QDCreateTradeChoice {

bool isServerChecked(const QDCreateTradeNodePtr& choice) {
    return choice && choice->feature() && choice->feature()->isChecked();
}

QDCreateTradeNodePtr lastServerChecked(const QDCreateTradeNodes& choices) {
    QDCreateTradeNodePtr found;
    for (auto& choice : choices)
        if (isServerChecked(choice)) found = choice;
    return found;
}

std::optional<Dictionary> pairOfChoice(const QDText& key, const QDCreateTradeNodePtr& chosen) {
    if (!chosen || !key) return std::nullopt;
    QDText value = chosen->valueText();
    if (!value) return std::nullopt;
    Dictionary d;
    d.set(*key, Value(*value));
    return d;
}

}  // namespace QDCreateTradeChoice
