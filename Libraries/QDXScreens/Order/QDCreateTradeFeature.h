// Features: the extra display and grouping data of an order-form node, read from the
// node's "feature" object. Flags are the texts "checked" and "disabled", compared
// exactly; prices are texts in yuan.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDCreateTradeFeature : public QDModel {
    QD_CLASS(QDCreateTradeFeature, QDModel)
public:
    QDText type;
    QDText price = "0.0";  // yuan; a missing price counts as 0

    void setup() override { price = "0.0"; }
    // The price as a number (0 when it is missing or not a number).
    double priceValue() const { return QDDataItem::doubleOf(price); }
    // Whether the feature says "checked" (switches and choices); other kinds never do.
    virtual bool isChecked() const { return false; }
    // Whether the feature says "disabled"; other kinds never do.
    virtual bool isDisabled() const { return false; }
};

// A switch: on as the form arrives, fixed, and a member of a group of switches that
// exclude each other.
class QDCreateTradeFeatureCheckButton : public QDCreateTradeFeature {
    QD_CLASS(QDCreateTradeFeatureCheckButton, QDCreateTradeFeature)
public:
    QDText checked, disabled, group;

    bool isChecked() const override { return QDDataItem::equals(checked, "checked"); }
    bool isDisabled() const override { return QDDataItem::equals(disabled, "disabled"); }
};

enum QDCreateTradeInputStyle : int { QDCreateTradeInputStylePhone = 0, QDCreateTradeInputStyleNumber = 1,
                                     QDCreateTradeInputStyleDate = 2, QDCreateTradeInputStyleText = 3 };

class QDCreateTradeFeatureInput : public QDCreateTradeFeature {
    QD_CLASS(QDCreateTradeFeatureInput, QDCreateTradeFeature)
public:
    QDText style;  // "phone", "number", "date" or anything else

    // "phone" 0, "number" 1, "date" 2, anything else (nil too) 3.
    int inputStyle() const;
};

class QDCreateTradeFeatureLabel : public QDCreateTradeFeature {
    QD_CLASS(QDCreateTradeFeatureLabel, QDCreateTradeFeature)
public:
    std::vector<std::string> desc;  // detail lines listed when the label row is tapped
};

// One choice of a select, radio or checkbox node.
class QDCreateTradeFeatureCell : public QDCreateTradeFeature {
    QD_CLASS(QDCreateTradeFeatureCell, QDCreateTradeFeature)
public:
    QDText checked, disabled, group, icon;

    bool isChecked() const override { return QDDataItem::equals(checked, "checked"); }
    bool isDisabled() const override { return QDDataItem::equals(disabled, "disabled"); }
};
