// What the cart's models share beyond the request-model helpers.
#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/NSDecimalNumber.h"

namespace QDCartRequestSupport {

// The decimal text of a number ("" for nil).
std::string textOfNumber(const std::shared_ptr<NSDecimalNumber>& number);

}  // namespace QDCartRequestSupport
