// An arbitrary-precision signed integer kept as decimal digits (least significant
// first), the arithmetic of the login's textbook RSA. Every failure throws a
// BigIntError whose text names it ("Error BIGINT04: Input string contains
// characters other than digits."); QDSDKUtility::rsaEncrypt turns them into errors.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class BigIntError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BigInt {
public:
    // Zero, with room for 10 digits.
    BigInt();
    // An optional "-" or "+", leading zeros skipped, then only digits. Empty text:
    // "Error BIGINT03: Input string empty."; any other character: "Error BIGINT04: ...".
    explicit BigInt(std::string_view decimal);
    explicit BigInt(uint32_t value);
    BigInt(const BigInt& other);
    BigInt& operator=(const BigInt& other);
    BigInt(BigInt&&) noexcept = default;
    BigInt& operator=(BigInt&&) noexcept = default;

    static const BigInt& zero();
    static const BigInt& one();

    // Number of digits in use (at least 1; zero is the single digit 0).
    size_t length() const { return digits_.size(); }
    size_t capacity() const { return capacity_; }
    bool isPositive() const { return positive_; }
    bool isZero() const { return digits_.size() == 1 && digits_[0] == 0; }

    // Three-way comparison of the magnitudes: -1, 0 or 1.
    int compareMagnitude(const BigInt& other) const;

    friend BigInt operator+(const BigInt& a, const BigInt& b);
    friend BigInt operator-(const BigInt& a, const BigInt& b);
    friend BigInt operator*(const BigInt& a, const BigInt& b);
    // Truncating division: the quotient's sign is negative when the signs differ, the
    // remainder takes the dividend's sign.
    static void divide(const BigInt& value, const BigInt& divisor, BigInt& quotient, BigInt& remainder);

    // Multiplies by 10^k (zero stays zero).
    BigInt shiftLeft(size_t k) const;
    // Divides by 10^k dropping digits; k not below the length: "Error BIGINT00: ...".
    BigInt shiftRight(size_t k) const;
    BigInt negated() const;
    BigInt absoluteValue() const;
    BigInt decremented() const;

    // "-" for a negative value, then the digits from the most significant.
    std::string toDecimalString() const;
    // Lower-case hexadecimal of the magnitude through a 512-byte buffer (values of up to
    // 4096 bits are exact): two digits per byte from the highest non-zero byte down.
    std::string toHexString() const;

    // this^exponent mod modulus, as square-and-multiply over the exponent's bits with
    // truncating divisions gives it (a base of at least zero is worked on OpenSSL's
    // integers); exponent 0 gives 1. A negative exponent: "Error BIGINT14: ...".
    BigInt powMod(const BigInt& exponent, const BigInt& modulus) const;

private:
    using Digits = std::vector<uint8_t>;
    BigInt(Digits digits, bool positive);
    void normalize();

    Digits digits_;
    size_t capacity_ = 0;
    bool positive_ = true;
};
