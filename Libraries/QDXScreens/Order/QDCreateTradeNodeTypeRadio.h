// A single choice among `cell` nodes, shown as radio buttons (see
// QDCreateTradeSingleChoiceNode for the choice, its pair and its price).
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeSingleChoiceNode.h"

class QDCreateTradeNodeTypeRadio : public QDCreateTradeSingleChoiceNode {
    QD_CLASS(QDCreateTradeNodeTypeRadio, QDCreateTradeSingleChoiceNode)
};
