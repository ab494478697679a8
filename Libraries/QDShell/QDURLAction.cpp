/*
 * Parses an action's URL text lazily and caches what it derives: the NSURL, the script selector
 * and arguments, and the action a launching URL stands for. Every query lookup goes through
 * queryParametersOfURL and getParameterValueWithNameParameters, so it takes a name's first value.
 * A launching URL's path becomes new URL text (an item, shop or search page on configured hosts, a
 * module-switch script URL, or the raw "_nav_url"), which then becomes a fresh action carrying
 * this one's target, style and source view.
 */
#include "Libraries/QDShell/QDURLAction.h"

#include <array>
#include <string_view>
#include <utility>

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDURLAction)

namespace {

constexpr std::string_view kScriptScheme = "script";
constexpr std::string_view kScriptPrefix = "script:";
constexpr std::string_view kLaunchingHost = "go";

struct LaunchingModulePath {
    std::string_view path;
    int module;
};

// The main screen's module numbers for the app-scheme paths (modules 0 and 11 have none).
constexpr std::array<LaunchingModulePath, 12> kLaunchingModulePaths = {{
    {"/my_shopping_cart", 2},
    {"/my_favorite/item", 3},
    {"/my_favorite/shop", 4},
    {"/my_orders/wait_buyer_payment", 5},
    {"/my_orders/wait_seller_delivery", 6},
    {"/my_orders/wait_buyer_confirmation", 7},
    {"/my_orders/succeeded", 8},
    {"/my_delivery_status", 9},
    {"/my_hollo", 10},
    {"/recharge/phone", 12},
    {"/recharge/qq", 13},
    {"/recharge/game", 14},
}};

// Nil when the name is missing or its first value is not text; for "?_target=a&_target=b" the
// answer is "a".
std::optional<std::string> firstQueryValue(const NSURL& url, std::string_view name) {
    Value value = QDURLAction::getParameterValueWithNameParameters(name, QDURLAction::queryParametersOfURL(url));
    if (!value.isString()) return std::nullopt;
    return value.stringValue();
}

// The launching URL text for a path of the app's schemes; nullopt for an unknown path.
std::optional<std::string> launchingURLTextForPath(const NSURL& url, std::string_view path) {
    if (path.empty()) return firstQueryValue(url, "_nav_url");
    if (path == "/item") {
        return "https://" + Configuration::stringForKeyPath("serviceClient.itemSiteHost") + "/item.htm?id=" +
               QueryString::stringForHttpRequest(firstQueryValue(url, "id").value_or(""));
    }
    if (path == "/shop") {
        // The id is escaped, so that it cannot leave the host part.
        return "https://shop" + QueryString::stringForHttpRequest(firstQueryValue(url, "id").value_or("")) + "." +
               Configuration::stringForKeyPath("hosts.siteDomain");
    }
    if (path == "/search") {
        // The whole query text is passed on as it appears in the URL.
        return "https://" + Configuration::stringForKeyPath("shell.searchHost") + "/search?" + url.query().value_or("");
    }
    for (const LaunchingModulePath& row : kLaunchingModulePaths) {
        if (row.path != path) continue;
        // For "/my_hollo", module 10 gives the arguments "[10,0]"; selector and arguments are each
        // escaped before they fill the format's two %@ slots.
        return NSString::stringWithFormat(
            QDURLAction::kModuleSwitchURLFormat, QueryString::stringForHttpRequest(QDURLAction::kModuleSwitchSelector),
            QueryString::stringForHttpRequest(NSString::stringWithFormat("[%d,0]", row.module)));
    }
    return std::nullopt;
}

}  // namespace

QDURLAction::QDURLAction(std::optional<std::string> urlPath, std::optional<std::string> target,
                         QDTransitionStyle transitionStyle, std::shared_ptr<UIView> sourceView)
    : target_(std::move(target)), transitionStyle_(transitionStyle), sourceView_(std::move(sourceView)) {
    // The path is set before the target and style below are derived, since both read URL(), which
    // parses urlPath_.
    if (urlPath) urlPath_ = SystemHelper::tmsURL(*urlPath);
    if (!target_ || target_->empty()) target_ = getTargetFromURL(URL());
    // Only -1 asks for the URL's style; a 0 passed in stays 0 even when the URL names a style.
    if (transitionStyle_ == -1) transitionStyle_ = getTransitionStyleFromURL(URL());
}

std::shared_ptr<QDURLAction> QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
    std::optional<std::string> urlPath, std::optional<std::string> target, QDTransitionStyle transitionStyle,
    std::shared_ptr<UIView> sourceView) {
    return std::make_shared<QDURLAction>(std::move(urlPath), std::move(target), transitionStyle, std::move(sourceView));
}

void QDURLAction::setUrlPath(std::optional<std::string> urlPath) {
    if (urlPath == urlPath_) return;
    urlPath_ = std::move(urlPath);
    URL_.reset();
    URLMade_ = false;
}

std::shared_ptr<NSURL> QDURLAction::URL() const {
    // URLMade_ tells a URL not yet made from one made as nullptr, so an unparsable text is tried
    // only once until setUrlPath clears it.
    if (!URLMade_) {
        URL_ = urlPath_ ? NSURL::URLWithString(*urlPath_) : nullptr;
        URLMade_ = true;
    }
    return URL_;
}

