// A link row; submits nothing.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeLink : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeLink, QDCreateTradeNodeType)
public:
    QDText url;
};
