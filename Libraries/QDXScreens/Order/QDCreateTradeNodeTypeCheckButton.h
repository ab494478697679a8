// A switch. It starts in the state its feature gives ("checked"), may be fixed
// ("disabled"), submits its pair and adds its price only while on.
#pragma once

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"

class QDCreateTradeNodeTypeCheckButton : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeCheckButton, QDCreateTradeNodeType)
public:
    QDText key, value;
    bool selected = false;

    Class classForKey(std::string_view propertyName) const override;
    // Stores the feature and takes the switch state from it.
    void setFeature(std::shared_ptr<QDCreateTradeFeature> feature) override;
    // NO exactly when the feature says "disabled".
    bool isEnabled() const;

    std::optional<Dictionary> dictionaryNeedToSubmit() const override;
    double getPrice() const override;
    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }
};
