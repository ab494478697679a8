// Writes a value and the objects in it (NSCoding) as a keyed archive: an XML
// property list of our own layout. Object graphs are written as trees; a graph
// nested deeper than kMaxDepth (a cycle, say) is an error, not a crash.
#pragma once

#include <memory>
#include <string>

#include "NSCoder.h"

class NSKeyedArchiver : public NSCoder {
public:
    static constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
    static constexpr int kEncodeError = 4866;
    static constexpr int kMaxDepth = 256;
    static constexpr const char* kArchiverName = "QDKeyedArchiver";
    static constexpr int kVersion = 1;

    static Result<Bytes> archivedDataWithRootObject(const Value& root);
    // A field key as stored: keys starting with "$" (the archive's own markers) get one more "$".
    static std::string escapeKey(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }
    // Writes the archive atomically.
    static Status archiveRootObjectToFile(const Value& root, const std::string& path);

    void encodeObjectForKey(const Value& object, const std::string& key) override;
    bool containsValueForKey(const std::string&) const override { return false; }
    Value decodeObjectForKey(const std::string&) override { return {}; }
    void failWithError(std::shared_ptr<NSError> error) override;
    std::shared_ptr<NSError> error() const override;

    struct Context {
        std::shared_ptr<NSError> error;
    };
    NSKeyedArchiver(std::shared_ptr<Context> context, int depth) : context_(std::move(context)), depth_(depth) {}

    // The encoded form of a value (nil when it cannot be encoded; the error is in the context).
    Value encode(const Value& v, int depth);
    Dictionary& fields() { return fields_; }

private:
    std::shared_ptr<Context> context_;
    int depth_ = 0;
    Dictionary fields_;
};
