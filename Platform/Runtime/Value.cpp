/*
 * Implements the dynamic Value and its ordered Dictionary: lenient conversions between kinds,
 * rendering, copying and equality. Every numeric accessor falls back on longLongValue or
 * doubleValue, which parse text by its leading number through the text helpers and saturate
 * out-of-range doubles, while objects take part through NSObject::numericValue. Dictionary keeps
 * entries in insertion order and adds a hash index once it holds more than 8 entries. Accessors
 * for the wrong kind answer shared empty sentinels instead of failing, and description renders
 * nested arrays and dictionaries in an indented, quoted text form.
 */
#include "Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "NSObject.h"

// ---------------------------------------------------------------- text

namespace text {

// The same six characters the C locale treats as white space.
static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips blanks, takes one optional sign and then digits up to the first non-digit; no digits gives
// 0 and overflow saturates. "  -12abc" gives -12, "99999999999999999999" gives INT64_MAX.
int64_t leadingInteger(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    uint64_t magnitude = 0;
    bool overflow = false;
    // A negative magnitude may reach 2^63, one more than INT64_MAX, so that INT64_MIN itself can
    // be parsed.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (overflow) continue;
        uint64_t digit = uint64_t(s[i] - '0');
        // Tests before multiplying so magnitude never wraps: magnitude*10+digit exceeds limit
        // exactly when magnitude exceeds (limit-digit)/10. With the positive limit and digit 8
        // that bound is 922337203685477579, so a magnitude of 922337203685477580 overflows.
        if (magnitude > (limit - digit) / 10) {
            overflow = true;
            magnitude = limit;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    // A magnitude of exactly 2^63 cannot be negated as int64_t, so it maps straight to INT64_MIN.
    if (negative) return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

// Accepts a sign, digits, an optional fraction and an exponent only when a digit follows it: ".5"
// gives 0.5, "1e" gives 1, "1e+5x" gives 100000; "inf", "nan" and hexadecimal text give 0 since
// only digits are scanned.
double leadingDouble(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Catches texts like "-." or "abc" before from_chars sees them.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
            i = j;
        }
    }
    std::string_view number = s.substr(start, i - start);
    // from_chars does not accept a leading '+', so it is stripped.
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    double out = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), out);
    // On out_of_range from_chars leaves out unchanged, so the result is chosen here: "1e400" gives
    // inf, "-1e400" gives -inf, "1e-400" gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        bool neg = !number.empty() && number[0] == '-';
        // Either too large (inf) or too small (0); tell them apart by the exponent sign.
        auto e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        out = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (neg) out = -out;
    }
    return out;
}

// True when the first character after blanks, one sign and leading zeros is Y, y, T, t or a digit
// 1 to 9: "YES", "-1" and "0042" are true; "", "000", "no" and "0.5" are false.
bool leadingBool(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string formatDouble(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    // Whole values below 1e15 in magnitude print through int64_t, so 1e14 prints all its digits
    // and -0.0 prints "0"; the bound keeps that cast in range. Everything else uses the shortest
    // round-trip form.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, int64_t(d));
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

}  // namespace text

// ---------------------------------------------------------------- Dictionary

Dictionary::Dictionary(std::initializer_list<std::pair<std::string, Value>> init) {
    // A repeated key replaces the earlier value and keeps the first position.
    for (auto& [k, v] : init) set(k, v);
}

const Value* Dictionary::find(std::string_view key) const {
    // Up to 8 entries a linear scan is used and index_ stays empty; above that index_ maps each
    // key to its position in entries_.
    if (entries_.size() <= 8) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

Value* Dictionary::find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Dictionary*>(this)->find(key));
}

Value Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : Value();
}

// An existing key keeps its position; a new key is appended. The 9th entry builds the whole index
// at once, later ones extend it.
void Dictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (entries_.size() > 8) {
        if (index_.empty()) reindex();
        else index_.emplace(entries_.back().first, entries_.size() - 1);
    }
}

// Erasing shifts every later entry, so the index is rebuilt from scratch; dropping back to 8
// entries leaves it empty.
bool Dictionary::remove(std::string_view key) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            entries_.erase(entries_.begin() + long(i));
            reindex();
            return true;
        }
    }
    return false;
}

void Dictionary::clear() {
    entries_.clear();
    index_.clear();
}

