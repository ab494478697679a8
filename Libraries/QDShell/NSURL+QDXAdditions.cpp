/*
 * Maps a URL to the screen that shows it, and classifies URLs as item, shop, search or Quenda
 * pages. toViewController is the entry point: viewControllerForURL first tries host-based matching
 * in viewControllerForHost (item, then shop, then search), then falls back on the URL's scheme,
 * and any controller found is then given the URL's query string. Hosts come from Configuration key
 * paths and domain lists from QDPrefsHelper, and both are compared in lower case. Screens are made
 * by class name and cast to UIViewController, so anything else comes back as nullptr. The
 * remaining functions pull ids out of item and shop URLs and rebuild query strings for the global
 * search page and for external use, while a process-wide counter bounds URLs nested inside other
 * URLs.
 */
#include "Libraries/QDShell/NSURL+QDXAdditions.h"

#include <array>
#include <cctype>
#include <vector>

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/UIViewController+URLAdditions.h"
#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIViewController.h"

namespace NSURLQDXAdditions {

namespace {

// Hosts of the marketplace's item pages whose id stands in the query.
constexpr std::array<const char*, 5> kCommonItemHostKeys = {
    "serviceClient.itemSiteHost",  // the marketplace's item host
    "shell.mallItemHost",          // the mall's item host
    "shell.mallDetailHost",        // the mall's detail host
    "shell.detailHost",            // the marketplace's detail host
    "shell.itemLandingPageHost",   // the marketplace's item landing pages
};
// ".../item_detail-0db2-12345.jhtml"
constexpr const char* kWapAuctionHostKey = "serviceClient.mobileAuctionSiteHost";
// ".../i12345.htm", the marketplace's and the mall's
constexpr std::array<const char*, 2> kMobileItemHostKeys = {"shell.mobileItemHost", "shell.mallMobileItemHost"};
constexpr const char* kGroupBuyingHostKey = "shell.groupBuyingHost";
constexpr std::string_view kGroupBuyingItemPath = "/tg/home.htm";
constexpr const char* kShopHostKey = "shell.shopHost";
constexpr std::string_view kShopByNickPath = "/shop.htm";
constexpr const char* kMobileShopHostKey = "shell.mobileShopHost";
constexpr std::string_view kShopByIdPath = "/shop/shop_index.htm";
constexpr const char* kSiteDomainKey = "hosts.siteDomain";

constexpr const char* kItemDetailClass = "QDXItemDetailHomeController";
constexpr const char* kShopClass = "QDShopSplitViewController";
constexpr const char* kItemSearchClass = "QDItemSearchSplitViewController";
constexpr const char* kPageTableClass = "QDXPageTableViewController";
constexpr const char* kWebBrowserClass = "QDWebBroswerViewController";

enum class ItemHostKind { None, Common, WapAuction, Mobile };
enum class ShopURLKind { None, ByNick, ByShopId, ByNumberedHost };

std::string lower(std::string_view text) { return NSString::lowercaseString(text); }

// A configured host in lower case; empty when it is not configured (and then matches nothing).
std::string configuredHost(const char* keyPath) { return lower(Configuration::stringForKeyPath(keyPath)); }

// An unconfigured key yields an empty string, which is rejected here so that it never matches any
// host.
bool hostIsConfigured(const std::string& host, const char* keyPath) {
    std::string configured = configuredHost(keyPath);
    return !configured.empty() && host == configured;
}

std::string siteDomain() { return lower(Configuration::stringForKeyPath(kSiteDomainKey)); }

// Kinds are tried in a fixed order (common, WAP auction, mobile, group buying), so a host
// configured under several keys takes the first kind; the order also picks which id extractor
// itemId uses.
ItemHostKind itemHostKind(const NSURL& url) {
    const std::string bareHost = lower(url.host());
    if (bareHost.empty()) return ItemHostKind::None;
    // A host configured with its port (a site on a port of its own) matches only URLs on that port.
    const std::string hostWithPort = url.port() ? bareHost + ":" + std::to_string(*url.port()) : bareHost;
    // Each key is compared against both forms: a key configured as "h.com" matches "h.com" on any
    // port, while "h.com:8080" matches only URLs on port 8080.
    auto configured = [&](const char* key) { return hostIsConfigured(bareHost, key) || hostIsConfigured(hostWithPort, key); };
    for (const char* key : kCommonItemHostKeys)
        if (configured(key)) return ItemHostKind::Common;
    if (configured(kWapAuctionHostKey)) return ItemHostKind::WapAuction;
    for (const char* key : kMobileItemHostKeys)
        if (configured(key)) return ItemHostKind::Mobile;
    // Only the group-buying host also needs a path; the path is lower-cased first, so
    // "/TG/Home.htm" matches as well.
    if (configured(kGroupBuyingHostKey) && lower(url.path()) == kGroupBuyingItemPath) return ItemHostKind::Common;
    return ItemHostKind::None;
}

// Every character of the text literal in a regular expression.
std::string regexLiteral(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Escapes every ASCII character that is not a letter or digit, e.g. "example.com" becomes
        // "example\.com", so the domain's dots match only dots; bytes with the high bit set pass
        // through unescaped.
        if (!std::isalnum(static_cast<unsigned char>(c)) && !(static_cast<unsigned char>(c) & 0x80)) out += '\\';
        out += c;
    }
    return out;
}

// Matches "shop" plus digits, any number of ".m" labels, then the site domain: with domain
// "example.com", "shop123.example.com" and "shop123.m.example.com" match but "shopabc.example.com"
// does not. A pattern that fails to compile gives false.
bool matchesNumberedShopHost(const std::string& host) {
    const std::string domain = siteDomain();
    if (domain.empty() || !NSString::hasPrefix(host, "shop")) return false;
    auto expression =
        NSRegularExpression::regularExpressionWithPatternOptions("^shop[0-9]+(\\.m)*\\." + regexLiteral(domain) + "$");
    return expression.ok() && (*expression)->firstMatchInString(host).has_value();
}

// The nick and shop-id forms need both their configured host and their exact (lower-cased) path;
// the numbered-host form needs the host alone.
ShopURLKind shopURLKind(const NSURL& url) {
    const std::string host = lower(url.host());
    if (host.empty()) return ShopURLKind::None;
    const std::string path = lower(url.path());
    if (hostIsConfigured(host, kShopHostKey) && path == kShopByNickPath) return ShopURLKind::ByNick;
    if (hostIsConfigured(host, kMobileShopHostKey) && path == kShopByIdPath) return ShopURLKind::ByShopId;
    if (matchesNumberedShopHost(host)) return ShopURLKind::ByNumberedHost;
    return ShopURLKind::None;
}

// An absent list or an empty host is never listed; entries are lower-cased one by one, so the
// lists may hold mixed case.
bool hostIsListed(std::string_view host, const std::optional<std::vector<std::string>>& list) {
    if (!list || host.empty()) return false;
    const std::string lowered = lower(host);
    for (const std::string& entry : *list)
        if (lower(entry) == lowered) return true;
    return false;
}

// The first value of a query parameter when it is text, else nullopt.
std::optional<std::string> queryText(const NSURL& url, std::string_view name) {
    Value value = getParameterValueWithNameParameters(name, QDURLAction::queryParametersOfURL(url));
    // Values that are not text, including a missing parameter, give nullopt, so callers can tell
    // "absent" apart from an empty string.
    if (!value.isString()) return std::nullopt;
    return value.stringValue();
}

// Creates the class through the named one-argument initialiser with the argument as text; a failed
// creation or a result that is not a UIViewController gives nullptr.
std::shared_ptr<UIViewController> makeScreen(const char* className, std::string_view initializer,
                                             const std::string& argument) {
    Value args[] = {Value(argument)};
    auto made = NSObjectCreateByNameWithInitializer(className, initializer, args, UIViewController::staticClass());
    return std::dynamic_pointer_cast<UIViewController>(made);
}

std::shared_ptr<UIViewController> makeShopScreen() {
    return std::dynamic_pointer_cast<UIViewController>(
        NSObjectCreateByName(kShopClass, UIViewController::staticClass()));
}

// The class named by a "controller" URL's host, made with its declared initialiser or plainly.
std::shared_ptr<UIViewController> controllerForControllerURL(const NSURL& url) {
    Class cls = NSClassFromString(url.host());
    if (!cls || !cls->isSubclassOfClass(UIViewController::staticClass())) return nullptr;
    const Dictionary parameters = QDURLAction::queryParametersOfURL(url);
    Value selector = getParameterValueWithNameParameters("_initialSelector", parameters);
    std::shared_ptr<NSObject> made;
    // The initialiser is used only when the class declares it; otherwise the plain constructor
    // runs and "_initialArguments" is ignored.
    if (selector.isString() && cls->initializer(selector.stringValue())) {
        Array arguments;
        Value argumentsText = getParameterValueWithNameParameters("_initialArguments", parameters);
        if (argumentsText.isString()) {
            auto parsed = JSON::parse(argumentsText.stringValue());
            // Arguments must be a JSON array; unparsable text or any other JSON value leaves the
            // argument list empty instead of failing.
            if (parsed.ok() && parsed->isArray()) arguments = *parsed->arrayPtr();
        }
        made = cls->createInstanceWithInitializer(selector.stringValue(), arguments);
    } else {
        made = cls->createInstance();
    }
    return std::dynamic_pointer_cast<UIViewController>(made);
}

// How deep toViewController is nested (a URL inside a URL).
int& nestingDepth() {
    // One counter shared by every call in the process; it counts the toViewController calls
    // currently active, not URLs seen in total.
    static int depth = 0;
    return depth;
}

}  // namespace

