// The global style sheet: named styles, colours and fonts that views ask for by
// name. A style sheet class registers a selector per style ("tradeGrayText", or
// "pageBackButton:" taking a control state) answering a Style; the shell installs
// its own sheet at start-up with setGlobalStyleSheet.
//
// styleWithSelector("name") performs "name" (or "name:" with the normal state);
// styleWithSelectorForState("name", state) performs "name:" with the state (or
// "name"). Unregistered names, and selectors that answer no style, give nothing.
// Styles are made afresh on every call.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class Style;

class StyleSheet : public NSObject {
    QD_CLASS(StyleSheet, NSObject)
public:
    StyleSheet() = default;

    // The installed sheet; a DefaultStyleSheet until one is installed.
    static std::shared_ptr<StyleSheet> globalStyleSheet();
    // nullptr goes back to a new default sheet.
    static void setGlobalStyleSheet(std::shared_ptr<StyleSheet> sheet);

    std::shared_ptr<Style> styleWithSelector(const std::string& selector);
    std::shared_ptr<Style> styleWithSelectorForState(const std::string& selector, unsigned state);
};
