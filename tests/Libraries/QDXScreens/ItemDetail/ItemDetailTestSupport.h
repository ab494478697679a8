// Shared pieces of the item-detail tests: JSON literals.
#pragma once

#include <gtest/gtest.h>

#include "Platform/Runtime/JSON.h"

namespace itemdetail_test {

inline Value json(const std::string& text) {
    auto parsed = JSON::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : Value();
}

}  // namespace itemdetail_test
