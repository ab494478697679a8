// A text row (its feature may list detail lines); submits {key: value} when both are set.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeLabel : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeLabel, QDCreateTradeNodeType)
public:
    QDText key, value;

    Class classForKey(std::string_view propertyName) const override;
    std::optional<Dictionary> dictionaryNeedToSubmit() const override { return pair(key, value); }
    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }
};
