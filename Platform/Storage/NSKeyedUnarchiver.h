// Reads keyed archives written by NSKeyedArchiver. Only registered classes that
// implement NSCoding are ever made; an archive that is truncated, corrupt, too
// deeply nested or names any other class is reported as an error.
#pragma once

#include <memory>
#include <string>

#include "NSCoder.h"

class NSKeyedUnarchiver : public NSCoder {
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr int kDecodeError = 4864;

    static Result<Value> unarchiveObjectWithData(const Bytes& data);
    static Result<Value> unarchiveObjectWithFile(const std::string& path);

    bool containsValueForKey(const std::string& key) const override;
    Value decodeObjectForKey(const std::string& key) override;
    void encodeObjectForKey(const Value&, const std::string&) override {}
    void failWithError(std::shared_ptr<NSError> error) override;
    std::shared_ptr<NSError> error() const override;

    struct Context {
        std::shared_ptr<NSError> error;
    };
    NSKeyedUnarchiver(std::shared_ptr<Context> context, Dictionary fields, int depth)
        : context_(std::move(context)), fields_(std::move(fields)), depth_(depth) {}

    // The decoded form of an encoded value (nil after an error).
    Value decode(const Value& encoded, int depth);

private:
    std::shared_ptr<Context> context_;
    Dictionary fields_;
    int depth_ = 0;
};
