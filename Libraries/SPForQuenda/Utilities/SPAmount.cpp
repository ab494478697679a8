/*
 * Converts amounts between service texts and whole cents. fromText reads the text, rounds it and
 * clamps it; text writes the sign, the whole yuan and exactly two cent digits, so -150 cents gives
 * "-1.50" and 5 gives "0.05".
 */
#include "SPAmount.h"

#include <cmath>
#include <cstdlib>

#include "Platform/Runtime/Value.h"

SPAmount SPAmount::fromText(std::string_view text) {
    double yuan = text::leadingDouble(text);
    if (std::isnan(yuan)) return SPAmount();
    double cents = std::round(yuan * 100);
    // Clamping before the cast keeps texts such as "1e20" from overflowing int64; a NaN reading
    // gives zero.
    if (cents >= double(kLimitCents)) return SPAmount(kLimitCents);
    if (cents <= -double(kLimitCents)) return SPAmount(-kLimitCents);
    return SPAmount(int64_t(cents));
}

std::string SPAmount::text() const {
    int64_t whole = std::llabs(cents_) / 100, rest = std::llabs(cents_) % 100;
    std::string out = cents_ < 0 ? "-" : "";
    out += std::to_string(whole);
    out += '.';
    out += char('0' + rest / 10);
    out += char('0' + rest % 10);
    return out;
}
