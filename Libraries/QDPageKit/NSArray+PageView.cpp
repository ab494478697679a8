/*
 * Array counterparts of the dictionary rewrites. Each function walks the elements in order, passes
 * dictionaries to the matching NSDictionaryPageView function and nested arrays back to itself, and
 * copies every other element, so the array and dictionary walkers recurse through each other over
 * a whole page document. Each function returns a new array and leaves its input unchanged.
 */
#include "Libraries/QDPageKit/NSArray+PageView.h"

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSString+PageKit.h"

namespace NSArrayPageView {

// Unlike the rewrites below, this does not descend into nested arrays: they are copied whole, and
// only dictionaries directly in the array become objects.
Array toObjectArray(const Array& array) {
    Array out;
    out.reserve(array.size());
    for (const Value& element : array) {
        if (auto& dictionary = element.dictionaryPtr()) {
            // An element whose class object makes no object (wrong member count, disallowed class,
            // failed version gate) is left out, so the result can be shorter than the input.
            if (auto object = NSDictionaryPageView::toObject(*dictionary)) out.push_back(Value(std::move(object)));
        } else {
            out.push_back(element);
        }
    }
    return out;
}

// Strings directly in the array are not checked for placeholders here; only strings that are
// member values of dictionaries get filled.
Array updateWithPageDataLocationSuffix(const Array& array, const Value& data, std::string_view suffix) {
    Array out;
    out.reserve(array.size());
    for (const Value& element : array) {
        if (auto& dictionary = element.dictionaryPtr())
            out.push_back(Value(NSDictionaryPageView::updateWithPageDataLocationSuffix(*dictionary, data, suffix)));
        else if (auto& nested = element.arrayPtr())
            out.push_back(Value(updateWithPageDataLocationSuffix(*nested, data, suffix)));
        else
            out.push_back(element);
    }
    return out;
}

Array updateWithPageTemplateTemplateContexts(const Array& array, const Value& templates, Value templateContexts) {
    // The same table value is handed to every element and nested call below, so all references in
    // this array are looked up in one table.
    if (!templateContexts.isDictionary()) templateContexts = Value::dictionary();
    Array out;
    out.reserve(array.size());
    for (const Value& element : array) {
        if (element.isString() && NSStringPageKit::isNeedSubstitutedTemplate(element.stringValue())) {
            Value body = NSDictionaryPageView::expandedTemplateReference(element.stringValue(), templates, templateContexts);
            // A reference to a missing template yields nil, and the element is dropped.
            if (!body.isNil()) out.push_back(std::move(body));
        } else if (auto& dictionary = element.dictionaryPtr()) {
            out.push_back(Value(
                NSDictionaryPageView::updateWithPageTemplateTemplateContexts(*dictionary, templates, templateContexts)));
        } else if (auto& nested = element.arrayPtr()) {
            out.push_back(Value(updateWithPageTemplateTemplateContexts(*nested, templates, templateContexts)));
        } else {
            out.push_back(element);
        }
    }
    return out;
}

// Strings sitting directly in a template body's array keep their "[#n]" and "$#k" markers; only
// dictionary member strings are rewritten.
Array updateWithPageTemplateContext(const Array& body, const Value& context) {
    Array out;
    out.reserve(body.size());
    for (const Value& element : body) {
        if (auto& dictionary = element.dictionaryPtr())
            out.push_back(Value(NSDictionaryPageView::updateWithPageTemplateContext(*dictionary, context)));
        else if (auto& nested = element.arrayPtr())
            out.push_back(Value(updateWithPageTemplateContext(*nested, context)));
        else
            out.push_back(element);
    }
    return out;
}

}  // namespace NSArrayPageView
