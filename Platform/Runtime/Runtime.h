// Property and selector tables: conversions between C++ members and Value, the
// per-class builder and the declaration macros. Included by NSObject.h.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ForEach.h"

// ---------------------------------------------------------------- conversions

template <class T, class = void>
struct PropertyTraits;  // toValue(const T&) -> Value; fromValue(const Value&) -> optional<T> (nullopt: leave unchanged)

// Whether a value gives a number to a numeric property: numbers, texts (by their
// leading number) and objects that stand for numbers (decimal numbers).
inline bool readsAsNumber(const Value& v) {
    // A string always passes, whatever its text, and is then read by its leading number, so "abc"
    // sets 0 rather than being refused. Anything else, such as an array or an object whose
    // numericValue is nil, makes fromValue answer nullopt and the property keeps its value.
    return v.isNumber() || v.isString() || (v.isObject() && !v.object()->numericValue().isNil());
}

template <>
struct PropertyTraits<bool> {
    static constexpr PropertyType type = PropertyType::Bool;
    static Value toValue(bool v) { return Value(v); }
    static std::optional<bool> fromValue(const Value& v) {
        // Reads through boolValue, so text counts by its first character after blanks, a sign and
        // leading zeros: "YES", "true" and "007" give true, "0.5" and "no" give false.
        if (readsAsNumber(v)) return v.boolValue();
        return std::nullopt;
    }
};

template <class T>
struct PropertyTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr PropertyType type = std::is_signed_v<T> ? PropertyType::Integer : PropertyType::Unsigned;
    static Value toValue(T v) {
        if constexpr (std::is_signed_v<T>) return Value(int64_t(v));
        else return Value(uint64_t(v));
    }
    // Unsigned targets keep all 64 bits only when the value is already UInt; any other kind goes
    // through longLongValue and wraps by conversion, so -1 set on a uint32_t property stores
    // 4294967295.
    static std::optional<T> fromValue(const Value& v) {
        if (!readsAsNumber(v)) return std::nullopt;
        // Signed types of 32 bits or fewer read intValue, which clamps texts and doubles to the
        // int32 range ("5000000000" gives 2147483647); int8_t and int16_t are then narrowed again
        // by the cast.
        if constexpr (sizeof(T) <= 4 && std::is_signed_v<T>) return T(v.intValue());
        else if constexpr (std::is_signed_v<T>) return T(v.longLongValue());
        else if (v.kind() == Value::Kind::UInt) return T(v.unsignedLongLongValue());
        else return T(v.longLongValue());
    }
};

// Enumerations are set and read as their integer value.
template <class T>
struct PropertyTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr PropertyType type = PropertyType::Integer;
    static Value toValue(T v) { return Value(int64_t(v)); }
    static std::optional<T> fromValue(const Value& v) {
        if (!readsAsNumber(v)) return std::nullopt;
        return T(v.longLongValue());
    }
};

template <class T>
struct PropertyTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr PropertyType type = sizeof(T) == 4 ? PropertyType::Float : PropertyType::Double;
    static Value toValue(T v) { return Value(double(v)); }
    static std::optional<T> fromValue(const Value& v) {
        if (!readsAsNumber(v)) return std::nullopt;
        if constexpr (sizeof(T) == 4) return v.floatValue();
        else return v.doubleValue();
    }
};

template <>
struct PropertyTraits<std::string> {
    static constexpr PropertyType type = PropertyType::String;
    static Value toValue(const std::string& v) { return Value(v); }
    static std::optional<std::string> fromValue(const Value& v) {
        // nil clears the string to empty; numbers are taken as their description (2.5 gives "2.5",
        // 2.0 gives "2"), and a value asString cannot turn into text leaves the property
        // unchanged.
        if (v.isNil()) return std::string();
        return v.asString();
    }
};

