// Helpers shared by the requests that read the answers of the search site, the
// rating pages and the logistics partner themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Platform/Runtime/Value.h"

class HTTPRequest;

namespace QDRequestAnswers {

inline constexpr const char* kUnreadableCode = "JSON";
inline constexpr const char* kUnreadableMessage = "JSON parse failed";

// The error of an answer that could not be read: code "JSON", msg "JSON parse failed",
// sub_msg the HTTP status line.
std::shared_ptr<QDErrorResponse> unreadableAnswerError(const HTTPRequest& request);

// The decimal text of a whole number given as a number or a text ("" for nil).
std::string decimalText(const Value& value);

// The objects as an array value (for responseJSON).
template <class T>
Value objectList(const std::vector<std::shared_ptr<T>>& objects) {
    Array out;
    out.reserve(objects.size());
    for (auto& object : objects) out.push_back(Value(object));
    return Value(std::move(out));
}

}  // namespace QDRequestAnswers