std::shared_ptr<UIViewController> toViewController(const NSURL& url) {
    // Caps recursion through wrapping schemes whose "_nav_url" points at another wrapping URL;
    // past kMaxNestedURLs the whole lookup returns nullptr.
    if (nestingDepth() >= kMaxNestedURLs) return nullptr;
    // The increment and the decrement surround the only call that can recurse, and nothing returns
    // between them, so the counter goes back to its earlier value on each path.
    ++nestingDepth();
    auto controller = viewControllerForURL(url);
    if (controller) {
        const std::string query = url.query().value_or("");
        // Query values are applied as properties before the initial-query hook runs, so that hook
        // sees the properties already set.
        UIViewControllerURLAdditions::setPropertiesWithQueryString(*controller, query);
        UIViewControllerURLAdditions::initialWithQueryString(*controller, query);
    }
    --nestingDepth();
    return controller;
}

std::shared_ptr<UIViewController> viewControllerForURL(const NSURL& url) {
    // Host matching comes first, so an http item, shop or search page opens its native screen
    // instead of the web browser.
    if (auto controller = viewControllerForHost(url)) return controller;
    const std::string scheme = lower(url.scheme());
    if (scheme == "tablepage") {
        auto pageURL = changeSchemeWith(url, "http");
        return pageURL ? makeScreen(kPageTableClass, "initWithPageURL:", pageURL->absoluteString()) : nullptr;
    }
    if (scheme == "controller") return controllerForControllerURL(url);
    if (scheme == "quenda" || scheme == "zozivazo") {
        // These schemes only wrap another URL in "_nav_url"; the inner URL goes back through
        // toViewController, which counts the nesting and applies the inner URL's own query.
        auto inner = queryText(url, "_nav_url");
        auto innerURL = inner ? NSURL::URLWithString(*inner) : nullptr;
        return innerURL ? toViewController(*innerURL) : nullptr;
    }
    // Only plain "http" reaches the web browser; any other scheme, "https" included, gives
    // nullptr.
    if (scheme == "http") return makeScreen(kWebBrowserClass, "initWithURL:", url.absoluteString());
    return nullptr;
}

