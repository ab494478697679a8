/*
 * Implements signed arbitrary-size integers stored as base-10 digits, least significant first,
 * with a sign flag and a tracked capacity. Helpers in the anonymous namespace work on bare digit
 * vectors. The operators pick a helper by sign and magnitude, and the constructor from digits
 * normalizes each result. Every result has no leading zeros, keeps at least one digit and makes
 * zero positive. Allocation failures become BigIntError with one code per creation path, and
 * powMod hands positive cases to OpenSSL before falling back to square-and-multiply over divide.
 */
#include "BigInt.h"

#include <openssl/bn.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

namespace {

using Digits = std::vector<uint8_t>;

// Room for n digits: n × 1.6 + 1, truncated.
size_t capacityFor(size_t n) { return size_t(double(n) * 1.6 + 1); }

// Returns an empty vector with room reserved by capacityFor, so a request for 10 reserves 17; a
// failed reservation becomes the given BigInt error.
Digits allocate(size_t n, const char* failure) {
    try {
        Digits d;
        d.reserve(capacityFor(n));
        return d;
    } catch (const std::bad_alloc&) {
        throw BigIntError(failure);
    }
}

// One message per creation path, so the code shows which allocation failed.
constexpr const char* kGrowError = "Error BIGINT01: BigInt creation error (out of memory?).";
constexpr const char* kEmptyError = "Error BIGINT02: BigInt creation error (out of memory?).";
constexpr const char* kTextError = "Error BIGINT05: BigInt creation error (out of memory?).";
constexpr const char* kIntegerError = "Error BIGINT06: BigInt creation error (out of memory?).";
constexpr const char* kCopyError = "Error BIGINT08: BigInt creation error (out of memory?).";
constexpr const char* kAssignError = "Error BIGINT09: BigInt assignment error (out of memory?).";

// Drops high zero digits but keeps one, so {3,0,0} becomes {3}, {0,0} becomes {0}, and an empty
// vector becomes {0}.
void strip(Digits& d) {
    while (d.size() > 1 && d.back() == 0) d.pop_back();
    if (d.empty()) d.push_back(0);
}

// Compares the magnitudes of stripped vectors: more digits means larger, and otherwise the first
// differing digit from the top decides.
int compareDigits(const Digits& a, const Digits& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Adds digit by digit with a carry, running past the longer input while a carry remains: 95 + 7
// gives {2,0,1}, that is 102.
Digits addDigits(const Digits& a, const Digits& b) {
    Digits out = allocate(std::max(a.size(), b.size()) + 1, kGrowError);
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        out.push_back(uint8_t(s % 10));
        carry = s / 10;
    }
    strip(out);
    return out;
}

// a - b for a >= b.
Digits subtractDigits(const Digits& a, const Digits& b) {
    // Borrow runs through every digit of a, and a >= b ensures none is left at the end: 100 - 1
    // gives 99.
    Digits out = allocate(a.size(), kGrowError);
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int s = int(a[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = s < 0;
        out.push_back(uint8_t(s < 0 ? s + 10 : s));
    }
    strip(out);
    return out;
}

// a -= b in place, for a >= b.
void subtractInPlace(Digits& a, const Digits& b) {
    // Stops once b is used up and no borrow remains, leaving the higher digits of a untouched.
    int borrow = 0;
    for (size_t i = 0; i < a.size() && (i < b.size() || borrow); ++i) {
        int s = int(a[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = s < 0;
        a[i] = uint8_t(s < 0 ? s + 10 : s);
    }
    strip(a);
}

Digits multiplyDigits(const Digits& a, const Digits& b) {
    // Accumulates in 32-bit slots sized to the sum of the lengths, the most digits a product can
    // have; each slot is reduced to one digit as it is written.
    std::vector<uint32_t> acc(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        // Zero digits add nothing and are skipped.
        if (a[i] == 0) continue;
        uint32_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            uint32_t t = acc[i + j] + uint32_t(a[i]) * b[j] + carry;
            acc[i + j] = t % 10;
            carry = t / 10;
        }
        // The carry out of a row moves into higher slots until it is gone.
        for (size_t k = i + b.size(); carry; ++k) {
            uint32_t t = acc[k] + carry;
            acc[k] = t % 10;
            carry = t / 10;
        }
    }
    Digits out = allocate(acc.size(), kGrowError);
    for (uint32_t d : acc) out.push_back(uint8_t(d));
    strip(out);
    return out;
}

// Multiplies by a small non-negative factor, here a quotient estimate from 0 to 9; the final carry
// may add digits, so 57 times 9 gives 513.
Digits multiplySmall(const Digits& a, int k) {
    Digits out = allocate(a.size() + 1, kGrowError);
    int carry = 0;
    for (uint8_t d : a) {
        int t = d * k + carry;
        out.push_back(uint8_t(t % 10));
        carry = t / 10;
    }
    while (carry) {
        out.push_back(uint8_t(carry % 10));
        carry /= 10;
    }
    strip(out);
    return out;
}

// The leading `count` digits of d as a machine integer (fewer when d is shorter).
uint64_t leading(const Digits& d, size_t count) {
    // Digits are read from the most significant end, so 12345 with a count of 3 gives 123.
    uint64_t v = 0;
    for (size_t i = 0; i < count && i < d.size(); ++i) v = v * 10 + d[d.size() - 1 - i];
    return v;
}

// Long division of magnitudes in base 10. Each quotient digit is estimated from at
// most nine leading digits of the remainder and the divisor and then corrected.
void divideDigits(const Digits& a, const Digits& b, Digits& q, Digits& r) {
    // q gets one zero digit per digit of a and r starts at zero; both are filled from the top of a
    // downward.
    q = allocate(a.size(), kGrowError);
    q.assign(a.size(), 0);
    r = allocate(b.size() + 1, kGrowError);
    r.assign(1, 0);
    // Nine leading digits plus the remainder's extra one still fit in 64 bits.
    size_t top = std::min<size_t>(9, b.size());
    uint64_t divisorTop = leading(b, top);
    for (size_t i = a.size(); i-- > 0;) {
        // r = r * 10 + a[i]
        if (!(r.size() == 1 && r[0] == 0)) r.insert(r.begin(), a[i]);
        else r[0] = a[i];
        // A remainder below the divisor gives the quotient digit 0 already in q.
        if (compareDigits(r, b) < 0) continue;
        // r has b.size() or b.size() + 1 digits here.
        uint64_t remainderTop = leading(r, top + (r.size() - b.size()));
        uint64_t estimate = std::min<uint64_t>(9, remainderTop / divisorTop);
        Digits product = multiplySmall(b, int(estimate));
        // Truncation can make the estimate too high, so it is lowered until b times it fits in r.
        while (estimate > 0 && compareDigits(product, r) > 0) {
            --estimate;
            product = multiplySmall(b, int(estimate));
        }
        subtractInPlace(r, product);
        // It is then raised while the remainder still holds a whole divisor, so each digit ends
        // exact with r < b.
        while (compareDigits(r, b) >= 0) {
            subtractInPlace(r, b);
            ++estimate;
        }
        q[i] = uint8_t(estimate);
    }
    strip(q);
    strip(r);
}

}  // namespace

// Zero is one digit 0 with room for ten digits.
BigInt::BigInt() : digits_(allocate(10, kEmptyError)), capacity_(capacityFor(10)) { digits_.push_back(0); }

BigInt::BigInt(Digits digits, bool positive) : digits_(std::move(digits)), positive_(positive) { normalize(); }

// Parses an optional sign and decimal digits, skipping leading zeros; -000 and a lone sign both
// give a positive zero after normalize.
BigInt::BigInt(std::string_view text) {
    size_t pos = 0;
    bool positive = true;
    if (text.empty()) throw BigIntError("Error BIGINT03: Input string empty.");
    if (text[0] == '-' || text[0] == '+') {
        positive = text[0] == '+';
        ++pos;
    }
    while (pos < text.size() && text[pos] == '0') ++pos;
    // Any character other than a digit after the sign and the zeros throws, a second sign
    // included.
    for (size_t i = pos; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            throw BigIntError("Error BIGINT04: Input string contains characters other than digits.");
    size_t n = text.size() - pos;
    digits_ = allocate(std::max<size_t>(n, 1), kTextError);
    // Digits are stored from the last character back, least significant first.
    for (size_t i = text.size(); i-- > pos;) digits_.push_back(uint8_t(text[i] - '0'));
    positive_ = positive;
    normalize();
}

// Emits decimal digits lowest first; the do loop yields the single digit 0 for the value 0.
BigInt::BigInt(uint32_t value) : digits_(allocate(10, kIntegerError)) {
    do {
        digits_.push_back(uint8_t(value % 10));
        value /= 10;
    } while (value);
    capacity_ = capacityFor(10);
}

BigInt::BigInt(const BigInt& other) : positive_(other.positive_) {
    size_t n = other.digits_.size();
    // A copy takes the source's room unless that is at most n + 2 or above 4n.
    size_t room = (other.capacity_ <= n + 2 || other.capacity_ > 4 * n) ? capacityFor(n) : other.capacity_;
    try {
        digits_.reserve(room);
    } catch (const std::bad_alloc&) {
        throw BigIntError(kCopyError);
    }
    digits_ = other.digits_;
    capacity_ = room;
}

BigInt& BigInt::operator=(const BigInt& other) {
    if (this == &other) return *this;
    size_t n = other.digits_.size();
    // The target keeps its room unless it is below n + 2 or above 4n.
    if (capacity_ < n + 2 || capacity_ > 4 * n) {
        Digits fresh;
        try {
            fresh.reserve(capacityFor(n));
        } catch (const std::bad_alloc&) {
            throw BigIntError(kAssignError);
        }
        digits_ = std::move(fresh);
        capacity_ = capacityFor(n);
    }
    // The digits are copied in either case, and the sign follows the source.
    digits_.assign(other.digits_.begin(), other.digits_.end());
    positive_ = other.positive_;
    return *this;
}

// Restores the rules after construction from digits: stripped, zero positive, and capacity at
// least that for the digit count.
void BigInt::normalize() {
    strip(digits_);
    if (isZero()) positive_ = true;
    capacity_ = std::max(capacity_, capacityFor(digits_.size()));
}

// The function-local static is built once, on first use.
const BigInt& BigInt::zero() {
    static const BigInt z;
    return z;
}

const BigInt& BigInt::one() {
    static const BigInt o(1u);
    return o;
}

int BigInt::compareMagnitude(const BigInt& other) const { return compareDigits(digits_, other.digits_); }

BigInt operator+(const BigInt& a, const BigInt& b) {
    // Equal signs add the magnitudes and keep the sign. Different signs subtract the smaller
    // magnitude from the larger and take the larger's sign, so -7 + 3 gives -4.
    if (a.positive_ == b.positive_) return BigInt(addDigits(a.digits_, b.digits_), a.positive_);
    int c = compareDigits(a.digits_, b.digits_);
    // Opposite numbers give a positive zero.
    if (c == 0) return BigInt::zero();
    if (c > 0) return BigInt(subtractDigits(a.digits_, b.digits_), a.positive_);
    return BigInt(subtractDigits(b.digits_, a.digits_), b.positive_);
}

// Subtraction adds the negation, so it follows the same sign rules.
BigInt operator-(const BigInt& a, const BigInt& b) { return a + b.negated(); }

BigInt operator*(const BigInt& a, const BigInt& b) {
    // A zero operand returns early; otherwise the sign is positive when the operands' signs agree.
    if (a.isZero() || b.isZero()) return BigInt::zero();
    return BigInt(multiplyDigits(a.digits_, b.digits_), a.positive_ == b.positive_);
}

// Division truncates: the quotient is positive when the signs agree, and the remainder takes the
// dividend's sign, so -7 / 2 gives -3 remainder -1.
void BigInt::divide(const BigInt& value, const BigInt& divisor, BigInt& quotient, BigInt& remainder) {
    if (divisor.isZero()) throw BigIntError("Error BIGINT: Division by zero.");
    Digits q, r;
    // A smaller magnitude needs no division: the quotient is 0 and the whole value is the
    // remainder.
    if (compareDigits(value.digits_, divisor.digits_) < 0) {
        q = Digits{0};
        r = value.digits_;
    } else {
        divideDigits(value.digits_, divisor.digits_, q, r);
    }
    quotient = BigInt(std::move(q), value.positive_ == divisor.positive_);
    remainder = BigInt(std::move(r), value.positive_);
}

// Multiplies by 10^k by prepending k zero digits; zero stays zero.
BigInt BigInt::shiftLeft(size_t k) const {
    if (isZero() || k == 0) return *this;
    Digits d = allocate(digits_.size() + k, kGrowError);
    d.assign(k, 0);
    d.insert(d.end(), digits_.begin(), digits_.end());
    return BigInt(std::move(d), positive_);
}

BigInt BigInt::shiftRight(size_t k) const {
    // Divides by 10^k by dropping the k lowest digits, and k must be below the digit count: 123
    // shifted right by 2 gives 1, and shifted by 3 throws.
    if (k >= digits_.size()) throw BigIntError("Error BIGINT00: Overflow on shift right.");
    if (k == 0) return *this;
    return BigInt(Digits(digits_.begin() + ptrdiff_t(k), digits_.end()), positive_);
}

BigInt BigInt::negated() const {
    BigInt out(*this);
    // Zero keeps its positive sign.
    if (!out.isZero()) out.positive_ = !positive_;
    return out;
}

BigInt BigInt::absoluteValue() const {
    BigInt out(*this);
    out.positive_ = true;
    return out;
}

BigInt BigInt::decremented() const { return *this - one(); }

// Writes the sign, then the digits from the most significant; zero prints as 0.
std::string BigInt::toDecimalString() const {
    std::string out;
    out.reserve(digits_.size() + 1);
    if (!positive_) out.push_back('-');
    for (size_t i = digits_.size(); i-- > 0;) out.push_back(char('0' + digits_[i]));
    return out;
}

// Converts the magnitude to lowercase hex, ignoring the sign, by Horner's rule in a 512-byte
// little-endian buffer: each step multiplies the buffer by 10 and adds the next lower digit.
std::string BigInt::toHexString() const {
    constexpr size_t kBytes = 512;
    uint8_t buffer[kBytes] = {};
    buffer[0] = digits_.back();
    for (size_t i = digits_.size() - 1; i-- > 0;) {
        unsigned carry = digits_[i];
        for (size_t b = 0; b < kBytes; ++b) {
            unsigned t = unsigned(buffer[b]) * 10 + carry;
            buffer[b] = uint8_t(t & 0xFF);
            carry = t >> 8;
        }  // a carry out of the last byte is dropped
    }
    // Finds the top nonzero byte, and at least one byte is always printed: zero gives 00, 255
    // gives ff, and 256 gives 0100.
    size_t high = kBytes - 1;
    while (high > 0 && buffer[high] == 0) --high;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve((high + 1) * 2);
    for (size_t b = high + 1; b-- > 0;) {
        out.push_back(kHex[buffer[b] >> 4]);
        out.push_back(kHex[buffer[b] & 0xF]);
    }
    return out;
}

namespace {

// base^exponent mod |modulus| on OpenSSL's binary integers, for a base of at least zero, an
// exponent above zero and a modulus other than zero: the digit-by-digit loop below takes
// a fifth of a second for a 1024-bit key in an unoptimized build. Nothing when OpenSSL
// fails (out of memory); the caller then takes the long way.
std::optional<std::string> modularPower(const std::string& base, const std::string& exponent,
                                        const std::string& modulus) {
    // One deleter for each kind of OpenSSL allocation, so every early return frees whatever was
    // made.
    struct Free {
        void operator()(BIGNUM* n) const { BN_free(n); }
        void operator()(BN_CTX* c) const { BN_CTX_free(c); }
        void operator()(char* text) const { OPENSSL_free(text); }
    };
    auto read = [](const std::string& text) {
        BIGNUM* n = nullptr;
        // A failed parse yields an empty pointer, which the check below turns into nothing.
        if (!BN_dec2bn(&n, text.c_str())) return std::unique_ptr<BIGNUM, Free>();
        return std::unique_ptr<BIGNUM, Free>(n);
    };
    auto b = read(base), e = read(exponent), m = read(modulus);
    std::unique_ptr<BIGNUM, Free> r(BN_new());
    std::unique_ptr<BN_CTX, Free> context(BN_CTX_new());
    if (!b || !e || !m || !r || !context) return std::nullopt;
    // The modulus's sign is cleared, so a negative modulus acts as its absolute value.
    BN_set_negative(m.get(), 0);
    if (!BN_mod_exp(r.get(), b.get(), e.get(), m.get(), context.get())) return std::nullopt;
    std::unique_ptr<char, Free> text(BN_bn2dec(r.get()));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

}  // namespace

BigInt BigInt::powMod(const BigInt& exponent, const BigInt& modulus) const {
    if (!exponent.positive_) throw BigIntError("Error BIGINT14: Negative exponent not supported.");
    // A negative base keeps the truncating division's signs: only the long way gives them.
    if (positive_ && !exponent.isZero() && !modulus.isZero()) {
        if (auto power = modularPower(toDecimalString(), exponent.toDecimalString(), modulus.toDecimalString()))
            return BigInt(*power);
    }
    // The exponent's bits, least significant first, by repeated division by two.
    std::vector<bool> bits;
    // An exponent of 6 gives the bits {0,1,1}, lowest first.
    BigInt e = exponent, q, r;
    static const BigInt two(2u);
    while (!e.isZero()) {
        divide(e, two, q, r);
        bits.push_back(!r.isZero());
        e = q;
    }
    // Left-to-right square-and-multiply, keeping divide's remainder at each step: 3^5 mod 7 with
    // bits 1,0,1 from the top goes 3, then 9 mod 7 = 2, then 4 times 3 mod 7 = 5.
    BigInt result = one();
    for (size_t i = bits.size(); i-- > 0;) {
        divide(result * result, modulus, q, result);
        if (bits[i]) divide(result * *this, modulus, q, result);
    }
    return result;
}
