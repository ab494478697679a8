// An amount of money in whole cents. The payment service sends amounts as texts
// ("167772.13"); the kit reads them to the nearest cent, shares and subtracts them
// in cents and writes them with two decimals, so every amount keeps its cents
// (a single-precision float would print 167772.13 as 167772.12). "Positive" means
// at least one cent.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class SPAmount {
public:
    // Texts beyond this many cents (ten trillion yuan) read as this limit.
    static constexpr int64_t kLimitCents = 1'000'000'000'000'000;

    constexpr SPAmount() = default;
    static constexpr SPAmount fromCents(int64_t cents) { return SPAmount(cents); }
    // The leading number of the text as the platform reads it ("12.5元" is 12.50,
    // "abc" and "" are 0), rounded to the nearest cent.
    static SPAmount fromText(std::string_view text);

    constexpr int64_t cents() const { return cents_; }
    constexpr bool isPositive() const { return cents_ > 0; }
    constexpr bool isZero() const { return cents_ == 0; }
    // "%.2f": "100.00", "0.05", "-1.50".
    std::string text() const;

    constexpr SPAmount operator+(SPAmount other) const { return SPAmount(cents_ + other.cents_); }
    constexpr SPAmount operator-(SPAmount other) const { return SPAmount(cents_ - other.cents_); }
    constexpr auto operator<=>(const SPAmount&) const = default;

private:
    constexpr explicit SPAmount(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};
