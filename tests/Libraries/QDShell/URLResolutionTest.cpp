// From URL to screen: item, shop and search URLs of the configured hosts, page tables,
// "controller" URLs with their initialisers and properties, split screens from
// "_controllers", web pages, and the URL tests and rewrites the web pages use.
#include "NavigatorTestSupport.h"

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDXNavigator.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSString.h"

using namespace navigator_test;

namespace {

// Fixture whose helpers turn URL text into a screen through NSURLQDXAdditions::toViewController
// and add the text to every failure message, so a failing table row can be identified.
class URLResolutionTest : public NavigatorTest {
protected:
    // Returns null both when the URL maps to no screen and when the text does not parse; the
    // second case also fails the test, so only valid URL text should be passed here.
    std::shared_ptr<UIViewController> screenFor(const std::string& text) {
        auto url = NSURL::URLWithString(text);
        EXPECT_NE(url, nullptr) << text;
        return url ? NSURLQDXAdditions::toViewController(*url) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> screenOf(const std::string& text) {
        auto screen = screenFor(text);
        auto typed = std::dynamic_pointer_cast<T>(screen);
        EXPECT_NE(typed, nullptr) << text << " gave " << (screen ? screen->className() : "nil");
        return typed;
    }
    // Callers dereference the result directly, so the text must parse.
    std::shared_ptr<NSURL> url(const std::string& text) { return NSURL::URLWithString(text); }
};

// The parameters of a URL text (first values).
Dictionary queryOf(const std::string& text) {
    Dictionary out;
    auto url = NSURL::URLWithString(text);
    if (!url || !url->query()) return out;
    // The query is decoded as UTF-8, so expected values are compared as decoded text.
    for (const auto& [name, values] : NSURL::parseQuery(*url->query(), NSUTF8StringEncoding))
        out.set(name, values.count() ? values[size_t(0)] : Value());
    return out;
}

}  // namespace

// By these rows, the id is the first non-empty value among id, item_id and item_num_id
// ("id=&item_id=&item_num_id=3" gives "3", "id=4&item_id=40" gives "4"). On mobile hosts it comes
// from the path shape instead. Host matching ignores case, and the group-buying host counts only
// for its /tg/home.htm path.
TEST_F(URLResolutionTest, ItemURLsOfEveryHostKindOpenTheItemPageWithTheirId) {
    const std::pair<const char*, const char*> rows[] = {
        {"https://item.quenda.test/item.htm?id=1", "1"},
        {"https://ITEM.quenda.test/item.htm?item_id=2&id=", "2"},
        {"https://item.quendamall.test/item.htm?id=&item_id=&item_num_id=3", "3"},
        {"https://detail.quendamall.test/item.htm?id=4&item_id=40", "4"},
        {"https://detail.quenda.test/item.htm?id=5&id=50", "5"},
        {"https://auction1.quenda.test/x?item_num_id=6", "6"},
        {"https://a.m.quenda.test/p-12345.jhtml", "12345"},
        {"https://a.m.quenda.test/auction/item_detail-0db2-678.HTM", "678"},
        {"https://h5.m.quenda.test/i12345.htm", "12345"},
        {"https://detail.m.quendamall.test/item/i9.htm?x=1", "9"},
        {"https://tuan.quenda.test/tg/home.htm?id=7", "7"},
    };
    // Each row is checked four ways: the item test, the id, the "_voz" target and the id held by
    // the resolved item screen.
    for (const auto& [text, id] : rows) {
        EXPECT_TRUE(NSURLQDXAdditions::isItemURL(*url(text))) << text;
        EXPECT_EQ(NSURLQDXAdditions::itemId(*url(text)), id) << text;
        EXPECT_EQ(NSURLQDXAdditions::generalTarget(*url(text)), "_voz") << text;
        auto home = screenOf<QDXItemDetailHomeController>(text);
        if (home) EXPECT_EQ(home->itemId, id) << text;
    }
    // Not item pages: other paths of the group-buying host, other hosts, item hosts with no id.
    for (const char* text : {"https://tuan.quenda.test/tg/list.htm?id=7", "https://www.quenda.test/item.htm?id=1"}) {
        // These fail both the item test and the id lookup, so neither host nor path alone makes an
        // item URL.
        EXPECT_FALSE(NSURLQDXAdditions::isItemURL(*url(text))) << text;
        EXPECT_EQ(NSURLQDXAdditions::itemId(*url(text)), std::nullopt) << text;
    }
    // No query gives no id, but an item_num_id that is present and empty gives "". Absent and
    // empty are different results.
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("https://item.quenda.test/item.htm")), std::nullopt);
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("https://item.quenda.test/item.htm?item_num_id=")), "");
    // Path ids need their exact shape: "p12345" lacks the dash, "x.htm" lacks the leading i and
    // "i.htm" has no digits.
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("https://a.m.quenda.test/p12345.jhtml")), std::nullopt);
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("https://h5.m.quenda.test/x.htm")), std::nullopt);
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("https://h5.m.quenda.test/i.htm")), std::nullopt);

    // Without an id an item URL is a web page over http and nothing over https.
    auto browser = screenOf<QDWebBroswerViewController>("http://item.quenda.test/item.htm?x=1");
    // Over http, an item-host URL without an id falls through to a web browser screen that keeps
    // the URL unchanged.
    if (browser) EXPECT_EQ(browser->url, "http://item.quenda.test/item.htm?x=1");
    // The same URL over https gives no screen at all, not a browser.
    EXPECT_EQ(screenFor("https://item.quenda.test/item.htm?x=1"), nullptr);

    // A host configured with its port (a site on a port of its own) is an item host on that port only.
    Configuration::setOverride("serviceClient.itemSiteHost", Value("127.0.0.1:8123"));
    // The override value includes a port, so the port takes part in the match: 8123 is an item
    // host, while 8124 and the default port are not.
    EXPECT_EQ(NSURLQDXAdditions::itemId(*url("http://127.0.0.1:8123/item.htm?id=8")), "8");
    EXPECT_FALSE(NSURLQDXAdditions::isItemURL(*url("http://127.0.0.1:8124/item.htm?id=8")));
    EXPECT_FALSE(NSURLQDXAdditions::isItemURL(*url("http://127.0.0.1/item.htm?id=8")));
}

