// The root class of every class of the system and of the platform, and the
// object runtime: the class registry, property tables and selector tables.
//
// A class declares itself in its header with QD_CLASS(Name, Base) and, in its
// .cpp, registers its name (and what is reachable by name) with one of
//   QD_IMPLEMENT_CLASS(Name)                       // nothing by name
//   QD_PROPERTIES(Name, field1, field2, ...)       // fields by their own names
//   QD_REGISTER_CLASS(Name, b) { b.property(...); b.selector(...); b.classSelector(...); b.initializer(...); }
// Only what is registered is reachable by name; that is the allow-list for
// class, property and selector names that arrive from outside.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Value.h"

class NSObject;
struct ClassInfo;
using Class = const ClassInfo*;

// How a declared property is stored, for archiving and introspection. Struct: a
// geometry value (size, point, rectangle, insets) carried as an NSValue.
enum class PropertyType { Bool, Integer, Unsigned, Float, Double, String, OptionalString, Object, ObjectArray, StringArray, Value, Struct };

struct PropertyInfo {
    std::string name;
    PropertyType type = PropertyType::Value;
    // Element class for Object / ObjectArray, asked on use: a class may hold properties of
    // its own class or of a class that refers back to it, so it cannot be fixed while
    // the tables are being built.
    Class (*objectClass)() = nullptr;
    std::function<Value(const NSObject&)> get;
    // Applies the platform's conversions; a value that does not fit leaves the property unchanged.
    std::function<void(NSObject&, const Value&)> set;
};

struct SelectorInfo {
    std::string name;  // the selector text, e.g. "gotoModulePageWithType:animated:"
    size_t arity = 0;
    std::function<Value(NSObject&, std::span<const Value>)> invoke;
};

// A class method, or a named initialiser (a class method that answers a new instance).
struct ClassSelectorInfo {
    std::string name;  // e.g. "wrappedViewController:", "initWithItemId:"
    size_t arity = 0;
    std::function<Value(std::span<const Value>)> invoke;
};

struct ClassInfo {
    std::string name;
    Class superclass = nullptr;
    std::function<std::shared_ptr<NSObject>()> factory;  // empty for abstract classes
    // Flattened tables: inherited entries are copied in, the class's own override them.
    std::unordered_map<std::string, PropertyInfo, std::hash<std::string>> properties;
    std::vector<std::string> propertyOrder;  // declaration order, bases first
    std::unordered_map<std::string, SelectorInfo> selectors;
    std::unordered_map<std::string, ClassSelectorInfo> classSelectors;  // flattened like selectors
    // The class's own initialisers only: a factory makes exactly its class, so a
    // subclass made by an initialiser registers its own.
    std::unordered_map<std::string, ClassSelectorInfo> initializers;

    bool isSubclassOfClass(Class other) const;
    const PropertyInfo* property(std::string_view name) const;
    const SelectorInfo* selector(std::string_view name) const;
    const ClassSelectorInfo* classSelector(std::string_view name) const;
    const ClassSelectorInfo* initializer(std::string_view name) const;
    // A new instance, or nullptr for a class that cannot be made by name.
    std::shared_ptr<NSObject> createInstance() const { return factory ? factory() : nullptr; }
    // A new instance made by a registered initialiser with coerced arguments; nullptr
    // (logged) when the class has no such initialiser or the initialiser answers none.
    std::shared_ptr<NSObject> createInstanceWithInitializer(std::string_view initializer,
                                                            std::span<const Value> args = {}) const;
};

// The process-wide class registry.
class ClassRegistry {
public:
    static Class classNamed(std::string_view name);  // NSClassFromString
    static std::vector<std::string> allClassNames();
    static void add(Class cls);
};

