// Cryptographic random bytes (OpenSSL's generator).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

namespace SecRandom {

// Fills out with count random bytes; an error when the generator fails.
Status copyBytes(size_t count, uint8_t* out);
Result<Bytes> bytes(size_t count);
// A random 32-bit number.
uint32_t random32();

}  // namespace SecRandom