// Shop screens come from a nick on the shop host, a shop_id on the mobile shop host, or digits
// inside the host name.
TEST_F(URLResolutionTest, ShopURLs) {
    auto byNick = screenOf<QDShopSplitViewController>("https://shop.quenda.test/shop.htm?nick=n&title=t");
    if (byNick) {
        EXPECT_EQ(byNick->sellerNick, "n");
        // The title parameter becomes the screen title; without it the title is "".
        EXPECT_EQ(byNick->title(), "t");
    }
    // The path is matched ignoring case ("SHOP.htm"), and the percent-encoded nick is decoded to
    // the expected text.
    auto untitled = screenOf<QDShopSplitViewController>("https://shop.quenda.test/SHOP.htm?nick=%E5%BA%97");
    if (untitled) {
        EXPECT_EQ(untitled->sellerNick, "店");
        EXPECT_EQ(untitled->title(), "");
    }
    // An empty nick over https gives no screen, while a missing nick over http is handed to the
    // web browser.
    EXPECT_EQ(screenFor("https://shop.quenda.test/shop.htm?nick=&title=t"), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<QDWebBroswerViewController>(screenFor("http://shop.quenda.test/shop.htm")),
              nullptr)
        << "a shop page without nick is left to the web";

    // The mobile host takes shop_id as the id; an empty shop_id gives no screen.
    auto byId = screenOf<QDShopSplitViewController>("https://shop.m.quenda.test/shop/shop_index.htm?shop_id=9");
    if (byId) EXPECT_EQ(byId->shopId, "9");
    EXPECT_EQ(screenFor("https://shop.m.quenda.test/shop/shop_index.htm?shop_id="), nullptr);

    // Hosts shaped shop<digits> under the domain or its m. subdomain count as shops for either
    // scheme and any case; the digits become shopId, here "123".
    for (const char* text : {"https://shop123.quenda.test", "https://SHOP123.m.quenda.test/", "http://shop123.quenda.test/x"}) {
        EXPECT_TRUE(NSURLQDXAdditions::isShopURL(*url(text))) << text;
        auto shop = screenOf<QDShopSplitViewController>(text);
        if (shop) EXPECT_EQ(shop->shopId, "123") << text;
    }
    // Hosts that only match with every dot taken as any character are no shops.
    for (const char* text : {"https://shop123.quendaxtest", "https://shop123xquenda.test", "https://shop123.mxquenda.test",
                             "https://shop.quenda.test", "https://myshop123.quenda.test", "https://shop123.quenda.test.evil"}) {
        // Each host differs from the pattern only by a letter where a dot belongs, missing digits,
        // a prefix before "shop" or a suffix after the domain. The shop test, the target and the
        // resolver all reject it, so dots are matched literally and the whole host must match.
        EXPECT_FALSE(NSURLQDXAdditions::isShopURL(*url(text))) << text;
        EXPECT_EQ(NSURLQDXAdditions::generalTarget(*url(text)), std::nullopt) << text;
        EXPECT_EQ(screenFor(text), nullptr) << text;
    }
}

