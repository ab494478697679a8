// What the choice nodes (select, radio, checkbox) share: the choices the server marks
// as chosen, and the pair of one chosen choice.
#pragma once

#include <optional>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

namespace QDCreateTradeChoice {

// Whether the choice's feature says "checked".
bool isServerChecked(const QDCreateTradeNodePtr& choice);
// The last choice marked "checked", or nullptr.
QDCreateTradeNodePtr lastServerChecked(const QDCreateTradeNodes& choices);
// {key: value of the chosen choice} when there is a choice, the key is set and the
// choice has a value; nullopt otherwise.
std::optional<Dictionary> pairOfChoice(const QDText& key, const QDCreateTradeNodePtr& chosen);

}  // namespace QDCreateTradeChoice
