// JSON written in a test as text, parsed into a value. Header only (include
// "Support/Runtime/TestJSON.h"); text that does not parse fails the test and gives nil.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "Platform/Runtime/JSON.h"
#include "Platform/Runtime/Value.h"

namespace test_support {

inline Value json(std::string_view text) {
    auto parsed = JSON::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : Value();
}

}  // namespace test_support
