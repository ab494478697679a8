// One choice of a select, radio or checkbox node: its value is what the owning node
// submits, its feature says whether it starts chosen and what it costs. Submits nothing
// on its own.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeCell : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeCell, QDCreateTradeNodeType)
public:
    QDText value;
    bool selected = false;

    Class classForKey(std::string_view propertyName) const override;
    QDText valueText() const override { return value; }
};
