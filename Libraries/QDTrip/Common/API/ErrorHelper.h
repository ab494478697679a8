// The message shown for a failed flight API reply. The reply carries only a status
// and an error code; the title and text come from the message table "errorMap.json"
// of the main bundle:
//
//   { "<action id>" | "default": { "<status>" | "default": { "<error code>" | "default":
//       { "title": ..., "msg": ..., ["unauthorized_user": ...], ... } } } }
//
// An action's own entry wins over the global one ("default" at the top); within a
// level the exact status or code wins over "default"; an action whose entry has no
// fitting message falls through to the global table.
#pragma once

#include <cstdint>

#include "Platform/Runtime/Value.h"

class ErrorHelper {
public:
    ErrorHelper() = delete;

    // A new dictionary: every key of the chosen message plus "status" = the reply's
    // status. Only "status" when nothing fits or the table could not be read. The table
    // is read once per process (safe from any thread) and kept.
    static Value errorMsgFromResponseActionID(const Value& response, uint32_t actionID);
    // The same lookup in a given table.
    static Value errorMsgFromResponseActionIDInTable(const Value& response, uint32_t actionID, const Value& table);
    // Does nothing: the table stays as it was read.
    static void reset();
};
