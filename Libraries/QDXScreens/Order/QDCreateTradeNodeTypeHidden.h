// A value the form carries without showing it: no row; submits {key: value} when both
// are set.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeHidden : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeHidden, QDCreateTradeNodeType)
public:
    QDText key, value;

    QDCreateTradeNodes itemsNeedShow() const override { return {}; }
    std::optional<Dictionary> dictionaryNeedToSubmit() const override { return pair(key, value); }
    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }
};
