// A single choice among `cell` nodes, made on a choice screen (see
// QDCreateTradeSingleChoiceNode for the choice, its pair and its price).
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeSingleChoiceNode.h"

class QDCreateTradeNodeTypeSelect : public QDCreateTradeSingleChoiceNode {
    QD_CLASS(QDCreateTradeNodeTypeSelect, QDCreateTradeSingleChoiceNode)
};
