// The common part of the select and radio nodes: a single choice among `cell` nodes.
// The choice starts with the last cell the server marks "checked"; the node submits
// {key: the chosen cell's value} and adds the chosen cell's price.
//
// Not a class of the runtime: the select and radio kinds derive from it in C++ only, so
// by name each of them is a direct kind of QDCreateTradeNodeType.
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeSingleChoiceNode : public QDCreateTradeNodeType {
public:
    QDText key;
    QDCreateTradeNodes cell;

    Class classForKey(std::string_view propertyName) const override;

    // The chosen cell (one of `cell`, not retained); when none is stored, the last cell
    // the server marks "checked" is stored and answered (nil when there is none).
    QDCreateTradeNodePtr selectedCell() const;
    // nil makes the next read fall back to the server's choice.
    void setSelectedCell(const QDCreateTradeNodePtr& chosen) { selectedCell_ = chosen; }

    std::optional<Dictionary> dictionaryNeedToSubmit() const override;
    double getPrice() const override;
    QDText keyText() const override { return key; }

private:
    mutable std::weak_ptr<QDCreateTradeNodeType> selectedCell_;
};
