/*
 * Finds the choices the server marked checked; a null choice or one without a feature never
 * counts.
 */
#include "QDCreateTradeChoiceSupport.h"

namespace QDCreateTradeChoice {

bool isServerChecked(const QDCreateTradeNodePtr& choice) {
    return choice && choice->feature() && choice->feature()->isChecked();
}

QDCreateTradeNodePtr lastServerChecked(const QDCreateTradeNodes& choices) {
    QDCreateTradeNodePtr found;
    // Scanning goes on to the end, so the last checked choice wins when several are.
    for (auto& choice : choices)
        if (isServerChecked(choice)) found = choice;
    return found;
}

}  // namespace QDCreateTradeChoice