template <>
struct PropertyTraits<std::optional<std::string>> {
    static constexpr PropertyType type = PropertyType::OptionalString;
    // Absence survives the round trip: nullopt reads as nil and nil writes back nullopt, while an
    // empty string stays a present empty string.
    static Value toValue(const std::optional<std::string>& v) { return v ? Value(*v) : Value(); }
    static std::optional<std::optional<std::string>> fromValue(const Value& v) {
        if (v.isNil()) return std::optional<std::string>();
        if (auto s = v.asString()) return std::optional<std::string>(std::move(*s));
        return std::nullopt;
    }
};

template <>
struct PropertyTraits<Value> {
    static constexpr PropertyType type = PropertyType::Value;
    static Value toValue(const Value& v) { return v; }
    static std::optional<Value> fromValue(const Value& v) { return v; }
};

template <class T>
struct PropertyTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<NSObject, T>>> {
    static constexpr PropertyType type = PropertyType::Object;
    // T::staticClass builds and registers T's ClassInfo on first call, which is why PropertyInfo
    // keeps this function rather than its result.
    static Class elementClass() { return T::staticClass(); }
    static Value toValue(const std::shared_ptr<T>& v) { return Value(v); }
    static std::optional<std::shared_ptr<T>> fromValue(const Value& v) {
        if (v.isNil()) return std::shared_ptr<T>();
        // nil clears the pointer; a value that objectAs<T> cannot answer as a T is refused and the
        // property keeps its object.
        if (auto o = v.objectAs<T>()) return o;
        return std::nullopt;
    }
};

template <class T>
struct PropertyTraits<std::vector<std::shared_ptr<T>>, std::enable_if_t<std::is_base_of_v<NSObject, T>>> {
    static constexpr PropertyType type = PropertyType::ObjectArray;
    static Class elementClass() { return T::staticClass(); }
    static Value toValue(const std::vector<std::shared_ptr<T>>& v) {
        Array out;
        out.reserve(v.size());
        for (auto& e : v) out.push_back(Value(e));
        return Value(std::move(out));
    }
    static std::optional<std::vector<std::shared_ptr<T>>> fromValue(const Value& v) {
        // nil gives an empty vector and a non-array is refused, but inside an array the elements
        // objectAs<T> cannot answer as a T are skipped, so the result may be shorter than the
        // array instead of the whole write failing.
        if (v.isNil()) return std::vector<std::shared_ptr<T>>();
        auto& a = v.arrayPtr();
        if (!a) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(a->size());
        for (auto& e : *a)
            if (auto o = e.objectAs<T>()) out.push_back(std::move(o));
        return out;
    }
};

template <>
struct PropertyTraits<std::vector<std::string>> {
    static constexpr PropertyType type = PropertyType::StringArray;
    static Value toValue(const std::vector<std::string>& v) {
        Array out;
        out.reserve(v.size());
        for (auto& e : v) out.push_back(Value(e));
        return Value(std::move(out));
    }
    static std::optional<std::vector<std::string>> fromValue(const Value& v) {
        // Numbers become their descriptions and other elements are dropped, so the array ("a", 2,
        // {}) sets {"a", "2"}.
        if (v.isNil()) return std::vector<std::string>();
        auto& a = v.arrayPtr();
        if (!a) return std::nullopt;
        std::vector<std::string> out;
        for (auto& e : *a)
            if (auto s = e.asString()) out.push_back(std::move(*s));
        return out;
    }
};

// The primary PropertyTraits is only declared, so this holds exactly for the specialisations that
// define type; ArgumentTraits and runtimeValueOf use it to pick their path.
template <class T>
concept HasPropertyTraits = requires { PropertyTraits<T>::type; };

template <class T>
auto propertyElementClass() -> Class (*)() {
    if constexpr (requires { PropertyTraits<T>::elementClass(); }) return &PropertyTraits<T>::elementClass;
    else return nullptr;
}

// ---------------------------------------------------------------- selector arguments

