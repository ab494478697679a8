// What a navigator makes for a URL: patterns mapped to view-controller classes or to a
// selector of a target. A pattern is "*" (every URL) or an exact URL without its query;
// an exact pattern wins over "*".
//
//   map.fromURLToViewControllerClass("qd://home", HomeScreen::staticClass());
//   map.fromURLToTargetSelector("*", this, "willOpenUrlPath:");  // answers a controller or nil
//
// A class is made by its registered "initWithNavigatorURL:query:" (the URL text and its
// query as a dictionary of decoded texts) when it has one, else plainly. A selector gets
// the URL text and answers the controller to show, or nil for none. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIViewController;

class URLMap {
public:
    static constexpr const char* kEveryURL = "*";
    static constexpr const char* kNavigatorInitializer = "initWithNavigatorURL:query:";

    void fromURLToViewControllerClass(const std::string& pattern, Class controllerClass);
    void fromURLToTargetSelector(const std::string& pattern, NSObject* target, const std::string& selector);
    void removeURL(const std::string& pattern) { targets_.erase(pattern); }

    // The controller for the URL; nil when nothing is mapped or the target answers none.
    std::shared_ptr<UIViewController> viewControllerForURL(const std::string& url) const;
    // The query of a URL as a dictionary of percent-decoded texts.
    static Value queryOfURL(const std::string& url);

private:
    struct Target {
        Class controllerClass = nullptr;
        WeakRef<NSObject> target;
        std::string selector;
    };
    std::map<std::string, Target> targets_;
};
