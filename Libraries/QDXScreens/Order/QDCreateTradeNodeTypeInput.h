// A text the buyer types, checked by the node's validators. A date input (feature style
// "date" with a time validator) reads its text through the validator's format and
// submits the date as seconds since 1970 ("%.2f").
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeType.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeValidator.h"

class NSDateFormatter;

class QDCreateTradeNodeTypeInput : public QDCreateTradeNodeType {
    QD_CLASS(QDCreateTradeNodeTypeInput, QDCreateTradeNodeType)
public:
    QDText key, value, placeholder;
    std::vector<std::shared_ptr<QDCreateTradeValidator>> validator;

    Class classForKey(std::string_view propertyName) const override;

    // Date support. The first validator of class exactly QDCreateTradeValidatorTime, only
    // when the feature's input style is "date"; nil otherwise.
    std::shared_ptr<QDCreateTradeValidatorTime> currentTimeValidator() const;
    // That validator's format.
    QDText dateFormatString() const;
    // A new formatter with that format (current locale, default time zone); nil without one.
    std::shared_ptr<NSDateFormatter> currentDateFormatter() const;
    // The typed date: nil without a time validator or when the text does not read. With
    // the format "HH:mm" the text is a time of today.
    std::optional<Date> inputDate() const;
    // What the node submits: the date as seconds since 1970 with "%.2f", else the text.
    QDText submittedValue() const;

    bool checkIfLegal() const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> inValidNodeInfo() const override;
    std::optional<Dictionary> dictionaryNeedToSubmit() const override;
    QDText keyText() const override { return key; }
    QDText valueText() const override { return value; }

private:
    // The first validator that fails, in list order; nullptr when all pass.
    const QDCreateTradeValidator* firstFailingValidator() const;
};