// A plain search host keeps its URL as queryUrl, while the global search host gets its query
// rewritten.
TEST_F(URLResolutionTest, SearchURLs) {
    auto plain = screenOf<QDItemSearchSplitViewController>("https://search.quenda.test/search?q=a&cat=1");
    if (plain) EXPECT_EQ(plain->queryUrl, "https://search.quenda.test/search?q=a&cat=1");
    // Host matching ignores case; the list host is a search host but not a global one, and the
    // mobile s. host is neither.
    EXPECT_TRUE(NSURLQDXAdditions::isSearchURL(*url("https://LIST.quenda.test/")));
    EXPECT_FALSE(NSURLQDXAdditions::isGlobalSearchURL(*url("https://list.quenda.test/")));
    EXPECT_FALSE(NSURLQDXAdditions::isSearchURL(*url("https://s.m.quenda.test/search")));

    // Port :80 is dropped from the rewritten origin even under https, :8080 is kept, and no port
    // stays as none.
    for (const auto& [port, origin] : {std::pair{":80", "https://global.search.quenda.test"},
                                       std::pair{":8080", "https://global.search.quenda.test:8080"},
                                       std::pair{"", "https://global.search.quenda.test"}}) {
        // The fragment after "#!" carries more parameters. Its page=2 is added, but its q does not
        // replace the q of the query (q is expected to keep the query's value).
        const std::string text = std::string("https://global.search.quenda.test") + port +
                                 "/search?q=%E9%9E%8B&ps=_price&catid=16&reserve_price=%5B10%2C%2020%5D#!page=2&q=x";
        // ASSERT guards the loop, so a rewrite is never checked on a URL that is not global.
        ASSERT_TRUE(NSURLQDXAdditions::isGlobalSearchURL(*url(text)));
        auto global = screenOf<QDItemSearchSplitViewController>(text);
        if (!global) continue;
        EXPECT_TRUE(NSString::hasPrefix(global->queryUrl, std::string(origin) + "/search?")) << global->queryUrl;
        // The rewrite turns ps into sort through a mapping, renames catid to cat, splits
        // reserve_price into start_price and end_price, adds global=1, and drops the original
        // names.
        Dictionary query = queryOf(global->queryUrl);
        EXPECT_EQ(query.get("q"), Value("鞋"));
        EXPECT_EQ(query.get("sort"), Value("_bid"));
        EXPECT_EQ(query.get("cat"), Value("16"));
        EXPECT_EQ(query.get("start_price"), Value("10"));
        EXPECT_EQ(query.get("end_price"), Value("20"));
        EXPECT_EQ(query.get("global"), Value("1"));
        EXPECT_EQ(query.get("page"), Value("2"));
        for (const char* gone : {"ps", "catid", "reserve_price"}) EXPECT_FALSE(query.contains(gone)) << gone;
    }
    // Sort mapping: price becomes bid and biz becomes sale, new is unchanged, and a leading
    // underscore is kept. A range with an empty lower bound gives only end_price, here 5.
    const std::pair<const char*, const char*> sorts[] = {{"price", "bid"}, {"biz", "sale"}, {"_biz", "_sale"}, {"new", "new"}};
    for (const auto& [ps, sort] : sorts) {
        Dictionary query = queryOf(NSURLQDXAdditions::globalSearchQueryURL(
            *url(std::string("https://g.search.quenda.test/s?ps=") + ps + "&reserve_price=%5B%2C5%5D")));
        EXPECT_EQ(query.get("sort"), Value(sort)) << ps;
        EXPECT_FALSE(query.contains("start_price"));
        EXPECT_EQ(query.get("end_price"), Value("5"));
    }
    // An empty ps is neither mapped nor removed: it stays as "" and produces no sort.
    Dictionary emptyOrder = queryOf(NSURLQDXAdditions::globalSearchQueryURL(*url("https://g.search.quenda.test/s?ps=")));
    EXPECT_EQ(emptyOrder.get("ps"), Value(""));
    EXPECT_FALSE(emptyOrder.contains("sort"));
}

