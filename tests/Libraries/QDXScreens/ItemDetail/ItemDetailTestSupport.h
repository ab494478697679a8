// Shared pieces of the item-detail tests: JSON literals.
#pragma once

#include <gtest/gtest.h>

#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

namespace itemdetail_test {

using test_support::json;

}  // namespace itemdetail_test
