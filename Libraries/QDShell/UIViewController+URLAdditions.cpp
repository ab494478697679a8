/*
 * Configures view controllers from JSON carried in URL query parameters: "_obj_properties" sets
 * properties by key-value coding, and "_controllers" lists the children of a split view.
 * initialWithQueryString hands the whole query to a controller that has its own
 * "initialWithQueryString:". Otherwise, for a split view controller, it builds the children from
 * the list.
 */
#include "Libraries/QDShell/UIViewController+URLAdditions.h"

#include <vector>

#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"

namespace UIViewControllerURLAdditions {

namespace {

constexpr const char* kInitialWithQueryStringSelector = "initialWithQueryString:";

// The JSON value of a query parameter (UTF-8, first value); nil when absent or no JSON.
Value jsonQueryParameter(std::string_view query, std::string_view name) {
    // An empty query, a missing parameter, a value that is not text or is empty, and malformed
    // JSON all give a nil Value, so callers need only a type test.
    if (query.empty()) return {};
    Value text = QDURLAction::getParameterValueWithNameParameters(name, NSURL::parseQuery(query, NSUTF8StringEncoding));
    if (!text.isString() || text.stringValue().empty()) return {};
    auto parsed = JSON::parse(text.stringValue());
    return parsed.ok() ? *parsed : Value();
}

}  // namespace

void setPropertiesWithQueryString(UIViewController& controller, std::string_view query) {
    Value properties = jsonQueryParameter(query, "_obj_properties");
    if (properties.isDictionary()) controller.setValuesForKeysWithDictionary(*properties.dictionaryPtr());
}

void initialWithQueryString(UIViewController& controller, std::string_view query) {
    // A controller's own handler takes precedence, so a split controller that answers this
    // selector never gets the default child building.
    if (controller.respondsToSelector(kInitialWithQueryStringSelector)) {
        controller.performSelectorWithObject(kInitialWithQueryStringSelector, Value(query));
    } else if (auto* split = dynamic_cast<QDSplitViewController*>(&controller)) {
        splitViewControllerInitialWithQueryString(*split, query);
    }
}

void splitViewControllerInitialWithQueryString(QDSplitViewController& split, std::string_view query) {
    // A missing or non-array list leaves the split controller untouched, but an array whose
    // entries are all skipped still replaces its children with an empty list.
    Value entries = jsonQueryParameter(query, "_controllers");
    if (!entries.isArray()) return;
    std::vector<std::shared_ptr<UIViewController>> controllers;
    for (const Value& entry : *entries.arrayPtr()) {
        // An entry is skipped when it is not an object, has no text "url", or does not resolve to
        // a controller. When "with_navigation_container" is true, the controller is wrapped in a
        // navigation controller before it is added; e.g. [{"url": "…",
        // "with_navigation_container": true}] yields one wrapped child.
        if (!entry.isDictionary()) continue;
        Value text = entry["url"];
        auto url = text.isString() ? NSURL::URLWithString(text.stringValue()) : nullptr;
        auto controller = url ? NSURLQDXAdditions::toViewController(*url) : nullptr;
        if (!controller) continue;
        if (entry["with_navigation_container"].boolValue())
            controller = QDNavigationController::initWithRootViewController(controller);
        controllers.push_back(std::move(controller));
    }
    split.setViewControllers(controllers);
}

}  // namespace UIViewControllerURLAdditions
