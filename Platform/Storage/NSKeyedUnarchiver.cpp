/*
 * Reads an XML property list, checks its "$archiver", "$version" and "$top" entries, then decodes
 * "root" from the top fields. decode reverses NSKeyedArchiver's layout. Dictionaries without
 * "$class" are decoded entry by entry. Dictionaries with "$class" become NSNull, a decimal number,
 * an escaped-key dictionary, or a registered NSCoding object rebuilt by initWithCoder on a child
 * unarchiver. Children share one Context; once it holds an error, every decode and
 * decodeObjectForKey returns nil, and the entry points return that error.
 */
#include "NSKeyedUnarchiver.h"

#include "AtomicFile.h"
#include "NSKeyedArchiver.h"
#include "NSPropertyListSerialization.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Runtime/NSObject.h"

namespace {

std::shared_ptr<NSError> corruptArchive(const std::string& why) {
    return NSError::make(NSKeyedUnarchiver::kErrorDomain, NSKeyedUnarchiver::kDecodeError, "The archive is invalid: " + why);
}

}  // namespace

void NSKeyedUnarchiver::failWithError(std::shared_ptr<NSError> error) {
    if (!context_->error) context_->error = std::move(error);
}

std::shared_ptr<NSError> NSKeyedUnarchiver::error() const { return context_->error; }

// The asked key is escaped exactly as the archiver stored it, so a class asking for "$x" finds the
// field "$$x".
bool NSKeyedUnarchiver::containsValueForKey(const std::string& key) const { return fields_.contains(NSKeyedArchiver::escapeKey(key)); }

Value NSKeyedUnarchiver::decodeObjectForKey(const std::string& key) {
    if (context_->error) return {};
    const Value* v = fields_.find(NSKeyedArchiver::escapeKey(key));
    if (!v) return {};
    // A missing key gives nil with no error, so a class can treat fields as optional and check
    // containsValueForKey.
    return decode(*v, depth_ + 1);
}

Value NSKeyedUnarchiver::decode(const Value& v, int depth) {
    if (context_->error) return {};
    // The depth is counted level for level as in NSKeyedArchiver::encode and uses the same limit
    // of 256.
    if (depth > NSKeyedArchiver::kMaxDepth) {
        failWithError(corruptArchive("nested too deeply"));
        return {};
    }
    switch (v.kind()) {
    case Value::Kind::Array: {
        Array out;
        out.reserve(v.count());
        for (const Value& e : *v.arrayPtr()) {
            Value x = decode(e, depth + 1);
            if (context_->error) return {};
            // Elements keep their order and count.
            out.push_back(std::move(x));
        }
        return Value(std::move(out));
    }
    case Value::Kind::Dictionary: {
        const Dictionary& d = *v.dictionaryPtr();
        const Value* cls = d.find("$class");
        if (!cls) {
            Dictionary out;
            for (const auto& [k, e] : d) {
                // The archiver never writes a "$" key into a plain dictionary; it uses the
                // NSDictionary form instead. So such a key here means the archive is corrupt.
                if (!k.empty() && k[0] == '$') {
                    failWithError(corruptArchive("unexpected marker " + k));
                    return {};
                }
                Value x = decode(e, depth + 1);
                if (context_->error) return {};
                out.set(k, std::move(x));
            }
            return Value(std::move(out));
        }
        if (!cls->isString()) {
            failWithError(corruptArchive("a class name that is not text"));
            return {};
        }
        const std::string& name = cls->stringValue();
        // Any other fields beside the NSNull marker are ignored.
        if (name == "NSNull") return Value::null();
        if (name == "NSDecimalNumber") {
            const Value* text = d.find("NS.decimal");
            if (!text || !text->isString()) {
                failWithError(corruptArchive("a malformed decimal number"));
                return {};
            }
            // The decimal is rebuilt from its exact text, as written by the archiver.
            return Value(NSDecimalNumber::decimalNumberWithString(text->stringValue()));
        }
        if (name == "NSDictionary") {
            Value keys = d.get("NS.keys"), objects = d.get("NS.objects");
            // Keys and objects must pair one to one; for example, 3 keys with 2 objects is
            // rejected.
            if (!keys.isArray() || !objects.isArray() || keys.count() != objects.count()) {
                failWithError(corruptArchive("a malformed dictionary"));
                return {};
            }
            Dictionary out;
            for (size_t i = 0; i < keys.count(); ++i) {
                // A non-text key stops the whole decode, even if earlier pairs were fine.
                if (!keys[i].isString()) {
                    failWithError(corruptArchive("a dictionary key that is not text"));
                    return {};
                }
                Value x = decode(objects[i], depth + 1);
                if (context_->error) return {};
                out.set(keys[i].stringValue(), std::move(x));
            }
            return Value(std::move(out));
        }
        // Only a class found by name and whose instance implements NSCoding is accepted. Any other
        // name fails here, before any archived state reaches an instance.
        Class c = NSClassFromString(name);
        std::shared_ptr<NSObject> instance = c ? c->createInstance() : nullptr;
        auto* coding = dynamic_cast<NSCoding*>(instance.get());
        if (!coding) {
            failWithError(corruptArchive("cannot decode an object of class \"" + name + "\""));
            return {};
        }
        Dictionary fields;
        // Keys are copied still escaped; decodeObjectForKey escapes the asked key to match them.
        for (const auto& [k, e] : d)
            if (k != "$class") fields.set(k, e);
        NSKeyedUnarchiver child(context_, std::move(fields), depth);
        // The child's depth is the object's, so its fields decode one level deeper.
        bool ok = coding->initWithCoder(child);
        if (context_->error) return {};
        // A false return with no error of its own is reported as the object refusing its state.
        if (!ok) {
            failWithError(corruptArchive("an object of class " + name + " refused its archived state"));
            return {};
        }
        return Value(instance);
    }
    default: return v;
    }
}

Result<Value> NSKeyedUnarchiver::unarchiveObjectWithData(const Bytes& data) {
    auto plist = NSPropertyListSerialization::propertyListWithData(data);
    if (!plist) return corruptArchive(plist.error()->localizedDescription());
    const Value& archive = *plist;
    // Data that is not a dictionary, or that names another archiver, is rejected before any object
    // is made.
    if (!archive.isDictionary() || archive["$archiver"].stringValue() != NSKeyedArchiver::kArchiverName)
        return corruptArchive("not a keyed archive");
    // Only version 1, kVersion, is read.
    if (archive["$version"].integerValue() != NSKeyedArchiver::kVersion) return corruptArchive("an unknown version");
    Value top = archive["$top"];
    if (!top.isDictionary()) return corruptArchive("no top object");
    auto context = std::make_shared<Context>();
    // The top fields form the outermost container at depth 0, so the root decodes at depth 1.
    NSKeyedUnarchiver unarchiver(context, *top.dictionaryPtr(), 0);
    Value root = unarchiver.decodeObjectForKey("root");
    if (context->error) return context->error;
    return root;
}

Result<Value> NSKeyedUnarchiver::unarchiveObjectWithFile(const std::string& path) {
    auto data = AtomicFile::read(path);
    if (!data) return data.error();
    return unarchiveObjectWithData(*data);
}