// Moves all entries out and leaves this dictionary empty. A close-fitting buffer moves as it is,
// together with its index; one with much spare room is replaced by an exact one, e.g. 3 entries in
// a capacity of 64 (more than 2*3+4) are moved into a buffer reserved for 3.
Dictionary Dictionary::takeEntries() {
    Dictionary out;
    const size_t n = entries_.size();
    if (entries_.capacity() <= 2 * n + 4) {
        // The room fits closely: handed over whole, no entry moves.
        out.entries_ = std::move(entries_);
        out.index_ = std::move(index_);
    } else {
        out.entries_.reserve(n);
        for (auto& e : entries_) out.entries_.push_back(std::move(e));
        out.reindex();
    }
    // Assigning a fresh vector also drops the old buffer in the copying branch.
    entries_ = Entries();
    index_.clear();
    return out;
}

void Dictionary::reindex() {
    index_.clear();
    if (entries_.size() <= 8) return;
    index_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (auto& e : entries_) keys.push_back(e.first);
    return keys;
}

// Order does not matter: same size and an equal value under each key, so {a=1; b=2} equals {b=2;
// a=1}. This relies on set keeping keys unique.
bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    for (auto& [k, v] : entries_) {
        const Value* o = other.find(k);
        if (!o || !(*o == v)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- Value

namespace {
// Empty sentinels that let the accessors return a const reference even for a value of another
// kind.
const std::string kEmptyString;
const std::shared_ptr<Array> kNoArray;
const std::shared_ptr<Dictionary> kNoDictionary;
const std::shared_ptr<Bytes> kNoBytes;
const std::shared_ptr<NSObject> kNoObject;

// NaN gives 0 and out-of-range values clamp. double(INT64_MAX) rounds up to 2^63, so 2^63 and
// above clamp instead of reaching an undefined cast.
template <class T>
T saturate(double d) {
    if (std::isnan(d)) return 0;
    if (d >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (d <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return T(d);
}
}  // namespace

// UInt above INT64_MAX wraps negative (2^64-1 gives -1); text is read by leadingInteger, so "3.9"
// gives 3; an object answers through its numericValue, and nil from it gives 0.
int64_t Value::longLongValue() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<int64_t>(v_);
    case Kind::UInt: return int64_t(std::get<uint64_t>(v_));
    case Kind::Double: return saturate<int64_t>(std::get<double>(v_));
    case Kind::String: return text::leadingInteger(std::get<std::string>(v_));
    case Kind::Date: return saturate<int64_t>(std::get<Date>(v_).timeIntervalSince1970);
    case Kind::Object: {
        auto& o = std::get<std::shared_ptr<NSObject>>(v_);
        return o ? o->numericValue().longLongValue() : 0;
    }
    default: return 0;
    }
}

// Texts and doubles clamp to int32 ("3000000000" and 3e9 give 2147483647), while an Int 3000000000
// wraps to -1294967296.
int32_t Value::intValue() const {
    switch (kind()) {
    case Kind::Double: return saturate<int32_t>(std::get<double>(v_));
    case Kind::String: {
        int64_t v = text::leadingInteger(std::get<std::string>(v_));
        if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return int32_t(v);
    }
    default: return int32_t(longLongValue());  // numbers wrap as a C cast does
    }
}

// A negative double saturates as int64_t and then wraps, so -1.0 gives 18446744073709551615, the
// same as an Int -1; text can reach at most INT64_MAX.
uint64_t Value::unsignedLongLongValue() const {
    switch (kind()) {
    case Kind::UInt: return std::get<uint64_t>(v_);
    case Kind::Double: {
        double d = std::get<double>(v_);
        return d < 0 ? uint64_t(saturate<int64_t>(d)) : saturate<uint64_t>(d);
    }
    default: return uint64_t(longLongValue());
    }
}

double Value::doubleValue() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return double(std::get<int64_t>(v_));
    case Kind::UInt: return double(std::get<uint64_t>(v_));
    case Kind::Double: return std::get<double>(v_);
    case Kind::String: return text::leadingDouble(std::get<std::string>(v_));
    case Kind::Date: return std::get<Date>(v_).timeIntervalSince1970;
    case Kind::Object: {
        auto& o = std::get<std::shared_ptr<NSObject>>(v_);
        return o ? o->numericValue().doubleValue() : 0;
    }
    default: return 0;
    }
}

float Value::floatValue() const { return float(doubleValue()); }

