// What a URL shows and what kind of marketplace address it is.
//
// toViewController(url) makes the screen for a URL and lets its query configure it
// (UIViewControllerURLAdditions): the item page for item URLs, the shop screen for shop
// URLs, the item search for search URLs, a page table for "tablepage" URLs (loaded over
// "http"), the class named by the host of a "controller" URL, the page of "_nav_url" for
// the app's own schemes, and the in-app browser for any other "http" URL. Anything else,
// "https" included, has no screen (nullptr): the caller then leaves the URL to the web.
//
// Screens are made through the class registry by name, so a class that is not registered
// (or not a view controller) gives no screen:
//   QDXItemDetailHomeController  "initWithItemId:" (the id as text)
//   QDShopSplitViewController    plain, then "setSellerNick:", "setShopId:", "setTitle:" (texts)
//   QDItemSearchSplitViewController "initWithQueryUrl:" (the URL text)
//   QDXPageTableViewController   "initWithPageURL:" (the URL text)
//   QDWebBroswerViewController   "initWithURL:" (the URL text)
//   "controller" URLs: the host's class with the initialiser named by "_initialSelector" when
//   the class registers it ("_initialArguments", a JSON array, are its arguments), else plain.
//
// Hosts are compared in lower case with configured names (shell.* and the service client's
// item and auction hosts; the main domain hosts.siteDomain) and with the host lists of the
// stored app configuration (QDPrefsHelper): search, global-search, domain suffixes and
// official hosts. A numbered shop host is "shop<digits>" optionally followed by ".m", then a
// dot and the main domain, matched with every dot literal.
//
// A URL inside a URL ("_nav_url", "_controllers") is followed at most kMaxNestedURLs deep.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

class NSURL;
class UIViewController;

namespace NSURLQDXAdditions {

inline constexpr int kMaxNestedURLs = 8;

std::shared_ptr<UIViewController> toViewController(const NSURL& url);
std::shared_ptr<UIViewController> viewControllerForURL(const NSURL& url);
std::shared_ptr<UIViewController> viewControllerForHost(const NSURL& url);

bool isItemURL(const NSURL& url);
bool isShopURL(const NSURL& url);
bool isSearchURL(const NSURL& url);
bool isGlobalSearchURL(const NSURL& url);
bool isQuendaURL(const NSURL& url);
bool hasQuendaVozLevelDomain(const NSURL& url);
bool hasQuendaOfficialVozLevelDomain(const NSURL& url);
bool isSearchHost(const NSURL& url, std::string_view host);
bool isGlobalSearchHost(const NSURL& url, std::string_view host);

// nullopt for URLs that are no item URLs.
std::optional<std::string> itemId(const NSURL& url);
std::optional<std::string> itemIdForCommonItem(const NSURL& url);
std::optional<std::string> itemIdForWapItem1(const NSURL& url);
std::optional<std::string> itemIdForWapItem2(const NSURL& url);

std::shared_ptr<UIViewController> itemSearchViewController(const NSURL& url);
std::shared_ptr<UIViewController> globalItemSearchViewController(const NSURL& url);
std::shared_ptr<UIViewController> shopViewControllerForNick(const NSURL& url);
std::shared_ptr<UIViewController> shopViewControllerForShopId(const NSURL& url);
std::shared_ptr<UIViewController> shopViewControllerForShopId2(const NSURL& url);
// The URL a global search page is searched with: "#!" joins the query, "catid" is "cat",
// "ps" becomes "sort", "reserve_price" becomes "start_price" / "end_price", "global" is 1.
std::string globalSearchQueryURL(const NSURL& url);

// "_voz" for search, item and shop URLs, nil otherwise.
std::optional<std::string> generalTarget(const NSURL& url);
// The URL with its query decoded from UTF-8 or GB 18030 (whichever it is written in) and
// written again in UTF-8; port 80 and the fragment dropped. nullptr when it makes no URL.
std::shared_ptr<NSURL> normalizeAsExternalURL(const NSURL& url);
// The query's parameters decoded from UTF-8 or GB 18030 (whichever it is written in; UTF-8
// when neither fits), each name with its first value ("" for a name without one).
Dictionary externalQueryParameters(const NSURL& url);
// "<scheme>://<host>", ":<port>" unless the port is 80 or none, the path as written, then
// "?" and the parameters (escaped as UTF-8, reserved characters included) when there are
// any. The user part and the fragment are left out.
std::string URLStringWithQueryParameters(const NSURL& url, const Dictionary& parameters);
// The URL text with every "<scheme>://" replaced by "<newScheme>://".
std::shared_ptr<NSURL> changeSchemeWith(const NSURL& url, std::string_view newScheme);
Value getParameterValueWithNameParameters(std::string_view name, const Dictionary& parameters);

}  // namespace NSURLQDXAdditions
