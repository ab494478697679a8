/*
 * Implements the validator kinds and installs the chooser that maps a JSON "type" to one of them.
 * Each check reads its bounds from text properties. Each failure builds a record for the single
 * node with a reason and optional arguments, and input nodes show the first such record.
 */
#include "QDCreateTradeValidator.h"

#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeTypeTable.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDCreateTradeValidator, type)
QD_PROPERTIES(QDCreateTradeValidatorRequire, required)
QD_PROPERTIES(QDCreateTradeValidatorCompare, equalTo)
QD_PROPERTIES(QDCreateTradeValidatorLength, maxLength)
QD_PROPERTIES(QDCreateTradeValidatorRegex, regexp)
QD_PROPERTIES(QDCreateTradeValidatorNumber, minNumber, maxNumber)
QD_PROPERTIES(QDCreateTradeValidatorTime, early, late, format)

namespace {

// A missing or unknown "type" keeps the receiver, the plain validator that always passes.
Class chooseValidatorClass(Class receiver, const Value& json) {
    return QDCreateTradeTypeTable::classForJSON(QDCreateTradeValidator::typeAndClassDictionary(), receiver, json);
}

// The comma expression lets the chooser be installed as the initializer of a namespace-scope
// constant, so no caller has to install it.
[[maybe_unused]] const bool kChooserInstalled =
    (QDModel::setClassChooser(QDCreateTradeValidator::staticClass(), &chooseValidatorClass), true);

// Failure records take a list of nodes; each validator reports just the one node it checked.
std::vector<std::shared_ptr<QDCreateTradeNodeType>> one(const std::shared_ptr<QDCreateTradeNodeType>& node) {
    return {node};
}

}  // namespace

const std::unordered_map<std::string, Class>& QDCreateTradeValidator::typeAndClassDictionary() {
    // A function-local static is initialized once, and that first initialization is thread-safe
    // under C++11.
    static const std::unordered_map<std::string, Class> table{
        {"requiredValid", QDCreateTradeValidatorRequire::staticClass()},
        {"compareValid", QDCreateTradeValidatorCompare::staticClass()},
        {"lengthValid", QDCreateTradeValidatorLength::staticClass()},
        {"regexValid", QDCreateTradeValidatorRegex::staticClass()},
        {"numberValid", QDCreateTradeValidatorNumber::staticClass()},
        {"timeValid", QDCreateTradeValidatorTime::staticClass()},
    };
    return table;
}

std::shared_ptr<QDCreateTradeValidator> QDCreateTradeValidator::modelWithJSON(const Value& json) {
    return QDModel::modelWithJSON<QDCreateTradeValidator>(json);
}

// ---------------------------------------------------------------- required

bool QDCreateTradeValidatorRequire::executeCheckForObject(const Value& value) const {
    // The check has effect only when QDDataItem::isTrue accepts `required`; any other value passes
    // everything.
    if (!QDDataItem::isTrue(required)) return true;
    if (value.isNilOrNull()) return false;
    // An empty text fails, while a non-text value such as a date passes.
    if (value.isString()) return !value.stringValue().empty();
    return true;
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeValidatorRequire::invalidNodeInfoForNode(
    const std::shared_ptr<QDCreateTradeNodeType>& node) const {
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonRequired, one(node));
}

// ---------------------------------------------------------------- length

bool QDCreateTradeValidatorLength::executeCheckForObject(const Value& value) const {
    size_t length = value.isString() ? NSString::length(value.stringValue()) : 0;
    // Both sides are compared as int64_t, so the unsigned length is compared as a signed count.
    // For example, maxLength "5" fails "abcdef", whose length is 6.
    return int64_t(length) <= int64_t(QDDataItem::intOf(maxLength));
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeValidatorLength::invalidNodeInfoForNode(
    const std::shared_ptr<QDCreateTradeNodeType>& node) const {
    std::vector<std::string> args;
    // The failure message gets the maximum length as its argument only when maxLength is set.
    if (maxLength) args.push_back(*maxLength);
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonLength, one(node),
                                                          std::move(args));
}

// ---------------------------------------------------------------- regular expression

bool QDCreateTradeValidatorRegex::executeCheckForObject(const Value& value) const {
    // A non-text value or a missing pattern fails before any compilation.
    if (!value.isString() || !regexp) return false;
    auto expression = NSRegularExpression::regularExpressionWithPatternOptions(*regexp);
    // A pattern that does not compile fails the value instead of raising an error.
    if (!expression.ok()) return false;
    return (*expression)->matchesWholeString(value.stringValue());
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeValidatorRegex::invalidNodeInfoForNode(
    const std::shared_ptr<QDCreateTradeNodeType>& node) const {
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonRegex, one(node));
}

// ---------------------------------------------------------------- number

bool QDCreateTradeValidatorNumber::executeCheckForObject(const Value& value) const {
    // For example, with minNumber "1" and maxNumber "10", "5" passes and "12" fails.
    double number = value.isString() || value.isNumber() ? value.doubleValue() : 0;
    return QDDataItem::doubleOf(minNumber) <= number && number <= QDDataItem::doubleOf(maxNumber);
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeValidatorNumber::invalidNodeInfoForNode(
    const std::shared_ptr<QDCreateTradeNodeType>& node) const {
    std::vector<std::string> args;
    // Both bounds go into the arguments, or neither does, so the message never gets just one.
    if (minNumber && maxNumber) args = {*minNumber, *maxNumber};
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonNumber, one(node),
                                                          std::move(args));
}

// ---------------------------------------------------------------- time

bool QDCreateTradeValidatorTime::executeCheckForObject(const Value& value) const {
    // Any non-date fails, which includes the nil that an unparsed input gives.
    if (!value.isDate()) return false;
    double when = value.dateValue().timeIntervalSince1970;
    // The bounds are exclusive: a date exactly at `early` or `late` fails.
    return when > QDDataItem::doubleOf(early) && when < QDDataItem::doubleOf(late);
}

std::shared_ptr<QDCreateOrderInvalidNodeInfo> QDCreateTradeValidatorTime::invalidNodeInfoForNode(
    const std::shared_ptr<QDCreateTradeNodeType>& node) const {
    std::vector<std::string> args;
    // Without a format the record has no arguments, because the bounds could not be written as
    // dates.
    if (!QDDataItem::isEmpty(format)) {
        NSDateFormatter formatter;
        formatter.setDateFormat(*format);
        // The bounds are seconds since 1970, turned into dates and written with the input's own
        // format.
        args.push_back(formatter.stringFromDate(Date{QDDataItem::doubleOf(early)}));
        args.push_back(formatter.stringFromDate(Date{QDDataItem::doubleOf(late)}));
    }
    return std::make_shared<QDCreateOrderInvalidNodeInfo>(QDCreateOrderInvalidReasonTime, one(node),
                                                          std::move(args));
}
