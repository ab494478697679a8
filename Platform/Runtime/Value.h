// The one dynamic value of the platform: JSON, property lists, user info,
// notification payloads and every by-name property access use it.
//
// Containers (arrays, dictionaries, data) have reference semantics, like the
// mutable collections they stand for: copying a Value shares the container.
// Use copy() for a shallow copy that can be changed on its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class NSObject;
class Value;

// Seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double timeIntervalSince1970 = 0;
    bool operator==(const Date&) const = default;
};

// The JSON / property-list null marker (NSNull).
struct Null {
    bool operator==(const Null&) const = default;
};

using Bytes = std::vector<uint8_t>;
using Array = std::vector<Value>;

// A string-keyed dictionary that keeps the order in which keys were first
// inserted (JSON objects keep their key order).
class Dictionary {
public:
    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<std::string, Value>> init);

    using Entries = std::vector<std::pair<std::string, Value>>;
    // Defined after Value, which must be complete for them.
    size_t size() const;
    bool empty() const;

    // nullptr when absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value for key, or nil.
    Value get(std::string_view key) const;
    // Replaces in place (keeping the key's position) or appends.
    void set(std::string key, Value value);
    bool remove(std::string_view key);
    void clear();
    // Room for n entries.
    void reserve(size_t n);
    // The entries handed to a new dictionary (with their room when it fits them closely,
    // else moved into room of their own); this one is left empty.
    Dictionary takeEntries();

    const Entries& entries() const { return entries_; }
    Entries::const_iterator begin() const;
    Entries::const_iterator end() const;
    std::vector<std::string> allKeys() const;

    bool operator==(const Dictionary& other) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void reindex();
    Entries entries_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

class Value {
public:
    enum class Kind { Nil, Null, Bool, Int, UInt, Double, String, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t(i)) {}
    Value(long i) : v_(int64_t(i)) {}
    Value(long long i) : v_(int64_t(i)) {}
    Value(unsigned i) : v_(int64_t(i)) {}
    Value(unsigned long i) : v_(uint64_t(i)) {}
    Value(unsigned long long i) : v_(uint64_t(i)) {}
    Value(float d) : v_(double(d)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(Bytes b) : v_(std::make_shared<Bytes>(std::move(b))) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Dictionary d) : v_(std::make_shared<Dictionary>(std::move(d))) {}
    Value(std::shared_ptr<Array> a) : v_(a ? Storage(std::move(a)) : Storage()) {}
    Value(std::shared_ptr<Dictionary> d) : v_(d ? Storage(std::move(d)) : Storage()) {}
    Value(std::shared_ptr<Bytes> b) : v_(b ? Storage(std::move(b)) : Storage()) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<NSObject, T>>>
    Value(std::shared_ptr<T> o) : v_(o ? Storage(std::shared_ptr<NSObject>(std::move(o))) : Storage()) {}

    static Value null() { return Value(Null{}); }
    static Value array(std::initializer_list<Value> items = {}) { return Value(Array(items)); }
    static Value dictionary(std::initializer_list<std::pair<std::string, Value>> init = {}) {
        return Value(Dictionary(init));
    }

    Kind kind() const { return Kind(v_.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNull() const { return kind() == Kind::Null; }
    // Nil or the null marker.
    bool isNilOrNull() const { return isNil() || isNull(); }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Bool || kind() == Kind::Int || kind() == Kind::UInt || kind() == Kind::Double; }
    bool isIntegral() const { return kind() == Kind::Bool || kind() == Kind::Int || kind() == Kind::UInt; }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }
    explicit operator bool() const { return !isNil(); }

    // Conversions of the platform. Numbers convert directly; texts are read by
    // their leading number; everything else is 0 / NO.
    int32_t intValue() const;
    int64_t integerValue() const { return longLongValue(); }
    int64_t longLongValue() const;
    uint64_t unsignedLongLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // What "%@" prints.
    std::string description() const;

    // Typed access; nullptr / empty when the kind differs.
    const std::string* stringPtr() const { return std::get_if<std::string>(&v_); }
    // The text, or "" when this is not a string.
    const std::string& stringValue() const;
    // The text of a string, or the description of a number; nullopt otherwise.
    std::optional<std::string> asString() const;
    Date dateValue() const;
    const std::shared_ptr<Array>& arrayPtr() const;
    const std::shared_ptr<Dictionary>& dictionaryPtr() const;
    const std::shared_ptr<Bytes>& dataPtr() const;
    const std::shared_ptr<NSObject>& object() const;
    template <class T>
    std::shared_ptr<T> objectAs() const { return std::dynamic_pointer_cast<T>(object()); }

    // Array and dictionary conveniences; out of range or wrong kind gives nil.
    size_t count() const;
    Value operator[](size_t index) const;
    Value operator[](int index) const { return index < 0 ? Value() : (*this)[size_t(index)]; }
    Value operator[](std::string_view key) const;
    Value operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Value objectForKey(std::string_view key) const { return (*this)[key]; }
    // Mutators that act on the shared container; no-ops on other kinds.
    void setObjectForKey(Value value, std::string key);
    void removeObjectForKey(std::string_view key);
    void addObject(Value value);

    // A shallow copy: a new container with the same elements.
    Value copy() const;
    // A copy in which every nested container is new too.
    Value deepCopy() const;

    // Structural equality (isEqual:): numbers compare by value, containers by content,
    // objects by identity.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    using Storage = std::variant<std::monostate, Null, bool, int64_t, uint64_t, double, std::string,
                                 std::shared_ptr<Bytes>, Date, std::shared_ptr<Array>,
                                 std::shared_ptr<Dictionary>, std::shared_ptr<NSObject>>;
    Storage v_;
};

inline size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline void Dictionary::reserve(size_t n) { entries_.reserve(n); }
inline Dictionary::Entries::const_iterator Dictionary::begin() const { return entries_.begin(); }
inline Dictionary::Entries::const_iterator Dictionary::end() const { return entries_.end(); }

// Text conversions shared by Value and by property setters.
namespace text {
// The leading number of a text, as the platform reads it: leading blanks, an optional
// sign, digits; anything else stops the reading; no digits gives 0. Saturates.
int64_t leadingInteger(std::string_view s);
// Leading decimal number with fraction and exponent; 0 when none.
double leadingDouble(std::string_view s);
// YES for a text that, after blanks, an optional sign and zeros, starts with Y, y, T, t or 1-9.
bool leadingBool(std::string_view s);
// Shortest text of a double that reads back to the same value ("%@" of a number).
std::string formatDouble(double d);
}  // namespace text