std::shared_ptr<UIViewController> viewControllerForHost(const NSURL& url) {
    if (isItemURL(url)) {
        auto id = itemId(url);
        // An item URL without a usable id is not an error; it falls through to the shop and search
        // checks below.
        if (id && !id->empty()) return makeScreen(kItemDetailClass, "initWithItemId:", *id);
    }
    switch (shopURLKind(url)) {
    case ShopURLKind::ByNick: return shopViewControllerForNick(url);
    case ShopURLKind::ByShopId: return shopViewControllerForShopId2(url);
    case ShopURLKind::ByNumberedHost: return shopViewControllerForShopId(url);
    case ShopURLKind::None: break;
    }
    // A host on both search lists gets the global search screen; a host on the supported list
    // alone gets the ordinary search screen.
    if (isSearchURL(url)) return isGlobalSearchURL(url) ? globalItemSearchViewController(url) : itemSearchViewController(url);
    return nullptr;
}

bool isItemURL(const NSURL& url) { return itemHostKind(url) != ItemHostKind::None; }

bool isShopURL(const NSURL& url) { return shopURLKind(url) != ShopURLKind::None; }

bool isSearchHost(const NSURL&, std::string_view host) {
    return hostIsListed(host, QDPrefsHelper::supportedSearchDomains());
}

