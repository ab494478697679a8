// A group of nodes. When it holds more than one entry and one of them is itself a
// cascade (exact class), it offers its entries as alternatives ("incompatible"): the
// buyer picks one (setSelectedMeta) and only that entry counts. Otherwise it simply
// groups its entries.
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeCascade : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeCascade, QDCreateTradeNodeType)
public:
    QDCreateTradeNodes nextMeta;
    QDText key, value;

    Class classForKey(std::string_view propertyName) const override;

    bool isIncompatible() const;
    // The chosen entry (one of nextMeta); not retained, nil until the buyer chooses.
    QDCreateTradeNodePtr selectedMeta() const { return selectedMeta_.lock(); }
    void setSelectedMeta(const QDCreateTradeNodePtr& entry) { selectedMeta_ = entry; }

    bool checkIfLegal() const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> inValidNodeInfo() const override;
    QDCreateTradeNodes itemsNeedShow() const override;
    std::optional<Dictionary> dictionaryNeedToSubmit() const override;
    QDCreateTradeNodes nodesNeedToCheck() const override;
    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }

private:
    std::weak_ptr<QDCreateTradeNodeType> selectedMeta_;
};
