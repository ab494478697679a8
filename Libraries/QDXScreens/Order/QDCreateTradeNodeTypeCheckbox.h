// Several choices among `cell` nodes. It starts with the cells the server marks
// "checked", submits {key: the chosen values joined by ","} and adds the chosen cells'
// prices. In a checkbox whose feature type is "service", every priced choice shows
// its price in its name ("<name> ￥30.00"), once.
#pragma once

#include <optional>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeCheckbox : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeCheckbox, QDCreateTradeNodeType)
public:
    QDText key;

    Class classForKey(std::string_view propertyName) const override;

    // The choices; the first read of a "service" checkbox renames its priced choices.
    const QDCreateTradeNodes& cell() const;
    void setCell(QDCreateTradeNodes cells) { cell_ = std::move(cells); }
    // Whether the choices have been renamed.
    bool specialHandling() const { return specialHandling_; }
    // The chosen cells; when none are stored, the cells the server marks "checked", in
    // order, are stored and answered.
    const QDCreateTradeNodes& selectedCells() const;
    void setSelectedCells(QDCreateTradeNodes cells) { selectedCells_ = std::move(cells); }

    std::optional<Dictionary> dictionaryNeedToSubmit() const override;
    double getPrice() const override;
    QDText keyText() const override { return key; }

private:
    QDCreateTradeNodes cell_;
    mutable bool specialHandling_ = false;
    mutable std::optional<QDCreateTradeNodes> selectedCells_;
};
