// A picture row; submits nothing.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeImage : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeImage, QDCreateTradeNodeType)
public:
    QDText url;
};
