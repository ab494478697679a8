// A button row; submits nothing.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

// Exposes key and value through keyText/valueText and keeps the base's empty submission and single
// row.
class QDCreateTradeNodeTypeButton : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeButton, QDCreateTradeNodeType)
public:
    QDText key, value;

    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }
};