bool QDURLAction::isScriptAction() const {
    // No text at all counts as a script action; its scriptData is then empty.
    if (!urlPath_) return true;
    auto url = URL();
    if (url && url->scheme() == kScriptScheme) return true;
    // The prefix test catches "script:" texts that did not parse into a URL with that scheme.
    return NSString::hasPrefix(*urlPath_, kScriptPrefix);
}

const Dictionary& QDURLAction::scriptData() const {
    if (scriptData_) return *scriptData_;
    // The empty dictionary is stored before parsing, so a text that yields nothing is not parsed
    // again.
    scriptData_.emplace();
    if (!urlPath_) return *scriptData_;
    auto url = URL();
    if (url && url->scheme() == kScriptScheme) {
        if (auto selector = firstQueryValue(*url, "_selector")) scriptData_->set("selector", Value(*selector));
        if (auto arguments = firstQueryValue(*url, "_arguments")) {
            auto parsed = JSON::parse(*arguments);
            if (parsed.ok() && parsed->isArray()) scriptData_->set("arguments", *parsed);
        }
    } else if (NSString::hasPrefix(*urlPath_, kScriptPrefix)) {
        // The text after "script:" must be a JSON object; its other members are ignored.
        auto parsed = JSON::parse(std::string_view(*urlPath_).substr(kScriptPrefix.size()));
        if (parsed.ok() && parsed->isDictionary()) {
            Value selector = (*parsed)["selector"];
            if (selector.isString()) scriptData_->set("selector", selector);
            Value arguments = (*parsed)["arguments"];
            if (arguments.isArray()) scriptData_->set("arguments", arguments);
        }
    }
    return *scriptData_;
}

std::optional<std::string> QDURLAction::scriptActionSelector() const {
    const Value* selector = scriptData().find("selector");
    if (!selector || !selector->isString()) return std::nullopt;
    return selector->stringValue();
}

Value QDURLAction::scriptActionArguments() const {
    const Value* arguments = scriptData().find("arguments");
    return arguments && arguments->isArray() ? *arguments : Value();
}

bool QDURLAction::isLaunchingNavigationAction() const {
    auto url = URL();
    return url && (url->scheme() == "quenda" || url->scheme() == "zozivazo");
}

std::shared_ptr<QDURLAction> QDURLAction::launchingNavigationURLAction() const {
    // launchingActionMade_ keeps a nullptr answer cached as well.
    if (!launchingActionMade_) {
        launchingAction_ = makeLaunchingNavigationURLAction();
        launchingActionMade_ = true;
    }
    return launchingAction_;
}

std::shared_ptr<QDURLAction> QDURLAction::makeLaunchingNavigationURLAction() const {
    if (!isLaunchingNavigationAction()) return nullptr;
    auto url = URL();
    // The host is lowercased, so "GO" matches; the path is compared still percent-encoded.
    if (NSString::lowercaseString(url->host()) != kLaunchingHost) return nullptr;
    std::string_view path = url->percentEncodedPath();
    // One trailing slash is cut: "/my_hollo/" matches "/my_hollo", and "/" becomes the empty path.
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    auto text = launchingURLTextForPath(*url, path);
    // An empty text, such as an empty "_nav_url", gives no action.
    if (!text || text->empty()) return nullptr;
    auto newURL = NSURL::URLWithString(*text);
    if (!newURL) return nullptr;
    // The new action takes this one's target, style and source view; its constructor passes the
    // new text through tmsURL and fills an empty target from the new URL.
    auto action = std::make_shared<QDURLAction>(newURL->absoluteString(), target_, transitionStyle_, sourceView_);
    // A non-empty "_target" in the new URL overrides the inherited one, so a module switch always
    // lands on "_main".
    if (auto target = getTargetFromURL(newURL); target && !target->empty()) action->setTarget(target);
    return action;
}

std::optional<std::string> QDURLAction::getTargetFromURL(const std::shared_ptr<NSURL>& url) {
    if (!url) return std::nullopt;
    return firstQueryValue(*url, "_target");
}

QDTransitionStyle QDURLAction::getTransitionStyleFromURL(const std::shared_ptr<NSURL>& url) {
    if (!url) return 0;
    auto style = firstQueryValue(*url, "_transition_style");
    return style ? QDTransitionStyle(Value(*style).intValue()) : 0;
}

Value QDURLAction::getParameterValueWithNameParameters(std::string_view name, const Dictionary& parameters) {
    const Value* value = parameters.find(name);
    if (!value) return {};
    // Query values are arrays of a repeated name's values: {"id": ["5", "6"]} reads as "5", and an
    // empty array as nil.
    if (value->isArray()) return value->count() ? (*value)[size_t(0)] : Value();
    return *value;
}

Dictionary QDURLAction::queryParametersOfURL(const NSURL& url) {
    // Without a query every lookup finds nothing.
    if (!url.query()) return {};
    return NSURL::parseQuery(*url.query(), QDGlobal::globalObject()->defaultEncoding());
}
