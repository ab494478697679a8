/*
 * Lists the input node's key, value, placeholder and validator list as its properties. A date
 * input turns its text into a date through its time validator's format, and submits that date as
 * seconds. checkIfLegal and inValidNodeInfo share one pass over the validators in list order. That
 * pass gives a time validator the parsed date and gives every other validator the raw text.
 */
#include "QDCreateTradeNodeTypeInput.h"

#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDCreateTradeNodeTypeInput, key, value, placeholder, validator)

Class QDCreateTradeNodeTypeInput::classForKey(std::string_view name) const {
    // Each validator item is built as a plain QDCreateTradeValidator, and the chooser installed in
    // QDCreateTradeValidator.cpp then picks the real kind from the item's "type".
    if (name == "validator") return QDCreateTradeValidator::staticClass();
    if (name == "feature") return QDCreateTradeFeatureInput::staticClass();
    return super::classForKey(name);
}

std::shared_ptr<QDCreateTradeValidatorTime> QDCreateTradeNodeTypeInput::currentTimeValidator() const {
    auto input = std::dynamic_pointer_cast<QDCreateTradeFeatureInput>(feature());
    // Only an input whose feature is an input feature with the date style can have a time
    // validator; any other input never parses a date.
    if (!input || input->inputStyle() != QDCreateTradeInputStyleDate) return nullptr;
    // isMemberOfClass matches the exact class, so a subclass of the time validator is skipped
    // here; that exact match is what the static cast below relies on.
    for (auto& v : validator)
        if (v && v->isMemberOfClass(QDCreateTradeValidatorTime::staticClass()))
            return std::static_pointer_cast<QDCreateTradeValidatorTime>(v);
    return nullptr;
}

QDText QDCreateTradeNodeTypeInput::dateFormatString() const {
    auto time = currentTimeValidator();
    return time ? time->format : std::nullopt;
}

std::shared_ptr<NSDateFormatter> QDCreateTradeNodeTypeInput::currentDateFormatter() const {
    QDText format = dateFormatString();
    // With no format, or an empty one, there is no formatter, so inputDate is nil and the raw text
    // is submitted.
    if (QDDataItem::isEmpty(format)) return nullptr;
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(*format);
    return formatter;
}

std::optional<Date> QDCreateTradeNodeTypeInput::inputDate() const {
    auto formatter = currentDateFormatter();
    if (!formatter || !value) return std::nullopt;
    // A format of "HH:mm" holds only a time, so today's "yyyy-MM-dd" prefix is added: "09:30" is
    // parsed as "<today> 09:30" with the longer format.
    if (formatter->dateFormat() == "HH:mm") {
        NSDateFormatter dayAndTime;
        dayAndTime.setDateFormat("yyyy-MM-dd HH:mm");
        std::string today = NSString::substringToIndex(dayAndTime.stringFromDate(NSDateNow()), 10);
        return dayAndTime.dateFromString(NSString::stringWithFormat("%@ %@", today, *value));
    }
    return formatter->dateFromString(*value);
}

QDText QDCreateTradeNodeTypeInput::submittedValue() const {
    // A parsed date 86400 seconds after 1970 submits "86400.00"; if the text does not parse, the
    // text itself is submitted.
    if (auto date = inputDate()) return NSString::stringWithFormat("%.2f", date->timeIntervalSince1970);
    return value;
}

std::optional<Dictionary> QDCreateTradeNodeTypeInput::dictionaryNeedToSubmit() const {
    // Both key and value must be set; an empty text still counts as set here.
    if (!key || !value) return std::nullopt;
    return pair(key, submittedValue());
}

const QDCreateTradeValidator* QDCreateTradeNodeTypeInput::firstFailingValidator() const {
    std::optional<Value> date;  // read once, only when a time validator asks
    for (auto& v : validator) {
        if (!v) continue;
        Value checked;
        // isKindOfClass also sends the date to subclasses of the time validator, unlike
        // currentTimeValidator's exact-class match.
        if (v->isKindOfClass(QDCreateTradeValidatorTime::staticClass())) {
            if (!date) {
                auto d = inputDate();
                // An unparsed date becomes a nil Value, and the time validator fails on that.
                date = d ? Value(*d) : Value();
            }
            checked = *date;
        } else {
            checked = QDDataItem::textValue(value);
        }
        // The first failure stops the loop, so list order decides which failure is reported.
        if (!v->executeCheckForObject(checked)) return v.get();
    }
    return nullptr;
}

bool QDCreateTradeNodeTypeInput::checkIfLegal() const { return firstFailingValidator() == nullptr; }

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeNodeTypeInput::inValidNodeInfo() const {
    const QDCreateTradeValidator* failing = firstFailingValidator();
    // The failure record comes from the failing validator, for this node; it is nil when every
    // validator passes.
    return failing ? failing->invalidNodeInfoForNode(selfNode()) : nullptr;
}
