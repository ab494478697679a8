// Keyed coding: a class that can be archived implements NSCoding and writes its
// state into an NSCoder by key; when it is read back, an instance is made by
// its registered class name and filled from the coder.
//
//   class Cache : public NSObject, public NSCoding {
//       QD_CLASS(Cache, NSObject)
//       void encodeWithCoder(NSCoder& c) const override { c.encodeObjectForKey(Value(name), "name"); }
//       bool initWithCoder(NSCoder& c) override { name = c.decodeObjectForKey("name").stringValue(); return true; }
//   };
//
// Values may be any property-list kind, the null marker, decimal numbers (kept as
// their exact text), arrays and dictionaries of them, and objects that implement
// NSCoding (nested freely).
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class NSCoder;

class NSCoding {
public:
    virtual ~NSCoding() = default;
    virtual void encodeWithCoder(NSCoder& coder) const = 0;
    // Fills a new instance; NO when the archive does not describe a valid object.
    virtual bool initWithCoder(NSCoder& coder) = 0;
};

class NSCoder {
public:
    virtual ~NSCoder() = default;
    bool allowsKeyedCoding() const { return true; }

    // Encoding (archivers).
    virtual void encodeObjectForKey(const Value& object, const std::string& key) = 0;
    void encodeBoolForKey(bool value, const std::string& key) { encodeObjectForKey(Value(value), key); }
    void encodeIntegerForKey(int64_t value, const std::string& key) {
        encodeObjectForKey(Value(static_cast<long long>(value)), key);
    }
    void encodeInt32ForKey(int32_t value, const std::string& key) { encodeObjectForKey(Value(value), key); }
    void encodeDoubleForKey(double value, const std::string& key) { encodeObjectForKey(Value(value), key); }
    void encodeFloatForKey(float value, const std::string& key) { encodeObjectForKey(Value(double(value)), key); }

    // Decoding (unarchivers). A missing key decodes as nil / 0 / NO.
    virtual bool containsValueForKey(const std::string& key) const = 0;
    virtual Value decodeObjectForKey(const std::string& key) = 0;
    bool decodeBoolForKey(const std::string& key) { return decodeObjectForKey(key).boolValue(); }
    int64_t decodeIntegerForKey(const std::string& key) { return decodeObjectForKey(key).integerValue(); }
    int32_t decodeInt32ForKey(const std::string& key) { return decodeObjectForKey(key).intValue(); }
    double decodeDoubleForKey(const std::string& key) { return decodeObjectForKey(key).doubleValue(); }
    float decodeFloatForKey(const std::string& key) { return decodeObjectForKey(key).floatValue(); }
    template <class T>
    std::shared_ptr<T> decodeObjectOfClassForKey(const std::string& key) {
        return decodeObjectForKey(key).template objectAs<T>();
    }

    // Marks the whole archive operation as failed (the first error is kept).
    virtual void failWithError(std::shared_ptr<NSError> error) = 0;
    virtual std::shared_ptr<NSError> error() const = 0;
};