TEST_F(URLResolutionTest, PageTablesControllerURLsAndTheAppSchemes) {
    auto page = screenOf<QDXPageTableViewController>("tablepage://h/p?q=1");
    // The tablepage scheme is replaced by http, and host, path and query are kept.
    if (page) EXPECT_EQ(page->pageURL, "http://h/p?q=1");

    // _initialSelector names an initialiser and _initialArguments holds its arguments as a JSON
    // array, here the name and then the count.
    auto made = screenOf<NavigatorTestScreen>(
        "controller://NavigatorTestScreen?_initialSelector=initWithName:count:&_initialArguments=%5B%22n%22%2C3%5D");
    if (made) {
        EXPECT_EQ(made->name, "n");
        EXPECT_EQ(made->count, 3);
    }
    // Without a declared initialiser the plain one makes it.
    for (const char* text : {"controller://NavigatorTestScreen", "controller://NavigatorTestScreen?_initialSelector=ping",
                             "controller://NavigatorTestScreen?_initialSelector=initWithName:count:&_initialArguments=7"}) {
        // No declared selector, or a selector that is no initialiser, gives name "plain". A
        // non-array argument list still makes a screen, but with an empty name.
        auto plain = screenOf<NavigatorTestScreen>(text);
        if (plain) EXPECT_EQ(plain->name, std::string(text).find("_initialArguments") != std::string::npos ? "" : "plain") << text;
    }
    // No screen: an initialiser that makes none, classes that are no screens, unknown classes.
    for (const char* text : {"controller://NavigatorTestScreen?_initialSelector=initWithNothing", "controller://QDURLAction",
                             "controller://QDXNavigator", "controller://NoSuchClass", "controller://UIView"})
        EXPECT_EQ(screenFor(text), nullptr) << text;

    // Properties from "_obj_properties": declared ones are set, unknown keys ignored.
    auto configured = screenOf<NavigatorTestScreen>(
        "controller://NavigatorTestScreen?_obj_properties=" +
        QueryString::stringForHttpRequest(R"({"title":"A","nope":1,"count":"12"})"));
    // Declared properties are set, and the JSON string "12" reaches the integer count as 12; the
    // unknown key "nope" is skipped without failing the screen.
    if (configured) {
        EXPECT_EQ(configured->title(), "A");
        EXPECT_EQ(configured->count, 12);
    }
    // A JSON array instead of an object sets no properties, but the screen is still made.
    auto notAnObject = screenOf<NavigatorTestScreen>("controller://NavigatorTestScreen?_obj_properties=%5B1%5D");
    if (notAnObject) EXPECT_EQ(notAnObject->title(), "");

    // A screen's own reading of its query.
    auto reading = screenOf<NavigatorQueryScreen>("controller://NavigatorQueryScreen?a=1&b=%20");
    // The screen receives the raw query, still percent-encoded ("%20" kept).
    if (reading) EXPECT_EQ(reading->query, "a=1&b=%20");

    // The app's schemes show the page of "_nav_url".
    auto nav = screenOf<QDXItemDetailHomeController>(
        "zozivazo://any?_nav_url=" + QueryString::stringForHttpRequest("https://item.quenda.test/item.htm?id=11"));
    // The app scheme resolves the percent-encoded _nav_url and shows the item screen for its id
    // 11.
    if (nav) EXPECT_EQ(nav->itemId, "11");
    // Without _nav_url the app scheme gives nothing, and mailto gives nothing either.
    EXPECT_EQ(screenFor("quenda://go"), nullptr);
    EXPECT_EQ(screenFor("mailto:a@quenda.test"), nullptr);
    // Calling the navigator directly avoids screenFor's parse check, so unparsable text can be
    // shown to yield null.
    EXPECT_EQ(QDXNavigator().viewControllerForURL("not a url"), nullptr);
}

