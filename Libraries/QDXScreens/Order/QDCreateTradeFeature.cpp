/*
 * Registers each feature kind's answer fields and maps the input feature's style text to its input
 * style.
 */
#include "QDCreateTradeFeature.h"

QD_PROPERTIES(QDCreateTradeFeature, type, price)
QD_PROPERTIES(QDCreateTradeFeatureCheckButton, checked, disabled, group)
QD_PROPERTIES(QDCreateTradeFeatureInput, style)
QD_PROPERTIES(QDCreateTradeFeatureLabel, desc)
QD_PROPERTIES(QDCreateTradeFeatureCell, checked, disabled, group, icon)

int QDCreateTradeFeatureInput::inputStyle() const {
    // Nil and any text other than these three fall through to text (3).
    if (QDDataItem::equals(style, "phone")) return QDCreateTradeInputStylePhone;
    if (QDDataItem::equals(style, "number")) return QDCreateTradeInputStyleNumber;
    if (QDDataItem::equals(style, "date")) return QDCreateTradeInputStyleDate;
    return QDCreateTradeInputStyleText;
}
