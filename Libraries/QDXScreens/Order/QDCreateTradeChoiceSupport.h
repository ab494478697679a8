// What the choice nodes (select, radio, checkbox) share: the choices the server marks
// as chosen.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

namespace QDCreateTradeChoice {

// Whether the choice's feature says "checked".
bool isServerChecked(const QDCreateTradeNodePtr& choice);
// The last choice marked "checked", or nullptr.
QDCreateTradeNodePtr lastServerChecked(const QDCreateTradeNodes& choices);

}  // namespace QDCreateTradeChoice
