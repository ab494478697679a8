// A non-retained delegate (or data source) of one of the UI kit's delegate
// interfaces. It reads as nullptr once the object behind it is destroyed, and it can
// be set from a constructor: an object that is an NSObject is followed through its
// lifetime token (see WeakRef), any other object through its shared owner.
//
//   field->setDelegate(this);          // from a view's constructor
//   table->setDataSource(controller);  // a shared_ptr
//
// Not thread-safe: delegates of views are used on the main thread.
#pragma once

#include <memory>
#include <type_traits>

#include "Platform/Runtime/NSObject.h"

template <class I>
class WeakDelegate {
public:
    WeakDelegate() = default;
    WeakDelegate(std::nullptr_t) {}
    // The object must be an NSObject (the usual case: a controller or view that
    // implements the interface); anything else is not recorded.
    WeakDelegate(I* object) {
        if (auto* o = dynamic_cast<const NSObject*>(object)) {
            object_ = object;
            token_ = o->lifetimeToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    WeakDelegate(const std::shared_ptr<U>& object) {
        if (!object) return;
        object_ = static_cast<I*>(object.get());
        token_ = std::weak_ptr<const void>(std::shared_ptr<const void>(object));
        owned_ = true;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, I*>>>
    WeakDelegate(const std::weak_ptr<U>& object) : WeakDelegate(object.lock()) {}
    // A delegate of a derived interface as one of its base interface.
    template <class J, class = std::enable_if_t<std::is_convertible_v<J*, I*> && !std::is_same_v<J, I>>>
    WeakDelegate(const WeakDelegate<J>& other)
        : object_(static_cast<I*>(other.object_)), token_(other.token_), owned_(other.owned_) {}

    I* get() const { return token_.expired() ? nullptr : object_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const I* other) const { return get() == other; }
    // A strong reference for the length of a call, when the object is shared-owned.
    std::shared_ptr<I> lock() const {
        I* o = get();
        if (!o) return nullptr;
        if (owned_) {
            auto strong = token_.lock();
            return strong ? std::shared_ptr<I>(strong, o) : nullptr;
        }
        if (auto* n = dynamic_cast<NSObject*>(o))
            if (auto strong = n->weak_from_this().lock()) return std::shared_ptr<I>(strong, o);
        return nullptr;
    }

private:
    template <class>
    friend class WeakDelegate;
    I* object_ = nullptr;
    std::weak_ptr<const void> token_;  // the lifetime token, or the shared owner when owned_
    bool owned_ = false;
};
