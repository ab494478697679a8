// Small helpers the local marketplace's services share (internal header).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Runtime/Value.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace MarketplaceSupport {

// The entries of a list value; an empty list for anything else.
inline const Array& listOf(const Value& value) {
    static const Array none;
    const auto& list = value.arrayPtr();
    return value.isArray() && list ? *list : none;
}

// A text or number as text; "" for anything else.
inline std::string textOf(const Value& value) {
    if (value.isString()) return value.stringValue();
    if (value.isNumber() && !value.isBool()) return value.isIntegral() ? std::to_string(value.longLongValue()) : value.description();
    return "";
}

// Fen as a yuan text with two decimals ("1990" -> "19.90").
inline std::string yuan(int64_t fen) {
    std::string sign = fen < 0 ? "-" : "";
    if (fen < 0) fen = -fen;
    std::string cents = std::to_string(fen % 100);
    return sign + std::to_string(fen / 100) + "." + (cents.size() < 2 ? "0" + cents : cents);
}

// A whole number from a text or number; the fallback for anything else or out of range.
inline int64_t integerOf(const Value& value, int64_t fallback = 0) {
    if (value.isNumber() && !value.isBool()) return value.longLongValue();
    if (!value.isString()) return fallback;
    const std::string& text = value.stringValue();
    if (text.empty() || text.size() > 18) return fallback;
    int64_t out = 0;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return fallback;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        out = out * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -out : out;
}

// The non-empty parts of a list text ("a,b,,c" -> a, b, c).
inline std::vector<std::string> splitList(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    for (auto& part : NSString::componentsSeparatedByString(text, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// A yuan text as fen ("19.90" -> 1990); 0 for anything else.
inline int64_t fenOf(const std::string& text) {
    auto dot = text.find('.');
    int64_t whole = integerOf(Value(text.substr(0, dot)), 0);
    std::string cents = dot == std::string::npos ? "00" : (text.substr(dot + 1) + "00").substr(0, 2);
    return whole * 100 + integerOf(Value(cents), 0);
}

// The request's parameters: the query, and the form of a POST over it: URL-encoded, or the
// plain fields of a multipart body (a body with a file, as an upload sends its envelope).
inline std::map<std::string, std::string> parametersOf(const TestHTTPRequest& request) {
    auto items = request.queryItems();
    if (request.method != "POST") return items;
    auto parts = request.multipartParts();
    if (parts.empty()) {
        for (auto& [k, v] : request.formItems()) items[k] = v;
        return items;
    }
    for (auto& part : parts)
        if (!part.hasFileName) items[part.name] = part.data;
    return items;
}

inline TestHTTPResponse jsonAnswer(const Value& value, int status = 200) {
    return TestHTTPResponse::json(JSON::write(value), status);
}

// The marketplace's clock, the one every time it hands out or stamps is read from: the
// platform's wall time in seconds since 1970 (the system clock when it runs as the tool, a
// test's virtual clock when it runs in-process), so that its times agree with the
// application's.
double now();
// The local time of a date in Shanghai, where the marketplace keeps its clock, as
// "yyyy-MM-dd HH:mm:ss" (or a shorter cut of it).
std::string localTime(double secondsSince1970, size_t length = 19);

}  // namespace MarketplaceSupport
