// The one way a server text picks a class of the order form: the "type" of an item's
// JSON object looked up in its family's fixed table.
#pragma once

#include <string>
#include <unordered_map>

#include "Platform/Runtime/NSObject.h"

namespace QDCreateTradeTypeTable {

using Table = std::unordered_map<std::string, Class>;

// The class of the row named by json["type"], or `receiver` when the type is missing,
// not a text, or has no row.
inline Class classForJSON(const Table& table, Class receiver, const Value& json) {
    const Value type = json["type"];
    const std::string* name = type.stringPtr();
    if (!name) return receiver;
    auto found = table.find(*name);
    return found != table.end() ? found->second : receiver;
}

}  // namespace QDCreateTradeTypeTable