inline Class NSClassFromString(std::string_view name) { return ClassRegistry::classNamed(name); }
inline std::string NSStringFromClass(Class cls) { return cls ? cls->name : std::string(); }

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject() = default;

    static Class staticClass();
    virtual Class getClass() const { return staticClass(); }
    std::string className() const { return getClass()->name; }

    bool isKindOfClass(Class cls) const { return getClass()->isSubclassOfClass(cls); }
    bool isMemberOfClass(Class cls) const { return getClass() == cls; }
    template <class T>
    bool isKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }

    virtual std::string description() const;
    virtual bool isEqual(const std::shared_ptr<NSObject>& other) const { return other.get() == this; }
    // Numbers held as objects (decimal numbers) answer their value here so that the
    // Value conversions apply to them; other objects answer nil.
    virtual Value numericValue() const { return {}; }

    // Selectors by text. respondsToSelector is true for registered selectors only.
    bool respondsToSelector(std::string_view selector) const;
    // Invokes a registered selector with coerced arguments (missing ones are zero / nil).
    // An unregistered selector does nothing and answers nil; ok (when given) tells which.
    Value performSelector(std::string_view selector, std::span<const Value> args = {}, bool* ok = nullptr);
    Value performSelectorWithObject(std::string_view selector, const Value& a) {
        return performSelector(selector, std::span<const Value>(&a, 1));
    }
    Value performSelectorWithObjectWithObject(std::string_view selector, const Value& a, const Value& b) {
        Value args[2] = {a, b};
        return performSelector(selector, args);
    }

    // Key-value coding over the property table.
    Value valueForKey(std::string_view key) const;
    void setValueForKey(const Value& value, std::string_view key);
    // Applies every key of a dictionary in its own order.
    void setValuesForKeysWithDictionary(const Dictionary& values);
    virtual void setValueForUndefinedKey(const Value& value, std::string_view key);
    virtual Value valueForUndefinedKey(std::string_view key) const;

    // Ownership helpers.
    // How many strong references hold this object (0 when it is not owned by a shared_ptr).
    long retainCount() const { return weak_from_this().use_count(); }
    template <class T = NSObject>
    std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    template <class T = NSObject>
    std::weak_ptr<T> weakSelf() { return std::static_pointer_cast<T>(shared_from_this()); }

protected:
    // An object that runs on its own (a request, an animation sequence) keeps itself
    // alive until its end report. releaseSelf hands the reference to the caller so
    // that the object survives until the caller's scope ends.
    void retainSelf() { selfRetain_ = shared_from_this(); }
    [[nodiscard]] std::shared_ptr<NSObject> releaseSelf() { return std::move(selfRetain_); }
    bool isRetainingSelf() const { return selfRetain_ != nullptr; }

public:
    // A token that expires when this object is destroyed. Unlike weak_from_this() it
    // works from the constructor on, so a back-link or target recorded while an object
    // is being built can still tell later whether its object is gone (see WeakRef).
    std::weak_ptr<const void> lifetimeToken() const {
        if (!lifetime_) lifetime_ = std::make_shared<char>(0);
        return lifetime_;
    }

private:
    std::shared_ptr<NSObject> selfRetain_;
    mutable std::shared_ptr<const void> lifetime_;
};

// A non-owning reference that reads as nullptr once its object is destroyed; usable for
// back-links and targets recorded in constructors, where weak_from_this() is not yet set.
// Not thread-safe: the object must be used and destroyed on one thread (the main thread
// for views and controls).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : object_(object), token_(object ? object->lifetimeToken() : std::weak_ptr<const void>()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const std::shared_ptr<U>& object) : WeakRef(static_cast<T*>(object.get())) {}

    T* get() const { return token_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    // A strong reference when the object is owned by a shared_ptr, else nullptr.
    std::shared_ptr<T> lock() const {
        T* o = get();
        if (!o) return nullptr;
        auto strong = o->weak_from_this().lock();
        return strong ? std::shared_ptr<T>(strong, o) : nullptr;
    }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> token_;
};

// Creates an instance of a registered class by name; nullptr for an unknown or
// abstract name, or one that is not kind of `base` when given.
std::shared_ptr<NSObject> NSObjectCreateByName(std::string_view name, Class base = nullptr);
// The same through a registered initialiser ("initWithItemId:") with coerced arguments;
// nullptr (logged) for an unknown class, one not kind of `base`, or an initialiser the
// class does not register.
std::shared_ptr<NSObject> NSObjectCreateByNameWithInitializer(std::string_view name, std::string_view initializer,
                                                              std::span<const Value> args = {}, Class base = nullptr);

// Class methods by text, looked up through the base classes. respondsToClassSelector
// is true for registered class selectors only; performClassSelector invokes one with
// coerced arguments (missing ones are zero / nil). An unregistered one (or a null
// class) runs nothing, is logged and answers nil; ok (when given) tells which.
bool respondsToClassSelector(Class cls, std::string_view selector);
Value performClassSelector(Class cls, std::string_view selector, std::span<const Value> args = {}, bool* ok = nullptr);

#include "Runtime.h"
#include "NSBlock.h"