// Converts a by-name argument to a parameter of type P (taken without const and
// reference). Types with PropertyTraits of their own (geometry, blocks as
// std::function) convert through them; a value that does not fit gives the type's
// empty value.
template <class P>
struct ArgumentTraits {
    using D = std::remove_cvref_t<P>;
    // Arguments convert more loosely than properties: nothing is refused, and bool reads
    // longLongValue, not boolValue, so the text "YES" gives false to a bool parameter but true to
    // a bool property. Integers and enumerations take the 64-bit value cast to D, with no clamping
    // to 32 bits. A string_view views the argument's stored text, so a number passed there gives
    // an empty view while std::string gets its description. Any D with element_type goes through
    // objectAs.
    static D convert(const Value& v) {
        if constexpr (std::is_same_v<D, bool>) return v.longLongValue() != 0;
        else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return D(v.longLongValue());
        else if constexpr (std::is_floating_point_v<D>) return D(v.doubleValue());
        else if constexpr (std::is_same_v<D, std::string>) return v.asString().value_or(std::string());
        else if constexpr (std::is_same_v<D, std::string_view>) return v.stringValue();
        else if constexpr (std::is_same_v<D, Value>) return v;
        else if constexpr (requires { typename D::element_type; }) return v.template objectAs<typename D::element_type>();
        else if constexpr (HasPropertyTraits<D>) {
            // A refused value falls back to D{}, e.g. an object-array parameter given a string
            // receives an empty vector.
            if (auto converted = PropertyTraits<D>::fromValue(v)) return std::move(*converted);
            return D{};
        } else static_assert(sizeof(D) == 0, "unsupported selector parameter type");
    }
};

// A result or an argument as a Value (the inverse of ArgumentTraits).
template <class R>
Value runtimeValueOf(R&& r) {
    using D = std::remove_cvref_t<R>;
    // Types with traits convert through toValue, so an enumeration result becomes an Int and a
    // vector an Array; any other type needs a Value constructor that takes it.
    if constexpr (HasPropertyTraits<D>) return PropertyTraits<D>::toValue(r);
    else return Value(std::forward<R>(r));
}

// Calls `call` with the values converted to Args (missing ones read as nil) and answers
// its result as a Value (nil for void). One path for selectors, class selectors,
// initialisers and blocks.
template <class R, class... Args, class Call>
Value invokeWithValues(Call&& call, std::span<const Value> args) {
    return [&]<size_t... I>(std::index_sequence<I...>) -> Value {
        // Both branches of the conditional are const lvalues, so the chosen argument is passed by
        // reference instead of being copied into a temporary.
        static const Value kNil;
        if constexpr (std::is_void_v<R>) {
            call(ArgumentTraits<Args>::convert(I < args.size() ? args[I] : kNil)...);
            return {};
        } else {
            return runtimeValueOf(call(ArgumentTraits<Args>::convert(I < args.size() ? args[I] : kNil)...));
        }
    }(std::index_sequence_for<Args...>{});
}

// ---------------------------------------------------------------- class builder

template <class T>
class ClassBuilder {
public:
    // Holds a reference to the ClassInfo being built, so a builder must not outlive the describe
    // call it is handed to.
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A data member, read and written by its name.
    template <class F, class B>
    ClassBuilder& property(const char* name, F B::*member) {
        // get and set static_cast the NSObject to T, so the member may belong to T or a base, and
        // these functions must only be called with an object of T or a subclass.
        static_assert(std::is_base_of_v<B, T>);
        PropertyInfo p;
        p.name = name;
        p.type = PropertyTraits<F>::type;
        p.objectClass = propertyElementClass<F>();
        p.get = [member](const NSObject& o) { return PropertyTraits<F>::toValue(static_cast<const T&>(o).*member); };
        p.set = [member](NSObject& o, const Value& v) {
            // A value fromValue refuses leaves the member untouched; nil still clears strings,
            // objects and arrays because their traits accept it.
            if (auto converted = PropertyTraits<F>::fromValue(v)) static_cast<T&>(o).*member = std::move(*converted);
        };
        add(std::move(p));
        return *this;
    }

