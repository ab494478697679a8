#pragma once

#include <string_view>

#include "Platform/Runtime/Value.h"

// The bytes of a text, as the security tests feed them.
inline Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
