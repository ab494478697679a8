/*
 * Finds the title and text for a failed flight reply in a two-level message table, first under the
 * action's own entry and then under the global "default" entry. It returns a copy of the message
 * it finds, with the reply's status added.
 */
#include "Libraries/QDTrip/Common/API/ErrorHelper.h"

#include <string>

#include "Libraries/QDTrip/Common/API/QDTripJSONResource.h"
#include "Platform/Foundation/NSString.h"

namespace {

constexpr const char* kDefault = "default";

// map[key] when the map has it, else map["default"]; nil unless that is a dictionary.
Value entryOrDefault(const Value& map, const std::string& key) {
    Value entry = map[key];
    if (entry.isNil()) entry = map[kDefault];
    // An exact entry that exists but is not a dictionary does not fall back to "default"; it gives
    // nil.
    return entry.isDictionary() ? entry : Value();
}

// The message under a level-1 entry for the status and code, or nil.
Value messageIn(const Value& statusMaps, const std::string& status, const std::string& code) {
    Value codes = entryOrDefault(statusMaps, status);
    return codes ? entryOrDefault(codes, code) : Value();
}

}  // namespace

Value ErrorHelper::errorMsgFromResponseActionID(const Value& response, uint32_t actionID) {
    // The table is loaded on the first call only, and the function-local static makes that
    // initialisation run once even with concurrent callers.
    static const Value table = QDTripJSONResource::load("errorMap");
    return errorMsgFromResponseActionIDInTable(response, actionID, table);
}

Value ErrorHelper::errorMsgFromResponseActionIDInTable(const Value& response, uint32_t actionID, const Value& table) {
    const Value statusValue = response["status"];
    const std::string status = statusValue.asString().value_or("");
    std::string code = NSString::stringByTrimmingCharactersInString(response["error_code"].asString().value_or(""), " \t");
    // A missing or blank error code is looked up as "default".
    if (code.empty()) code = kDefault;

    Value message;
    if (Value action = table[std::to_string(actionID)]; action.isDictionary()) message = messageIn(action, status, code);
    if (!message) {
        if (Value global = table[kDefault]; global.isDictionary()) message = messageIn(global, status, code);
    }
    Value info = message ? message.copy() : Value::dictionary();
    if (auto text = statusValue.asString()) info.setObjectForKey(*text, "status");
    return info;
}

void ErrorHelper::reset() {}
