// Page documents as arrays: the twins of the dictionary operations
// (NSDictionary+PageView.h), element by element in order.
#pragma once

#include <string_view>

#include "Platform/Runtime/NSObject.h"

namespace NSArrayPageView {

// Each class object becomes its object and is dropped when it makes none; every other
// element (text, number, nested array) stays as it is.
Array toObjectArray(const Array& array);

// Objects and arrays substituted; strings and other elements copied as they are.
Array updateWithPageDataLocationSuffix(const Array& array, const Value& data, std::string_view suffix = {});
// Template references replaced by their templates (dropped when missing); objects and arrays expanded.
Array updateWithPageTemplateTemplateContexts(const Array& array, const Value& templates, Value templateContexts = {});
// Objects and arrays of a template body instantiated; strings copied as they are.
Array updateWithPageTemplateContext(const Array& body, const Value& context);

}  // namespace NSArrayPageView
