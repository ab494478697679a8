/*
 * Implements the page document's dictionary operations: building an object from a one-member class
 * object, expanding template references, filling data placeholders and reading key paths. The
 * three rewrites walk the document member by member, recurse into nested dictionaries here and
 * into nested arrays through NSArrayPageView, and so cover the whole tree between them. Template
 * expansion reaches updateWithPageTemplateContext through expandedTemplateReference, while
 * placeholder filling and getValueForKeyPath both read data through valueAtKeyPathComponents. All
 * text parsing comes from NSStringPageKit.
 */
#include "Libraries/QDPageKit/NSDictionary+PageView.h"

#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSMutableDictionary+PageKit.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/NSString+PageKit.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/TableFramework/Style/Shape.h"
#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIView.h"

namespace {

// The roots of the classes a page document may name.
bool isPageDocumentClass(Class cls) {
    // Built once, on the first call. A class passes only when isSubclassOfClass accepts it for one
    // of these roots; any other registered class is refused.
    static const Class kPageDocumentRoots[] = {
        QDPage::staticClass(), QDTableSection::staticClass(), QDTableRow::staticClass(),
        QDViewItem::staticClass(), QDLayout::staticClass(), QDModel::staticClass(),
        UIView::staticClass(), Style::staticClass(), Shape::staticClass(),
    };
    for (Class root : kPageDocumentRoots)
        if (cls->isSubclassOfClass(root)) return true;
    return false;
}

std::string gateText(const Dictionary& attributes, std::string_view key) {
    // A missing or non-string gate reads as empty text.
    return attributes.get(key).asString().value_or("");
}

bool passesPageVersionGates(const Dictionary& attributes) {
    // The kit version is checked first. The application version is fetched only when at least one
    // app gate is present, so objects without app gates never ask for it.
    const std::string_view kit = QDPageUtil::kPageKitVersion;
    if (QDPageUtil::isBelowMinimumVersion(kit, gateText(attributes, "_minimumVersion"))) return false;
    if (QDPageUtil::isAboveMaximumVersion(kit, gateText(attributes, "_maximumVersion"))) return false;
    const std::string minimumApp = gateText(attributes, "_minimumAppVersion");
    const std::string maximumApp = gateText(attributes, "_maximumAppVersion");
    if (minimumApp.empty() && maximumApp.empty()) return true;
    const std::string app = QDPageUtil::applicationVersion();
    return !QDPageUtil::isBelowMinimumVersion(app, minimumApp) && !QDPageUtil::isAboveMaximumVersion(app, maximumApp);
}

Value pageMember(const Value& value, std::string_view name) {
    auto& dictionary = value.dictionaryPtr();
    // Returns nil for any value that is not a dictionary, so a key-path walk that meets a number
    // or string ends quietly.
    return dictionary ? dictionary->get(name) : Value();
}

// One step of a key path of several components.
Value pageKeyPathStep(const Value& current, const std::string& component) {
    // A component such as "items[2]" reads the member items and then its element 2; "[2]", with an
    // empty name, indexes the current value itself.
    if (!NSStringPageKit::isArrayKeyComponent(component)) return pageMember(current, component);
    std::string name;
    int64_t index = 0;
    NSStringPageKit::splitArrayKeyComponentKeyIndex(component, name, index);
    const Value container = name.empty() ? current : pageMember(current, name);
    auto& array = container.arrayPtr();
    // A negative or past-the-end index gives nil; the sign is checked before the unsigned
    // comparison.
    if (!array || index < 0 || uint64_t(index) >= array->size()) return {};
    return (*array)[size_t(index)];
}

// The text a value takes inside a longer string.
std::string pageValueText(const Value& value) { return value.description(); }

// The value of one placeholder for a pass; `skipped` when the pass leaves it alone.
Value pagePartValue(std::string_view part, const Value& data, std::string_view suffix, bool& skipped) {
    // A placeholder such as "{$url_encode(a$$b)$}" is a function call. Its first argument becomes
    // the target "{$a$$b$}", whose value is looked up and then passed through the method.
    const bool function = NSStringPageKit::isNeedEvaluatedValue(part);
    const std::string target = function ? NSStringPageKit::evaluatedTarget(part) : std::string(part);
    // The suffix test runs on the target, so a function placeholder is selected by its argument's
    // suffix. Placeholders without the suffix are left for another pass.
    skipped = !suffix.empty() && !NSStringPageKit::hasLocationSuffix(target, suffix);
    if (skipped) return {};
    Value value =
        NSDictionaryPageView::valueAtKeyPathComponents(data, NSStringPageKit::valueKeyPathComponents(target));
    // Only string values are transformed; numbers, objects and other kinds come out of a function
    // placeholder unchanged.
    if (function && value.isString())
        value = Value(NSStringPageKit::evaluatedWithMethodArguments(
            value.stringValue(), NSStringPageKit::evaluatedMethod(part), NSStringPageKit::evaluatedArguments(part)));
    return value;
}

// A string with placeholders after one substitution pass; nil when a value is missing.
Value substitutedPageText(const std::string& text, const Value& data, std::string_view suffix) {
    const auto ranges = NSStringPageKit::needSubstitutedPartRanges(text);
    // Callers check isNeedSubstitutedValue first, so ranges is never empty. "{$name$}" alone gives
    // the single range (0,8) and takes the raw value of any kind; "Hi {$name$}" is rebuilt as
    // text.
    const bool embedded = ranges.size() != 1 || ranges.front().second != text.size();
    if (!embedded) {
        bool skipped = false;
        Value value = pagePartValue(text, data, suffix, skipped);
        // A skipped whole placeholder keeps its original text, so a later pass with the matching
        // suffix can still fill it.
        return skipped ? Value(text) : value;
    }
    // The text is rebuilt from its own pieces, so values written into it are not read again.
    std::string out;
    size_t from = 0;
    for (auto [offset, length] : ranges) {
        out.append(text, from, offset - from);
        const std::string_view part = std::string_view(text).substr(offset, length);
        bool skipped = false;
        Value value = pagePartValue(part, data, suffix, skipped);
        // Skipped parts are copied as they are. One missing value abandons the whole string, and
        // the caller then drops the member.
        if (skipped) out.append(part);
        else if (value.isNil()) return {};
        else out.append(pageValueText(value));
        from = offset + length;
    }
    // The text after the last placeholder is appended unchanged.
    out.append(text, from);
    return Value(std::move(out));
}

std::vector<std::string> templateContextArguments(const Value& context) {
    std::vector<std::string> arguments;
    const Value list = pageMember(context, "_template_argument");
    if (list.isArray())
        for (const Value& argument : *list.arrayPtr())
            arguments.push_back(argument.asString().value_or(argument.description()));
    return arguments;
}

}  // namespace

