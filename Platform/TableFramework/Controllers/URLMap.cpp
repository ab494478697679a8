/*
 * Maps URL patterns to a controller class or to a target and selector, and makes the controller
 * for a URL. Lookup strips the query and fragment, tries the exact pattern, then "*". A class is
 * made through its navigator initializer when registered, given the URL and its decoded query,
 * else plainly; a target must still exist and respond to its selector.
 */
#include "URLMap.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIViewController.h"

void URLMap::fromURLToViewControllerClass(const std::string& pattern, Class controllerClass) {
    // Mapping a pattern again replaces its earlier target, class or selector alike.
    targets_[pattern] = Target{controllerClass, nullptr, {}};
}

void URLMap::fromURLToTargetSelector(const std::string& pattern, NSObject* target, const std::string& selector) {
    targets_[pattern] = Target{nullptr, WeakRef<NSObject>(target), selector};
}

Value URLMap::queryOfURL(const std::string& url) {
    Value query = Value::dictionary();
    const size_t mark = url.find('?');
    if (mark == std::string::npos) return query;
    // For "a?x=1#top", mark is 1 and the text is "x=1"; without '#', find gives npos and substr
    // takes the rest of the URL.
    const std::string text = url.substr(mark + 1, url.find('#', mark) - mark - 1);
    for (const std::string& pair : NSString::componentsSeparatedByString(text, "&")) {
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        // A key without '=' gets an empty value; a pair whose key or value fails to decode is
        // skipped, not stored.
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        auto decodedKey = NSString::stringByReplacingPercentEscapesUsingEncoding(key, NSUTF8StringEncoding);
        auto decodedValue = NSString::stringByReplacingPercentEscapesUsingEncoding(value, NSUTF8StringEncoding);
        if (decodedKey && decodedValue) query.dictionaryPtr()->set(*decodedKey, Value(*decodedValue));
    }
    return query;
}

std::shared_ptr<UIViewController> URLMap::viewControllerForURL(const std::string& url) const {
    const std::string bare = url.substr(0, url.find_first_of("?#"));
    auto found = targets_.find(bare);
    if (found == targets_.end()) found = targets_.find(kEveryURL);
    if (found == targets_.end()) return nullptr;
    const Target& target = found->second;
    if (target.controllerClass) {
        if (target.controllerClass->initializer(kNavigatorInitializer)) {
            Value args[] = {Value(url), queryOfURL(url)};
            return std::dynamic_pointer_cast<UIViewController>(
                target.controllerClass->createInstanceWithInitializer(kNavigatorInitializer, args));
        }
        return std::dynamic_pointer_cast<UIViewController>(target.controllerClass->createInstance());
    }
    auto object = target.target.lock();
    // A target that has gone, or does not respond to the selector, gives no controller.
    if (!object || !object->respondsToSelector(target.selector)) return nullptr;
    Value answer = object->performSelectorWithObject(target.selector, Value(url));
    return answer.objectAs<UIViewController>();
}
