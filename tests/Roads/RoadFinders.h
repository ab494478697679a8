// Finders the roads share beside the harness: the web page the user sees (the cashier's, say).
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/UIWindow.h"

namespace road_test {

// The first web view shown in the view or below it.
inline std::shared_ptr<UIWebView> webViewIn(const std::shared_ptr<UIView>& view) {
    if (view->isHidden()) return nullptr;
    if (auto web = std::dynamic_pointer_cast<UIWebView>(view)) return web;
    for (auto& sub : view->subviews())
        if (auto found = webViewIn(sub)) return found;
    return nullptr;
}

// The web page the user sees, frontmost window first.
inline std::shared_ptr<UIWebView> shownWebView() {
    auto windows = UIApplication::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto web = webViewIn(*it)) return web;
    return nullptr;
}

// Whether the page the user sees has loaded and holds the text.
inline bool webPageShows(const std::string& text) {
    auto web = shownWebView();
    return web && !web->isLoading() && web->pageHTML().find(text) != std::string::npos;
}

}  // namespace road_test
