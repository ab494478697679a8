// What the page kit's fuzz targets share: an abort on a broken expectation, and the
// input read as JSON with the request queue held, so that image views a document makes
// never reach the network.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

inline void pageFuzzCheck(bool condition) {
    if (!condition) std::abort();
}

// The input as a JSON value; nullopt when it does not parse.
inline std::optional<Value> pageFuzzDocument(const uint8_t* data, size_t size) {
    static const bool held = [] {
        URLRequestQueue::mainQueue()->setSuspended(true);
        return true;
    }();
    (void)held;
    auto parsed = JSON::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return std::nullopt;
    return *parsed;
}
