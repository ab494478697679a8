/*
 * Draws random bytes from OpenSSL in chunks, and falls back to the system's source for single
 * 32-bit numbers.
 */
#include "SecRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <random>

Status SecRandom::copyBytes(size_t count, uint8_t* out) {
    while (count > 0) {
        // RAND_bytes takes an int length, so larger requests are filled INT_MAX bytes at a time.
        int chunk = count > size_t(INT_MAX) ? INT_MAX : int(count);
        if (RAND_bytes(out, chunk) != 1) return NSError::make("QDSecurityErrorDomain", -25300, "The random generator failed");
        out += chunk;
        count -= size_t(chunk);
    }
    return Ok{};
}

Result<Bytes> SecRandom::bytes(size_t count) {
    Bytes out(count);
    // The generator's error is passed on, and the partly filled buffer is dropped.
    if (auto st = copyBytes(count, out.data()); !st) return st.error();
    return out;
}

uint32_t SecRandom::random32() {
    uint32_t v = 0;
    if (copyBytes(sizeof v, reinterpret_cast<uint8_t*>(&v))) return v;
    return std::random_device{}();  // the system's own source when OpenSSL's fails
}
