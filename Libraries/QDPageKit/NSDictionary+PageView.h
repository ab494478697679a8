// Page documents as dictionaries: the class-object notation, template expansion, data
// substitution and key-path lookup. Every rewrite answers new containers and leaves
// its receiver as it was.
//
// Class object: a dictionary of exactly one member, {"ClassName": {attributes}}. Only
// the classes a page document may name are made: the page-kit classes (page, section,
// row, view item, layout and their subclasses), data items (QDModel), views (UIView)
// and the style kit (Style, Shape). Any other name, registered or not, makes nothing.
// Page-kit objects other than pages are not made when their version gates fail
// (QDPageUtil); pages are gated when shown (QDPage::isSupported).
//
// Key paths (templates, data, getValueForKeyPath): components separated by "$$"; a path
// of one component is a plain member name ("items[0]" is a member of that name); in a
// longer path "name[i]" takes element i of the array under name, and "[i]" indexes the
// current value. A step that finds nothing gives nothing.
//
// Data substitution (updateWithPageDataLocationSuffix) fills the placeholders of the
// strings that are member values of objects (strings directly inside arrays are left
// alone). A string that is one placeholder takes the value itself, of any JSON kind; a
// placeholder among other text is written as text. A placeholder whose value is missing
// removes the member. With a location suffix ("@local") only placeholders that carry it
// are filled; without one every placeholder is. Values written into a string are not
// searched again for placeholders.
//
// Template expansion (updateWithPageTemplateTemplateContexts) replaces every member
// value or array element that is a template reference by a copy of the named template,
// its "[#n]" and "$#k" markers filled from the reference's context (its count of
// expansions so far and its arguments); a reference to a missing template is removed.
// References inside an inserted template stay as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/NSObject.h"

namespace NSDictionaryPageView {

// The object a class object describes, or nullptr.
std::shared_ptr<NSObject> toObject(const Dictionary& classObject);

// The document with its placeholders filled from data (only those with the suffix, when one is given).
Dictionary updateWithPageDataLocationSuffix(const Dictionary& document, const Value& data, std::string_view suffix = {});
// The document with its template references expanded. The context table (reference text →
// context) is shared by the whole pass; a new one is made when none is given.
Dictionary updateWithPageTemplateTemplateContexts(const Dictionary& document, const Value& templates,
                                                  Value templateContexts = {});
// One template body with the markers of its context filled.
Dictionary updateWithPageTemplateContext(const Dictionary& body, const Value& context);
// The key-path text evaluated against the receiver: the text itself when it holds no
// placeholder, the value of a text that is one placeholder, else the text with every
// placeholder written as its value's text (nothing when one has no value).
Value getValueForKeyPath(const Dictionary& data, std::string_view keyPath);

// The template a reference stands for, instantiated with the reference's context in
// the table (made there when missing; its count goes up by one); nil when there is none.
Value expandedTemplateReference(std::string_view reference, const Value& templates, Value templateContexts);
// The value at a key path (see above) in data, or nil.
Value valueAtKeyPathComponents(const Value& data, const std::vector<std::string>& components);

}  // namespace NSDictionaryPageView