    // A property backed by a getter and a setter.
    template <class R, class B1, class P, class B2>
    ClassBuilder& property(const char* name, R (B1::*getter)() const, void (B2::*setter)(P)) {
        using F = std::remove_cvref_t<R>;
        PropertyInfo p;
        p.name = name;
        // Type and element class come from the getter's decayed return type, while set converts
        // with the traits of the setter's own parameter type; getter and setter may be declared in
        // different bases of T.
        p.type = PropertyTraits<F>::type;
        p.objectClass = propertyElementClass<F>();
        p.get = [getter](const NSObject& o) { return PropertyTraits<F>::toValue((static_cast<const T&>(o).*getter)()); };
        p.set = [setter](NSObject& o, const Value& v) {
            using S = std::remove_cvref_t<P>;
            if (auto converted = PropertyTraits<S>::fromValue(v)) (static_cast<T&>(o).*setter)(std::move(*converted));
        };
        add(std::move(p));
        return *this;
    }

    // A property that can only be read by name.
    template <class R, class B>
    ClassBuilder& readonlyProperty(const char* name, R (B::*getter)() const) {
        using F = std::remove_cvref_t<R>;
        PropertyInfo p;
        p.name = name;
        p.type = PropertyTraits<F>::type;
        p.objectClass = propertyElementClass<F>();
        p.get = [getter](const NSObject& o) { return PropertyTraits<F>::toValue((static_cast<const T&>(o).*getter)()); };
        // set is a no-op rather than an empty function, so a write by name is accepted and changes
        // nothing instead of calling an empty std::function, which would throw.
        p.set = [](NSObject&, const Value&) {};
        add(std::move(p));
        return *this;
    }