bool isGlobalSearchHost(const NSURL&, std::string_view host) {
    return hostIsListed(host, QDPrefsHelper::globalSearchDomains());
}

bool isSearchURL(const NSURL& url) { return isSearchHost(url, url.host()); }

// A host counts as global only if it is also a supported search host; the global list alone is not
// enough.
bool isGlobalSearchURL(const NSURL& url) { return isSearchURL(url) && isGlobalSearchHost(url, url.host()); }

bool isQuendaURL(const NSURL& url) {
    auto suffixes = QDPrefsHelper::quendaDomainSuffixes();
    const std::string host = lower(url.host());
    if (!suffixes || host.empty()) return false;
    for (const std::string& suffix : *suffixes)
        if (!suffix.empty() && NSString::hasSuffix(host, lower(suffix))) return true;
    return false;
}

bool hasQuendaVozLevelDomain(const NSURL& url) {
    // True only for a Quenda host with exactly three dot-separated labels, e.g. "a.b.c", but not
    // "b.c" or "x.a.b.c".
    return isQuendaURL(url) && NSString::componentsSeparatedByString(url.host(), ".").size() == 3;
}

bool hasQuendaOfficialVozLevelDomain(const NSURL& url) {
    return hostIsListed(url.host(), QDPrefsHelper::quendaOfficialVozLevelDomains());
}

std::optional<std::string> itemId(const NSURL& url) {
    switch (itemHostKind(url)) {
    case ItemHostKind::None: return std::nullopt;
    case ItemHostKind::WapAuction: return itemIdForWapItem1(url);
    case ItemHostKind::Mobile: return itemIdForWapItem2(url);
    case ItemHostKind::Common: return itemIdForCommonItem(url);
    }
    return std::nullopt;
}

// The first non-empty text among "id", "item_id" and "item_num_id" wins, e.g. "?id=&item_id=42"
// gives "42".
std::optional<std::string> itemIdForCommonItem(const NSURL& url) {
    const Dictionary parameters = QDURLAction::queryParametersOfURL(url);
    for (std::string_view name : {"id", "item_id", "item_num_id"}) {
        Value value = getParameterValueWithNameParameters(name, parameters);
        if (value.isString() && !value.stringValue().empty()) return value.stringValue();
    }
    // When all three are empty or absent, an empty "item_num_id" still comes back as "", which
    // viewControllerForHost treats as having no id.
    Value last = getParameterValueWithNameParameters("item_num_id", parameters);
    return last.isString() ? std::optional<std::string>(last.stringValue()) : std::nullopt;
}

std::optional<std::string> itemIdForWapItem1(const NSURL& url) {
    // Uses the whole URL in lower case and the first ".jhtml", else the first ".htm"; the id is
    // the text after the last dash before it, e.g. "…/item_detail-0db2-12345.jhtml" gives "12345".
    const std::string text = lower(url.absoluteString());
    size_t suffix = text.find(".jhtml");
    if (suffix == std::string::npos) suffix = text.find(".htm");
    // A suffix at position 0 is rejected before "suffix - 1" is used as a search start, which
    // would otherwise wrap around.
    if (suffix == std::string::npos || suffix == 0) return std::nullopt;
    size_t dash = text.rfind('-', suffix - 1);
    if (dash == std::string::npos) return std::nullopt;
    return text.substr(dash + 1, suffix - dash - 1);
}

