// A block: a callable from an array of values to a value, held as an object, so that
// a Value, a property, user info and a by-name argument can carry one (a completion
// passed to a class method or an initialiser called by its text).
//
//   auto done = NSBlock::blockWithFunction([weak = weakSelf<Screen>()](bool ok) {
//       if (auto self = weak.lock()) self->reload(ok);    // the owner may be gone by then
//   });
//   performClassSelector(NSClassFromString("QDXUserAuthorizer"), "authorizeWithCompletion:", {Value(done)});
//
// A parameter or property of a std::function type takes a block: the function calls
// the block with its arguments as Values and converts the answer back, both as
// selector arguments convert. nil gives an empty function; any other value gives an
// empty function as an argument and leaves a property unchanged.
//
// Included by NSObject.h; include that.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include "NSObject.h"

class NSBlock : public NSObject {
    QD_CLASS(NSBlock, NSObject)
public:
    using Function = std::function<Value(std::span<const Value>)>;

    NSBlock() = default;
    explicit NSBlock(Function function) : function_(std::move(function)) {}

    // From a Function, or from any typed callable (a lambda, a std::function<R(Args...)>),
    // whose arguments are then coerced as selector arguments and whose result becomes a Value.
    template <class F>
    static std::shared_ptr<NSBlock> blockWithFunction(F function) {
        if constexpr (std::is_invocable_r_v<Value, F&, std::span<const Value>>) {
            return std::make_shared<NSBlock>(Function(std::move(function)));
        } else {
            return typed(std::function(std::move(function)));
        }
    }

    // Calls the block; an empty block answers nil.
    Value invoke(std::span<const Value> args = {}) const { return function_ ? function_(args) : Value(); }
    template <class... A>
    Value call(A&&... args) const {
        Value values[] = {runtimeValueOf(std::forward<A>(args))..., Value()};
        return invoke(std::span<const Value>(values, sizeof...(A)));
    }
    bool isEmpty() const { return !function_; }

private:
    template <class R, class... Args>
    static std::shared_ptr<NSBlock> typed(std::function<R(Args...)> f) {
        if (!f) return std::make_shared<NSBlock>();
        return std::make_shared<NSBlock>(
            [f = std::move(f)](std::span<const Value> args) { return invokeWithValues<R, Args...>(f, args); });
    }

    Function function_;
};

// Functions are carried as blocks: a property or parameter of a std::function type.
template <class R, class... A>
struct PropertyTraits<std::function<R(A...)>, void> {
    using F = std::function<R(A...)>;
    static constexpr PropertyType type = PropertyType::Object;
    static Class elementClass() { return NSBlock::staticClass(); }
    static Value toValue(const F& f) { return f ? Value(NSBlock::blockWithFunction(f)) : Value(); }
    static std::optional<F> fromValue(const Value& v) {
        if (v.isNil()) return F();
        auto block = v.objectAs<NSBlock>();
        if (!block) return std::nullopt;
        return F([block](A... args) -> R {
            Value r = block->call(std::forward<A>(args)...);
            if constexpr (!std::is_void_v<R>) return ArgumentTraits<R>::convert(r);
        });
    }
};