namespace NSDictionaryPageView {

std::shared_ptr<NSObject> toObject(const Dictionary& classObject) {
    // Exactly one member is required; an empty dictionary, or one with several keys, makes
    // nothing.
    if (classObject.size() != 1) return nullptr;
    const auto& [name, attributes] = classObject.entries().front();
    Class cls = NSClassFromString(name);
    if (!cls || !isPageDocumentClass(cls)) return nullptr;
    auto object = cls->createInstance();
    if (!object) return nullptr;
    // Data items are initialised empty before the attributes below are applied.
    if (auto item = std::dynamic_pointer_cast<QDModel>(object)) item->initWithDictionary(Value());
    // Pages skip the version gate here. Other objects that take dash attributes are dropped when a
    // gate fails.
    const bool gated = dynamic_cast<QDNeedSetDashAttributesProtocol*>(object.get()) &&
                       !object->isKindOfClass(QDPage::staticClass());
    // Attributes that are not a dictionary leave the new object without any members applied.
    if (auto& dictionary = attributes.dictionaryPtr()) {
        if (gated && !passesPageVersionGates(*dictionary)) return nullptr;
        NSObjectPageView::initialWithJSON(*object, attributes);
    }
    return object;
}

Dictionary updateWithPageDataLocationSuffix(const Dictionary& document, const Value& data, std::string_view suffix) {
    Dictionary out;
    out.reserve(document.size());
    for (const auto& [key, value] : document) {
        // A string without a "{$" followed by "$}" is copied unchanged, as are numbers and other
        // scalars.
        if (value.isString() && NSStringPageKit::isNeedSubstitutedValue(value.stringValue())) {
            Value filled = substitutedPageText(value.stringValue(), data, suffix);
            // A nil fill (a missing value) leaves the key out of the result.
            if (!filled.isNil()) out.set(key, std::move(filled));
        } else if (auto& dictionary = value.dictionaryPtr()) {
            out.set(key, Value(updateWithPageDataLocationSuffix(*dictionary, data, suffix)));
        } else if (auto& array = value.arrayPtr()) {
            out.set(key, Value(NSArrayPageView::updateWithPageDataLocationSuffix(*array, data, suffix)));
        } else {
            out.set(key, value);
        }
    }
    return out;
}

Dictionary updateWithPageTemplateTemplateContexts(const Dictionary& document, const Value& templates,
                                                  Value templateContexts) {
    // A fresh table is made when none was passed, and that same table value is given to every
    // nested call and reference.
    if (!templateContexts.isDictionary()) templateContexts = Value::dictionary();
    Dictionary out;
    out.reserve(document.size());
    for (const auto& [key, value] : document) {
        // Only a string that is a whole "{#...#}" reference is expanded; a reference inside longer
        // text stays as text.
        if (value.isString() && NSStringPageKit::isNeedSubstitutedTemplate(value.stringValue())) {
            Value body = expandedTemplateReference(value.stringValue(), templates, templateContexts);
            if (!body.isNil()) out.set(key, std::move(body));
        } else if (auto& dictionary = value.dictionaryPtr()) {
            out.set(key, Value(updateWithPageTemplateTemplateContexts(*dictionary, templates, templateContexts)));
        } else if (auto& array = value.arrayPtr()) {
            out.set(key, Value(NSArrayPageView::updateWithPageTemplateTemplateContexts(*array, templates,
                                                                                        templateContexts)));
        } else {
            out.set(key, value);
        }
    }
    return out;
}

Dictionary updateWithPageTemplateContext(const Dictionary& body, const Value& context) {
    // This is the number of earlier expansions of this reference, since expandedTemplateReference
    // raises it only after the body is filled.
    const int64_t count = pageMember(context, "_template_count").longLongValue();
    const std::vector<std::string> arguments = templateContextArguments(context);
    Dictionary out;
    out.reserve(body.size());
    for (const auto& [key, value] : body) {
        // Here each placeholder string has its "[#n]" counters filled, and its "$#k" markers too
        // when arguments exist. Markers in a string without a "{$...$}" pair stay as they are.
        if (value.isString() && NSStringPageKit::isNeedSubstitutedValue(value.stringValue())) {
            std::string text = NSStringPageKit::replaceArrayIndexCounterWithTemplateCount(value.stringValue(), count);
            if (!arguments.empty()) text = NSStringPageKit::replaceWithTemplateArguments(text, arguments);
            out.set(key, Value(std::move(text)));
        } else if (auto& dictionary = value.dictionaryPtr()) {
            out.set(key, Value(updateWithPageTemplateContext(*dictionary, context)));
        } else if (auto& array = value.arrayPtr()) {
            out.set(key, Value(NSArrayPageView::updateWithPageTemplateContext(*array, context)));
        } else {
            out.set(key, value);
        }
    }
    return out;
}

Value getValueForKeyPath(const Dictionary& data, std::string_view keyPath) {
    // Text without a placeholder is returned as itself and is not looked up.
    if (!NSStringPageKit::isNeedSubstitutedValue(keyPath)) return Value(keyPath);
    const Value root(data);  // a shallow copy: the lookups read nested containers in place
    const auto ranges = NSStringPageKit::needSubstitutedPartRanges(keyPath);
    auto partValue = [&](std::string_view part) {
        return valueAtKeyPathComponents(root, NSStringPageKit::valueKeyPathComponents(part));
    };
    // A single placeholder that spans the whole text returns its value, of any kind; otherwise the
    // values are written into the text.
    if (ranges.size() == 1 && ranges.front().second == keyPath.size()) return partValue(keyPath);
    std::string out;
    size_t from = 0;
    for (auto [offset, length] : ranges) {
        out.append(keyPath.substr(from, offset - from));
        Value value = partValue(keyPath.substr(offset, length));
        // Any missing value makes the whole result nil.
        if (value.isNil()) return {};
        out.append(pageValueText(value));
        from = offset + length;
    }
    out.append(keyPath.substr(from));
    return Value(std::move(out));
}

Value expandedTemplateReference(std::string_view reference, const Value& templates, Value templateContexts) {
    // The template is found by the reference's "$$" path without its "(args)". A missing template
    // gives nil, but the context is still recorded and counted below.
    Value body = NSStringPageKit::getTemplate(reference, templates);
    const std::string key(reference);
    // Contexts are keyed by the full reference text, arguments included, so "{#row(a)#}" and
    // "{#row(b)#}" are counted separately.
    Value context = pageMember(templateContexts, key);
    if (!context.isDictionary()) {
        context = Value::dictionary();
        // The new context is recorded in the table under the reference, so later expansions of the
        // same reference look it up there.
        templateContexts.setObjectForKey(context, key);
    }
    // New arguments replace any list stored by an earlier expansion; a reference without
    // parentheses keeps the stored list.
    if (auto arguments = NSStringPageKit::templateArguments(reference)) {
        Array list;
        for (auto& argument : *arguments) list.push_back(Value(argument));
        context.setObjectForKey(Value(std::move(list)), "_template_argument");
    }
    // The body is filled before the count is raised below, so successive expansions see counts 0,
    // 1, 2 and so on.
    if (auto& dictionary = body.dictionaryPtr()) body = Value(updateWithPageTemplateContext(*dictionary, context));
    else if (auto& array = body.arrayPtr()) body = Value(NSArrayPageView::updateWithPageTemplateContext(*array, context));
    NSMutableDictionaryPageKit::updateAsPageTemplateContext(*context.dictionaryPtr());
    return body;
}

Value valueAtKeyPathComponents(const Value& data, const std::vector<std::string>& components) {
    // A single component is a plain member name, brackets included, so "items[0]" is not indexed
    // here. Longer paths are walked step by step.
    if (components.size() == 1) return pageMember(data, components.front());
    Value current = data;
    for (const std::string& component : components) {
        // Once a step yields nil, the walk stops and nil is returned.
        if (current.isNil()) break;
        current = pageKeyPathStep(current, component);
    }
    return current;
}

}  // namespace NSDictionaryPageView