// Dates, data, containers, nil and null read as false.
bool Value::boolValue() const {
    switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<int64_t>(v_) != 0;
    case Kind::UInt: return std::get<uint64_t>(v_) != 0;
    case Kind::Double: return std::get<double>(v_) != 0;
    case Kind::String: return text::leadingBool(std::get<std::string>(v_));
    case Kind::Object: {
        auto& o = std::get<std::shared_ptr<NSObject>>(v_);
        return o ? o->numericValue().boolValue() : false;
    }
    default: return false;
    }
}

// describeNested and describeInto call each other for nested containers.
static void describeInto(const Value& v, std::string& out, int indent);

// Only ASCII letters and digits, '_', '.' and bytes from 0x80 up stay bare, so UTF-8 words are not
// quoted but "a b", "-1" and "" are.
static bool needsQuotes(const std::string& s) {
    if (s.empty()) return true;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) return true;
    return false;
}

// Only strings inside a container are quoted, with '"' and '\' escaped by a backslash; a top-level
// string's description is its raw text. Other nested values render through describeInto.
static void describeNested(const Value& v, std::string& out, int indent) {
    if (v.isString()) {
        const std::string& s = v.stringValue();
        if (!needsQuotes(s)) {
            out += s;
            return;
        }
        out += '"';
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
        return;
    }
    describeInto(v, out, indent);
}

// Each nesting level indents four more spaces; array elements are separated by commas with none
// after the last, and dictionary entries are written as key = value; in dictionary order, so the
// array (1, "a b") renders as ( newline, four spaces 1, comma, newline, four spaces "a b",
// newline, ).
static void describeInto(const Value& v, std::string& out, int indent) {
    std::string pad(size_t(indent) * 4, ' ');
    switch (v.kind()) {
    case Value::Kind::Array: {
        out += "(\n";
        const auto& a = *v.arrayPtr();
        for (size_t i = 0; i < a.size(); ++i) {
            out += pad + "    ";
            describeNested(a[i], out, indent + 1);
            if (i + 1 < a.size()) out += ',';
            out += '\n';
        }
        out += pad + ")";
        return;
    }
    case Value::Kind::Dictionary: {
        out += "{\n";
        for (auto& [k, e] : *v.dictionaryPtr()) {
            out += pad + "    ";
            describeNested(Value(k), out, indent + 1);
            out += " = ";
            describeNested(e, out, indent + 1);
            out += ";\n";
        }
        out += pad + "}";
        return;
    }
    default: out += v.description();
    }
}

// Nil and null render differently, "(null)" versus "<null>". Data renders as lowercase hexadecimal
// in groups of four bytes, so bytes 01 02 03 04 05 give <01020304 05>; dates render as seconds
// since 1970.
std::string Value::description() const {
    switch (kind()) {
    case Kind::Nil: return "(null)";
    case Kind::Null: return "<null>";
    case Kind::Bool: return std::get<bool>(v_) ? "1" : "0";
    case Kind::Int: return std::to_string(std::get<int64_t>(v_));
    case Kind::UInt: return std::to_string(std::get<uint64_t>(v_));
    case Kind::Double: return text::formatDouble(std::get<double>(v_));
    case Kind::String: return std::get<std::string>(v_);
    case Kind::Data: {
        static const char* hex = "0123456789abcdef";
        std::string out = "<";
        const auto& b = *std::get<std::shared_ptr<Bytes>>(v_);
        for (size_t i = 0; i < b.size(); ++i) {
            if (i && i % 4 == 0) out += ' ';
            out += hex[b[i] >> 4];
            out += hex[b[i] & 15];
        }
        return out + ">";
    }
    case Kind::Date: return text::formatDouble(std::get<Date>(v_).timeIntervalSince1970);
    case Kind::Array:
    case Kind::Dictionary: {
        std::string out;
        describeInto(*this, out, 0);
        return out;
    }
    case Kind::Object: {
        auto& o = std::get<std::shared_ptr<NSObject>>(v_);
        return o ? o->description() : "(null)";
    }
    }
    return {};
}

// Answers a reference to the stored text, or to the shared empty string for any other kind;
// numbers give "" here, unlike asString.
const std::string& Value::stringValue() const {
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : kEmptyString;
}

// Numbers convert through description, so 2.0 gives "2" and 2.5 gives "2.5"; containers, data,
// dates and objects give nullopt.
std::optional<std::string> Value::asString() const {
    if (isString()) return stringValue();
    if (isNumber()) return description();
    return std::nullopt;
}

