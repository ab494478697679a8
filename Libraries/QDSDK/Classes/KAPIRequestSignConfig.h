// The gateway methods whose signature starts with the user's ecode: a fixed list,
// built once on first use and read-only afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class KAPIRequestSignConfig {
public:
    KAPIRequestSignConfig() = delete;

    // The 93 method names.
    static const std::vector<std::string>& loginSignApis();
    // YES when the name is in the list (exact, case-sensitive).
    static bool needLoginSignForMethod(std::string_view method);
};