std::optional<std::string> itemIdForWapItem2(const NSURL& url) {
    // Unlike the WAP auction form, case is kept: the id is the text between the last lower-case
    // "i" before the first ".htm" and that ".htm", so "…/i12345.htm" gives "12345" and "…/i.htm"
    // gives nullopt.
    const std::string& text = url.absoluteString();
    size_t suffix = text.find(".htm");
    if (suffix == std::string::npos || suffix == 0) return std::nullopt;
    size_t mark = text.rfind('i', suffix - 1);
    if (mark == std::string::npos || mark + 1 == suffix) return std::nullopt;
    return text.substr(mark + 1, suffix - mark - 1);
}

std::shared_ptr<UIViewController> itemSearchViewController(const NSURL& url) {
    return makeScreen(kItemSearchClass, "initWithQueryUrl:", url.absoluteString());
}

std::string globalSearchQueryURL(const NSURL& url) {
    // Turning "#!" into "&" lets parameters after the hash mark be read as query parameters, e.g.
    // "?q=a#!ps=price" reads as "?q=a&ps=price"; if the joined text does not parse as a URL, the
    // original URL is used.
    const std::string text = NSString::stringByReplacingOccurrencesOfString(url.absoluteString(), "#!", "&");
    auto joined = NSURL::URLWithString(text);
    const NSURL& source = joined ? *joined : url;
    const Dictionary parsed = QDURLAction::queryParametersOfURL(source);

    // Each name with its first value, renamed and rewritten where the search page differs.
    Dictionary parameters;
    for (const auto& [name, values] : parsed) {
        Value value = getParameterValueWithNameParameters(name, parsed);
        // Renames for the search page: "catid" becomes "cat"; "ps" becomes "sort" with "price"
        // turned into "bid" and "biz" into "sale" (a leading "_" is kept, so "_price" gives
        // "_bid"), and an empty "ps" is kept under its own name.
        if (name == "catid") {
            parameters.set("cat", value);
        } else if (name == "ps") {
            const std::string order = value.asString().value_or("");
            std::string sort = order == "price" ? "bid" : order == "_price" ? "_bid" : order == "biz" ? "sale"
                             : order == "_biz" ? "_sale" : order;
            if (sort.empty()) parameters.set("ps", value);
            else parameters.set("sort", Value(sort));
        } else if (name == "reserve_price") {
            // A range such as "[10,200]" loses its brackets and is split on the comma into
            // start_price=10 and end_price=200; an empty or missing side is left out, so "[,200]"
            // sets only end_price.
            std::string range = value.asString().value_or("");
            range = NSString::stringByReplacingOccurrencesOfString(range, "[", "");
            range = NSString::stringByReplacingOccurrencesOfString(range, "]", "");
            auto pieces = NSString::componentsSeparatedByString(range, ",");
            std::string start = pieces.size() > 0 ? NSString::stringByTrimmingWhitespaceAndNewlines(pieces[0]) : "";
            std::string end = pieces.size() > 1 ? NSString::stringByTrimmingWhitespaceAndNewlines(pieces[1]) : "";
            if (!start.empty()) parameters.set("start_price", Value(start));
            if (!end.empty()) parameters.set("end_price", Value(end));
        } else if (!value.isNil()) {
            parameters.set(name, value);
        }
    }
    parameters.set("global", Value("1"));

    return URLStringWithQueryParameters(source, parameters);  // never empty: "global" is set
}

std::shared_ptr<UIViewController> globalItemSearchViewController(const NSURL& url) {
    return makeScreen(kItemSearchClass, "initWithQueryUrl:", globalSearchQueryURL(url));
}

