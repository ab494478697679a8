/*
 * Builds the shared unreadable-answer error and turns whole-number values into decimal text.
 */
#include "QDRequestAnswers.h"

#include "Platform/Network/HTTPRequest.h"

namespace QDRequestAnswers {

std::shared_ptr<QDErrorResponse> unreadableAnswerError(const HTTPRequest& request) {
    auto error = std::make_shared<QDErrorResponse>();
    error->setCode(Value(kUnreadableCode));
    error->setMsg(std::string(kUnreadableMessage));
    error->setSub_msg(request.responseStatusMessage());
    return error;
}

std::string decimalText(const Value& value) {
    // Both nil and null give "".
    if (value.isNilOrNull()) return std::string();
    // Unsigned values go through unsignedLongLongValue, so values above the signed range keep
    // their digits; every other kind goes through longLongValue.
    if (value.kind() == Value::Kind::UInt) return std::to_string(value.unsignedLongLongValue());
    return std::to_string(value.longLongValue());
}

}  // namespace QDRequestAnswers
