/*
 * Builds data items from JSON and archives them. modelWithJSON and modelArrayWithJSON create items
 * of a class chosen at run time. initWithDictionary runs setup() and then setFromDictionary, which
 * walks the entries, renames keys, finds each property's item class with itemClassFor, converts
 * arrays, wrapper dictionaries and nested dictionaries, and sets the value by name. toDictionary,
 * encodeWithCoder and initWithCoder all work only through the names that keys() returns.
 */
#include "QDModel.h"

QD_IMPLEMENT_CLASS(QDModel)

namespace {

// A null class, or one outside the QDModel hierarchy, answers false.
bool isModelClass(Class cls) { return cls && cls->isSubclassOfClass(QDModel::staticClass()); }

// Decides whether a dictionary under this property is read as a wrapper around a list. Typed array
// properties always are, and a Value property is only while it currently holds an array.
bool holdsList(const NSObject& item, const PropertyInfo& property) {
    switch (property.type) {
        case PropertyType::ObjectArray:
        case PropertyType::StringArray: return true;
        case PropertyType::Value: return property.get(item).isArray();
        default: return false;
    }
}

}  // namespace

std::shared_ptr<QDModel> QDModel::modelWithJSON(Class cls, const Value& json) {
    if (!isModelClass(cls)) return nullptr;
    // If the created object is not a QDModel, the cast gives null, nothing is filled, and null is
    // returned.
    auto item = std::dynamic_pointer_cast<QDModel>(cls->createInstance());
    if (item) item->initWithDictionary(json);
    return item;
}

Value QDModel::modelArrayWithJSON(Class cls, const Value& json) {
    Array out;
    if (auto& a = json.arrayPtr()) {
        out.reserve(a->size());
        for (auto& element : *a) {
            // Non-dictionary elements are skipped, so [{…}, 3, {…}] gives two items.
            if (!element.isDictionary()) continue;
            if (auto item = modelWithJSON(cls, element)) out.push_back(Value(std::move(item)));
        }
    }
    return Value(std::move(out));
}

void QDModel::initWithDictionary(const Value& dictionary) {
    setup();
    setFromDictionary(dictionary);
}

Class QDModel::itemClassFor(std::string_view propertyName, const PropertyInfo* property) const {
    // When classForKey returns a class that is not a model, the declared item type is not
    // consulted and there is no item class.
    Class cls = classForKey(propertyName);
    if (isModelClass(cls)) return cls;
    if (!cls && property && property->objectClass) {
        Class declared = property->objectClass();
        if (isModelClass(declared)) return declared;
    }
    return nullptr;
}

void QDModel::setFromDictionary(const Value& dictionary) {
    auto entries = dictionary.dictionaryPtr();  // held: the setters may not drop it
    if (!entries) return;
    const KeyMap* keyMap = keyMapDictionary();
    Class cls = getClass();
    for (auto& [key, raw] : *entries) {
        std::string name = key;
        if (keyMap) {
            auto renamed = keyMap->find(key);
            if (renamed != keyMap->end()) name = renamed->second;
        }
        // The property is null for a name that has no registered property; the list check below
        // then falls back to the current value under that name.
        const PropertyInfo* property = cls->property(name);
        Class itemClass = itemClassFor(name, property);
        Value value = raw;
        // An array with no item class is set as it came.
        if (raw.isArray()) {
            if (itemClass) value = modelArrayWithJSON(itemClass, raw);
        } else if (raw.isDictionary() || raw.isNull()) {
            bool list = property ? holdsList(*this, *property) : valueForKey(name).isArray();
            if (list) {
                // A wrapper around one list: the array under its first key.
                auto& wrapper = raw.dictionaryPtr();
                if (!wrapper || wrapper->empty() || !itemClass) continue;
                // Only the first entry is looked at; e.g. {"list": [ {…}, {…} ]} under a list
                // property gives two items.
                const Value& wrapped = wrapper->entries().front().second;
                if (!wrapped.isArray()) continue;
                value = modelArrayWithJSON(itemClass, wrapped);
            } else if (itemClass) {
                // A JSON null under an item property skips the key entirely.
                if (!raw.isDictionary()) continue;  // null leaves an item property unchanged
                value = Value(modelWithJSON(itemClass, raw));
            }
        }
        // Texts, numbers, dictionaries with no item class, and nulls under non-list Value
        // properties reach here unconverted.
        setValueForKey(value, name);
    }
}

Dictionary QDModel::toDictionary() const {
    Dictionary out;
    if (const auto* names = keys()) {
        for (auto& name : *names) {
            Value v = valueForKey(name);
            // Nil and the null marker are left out, so an unset optional or a stored JSON null
            // does not appear.
            if (!v.isNilOrNull()) out.set(name, std::move(v));
        }
    }
    return out;
}

void QDModel::encodeWithCoder(NSCoder& coder) const {
    if (const auto* names = keys())
        for (auto& name : *names) coder.encodeObjectForKey(valueForKey(name), name);
}

// Only the names the coder holds are set, so keys missing from the archive keep their current
// values; the result is always true.
bool QDModel::initWithCoder(NSCoder& coder) {
    if (const auto* names = keys())
        for (auto& name : *names)
            if (coder.containsValueForKey(name)) setValueForKey(coder.decodeObjectForKey(name), name);
    return true;
}
