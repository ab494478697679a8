// Reading an object of a screen by name: the registered selector without arguments, or
// else the registered property. The shell reaches the main screen's parts this way
// ("toolbarController", "portalViewController"), since the main screen is built above it.
#pragma once

#include <memory>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

namespace QDXMainScreenAccess {

template <class T>
std::shared_ptr<T> objectNamed(NSObject& object, std::string_view name) {
    Value value = object.respondsToSelector(name) ? object.performSelector(name) : object.valueForKey(name);
    return value.objectAs<T>();
}

}  // namespace QDXMainScreenAccess
