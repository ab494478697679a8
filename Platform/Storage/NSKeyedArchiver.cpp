/*
 * Turns a Value tree into plain property-list dictionaries and arrays, then writes them as XML.
 * encode recurses through containers, adding one to the depth per level. Each NSCoding object is
 * written by a child archiver at the object's depth; it calls encodeObjectForKey, which encodes
 * its fields one level deeper, and the child's fields_ become the object's dictionary beside
 * "$class". Every child shares one Context, so the first error stops all further encoding, and
 * archivedDataWithRootObject reports it.
 */
#include "NSKeyedArchiver.h"

#include "AtomicFile.h"
#include "NSPropertyListSerialization.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Runtime/NSObject.h"

namespace {

// Keys that begin with "$" are reserved for the archive's own markers; an
// object's own key of that form is written with one more "$".
bool hasReservedKey(const Dictionary& d) {
    // Reports whether any key starts with "$". Such a dictionary is written in the
    // keys-and-objects form, so its keys can never be read back as markers like "$class".
    for (const auto& [k, v] : d)
        if (!k.empty() && k[0] == '$') return true;
    return false;
}

}  // namespace

void NSKeyedArchiver::failWithError(std::shared_ptr<NSError> error) {
    // The first error wins, so the message names the root cause and not a later failure it caused.
    if (!context_->error) context_->error = std::move(error);
}

std::shared_ptr<NSError> NSKeyedArchiver::error() const { return context_->error; }

void NSKeyedArchiver::encodeObjectForKey(const Value& object, const std::string& key) {
    // Encoding nil removes any earlier value for the key, so it leaves no field.
    if (object.isNil()) {
        fields_.remove(escapeKey(key));
        return;
    }
    // Fields sit one level below the object that holds them.
    Value encoded = encode(object, depth_ + 1);
    // A nil result, from an error or a nil value, leaves the key unset.
    if (!encoded.isNil()) fields_.set(escapeKey(key), std::move(encoded));
}

Value NSKeyedArchiver::encode(const Value& v, int depth) {
    if (context_->error) return {};
    // The depth is 0 for the archive and grows by one per container or object level. A cycle would
    // recurse forever, so it ends here as an error once the depth passes 256.
    if (depth > kMaxDepth) {
        failWithError(NSError::make(kErrorDomain, kEncodeError, "The object graph is nested too deeply to archive"));
        return {};
    }
    switch (v.kind()) {
    case Value::Kind::Nil: return {};
    // A property list has no null, so Null is written as a marker dictionary.
    case Value::Kind::Null: return Value::dictionary({{"$class", "NSNull"}});
    case Value::Kind::Array: {
        Array out;
        out.reserve(v.count());
        for (const Value& e : *v.arrayPtr()) {
            Value x = encode(e, depth + 1);
            if (context_->error) return {};
            // An element that encodes to nil without an error is left out, so later elements move
            // down one index.
            if (!x.isNil()) out.push_back(std::move(x));
        }
        return Value(std::move(out));
    }
    case Value::Kind::Dictionary: {
        const Dictionary& d = *v.dictionaryPtr();
        // For example, {"$a": 1, "b": 2} becomes NS.keys ["$a", "b"] and NS.objects [1, 2]. Keys
        // stay unescaped here because they are stored as values.
        if (hasReservedKey(d)) {
            Array keys, objects;
            for (const auto& [k, e] : d) {
                Value x = encode(e, depth + 1);
                if (context_->error) return {};
                if (x.isNil()) continue;
                keys.push_back(Value(k));
                objects.push_back(std::move(x));
            }
            return Value::dictionary(
                {{"$class", "NSDictionary"}, {"NS.keys", Value(std::move(keys))}, {"NS.objects", Value(std::move(objects))}});
        }
        Dictionary out;
        for (const auto& [k, e] : d) {
            Value x = encode(e, depth + 1);
            if (context_->error) return {};
            if (!x.isNil()) out.set(k, std::move(x));
        }
        return Value(std::move(out));
    }
    case Value::Kind::Object: {
        const auto& obj = v.object();
        // Decimal numbers are values of the platform, kept exactly as their decimal text.
        if (auto decimal = std::dynamic_pointer_cast<NSDecimalNumber>(obj))
            return Value::dictionary({{"$class", "NSDecimalNumber"}, {"NS.decimal", decimal->stringValue()}});
        auto* coding = dynamic_cast<const NSCoding*>(obj.get());
        Class cls = obj->getClass();
        // The class must be an NSCoding object whose name finds this same class again. This
        // ensures the unarchiver's lookup by name rebuilds the same type.
        if (!coding || !cls || NSClassFromString(cls->name) != cls) {
            failWithError(NSError::make(kErrorDomain, kEncodeError,
                                        "An object of class " + obj->className() + " cannot be archived"));
            return {};
        }
        // The child shares the context, so an error raised inside encodeWithCoder is seen here.
        NSKeyedArchiver child(context_, depth);
        // "$class" is set first. An object's own "$class" field is escaped to "$$class" by
        // encodeObjectForKey, so it cannot overwrite this one.
        child.fields_.set("$class", Value(cls->name));
        coding->encodeWithCoder(child);
        if (context_->error) return {};
        return Value(std::move(child.fields_));
    }
    // Plain values are stored as they are.
    default: return v;  // property-list scalars: bool, numbers, string, data, date
    }
}

Result<Bytes> NSKeyedArchiver::archivedDataWithRootObject(const Value& root) {
    auto context = std::make_shared<Context>();
    NSKeyedArchiver top(context, 0);
    // The root is stored under "root" in the top fields, where NSKeyedUnarchiver looks for it.
    top.encodeObjectForKey(root, "root");
    if (context->error) return context->error;
    Value archive = Value::dictionary({{"$archiver", kArchiverName},
                                       {"$version", kVersion},
                                       {"$top", Value(std::move(top.fields_))}});
    auto data = NSPropertyListSerialization::dataWithPropertyList(archive);
    // A serialisation failure is turned into this class's encode error, keeping its message.
    if (!data) return NSError::make(kErrorDomain, kEncodeError, data.error()->localizedDescription());
    return data;
}

Status NSKeyedArchiver::archiveRootObjectToFile(const Value& root, const std::string& path) {
    auto data = archivedDataWithRootObject(root);
    if (!data) return data.error();
    // The file is written only after the whole archive is built, so a failed encoding leaves the
    // file as it was.
    return AtomicFile::write(path, *data);
}
