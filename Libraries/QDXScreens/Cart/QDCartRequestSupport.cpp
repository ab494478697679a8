/*
 * Gives the decimal text of a number, or an empty string when the pointer is null.
 */
#include "QDCartRequestSupport.h"

#include "Platform/Foundation/NSDecimalNumber.h"

namespace QDCartRequestSupport {

std::string textOfNumber(const std::shared_ptr<NSDecimalNumber>& number) {
    return number ? number->stringValue() : std::string();
}

}  // namespace QDCartRequestSupport
