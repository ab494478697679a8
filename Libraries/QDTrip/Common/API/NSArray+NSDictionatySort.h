// Sorting a list of dictionaries by the values under one key.
#pragma once

#include <string_view>

#include "Platform/Runtime/Value.h"

namespace NSDictionatySort {

// A new list of the array's elements ordered by their values under the key: texts by
// code units, numbers by value, ascending unless isDesc. Elements whose value is
// neither come first (last when descending), then numbers, then texts. Equal values
// keep their order. Anything but an array gives an empty list.
Value sortDictionaryArrayBy(const Value& array, std::string_view key, bool isDesc);

// The same, by amount: a number, or a text that is a whole decimal number ("1280",
// "95.5"), counts by its value, so "480" comes before "1280" whichever form the server
// sent. Elements whose value is neither come first (last when descending).
Value sortDictionaryArrayByAmount(const Value& array, std::string_view key, bool isDesc);

}  // namespace NSDictionatySort