    // A selector invoked by its text, e.g. "gotoModulePageWithType:animated:".
    template <class R, class B, class... Args>
    ClassBuilder& selector(const char* name, R (B::*method)(Args...)) {
        // The member-function pointer fixes R and Args, which decide how each argument converts;
        // the generic lambda only forwards the converted values to the member on the object cast
        // to T.
        return addSelector<R, Args...>(name, [method](NSObject& o, auto&&... a) {
            return (static_cast<T&>(o).*method)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class B, class... Args>
    ClassBuilder& selector(const char* name, R (B::*method)(Args...) const) {
        return addSelector<R, Args...>(name, [method](NSObject& o, auto&&... a) {
            return (static_cast<const T&>(o).*method)(std::forward<decltype(a)>(a)...);
        });
    }

    // A class method (a static member function) invoked by its text, found through
    // subclasses too: b.classSelector("wrappedViewController:", &T::wrappedViewController).
    template <class R, class... Args>
    ClassBuilder& classSelector(const char* name, R (*function)(Args...)) {
        // insert_or_assign replaces any entry inherited from the superclass under the same name,
        // which is how a subclass overrides a class method; within one class the last registration
        // wins.
        info_.classSelectors.insert_or_assign(name, makeClassSelector<R, Args...>(name, function));
        return *this;
    }

    // A named initialiser over a static factory that answers a new instance of this
    // class: b.initializer("initWithItemId:", &T::initWithItemId).
    template <class U, class... Args>
    ClassBuilder& initializer(const char* name, std::shared_ptr<U> (*factory)(Args...)) {
        // U may be T or a subclass. qdMakeClass does not copy initialisers from the superclass, so
        // this entry serves only this class.
        static_assert(std::is_base_of_v<T, U>, "an initialiser answers an instance of its class");
        info_.initializers.insert_or_assign(name, makeClassSelector<std::shared_ptr<U>, Args...>(name, factory));
        return *this;
    }

private:
    void add(PropertyInfo p) {
        // An overriding property keeps the place its name already has in propertyOrder; only new
        // names are appended. With a base order (a, b), a subclass that re-registers a and adds c
        // has (a, b, c) with its own a.
        auto [it, inserted] = info_.properties.insert_or_assign(p.name, std::move(p));
        if (inserted) info_.propertyOrder.push_back(it->first);
    }

    template <class R, class... Args, class Call>
    ClassBuilder& addSelector(const char* name, Call call) {
        SelectorInfo s;
        s.name = name;
        s.arity = sizeof...(Args);
        // arity records the C++ parameter count; invoke converts whatever span it is given on each
        // call.
        s.invoke = [call](NSObject& o, std::span<const Value> args) -> Value {
            return invokeWithValues<R, Args...>([&](auto&&... a) { return call(o, std::forward<decltype(a)>(a)...); },
                                                args);
        };
        info_.selectors.insert_or_assign(s.name, std::move(s));
        return *this;
    }

    template <class R, class... Args>
    static ClassSelectorInfo makeClassSelector(const char* name, R (*function)(Args...)) {
        ClassSelectorInfo s;
        s.name = name;
        s.arity = sizeof...(Args);
        s.invoke = [function](std::span<const Value> args) { return invokeWithValues<R, Args...>(function, args); };
        return s;
    }

    ClassInfo& info_;
};

template <class T>
Class qdMakeClass(const char* name, Class superclass, void (*describe)(ClassBuilder<T>&)) {
    auto* info = new ClassInfo;  // lives for the whole process, like the class itself
    info->name = name;
    info->superclass = superclass;
    // The superclass tables are copied as they stand, so the base must be complete first;
    // QD_REGISTER_CLASS passes Name::super::staticClass(), which builds it. Initialisers are not
    // copied, and a null superclass inherits nothing.
    if (superclass) {
        info->properties = superclass->properties;
        info->propertyOrder = superclass->propertyOrder;
        info->selectors = superclass->selectors;
        info->classSelectors = superclass->classSelectors;
    }
    // Only default-constructible, non-abstract classes get a factory; for the rest createInstance
    // answers nullptr.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->factory = [] { return std::static_pointer_cast<NSObject>(std::make_shared<T>()); };
    // describe runs after the inherited entries are in place, so its registrations override them;
    // the class reaches the registry only after that.
    if (describe) {
        ClassBuilder<T> builder(*info);
        describe(builder);
    }
    ClassRegistry::add(info);
    return info;
}

// In the class body.
#define QD_CLASS(Name, Base)                                         \
public:                                                              \
    using super = Base;                                              \
    static ::Class staticClass();                                    \
    ::Class getClass() const override { return Name::staticClass(); } \
                                                                     \
private:

// In the .cpp: registers the class; the block that follows fills its tables.
#define QD_REGISTER_CLASS(Name, builder)                                                                \
    static void qdDescribe_##Name(::ClassBuilder<Name>& builder);                                       \
    ::Class Name::staticClass() {                                                                       \
        static const ::Class cls = ::qdMakeClass<Name>(#Name, Name::super::staticClass(), &qdDescribe_##Name); \
        return cls;                                                                                     \
    }                                                                                                   \
    [[maybe_unused]] static const ::Class qdRegistered_##Name = Name::staticClass();                  \
    static void qdDescribe_##Name([[maybe_unused]] ::ClassBuilder<Name>& builder)

// Registers the class with an empty describe block: it inherits every entry of its base and adds
// none.
#define QD_IMPLEMENT_CLASS(Name) \
    QD_REGISTER_CLASS(Name, b) {}

// #field makes the registered name the field's own identifier.
#define QD_PROPERTY_ENTRY_(Name, field) b.property(#field, &Name::field);
// The builder parameter is named b because QD_PROPERTY_ENTRY_ refers to it by that name.
#define QD_PROPERTIES(Name, ...) \
    QD_REGISTER_CLASS(Name, b) { QD_FOR_EACH(QD_PROPERTY_ENTRY_, Name, __VA_ARGS__) }
