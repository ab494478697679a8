// Validators of the order form's input nodes. The kind comes from the validator's
// "type" through the fixed table typeAndClassDictionary(); a missing or unknown type
// makes a plain validator, whose check always passes.
//
// executeCheckForObject is given the input's text (nil when it has none); a time
// validator is given the input's date instead (a Date value, nil without one).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/Value.h"

class QDCreateOrderInvalidNodeInfo;
class QDCreateTradeNodeType;

class QDCreateTradeValidator : public QDModel {
    QD_CLASS(QDCreateTradeValidator, QDModel)
public:
    QDText type;

    // "type" -> validator class; built on first use (thread-safe) and kept.
    static const std::unordered_map<std::string, Class>& typeAndClassDictionary();
    static std::shared_ptr<QDCreateTradeValidator> modelWithJSON(const Value& json);

    // YES when the value passes.
    virtual bool executeCheckForObject(const Value& value) const { return true; }
    // The failure record of `node` when this validator failed on it (nil for kinds that
    // never fail).
    virtual std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const {
        return nullptr;
    }
};

// Passes unless `required` is "true" and the value is missing or empty.
class QDCreateTradeValidatorRequire : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorRequire, QDCreateTradeValidator)
public:
    QDText required;

    bool executeCheckForObject(const Value& value) const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const override;
};

// Names the `key` of another input whose value must be equal; the comparison runs
// across nodes, so the check itself always passes.
class QDCreateTradeValidatorCompare : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorCompare, QDCreateTradeValidator)
public:
    QDText equalTo;
};

// Passes while the value's length in UTF-16 units (0 when missing) is at most
// `maxLength`.
class QDCreateTradeValidatorLength : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorLength, QDCreateTradeValidator)
public:
    QDText maxLength;

    bool executeCheckForObject(const Value& value) const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const override;
};

// Passes when the value is a text that `regexp` (ICU syntax) matches as a whole. The
// match runs under the platform's regular-expression time limit; a pattern that does
// not compile, or a match that runs out of time, fails.
class QDCreateTradeValidatorRegex : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorRegex, QDCreateTradeValidator)
public:
    QDText regexp;

    bool executeCheckForObject(const Value& value) const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const override;
};

// Passes when minNumber <= the value <= maxNumber, each read by its leading number
// (a missing or non-numeric value counts as 0).
class QDCreateTradeValidatorNumber : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorNumber, QDCreateTradeValidator)
public:
    QDText minNumber, maxNumber;

    bool executeCheckForObject(const Value& value) const override;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const override;
};

// Passes when the value is a date strictly between `early` and `late` (seconds since
// 1970, as text). `format` is the date format of the input.
class QDCreateTradeValidatorTime : public QDCreateTradeValidator {
    QD_CLASS(QDCreateTradeValidatorTime, QDCreateTradeValidator)
public:
    QDText early, late, format;

    bool executeCheckForObject(const Value& value) const override;
    // Args: both bounds written with `format` in the current locale and the default
    // (system) time zone.
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidNodeInfoForNode(
        const std::shared_ptr<QDCreateTradeNodeType>& node) const override;
};
