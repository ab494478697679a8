/*
 * Keeps a process-wide map from class name to Class, guarded by one mutex, and implements
 * name-based dispatch on top of it. Each ClassInfo holds tables of properties, selectors, class
 * selectors and initializers, and answers lookups by name. An NSObject finds its ClassInfo through
 * getClass to answer key-value access and performSelector. The free functions resolve a class name
 * through the registry, optionally require a base class, and then create or call.
 */
#include "NSObject.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "ClassRegistryTesting.h"

namespace {
// Built on first use, so classes that register from static initializers in any translation unit
// find the map already constructed. std::less<> lets a find take a string_view without building a
// std::string.
std::map<std::string, Class, std::less<>>& registry() {
    static std::map<std::string, Class, std::less<>> classes;
    return classes;
}
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

bool ClassInfo::isSubclassOfClass(Class other) const {
    // Walks the superclass chain starting at this class, so a class counts as a subclass of
    // itself. A null other never matches.
    for (Class c = this; c; c = c->superclass)
        if (c == other) return true;
    return false;
}

namespace {
// The entry of a table by name, or nullptr.
template <class Table>
const typename Table::mapped_type* classTableEntry(const Table& table, std::string_view name) {
    auto it = table.find(std::string(name));
    return it == table.end() ? nullptr : &it->second;
}
}  // namespace

const PropertyInfo* ClassInfo::property(std::string_view name) const { return classTableEntry(properties, name); }
const SelectorInfo* ClassInfo::selector(std::string_view name) const { return classTableEntry(selectors, name); }
const ClassSelectorInfo* ClassInfo::classSelector(std::string_view name) const {
    return classTableEntry(classSelectors, name);
}
const ClassSelectorInfo* ClassInfo::initializer(std::string_view name) const {
    return classTableEntry(initializers, name);
}

// Logs to stderr and answers nullptr in two cases: when the initializer name is not in the table,
// and when the initializer produces no object.
std::shared_ptr<NSObject> ClassInfo::createInstanceWithInitializer(std::string_view name,
                                                                   std::span<const Value> args) const {
    const ClassSelectorInfo* init = initializer(name);
    if (!init) {
        std::fprintf(stderr, "%s has no initializer \"%.*s\"\n", this->name.c_str(), int(name.size()), name.data());
        return nullptr;
    }
    auto object = init->invoke(args).object();
    if (!object)
        std::fprintf(stderr, "%s: \"%.*s\" made no instance\n", this->name.c_str(), int(name.size()), name.data());
    return object;
}

Class ClassRegistry::classNamed(std::string_view name) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::allClassNames() {
    std::lock_guard lock(registryMutex());
    std::vector<std::string> names;
    for (auto& [name, cls] : registry()) names.push_back(name);
    return names;
}

void ClassRegistry::add(Class cls) {
    std::lock_guard lock(registryMutex());
    // Registering a name again replaces the earlier Class.
    registry()[cls->name] = cls;
}

void ClassRegistryTesting::removeClassNamed(std::string_view name) {
    std::lock_guard lock(registryMutex());
    // Removing a name that is not registered does nothing.
    if (auto it = registry().find(name); it != registry().end()) registry().erase(it);
}

Class NSObject::staticClass() {
    // Created once, on the first call, and never freed. The ClassInfo must outlive every instance
    // and every registry entry that points at it.
    static const Class cls = [] {
        auto* info = new ClassInfo;
        info->name = "NSObject";
        info->factory = [] { return std::make_shared<NSObject>(); };
        ClassRegistry::add(info);
        return info;
    }();
    return cls;
}
// Calling staticClass during static initialization registers NSObject before any name lookup
// happens at run time.
[[maybe_unused]] static const Class qdRegistered_NSObject = NSObject::staticClass();

std::string NSObject::description() const {
    char buf[64];
    // Gives text of the form "<ClassName: address>".
    std::snprintf(buf, sizeof buf, ": %p>", static_cast<const void*>(this));
    return "<" + className() + buf;
}

bool NSObject::respondsToSelector(std::string_view selector) const { return getClass()->selector(selector) != nullptr; }

// An unknown selector answers nil and sets ok to false without logging. performClassSelector, by
// contrast, logs.
Value NSObject::performSelector(std::string_view selector, std::span<const Value> args, bool* ok) {
    const SelectorInfo* s = getClass()->selector(selector);
    if (ok) *ok = s != nullptr;
    if (!s) return {};
    return s->invoke(*this, args);
}

Value NSObject::valueForKey(std::string_view key) const {
    if (const PropertyInfo* p = getClass()->property(key)) return p->get(*this);
    return valueForUndefinedKey(key);
}

void NSObject::setValueForKey(const Value& value, std::string_view key) {
    if (const PropertyInfo* p = getClass()->property(key)) {
        if (value.isNull()) {
            // The null marker only reaches properties that hold any value.
            if (p->type == PropertyType::Value) p->set(*this, value);
            return;
        }
        p->set(*this, value);
        return;
    }
    setValueForUndefinedKey(value, key);
}

void NSObject::setValuesForKeysWithDictionary(const Dictionary& values) {
    // Keys are set in the dictionary's order, so a setter that depends on another property sees it
    // only if that key came earlier.
    for (auto& [key, value] : values) setValueForKey(value, key);
}

// By default, values for unknown keys are ignored, and reading an unknown key answers nil.
void NSObject::setValueForUndefinedKey(const Value&, std::string_view) {}

Value NSObject::valueForUndefinedKey(std::string_view) const { return {}; }

std::shared_ptr<NSObject> NSObjectCreateByName(std::string_view name, Class base) {
    Class cls = ClassRegistry::classNamed(name);
    // A null base accepts any class. A failed lookup or kind check answers nullptr without
    // logging.
    if (!cls || (base && !cls->isSubclassOfClass(base))) return nullptr;
    return cls->createInstance();
}

std::shared_ptr<NSObject> NSObjectCreateByNameWithInitializer(std::string_view name, std::string_view initializer,
                                                              std::span<const Value> args, Class base) {
    Class cls = ClassRegistry::classNamed(name);
    if (!cls || (base && !cls->isSubclassOfClass(base))) {
        std::fprintf(stderr, "NSObjectCreateByNameWithInitializer: no class \"%.*s\"%s%s\n", int(name.size()), name.data(),
                     base ? " of kind " : "", base ? base->name.c_str() : "");
        return nullptr;
    }
    return cls->createInstanceWithInitializer(initializer, args);
}

// A null class answers false.
bool respondsToClassSelector(Class cls, std::string_view selector) { return cls && cls->classSelector(selector); }

// A null class is reported as "nil" in the log. The call still returns nil, with ok set to false.
Value performClassSelector(Class cls, std::string_view selector, std::span<const Value> args, bool* ok) {
    const ClassSelectorInfo* s = cls ? cls->classSelector(selector) : nullptr;
    if (ok) *ok = s != nullptr;
    if (!s) {
        std::fprintf(stderr, "performClassSelector: %s does not answer \"%.*s\"\n", cls ? cls->name.c_str() : "nil",
                     int(selector.size()), selector.data());
        return {};
    }
    return s->invoke(args);
}