TEST_F(URLResolutionTest, SplitScreensTakeTheirControllersFromTheQuery) {
    // Four entries: a plain screen, a screen with count 2 that is wrapped in a navigation
    // container, an unknown class and a bare number. By the checks below, the first two become
    // master and detail and the last two do not stop the split being built.
    const std::string controllers = R"([{"url":"controller://NavigatorTestScreen"},)"
                                    R"({"url":"controller://NavigatorTestScreen?_obj_properties=%7B%22count%22%3A2%7D",)"
                                    R"("with_navigation_container":true},)"
                                    R"({"url":"controller://NoSuchClass"},5])";
    auto split = screenOf<QDSplitViewController>("controller://QDSplitViewController?_controllers=" +
                                                 QueryString::stringForHttpRequest(controllers));
    ASSERT_NE(split, nullptr);
    auto master = std::dynamic_pointer_cast<NavigatorTestScreen>(split->masterViewController());
    ASSERT_NE(master, nullptr);
    // A count of 0 shows the master was made without properties.
    EXPECT_EQ(master->count, 0);
    auto detail = std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController());
    // with_navigation_container puts the screen under a QDNavigationController, so the screen with
    // count 2 is the stack's first controller.
    ASSERT_NE(detail, nullptr) << "wrapped in a navigation stack";
    auto detailRoot = std::dynamic_pointer_cast<NavigatorTestScreen>(detail->viewControllers().front());
    ASSERT_NE(detailRoot, nullptr);
    EXPECT_EQ(detailRoot->count, 2);

    // Without "_controllers", or with no array in it, the split stays as it is.
    auto untouched = screenOf<QDSplitViewController>("controller://QDSplitViewController?_controllers=%7B%7D");
    // An object in place of the array leaves the split without a master.
    if (untouched) EXPECT_EQ(untouched->masterViewController(), nullptr);
}

TEST_F(URLResolutionTest, URLTestsAndRewritesForWebPages) {
    // Each row gives the expected results of the site test, the voz-level test, the official
    // voz-level test and the general target for one URL.
    struct Row {
        const char* url;
        bool quenda, vozLevel, official;
        std::optional<std::string> target;
    };
    // By the rows, the bare domain with no subdomain is not a site URL, and a two-label subdomain
    // is a site URL but not voz-level. The mall domain is voz-level but not official, and only the
    // search and shop hosts get "_voz".
    const Row rows[] = {
        {"https://www.quenda.test/", true, true, true, std::nullopt},
        {"https://a.b.quenda.test/", true, false, false, std::nullopt},
        {"https://www.quendamall.test/", true, true, false, std::nullopt},
        {"https://search.quenda.test/s", true, true, true, "_voz"},
        {"https://shop5.quenda.test/", true, true, false, "_voz"},
        {"https://www.other.test/", false, false, false, std::nullopt},
        {"https://quenda.test/", false, false, false, std::nullopt},
    };
    for (const Row& row : rows) {
        auto u = url(row.url);
        EXPECT_EQ(NSURLQDXAdditions::isQuendaURL(*u), row.quenda) << row.url;
        EXPECT_EQ(NSURLQDXAdditions::hasQuendaVozLevelDomain(*u), row.vozLevel) << row.url;
        EXPECT_EQ(NSURLQDXAdditions::hasQuendaOfficialVozLevelDomain(*u), row.official) << row.url;
        EXPECT_EQ(NSURLQDXAdditions::generalTarget(*u), row.target) << row.url;
    }

    // A query written in GB 18030 reads as the same parameters as one written in UTF-8.
    auto fromGB = NSURLQDXAdditions::normalizeAsExternalURL(*url("http://s.quenda.test:80/p?q=%D6%D0%CE%C4&n=1#top"));
    auto fromUTF8 = NSURLQDXAdditions::normalizeAsExternalURL(*url("http://s.quenda.test/p?q=%E4%B8%AD%E6%96%87&n=1"));
    ASSERT_NE(fromGB, nullptr);
    ASSERT_NE(fromUTF8, nullptr);
    EXPECT_EQ(fromGB->absoluteString(), "http://s.quenda.test/p?q=%E4%B8%AD%E6%96%87&n=1");
    EXPECT_EQ(fromUTF8->absoluteString(), fromGB->absoluteString());
    // A non-default port is kept, and no path is added to a URL that has none.
    EXPECT_EQ(NSURLQDXAdditions::normalizeAsExternalURL(*url("https://s.quenda.test:8443"))->absoluteString(),
              "https://s.quenda.test:8443");

    // The scheme is replaced wherever it occurs in the text, including inside the query value u,
    // not only at the start.
    EXPECT_EQ(NSURLQDXAdditions::changeSchemeWith(*url("tablepage://h/p?u=tablepage://x"), "http")->absoluteString(),
              "http://h/p?u=http://x");

    // Without a stored configuration no host is a search host or the site's.
    QDPrefsHelper::setAppConfigurations(Value());
    // Once the stored configurations are cleared, the host lists are gone: the search host is
    // neither search nor site, and it resolves to no screen.
    EXPECT_FALSE(NSURLQDXAdditions::isSearchURL(*url("https://search.quenda.test/s")));
    EXPECT_FALSE(NSURLQDXAdditions::isQuendaURL(*url("https://www.quenda.test/")));
    EXPECT_EQ(screenFor("https://search.quenda.test/s"), nullptr);
}
