// Hash for string-keyed unordered containers that are looked up by string_view.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct TransparentStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