std::shared_ptr<UIViewController> shopViewControllerForNick(const NSURL& url) {
    auto nick = queryText(url, "nick");
    if (!nick || nick->empty()) return nullptr;
    auto shop = makeShopScreen();
    if (!shop) return nullptr;
    shop->performSelectorWithObject("setSellerNick:", Value(*nick));
    if (auto title = queryText(url, "title"); title && !title->empty())
        shop->performSelectorWithObject("setTitle:", Value(*title));
    return shop;
}

// Strips "shop", then ".m.<domain>", then ".<domain>": "shop123.m.example.com" becomes
// "123.m.example.com" and then "123". The ".m." form must go first, or removing ".<domain>" would
// leave "123.m" as the id.
std::shared_ptr<UIViewController> shopViewControllerForShopId(const NSURL& url) {
    const std::string domain = siteDomain();
    std::string rest = NSString::stringByReplacingOccurrencesOfString(lower(url.host()), "shop", "");
    rest = NSString::stringByReplacingOccurrencesOfString(rest, ".m." + domain, "");
    rest = NSString::stringByReplacingOccurrencesOfString(rest, "." + domain, "");
    if (rest.empty()) return nullptr;
    auto shop = makeShopScreen();
    if (shop) shop->performSelectorWithObject("setShopId:", Value(rest));
    return shop;
}

std::shared_ptr<UIViewController> shopViewControllerForShopId2(const NSURL& url) {
    auto shopId = queryText(url, "shop_id");
    if (!shopId || shopId->empty()) return nullptr;
    auto shop = makeShopScreen();
    if (shop) shop->performSelectorWithObject("setShopId:", Value(*shopId));
    return shop;
}

std::optional<std::string> generalTarget(const NSURL& url) {
    // Item, shop and search URLs all share the "_voz" target; any other URL has none.
    if (isSearchURL(url) || isItemURL(url) || isShopURL(url)) return "_voz";
    return std::nullopt;
}

std::shared_ptr<NSURL> normalizeAsExternalURL(const NSURL& url) {
    // The URL is rebuilt from its own parsed query, so the result keeps scheme, host, port and
    // path but not the fragment.
    return NSURL::URLWithString(URLStringWithQueryParameters(url, externalQueryParameters(url)));
}

Dictionary externalQueryParameters(const NSURL& url) {
    Dictionary parameters;
    if (!url.query() || url.query()->empty()) return parameters;
    // The query's encoding is picked from UTF-8 and GB18030; 0 means neither was chosen, and UTF-8
    // is then used.
    NSStringEncoding encoding = NSStringAdditions::encodingForQueryStringEncodingCandidates(
        *url.query(), {NSUTF8StringEncoding, NSGB18030StringEncoding});
    if (encoding == 0) encoding = NSUTF8StringEncoding;
    const Dictionary parsed = NSURL::parseQuery(*url.query(), encoding);
    for (const auto& [name, values] : parsed) {
        Value value = getParameterValueWithNameParameters(name, parsed);
        // Names with no value keep their place with an empty string, so "?a&b=1" gives a="" and
        // b="1".
        parameters.set(name, value.isNil() ? Value("") : value);
    }
    return parameters;
}

std::string URLStringWithQueryParameters(const NSURL& url, const Dictionary& parameters) {
    std::string rebuilt = url.scheme() + "://" + url.host();
    if (url.port() && *url.port() != 80) rebuilt += ":" + std::to_string(*url.port());
    rebuilt += url.percentEncodedPath();
    // With no parameters no "?" is added, so the result has no query at all.
    if (!parameters.empty()) rebuilt += "?" + QueryString::queryStringFromParams(parameters);
    return rebuilt;
}

std::shared_ptr<NSURL> changeSchemeWith(const NSURL& url, std::string_view newScheme) {
    // Every occurrence of the old scheme followed by "://" is replaced, not only the leading one;
    // a result that does not parse as a URL gives nullptr.
    return NSURL::URLWithString(NSString::stringByReplacingOccurrencesOfString(
        url.absoluteString(), url.scheme() + "://", std::string(newScheme) + "://"));
}

Value getParameterValueWithNameParameters(std::string_view name, const Dictionary& parameters) {
    return QDURLAction::getParameterValueWithNameParameters(name, parameters);
}

}  // namespace NSURLQDXAdditions