Date Value::dateValue() const {
    auto* d = std::get_if<Date>(&v_);
    return d ? *d : Date{};
}

const std::shared_ptr<Array>& Value::arrayPtr() const {
    auto* a = std::get_if<std::shared_ptr<Array>>(&v_);
    return a ? *a : kNoArray;
}

const std::shared_ptr<Dictionary>& Value::dictionaryPtr() const {
    auto* d = std::get_if<std::shared_ptr<Dictionary>>(&v_);
    return d ? *d : kNoDictionary;
}

const std::shared_ptr<Bytes>& Value::dataPtr() const {
    auto* b = std::get_if<std::shared_ptr<Bytes>>(&v_);
    return b ? *b : kNoBytes;
}

const std::shared_ptr<NSObject>& Value::object() const {
    auto* o = std::get_if<std::shared_ptr<NSObject>>(&v_);
    return o ? *o : kNoObject;
}

size_t Value::count() const {
    if (auto& a = arrayPtr()) return a->size();
    if (auto& d = dictionaryPtr()) return d->size();
    if (auto& b = dataPtr()) return b->size();
    return 0;
}

// A non-array or an index past the end answers nil instead of failing.
Value Value::operator[](size_t index) const {
    auto& a = arrayPtr();
    if (!a || index >= a->size()) return {};
    return (*a)[index];
}

Value Value::operator[](std::string_view key) const {
    auto& d = dictionaryPtr();
    if (!d) return {};
    return d->get(key);
}

// Changes the container the shared pointer refers to, in place, so every Value holding that
// pointer sees it; on a non-dictionary it does nothing.
void Value::setObjectForKey(Value value, std::string key) {
    if (auto& d = dictionaryPtr()) d->set(std::move(key), std::move(value));
}

void Value::removeObjectForKey(std::string_view key) {
    if (auto& d = dictionaryPtr()) d->remove(key);
}

void Value::addObject(Value value) {
    if (auto& a = arrayPtr()) a->push_back(std::move(value));
}

// One level only: the new container holds the same elements, so nested arrays, dictionaries and
// objects are still shared.
Value Value::copy() const {
    if (auto& a = arrayPtr()) return Value(Array(*a));
    if (auto& d = dictionaryPtr()) return Value(Dictionary(*d));
    if (auto& b = dataPtr()) return Value(Bytes(*b));
    return *this;
}

// Nested arrays and dictionaries are rebuilt at every depth, with dictionary order kept through
// set; objects are still shared, not duplicated.
Value Value::deepCopy() const {
    if (auto& a = arrayPtr()) {
        Array out;
        out.reserve(a->size());
        for (auto& e : *a) out.push_back(e.deepCopy());
        return Value(std::move(out));
    }
    if (auto& d = dictionaryPtr()) {
        Dictionary out;
        for (auto& [k, e] : *d) out.set(k, e.deepCopy());
        return Value(std::move(out));
    }
    return copy();
}

// Numbers compare across kinds. Two integral values compare their sign first and then their 64-bit
// pattern, so Int -1 differs from UInt 2^64-1 although both read as the same unsigned value; any
// other numeric pair compares as doubles, so Int 1 equals Double 1.0.
bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        if (isIntegral() && other.isIntegral()) {
            bool neg1 = kind() == Kind::Int && std::get<int64_t>(v_) < 0;
            bool neg2 = other.kind() == Kind::Int && std::get<int64_t>(other.v_) < 0;
            if (neg1 != neg2) return false;
            return unsignedLongLongValue() == other.unsignedLongLongValue();
        }
        return doubleValue() == other.doubleValue();
    }
    // Different non-numeric kinds never match, e.g. the string "1" and the number 1.
    if (kind() != other.kind()) return false;
    switch (kind()) {
    case Kind::Nil:
    case Kind::Null: return true;
    case Kind::String: return stringValue() == other.stringValue();
    case Kind::Data: return *dataPtr() == *other.dataPtr();
    case Kind::Date: return dateValue() == other.dateValue();
    case Kind::Array: return *arrayPtr() == *other.arrayPtr();
    case Kind::Dictionary: return *dictionaryPtr() == *other.dictionaryPtr();
    // Equal when both hold the same pointer, including two null ones, or when the left object's
    // isEqual accepts the right one; only the left side's isEqual is asked.
    case Kind::Object: return object() == other.object() || (object() && object()->isEqual(other.object()));
    default: return false;
    }
}
