// The web hosts: the mobile search site, the web site (page and configuration
// documents, item and description pages, the web cashier, rate and logistics pages) and
// the picture host (each picture drawn on request as what it stands for).
#include <algorithm>
#include <functional>

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplacePictures.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

// Path prefix of the page documents on the web host. respondWeb matches request paths against it,
// and the rows built below put it after hostPort(Host::Web) in their tablepage URLs.
constexpr const char* kPageDirectory = "/go/rgn/quenda4ipad/";
// Upper bound for either side of a "_WxH" size suffix. A larger side, as in "_2000x100", makes
// pictureSize fall back to the default square.
constexpr int kMaxPictureSide = 1200;
// Side used for both width and height when the path has no usable size suffix, so "/pic/a.jpg" is
// drawn at 310x310.
constexpr int kDefaultPictureSide = 310;

// Works one char at a time and replaces only the five HTML-special characters, so other bytes,
// including each byte of a UTF-8 sequence, pass through unchanged. For example, "a<b" becomes
// "a&lt;b". It is used both for element text and for attribute values inside double quotes.
std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Only the title is escaped here; the body goes in as given, so every caller escapes the user or
// catalogue text it puts into the body. The status defaults to 200, and the content type always
// declares UTF-8.
TestHTTPResponse html(const std::string& title, const std::string& body, int status = 200) {
    return TestHTTPResponse::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlEscaped(title) +
                                      "</title></head><body>" + body + "</body></html>",
                                  status, "text/html; charset=utf-8");
}

// A one-line label of a layout, indented as the section headers of the bundled pages.
Value label(const std::string& text, const char* font, const char* color) {
    // The dictionary is keyed by the view's class name, as every layout in these documents is. The
    // width (696), height (36) and left margin (24) are fixed, so every header label built through
    // section() has the same size.
    return Value::dictionary({{"QDViewItem", Value::dictionary({{"_viewClass", Value("UILabel")},
                                                               {"text", Value(text)},
                                                               {"font", Value(font)},
                                                               {"textColor", Value(color)},
                                                               {"backgroundColor", Value("clear")},
                                                               {"_width", Value(696)},
                                                               {"_height", Value(36)},
                                                               {"_marginLeft", Value(24)}})}});
}

// A row of a page document: a picture, a title and a subtitle, opening a URL. A layout
// without a size takes the screen's, so the row says its own.
Value imageRow(const std::string& picture, const std::string& title, const std::string& subtitle, const std::string& url) {
    // Every row has the same fixed size (768 by 100) with an 80 by 80 picture and margins of 10.
    // The url argument is what the row opens when chosen, whether a tablepage, quenda item or
    // script URL.
    return Value::dictionary(
        {{"QDTableRow",
          Value::dictionary({{"_url", Value(url)},
                             {"_layout", Value::dictionary({{"QDImageLayout",
                                                             Value::dictionary({{"_width", Value(768)},
                                                                                {"_height", Value(100)},
                                                                                {"_imageURL", Value(picture)},
                                                                                {"_imageWidth", Value(80)},
                                                                                {"_imageHeight", Value(80)},
                                                                                {"_imageMarginLeft", Value(10)},
                                                                                {"_imageMarginVoz", Value(10)},
                                                                                {"_imageMarginBottom", Value(10)},
                                                                                {"_imageMarginRight", Value(10)},
                                                                                {"_title", Value(title)},
                                                                                {"_subtitle", Value(subtitle)}})}})}})}});
}

// The title is used twice: as the section's _title and as the text of the bold header label inside
// its liner layout. The rows must already be an array of row dictionaries such as imageRow
// returns.
Value section(const std::string& title, Value rows) {
    return Value::dictionary(
        {{"QDTableSection", Value::dictionary({{"_title", Value(title)},
                                               {"_headerLayout", Value::dictionary({{"QDLinerLayout", Value::dictionary(
                                                                                        {{"_width", Value(768)},
                                                                                         {"_height", Value(36)},
                                                                                         {"_orientation", Value(0)},
                                                                                         {"_gravity", Value(3)},
                                                                                         {"_viewItems", Value::array({label(title, "bold_17", "rgba_51,51,51,1")})}})}})},
                                               {"_rows", rows}})}});
}

// Root of the page documents built by portalPage, brandPage and categoryPage. The minimum version
// is fixed at "1.0", and the trackCode names the page, for example "Page_Home". albumPage and
// featuredCategoriesPage build their own roots instead.
Value pageTable(const std::string& title, const std::string& trackCode, Value sections) {
    return Value::dictionary({{"QDPageTable", Value::dictionary({{"_navigationTitle", Value(title)},
                                                                 {"_trackCode", Value(trackCode)},
                                                                 {"_minimumVersion", Value("1.0")},
                                                                 {"_backgroundColor", Value("white")},
                                                                 {"_sections", sections}})}});
}

// A text escaped to stand as one query value (URLs inside URLs).
std::string queryValue(const std::string& text) {
    // Reserved characters such as '&', '=' and '?' are percent-escaped as well, so an embedded URL
    // or JSON text cannot split the outer query into extra parameters.
    return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

// A screen of the portal made by name with its page URL.
std::string pageScreenURL(const char* className, const std::string& pageURL) {
    // The controller is named by the className argument, and its initial arguments are the JSON
    // array holding just the page URL, escaped as one query value. portalConfiguration and
    // featuredCategoriesPage use this to open QDXHomeViewController and
    // QDXFeaturedCategoriesViewController on pages of the web host.
    return std::string("controller://") + className + "?_initialSelector=initWithPageURL:&_initialArguments=" +
           queryValue(JSON::write(Value::array({Value(pageURL)})));
}

// The row of a featured category or subcategory: one button across the master column,
// marked orange when selected.
Value featuredRowLayout(const std::string& title, int height, const char* font, const char* colour, const char* ground) {
    // The lambda captures font by reference and builds a solid fill whose "next" style is the text
    // style. The same builder makes both the normal state "0" and state "4", so only the fill and
    // text colours differ between them.
    auto style = [&](const char* fill, const char* text) {
        return Value::dictionary({{"SolidFillStyle", Value::dictionary({{"color", Value(fill)},
                                                                        {"next", Value::dictionary({{"TextStyle", Value::dictionary(
                                                                                     {{"font", Value(font)}, {"color", Value(text)}})}})}})}});
    };
    // Interaction is disabled on the button itself, so a touch is left to the row that holds it.
    // Both states show the same title. State "0" takes the caller's ground and colour, while state
    // "4" always uses the fixed light-orange fill with orange text.
    Value button = Value::dictionary(
        {{"QDViewItem", Value::dictionary({{"_viewClass", Value("StyledButton")},
                                           {"_width", Value(256)},
                                           {"_height", Value(height)},
                                           {"userInteractionEnabled", Value(false)},
                                           {"buttonTitles", Value::dictionary({{"0", Value(title)}, {"4", Value(title)}})},
                                           {"buttonStyles", Value::dictionary({{"0", style(ground, colour)},
                                                                               {"4", style("rgba_255,240,228,1", "rgba_255,102,0,1")}})}})}});
    // The button is wrapped in a liner layout of its own size, 256 wide and as tall as the caller
    // asks: 50 for categories and 40 for shop subrows in featuredCategoriesPage.
    return Value::dictionary({{"QDLinerLayout", Value::dictionary({{"_width", Value(256)},
                                                                   {"_height", Value(height)},
                                                                   {"_viewItems", Value::array({button})}})}});
}

// The size asked for by a "_WxH" suffix before the extension, within bounds.
std::pair<int, int> pictureSize(const std::string& path) {
    // The last underscore starts the suffix. When there is none, 'x' is searched from the start of
    // the path, but that result is then ignored by the check below.
    auto underscore = path.rfind('_');
    auto x = path.find('x', underscore == std::string::npos ? 0 : underscore);
    // Both an underscore and a following 'x' are needed. Otherwise, as in "/icons/about.png", the
    // default size is returned.
    if (underscore != std::string::npos && x != std::string::npos) {
        // The width is the text between the underscore and the 'x'. integerOf is given a fallback
        // of 0, so a non-number yields 0 and fails the bounds check. For "/pic/12_0_160x160.jpg"
        // the last underscore is the one before "160x160", so w is 160.
        int w = int(integerOf(Value(path.substr(underscore + 1, x - underscore - 1)), 0));
        // The height ends at the first dot after the 'x', or at the end of the path when there is
        // no extension. "_160x160.jpg" gives 160, and "_80x60" gives 60.
        auto dot = path.find('.', x);
        int h = int(integerOf(Value(path.substr(x + 1, dot == std::string::npos ? std::string::npos : dot - x - 1)), 0));
        // Both sides must lie in 1..1200. "_0x50" or "_1300x10" falls through to the default
        // square instead of being clamped.
        if (w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide) return {w, h};
    }
    // Paths without a valid suffix, including every icon, avatar and module path that has none,
    // are drawn at 310x310.
    return {kDefaultPictureSide, kDefaultPictureSide};
}

}  // namespace

// The markup is built in three parts: the escaped description as one paragraph, then a property
// table only when the item has properties, then one 310-pixel-wide picture per picture index. The
// item description page in respondWeb appends this after the title and price.
std::string LocalMarketplace::descriptionMarkup(const std::string& itemId, const Value& item) const {
    std::string markup = "<p>" + htmlEscaped(textOf(item["description"])) + "</p>";
    // The item's properties as sellers lay them out: a table with a style sheet of its own.
    const Value properties = item["properties"];
    // The table and its own style sheet are emitted only when "properties" is a non-empty list, so
    // an item without properties gets no empty table header.
    if (!listOf(properties).empty()) {
        markup +=
            "<style>table.props{border-collapse:collapse;width:310px;margin:8px 0;font-size:14px}"
            "table.props th{background:#f60;color:#fff;text-align:left;padding:4px 8px}"
            "table.props td{border:1px solid #ddd;padding:4px 8px}"
            "table.props td.name{background:#fff3e8;color:#963;width:30%}</style>"
            "<table class=\"props\"><tr><th colspan=\"2\">宝贝详情</th></tr>";
        // Each property is read as a pair: index 0 is the name cell and index 1 is the value cell.
        // Both are escaped because they come from catalogue text.
        for (const Value& pair : listOf(properties))
            markup += "<tr><td class=\"name\">" + htmlEscaped(textOf(pair[0])) + "</td><td>" + htmlEscaped(textOf(pair[1])) +
                      "</td></tr>";
        markup += "</table>";
    }
    // At least one picture is always emitted, even when pictureCount is 0, negative or missing. A
    // count of 3 emits pictureURL(itemId, 0), (itemId, 1) and (itemId, 2).
    for (int i = 0; i < std::max<int64_t>(1, integerOf(item["pictureCount"], 1)); ++i)
        markup += "<img src=\"" + pictureURL(itemId, i) + "\" width=\"310\">";
    return markup;
}

// ---------------------------------------------------------------- search site

TestHTTPResponse LocalMarketplace::respondSearch(const TestHTTPRequest& request) {
    // All of the search host's routes share one parse of the query parameters and one run of
    // searchItems. Each route then only shapes the answer differently.
    auto query = parametersOf(request);
    // The count check comes first, so a missing key gives an empty string without adding an entry
    // to the parsed map.
    auto get = [&](const char* key) { return query.count(key) ? query[key] : std::string(); };
    // "catmap" is preferred; "_catmap" is read only when "catmap" is missing or empty.
    std::string catmap = get("catmap").empty() ? get("_catmap") : get("catmap");
    SearchFilters filters;
    filters.location = get("loc");
    // Only the value "2" turns the free-shipping filter on. Any other value, or none, leaves it
    // off.
    filters.freeShipping = get("shipping") == "2";
    filters.lowestPrice = integerOf(Value(get("start_price")));
    filters.highestPrice = integerOf(Value(get("end_price")));
    auto found = searchItems(get("q"), catmap, get("nick"), get("sort"), filters);
    // The page size defaults to 10 and the page number to 1 when missing or not numeric.
    int64_t size = integerOf(Value(get("n")), 10), page = integerOf(Value(get("page")), 1);
    // A size outside 1..100 is reset to 10 rather than clamped, so n=500 serves 10 items. A page
    // of 0 or below becomes the first page.
    if (size <= 0 || size > 100) size = 10;
    if (page <= 0) page = 1;
    Value items = Value::array();
    // Slicing starts at (page - 1) * size. With page 3 and size 10 that is indices 20..29. A page
    // past the end yields an empty array, while totalResults still reports the full count.
    for (size_t i = size_t((page - 1) * size); i < found.size() && items.count() < size_t(size); ++i)
        items.addObject(wapItem(found[i]));
    // totalResults is the count of every match, given as a string, not the number of items on this
    // page.
    if (request.path == "/search.htm")
        return jsonAnswer(Value::dictionary({{"totalResults", Value(std::to_string(found.size()))}, {"itemsArray", items}}));
    // The client route adds a category panel built from the catalogue's categories, next to the
    // same page of items.
    if (request.path == "/client/search.do") {
        Value categories = Value::array();
        // The categories of the items found, as the category panel lists them.
        for (const Value& c : listOf(catalogue_["categories"])) {
            // A category is listed only if at least one found item carries its cid. The
            // catalogue's order of categories is kept, and categories without hits are left out.
            bool holds = std::any_of(found.begin(), found.end(), [&](const Value& item) { return item["cid"] == c["cid"]; });
            if (holds) categories.addObject(Value::dictionary({{"categoryId", c["cid"]}, {"name", c["name"]}}));
        }
        // The same category list fills both categoryList and navCatList. The category-map fields
        // are sent empty.
        return jsonAnswer(Value::dictionary(
            {{"totalResults", Value(std::to_string(found.size()))},
             {"itemsArray", items},
             {"data", Value::dictionary({{"navType", Value("1")},
                                         {"categoryList", categories},
                                         {"navCatList", categories},
                                         {"leftCatMapCatetoryList", Value::array()},
                                         {"navChidCatMap", Value::dictionary()}})}}));
    }
    // Suggestions for "/sug" are answered by respondSuggestions with the original request. The
    // search filters computed above are not used for this route.
    if (request.path == "/sug") return respondSuggestions(request);
    // Hot words are filtered by plain substring match on q. An empty q returns every hot word in
    // catalogue order.
    if (request.path == "/suggest.htm") {
        Value words = Value::array();
        for (const Value& word : listOf(catalogue_["hotWords"]))
            if (get("q").empty() || textOf(word).find(get("q")) != std::string::npos) words.addObject(word);
        return jsonAnswer(Value::dictionary({{"result", words}}));
    }
    // Any other path on the search host gets a plain-text 404.
    return TestHTTPResponse::text("not found", 404);
}

// ---------------------------------------------------------------- mobile site

// The mobile site's hot-search page: the catalogue's hot words, the search guide's suggestions.
TestHTTPResponse LocalMarketplace::respondMobileSite(const TestHTTPRequest& request) {
    // Only the hot-search page is served on this host; every other path gets a 404.
    if (request.path != "/go/rgn/mobile/iphone_hotsearch.html") return TestHTTPResponse::text("not found", 404);
    Value list = Value::array();
    // Each hot word is wrapped as {"key": word}, the same shape the group-buy city list in
    // respondWeb uses.
    for (const Value& word : listOf(catalogue_["hotWords"])) list.addObject(Value::dictionary({{"key", word}}));
    return jsonAnswer(Value::dictionary({{"data", Value::dictionary({{"searchList", list}})}}));
}

// ---------------------------------------------------------------- page documents

Value LocalMarketplace::portalPage() const {
    // Sections are added in a fixed order: modules, hot categories, limited-time discounts,
    // today's group buys, then the "more" rows. A section is still added when it has no rows.
    Value sections = Value::array();
    Value modules = Value::array();
    for (const auto& entry : moduleEntries()) modules.addObject(imageRow(entry.picture, entry.title, entry.subtitle, entry.url));
    sections.addObject(section(kModulesSectionTitle, modules));
    Value categoryRows = Value::array();
    // One row per catalogue category. Its picture is the first picture of the category's first
    // item in catalogue order.
    for (const Value& c : listOf(catalogue_["categories"])) {
        std::string cid = textOf(c["cid"]);
        std::string firstItem;
        for (const Value& item : listOf(catalogue_["items"]))
            if (textOf(item["cid"]) == cid && firstItem.empty()) firstItem = textOf(item["itemId"]);
        // The row opens the category page document on the web host through the tablepage scheme,
        // with the cid as its only query value.
        categoryRows.addObject(imageRow(pictureURL(firstItem, 0) , textOf(c["name"]), "逛逛" + textOf(c["name"]),
                                        "tablepage://" + hostPort(Host::Web) + kPageDirectory + "category.php?cid=" + cid));
    }
    sections.addObject(section("热门类目", categoryRows));
    Value featured = Value::array();
    int n = 0;
    for (const Value& item : listOf(catalogue_["items"])) {
        // A group-buy item is sold at the group's price alone: it is listed under 今日团购.
        if (!item["promotion"].isDictionary() || item["swarm"].isDictionary() || n++ >= 6) continue;
        std::string id = textOf(item["itemId"]);
        // The subtitle shows the price from MarketplaceMethods::sellingPrice, formatted by yuan,
        // followed by the promotion's name.
        featured.addObject(imageRow(pictureURL(id, 0), textOf(item["title"]),
                                    "¥" + yuan(MarketplaceMethods::sellingPrice(item)) + "  " + textOf(item["promotion"]["name"]),
                                    "quenda://go/item?id=" + id));
    }
    sections.addObject(section("限时折扣", featured));
    Value swarm = Value::array();
    // Every item that swarmItems returns gets a row labelled with its group price. The row opens
    // the item through the quenda item URL, as the discount rows do.
    for (auto& item : MarketplaceMethods::swarmItems(*this, "", "*"))
        swarm.addObject(imageRow(pictureURL(textOf(item["itemId"]), 0), textOf(item["title"]),
                                 "团购价 ¥" + yuan(MarketplaceMethods::sellingPrice(item)),
                                 "quenda://go/item?id=" + textOf(item["itemId"])));
    sections.addObject(section("今日团购", swarm));
    // The last section reuses moreRows, so the about and feedback entries appear at the end of the
    // home page.
    sections.addObject(section("更多", moreRows()));
    // The finished sections are wrapped as the home page document, tracked as "Page_Home".
    return pageTable("首页", "Page_Home", sections);
}

// About (with the legal pages and clearing the cache) and feedback, through the main
// screen's script actions.
Value LocalMarketplace::moreRows() const {
    // The script URL calls the given selector on the "_main" target, so the main screen shows the
    // about or feedback screen itself.
    auto scriptURL = [](const char* selector) {
        return std::string("script://switch_function?_selector=") + selector + "&_target=_main";
    };
    // Both icons live on the picture host, where pictureSubject maps "/icons/about.png" and
    // "/icons/feedback.png" to their own figures.
    const std::string icons = origin(Host::Pictures) + "/icons/";
    // Exactly two rows are returned, about first and then feedback. portalPage and other callers
    // place them as given.
    return Value::array({imageRow(icons + "about.png", kAboutRowTitle, "版本信息、版权信息、软件许可使用协议与清除缓存",
                                  scriptURL("showAboutInfo")),
                         imageRow(icons + "feedback.png", kFeedbackRowTitle, "用的不爽，说两句", scriptURL("showFeedback"))});
}

// One row per shop in catalogue order, with the picture of the shop's first item. Each row opens
// category.php with an empty cid and the shop id, which categoryPage titles with the shop's name.
Value LocalMarketplace::brandPage() const {
    Value rows = Value::array();
    for (const Value& shop : listOf(catalogue_["shops"])) {
        const std::string shopId = textOf(shop["shopId"]);
        std::string firstItem;
        for (const Value& item : listOf(catalogue_["items"]))
            if (textOf(item["shopId"]) == shopId && firstItem.empty()) firstItem = textOf(item["itemId"]);
        rows.addObject(imageRow(pictureURL(firstItem, 0), textOf(shop["title"]), "掌柜 " + textOf(shop["sellerNick"]),
                                "tablepage://" + hostPort(Host::Web) + kPageDirectory + "category.php?cid=&shop=" + shopId));
    }
    return pageTable("品牌地图", "Page_BrandMap", Value::array({section("品牌", rows)}));
}

bool LocalMarketplace::shopSellsInCategory(const std::string& shopId, const std::string& cid) const {
    // This is a linear scan of every catalogue item that stops at the first item matching both the
    // category and the shop. featuredCategoriesPage calls it once per shop in each category.
    for (const Value& item : listOf(catalogue_["items"]))
        if (textOf(item["cid"]) == cid && textOf(item["shopId"]) == shopId) return true;
    return false;
}

// The page name is resolved in steps, each one overriding the last: the default, then the
// catalogue category with this cid, then the shop's title (only when cid is empty), then a
// matching page category.
Value LocalMarketplace::categoryPage(const std::string& cid, const std::string& shopId, const std::string& order) const {
    Value rows = Value::array();
    std::string name = "类目";
    // The loop does not stop early, so if several categories share a cid, the last one's name is
    // used.
    for (const Value& c : listOf(catalogue_["categories"]))
        if (textOf(c["cid"]) == cid) name = textOf(c["name"]);
    // A brand's page (a shop across every category) is titled with the brand.
    if (cid.empty() && !shopId.empty())
        if (Value shop = shopOf(shopId); !shop.isNil()) name = textOf(shop["title"]);
    // The site's own ids ("1", "1-1", ...: the application's built-in home and featured categories
    // name them) stand for goods of a catalogue category, picked by their titles' words, or the group buys.
    Value pageCategory;
    // Page categories are looked up only for a non-empty cid. When several share an id, the last
    // one wins.
    for (const Value& c : listOf(catalogue_["pageCategories"]))
        if (!cid.empty() && textOf(c["id"]) == cid) pageCategory = c;
    if (!pageCategory.isNil()) name = textOf(pageCategory["name"]);
    // A page category marked groupBuys admits only group-buy items. Otherwise it may restrict
    // items to one cid, and it may require any of its words to appear in the title. With no words,
    // every item of that cid qualifies.
    auto inPageCategory = [&](const Value& item) {
        if (pageCategory["groupBuys"].boolValue()) return item["swarm"].isDictionary();
        if (!pageCategory["cid"].isNil() && textOf(item["cid"]) != textOf(pageCategory["cid"])) return false;
        const auto& words = listOf(pageCategory["words"]);
        return words.empty() || std::any_of(words.begin(), words.end(), [&](const Value& word) {
                   return textOf(item["title"]).find(textOf(word)) != std::string::npos;
               });
    };
    std::vector<Value> items;
    for (const Value& item : listOf(catalogue_["items"])) {
        // When a page category matched, it alone decides membership. Otherwise an empty cid admits
        // every item, and a non-empty cid admits only items with that cid.
        if (!pageCategory.isNil() ? !inPageCategory(item) : !cid.empty() && textOf(item["cid"]) != cid) continue;
        // The shop filter applies on top of the category filter, so "cid=12&shop=7" lists only
        // shop 7's items in category 12.
        if (!shopId.empty() && textOf(item["shopId"]) != shopId) continue;
        items.push_back(item);
    }
    // Prices as the item's page sells it: a group buy's, else a promotion's while it runs.
    auto by = [](const std::function<int64_t(const Value&)>& key, bool up) {
        // The comparator compares key values in ascending order when up is true and descending
        // otherwise. It copies the key function so that it remains usable inside stable_sort.
        return [key, up](const Value& a, const Value& b) { return up ? key(a) < key(b) : key(a) > key(b); };
    };
    // Items without a soldCount rank by whatever integerOf gives for a missing value.
    auto sold = [](const Value& item) { return integerOf(item["soldCount"]); };
    // Order "8" sorts by selling price from low to high, "7" from high to low, and "3" by most
    // sold. Any other order keeps catalogue order, and stable_sort keeps catalogue order among
    // ties.
    if (order == "8") std::stable_sort(items.begin(), items.end(), by(MarketplaceMethods::sellingPrice, true));
    else if (order == "7") std::stable_sort(items.begin(), items.end(), by(MarketplaceMethods::sellingPrice, false));
    else if (order == "3") std::stable_sort(items.begin(), items.end(), by(sold, false));
    for (const Value& item : items) {
        std::string id = textOf(item["itemId"]);
        // The price is the one the item page sells at. The suffix marks a group buy, or else the
        // running promotion's name, and the sold count follows.
        std::string price = "¥" + yuan(MarketplaceMethods::sellingPrice(item));
        if (item["swarm"].isDictionary()) price += "  团购价";
        else if (item["promotion"].isDictionary()) price += "  " + textOf(item["promotion"]["name"]);
        rows.addObject(imageRow(pictureURL(id, 0), textOf(item["title"]), price + "  已售" + textOf(item["soldCount"]) + "件",
                                "quenda://go/item?id=" + id));
    }
    // The resolved name serves both as the page's navigation title and as its single section's
    // title.
    return pageTable(name, "Page_Category", Value::array({section(name, rows)}));
}

// This document holds "{$...$}" placeholder strings instead of values, so it does not depend on
// the catalogue. The "/album/items.json" route answers with "title" and "sections" keys, which
// match the names in those placeholders.
Value LocalMarketplace::albumPage() {
    return Value::dictionary({{"QDPageTable", Value::dictionary({{"_dataURL", Value("{$dataURL@initial$}")},
                                                                 {"_navigationTitle", Value("{$title$}")},
                                                                 {"_trackCode", Value("Page_CategoryAlbum")},
                                                                 {"_minimumVersion", Value("1.0")},
                                                                 {"_backgroundColor", Value("white")},
                                                                 {"_sections", Value("{$sections$}")}})}});
}

Value LocalMarketplace::featuredCategoriesPage() const {
    // Category and subcategory rows open tablepage URLs into the page directory, while the home
    // row opens a controller URL built by pageScreenURL.
    const std::string pages = "tablepage://" + hostPort(Host::Web) + kPageDirectory;
    // Each row is keyed by its class name, the featured category row or subcategory row, and
    // carries the id, the URL to open and the button layout.
    auto row = [](const char* cls, const std::string& id, const std::string& url, Value layout) {
        return Value::dictionary({{cls, Value::dictionary({{"_categoryId", Value(id)}, {"_url", Value(url)}, {"_layout", layout}})}});
    };
    // The first row, with id "home", always comes first. It opens the home page screen over plain
    // http through pageScreenURL rather than through a tablepage URL.
    Value rows = Value::array({row("QDXFeaturedCategoryRow", "home", pageScreenURL("QDXHomeViewController", origin(Host::Web) + kPageDirectory + "home.php"),
                                   featuredRowLayout("首页推荐", 50, "bold_17", "rgba_51,51,51,1", "white"))});
    // Each category row is 50 tall in bold dark text, and its shop subrows are 40 tall in a grey
    // style.
    for (const Value& c : listOf(catalogue_["categories"])) {
        const std::string cid = textOf(c["cid"]);
        Value category = row("QDXFeaturedCategoryRow", cid, pages + "category.php?cid=" + cid,
                             featuredRowLayout(textOf(c["name"]), 50, "bold_17", "rgba_51,51,51,1", "white"));
        // Its subcategories: the shops that sell in it.
        Value subrows = Value::array();
        for (const Value& shop : listOf(catalogue_["shops"])) {
            const std::string shopId = textOf(shop["shopId"]);
            // A subrow's id joins the category and shop ids with a dash, so category 12 sold by
            // shop 7 gives "12-7". Its URL filters category.php by both ids.
            if (shopSellsInCategory(shopId, cid))
                subrows.addObject(row("QDXFeaturedSubCategoryRow", cid + "-" + shopId,
                                      pages + "category.php?cid=" + cid + "&shop=" + shopId,
                                      featuredRowLayout(textOf(shop["title"]), 40, "15", "rgba_102,102,102,1", "rgba_248,248,248,1")));
        }
        // _subrows is set on every category row, so a category that no shop sells in still carries
        // an empty subrow list.
        category["QDXFeaturedCategoryRow"].setObjectForKey(subrows, "_subrows");
        rows.addObject(category);
    }
    // The root has one untitled section holding every row, and unlike pageTable it sets no minimum
    // version.
    return Value::dictionary({{"QDPageTable", Value::dictionary({{"_navigationTitle", Value("精选类目")},
                                                                 {"_trackCode", Value("Page_FeaturedCategories")},
                                                                 {"_backgroundColor", Value("white")},
                                                                 {"_sections", Value::array({Value::dictionary(
                                                                     {{"QDTableSection", Value::dictionary({{"_rows", rows}})}})})}})}});
}

// ---------------------------------------------------------------- the cashier's payments

namespace {
// Who a flight order is paid to.
constexpr const char* kFlightSeller = "趣达机票";
// The hidden field that names one rendering of the cashier's form.
constexpr const char* kCashierFormToken = "form_token";

// Where a trade stands, as the cashier says it beside a trade it does not (or no longer) take.
std::string cashierTradeState(const std::string& status) {
    // Any status not named here, including one the cashier has never seen, is shown as closed. The
    // cashier pages test the "已付款" prefix to decide whether a trade counts as paid, and four of
    // the named states start with it.
    if (status == "WAIT_BUYER_PAY") return "等待付款";
    if (status == LocalMarketplace::kInsurancePaid) return "已付款";
    if (status == "WAIT_SELLER_SEND_GOODS") return "已付款，等待卖家发货";
    if (status == "WAIT_BUYER_CONFIRM_GOODS") return "已付款，卖家已发货";
    if (status == "TRADE_FINISHED") return "已付款，交易完成";
    return "交易已关闭";
}
}  // namespace

// The lines follow the order of the numbers asked. For each number, a flight order is tried first,
// then return insurance, then a trade. A number that matches none of them, or that belongs to
// another user, gives no line.
std::vector<LocalMarketplace::CashierLine> LocalMarketplace::cashierLines(const std::vector<std::string>& numbers,
                                                                         const Value& user) const {
    std::vector<CashierLine> lines;
    const std::string owner = textOf(user["userId"]);
    for (const std::string& number : numbers) {
        if (auto flight = flightOrderAtCashier(number, owner)) {
            // A flight line uses the number for both of its first two fields, has no picture, and
            // is always waiting for payment at its full fare. Its last field is true, while trade
            // lines carry false.
            lines.push_back({number, number, flight->first, "", "WAIT_BUYER_PAY", kFlightSeller, fenOf(flight->second), true});
            continue;
        }
        if (auto insurance = insuranceAtCashier(number, owner)) {
            lines.push_back(*insurance);
            continue;
        }
        // One leading 'P' is stripped to find the trade: "P123" reads trade "123", while the line
        // still carries "P123" as its number.
        std::string tid = number.rfind('P', 0) == 0 ? number.substr(1) : number;
        auto trade = store_->record("trade", tid);
        // A trade owned by someone else is skipped silently, as a missing one is, so a shared link
        // shows nothing of another user's trade.
        if (!trade || trade->owner != owner) continue;
        // Every line of the trade by its title, then the trade's whole amount.
        std::string names;
        // The title joins each order line as "title × count" with "、". When the trade has no order
        // lines, its own title is used instead.
        for (const Value& order : listOf(trade->body["orders"]["order"]))
            names += (names.empty() ? "" : "、") + textOf(order["title"]) + " × " + textOf(order["num"]);
        if (names.empty()) names = textOf(trade->body["title"]);
        // The status is recomputed by tradeStatusNow rather than read as stored, and the amount is
        // the trade's payment converted to fen.
        lines.push_back({number, tid, names, textOf(trade->body["pic_path"]), MarketplaceMethods::tradeStatusNow(trade->body),
                         textOf(trade->body["seller_nick"]), fenOf(textOf(trade->body["payment"])), false});
    }
    return lines;
}

// A received value of false pays the numbers, and true confirms receipt. Calls are serialized by
// settleMutex_, so two requests cannot advance the same trade from the same stored state. The
// result lists only the numbers actually settled.
std::vector<std::string> LocalMarketplace::settleAtCashier(const std::vector<std::string>& numbers, const Value& user,
                                                           bool received, const char* cashier) {
    std::lock_guard lock(settleMutex_);
    std::vector<std::string> done;
    const std::string owner = textOf(user["userId"]);
    // A paid trade is charged once: its amount, under the cashier that took it.
    auto charge = [&](const std::string& trade, int64_t fen) {
        // Each charge is stored under the next "charge" number with the trade, the amount in fen,
        // the cashier's name and the local time. The put's result is ignored, so a failed write
        // does not undo the payment.
        Value record = Value::dictionary(
            {{"trade", Value(trade)}, {"fen", Value(fen)}, {"cashier", Value(cashier)}, {"time", Value(localTime(now()))}});
        (void)store_->put("charge", std::to_string(store_->nextNumber("charge")), owner, record);
    };
    for (const std::string& number : numbers) {
        // Flight orders and insurance are only ever paid here. Confirming receipt goes straight to
        // the trade lookup below.
        if (!received) {
            auto flight = flightOrderAtCashier(number, owner);
            // A flight counts as done only when its payment succeeds. Its charge and result keep
            // the number as asked, without stripping any 'P'.
            if (flight && payFlightOrderAtCashier(number, owner)) {
                charge(number, fenOf(flight->second));
                done.push_back(number);
                continue;
            }
            auto insurance = insuranceAtCashier(number, owner);
            // Insurance is charged the amount on its cashier line, and only when
            // payInsuranceAtCashier succeeds.
            if (insurance && payInsuranceAtCashier(number, owner)) {
                charge(number, insurance->fen);
                done.push_back(number);
                continue;
            }
        }
        // Trades drop a leading 'P' here exactly as cashierLines does, so both accept the same
        // numbers.
        std::string tid = number.rfind('P', 0) == 0 ? number.substr(1) : number;
        auto trade = store_->record("trade", tid);
        if (!trade || trade->owner != owner) continue;
        Value body = trade->body;
        // advanceTrade changes a copy. A trade it refuses to advance, for example one not in the
        // right state, is left as stored and gets no charge.
        if (!MarketplaceMethods::advanceTrade(body, received, localTime(now()))) continue;
        // The new state is written before any charge is made, so a failed write leaves neither a
        // changed trade nor a charge.
        if (!store_->put("trade", tid, trade->owner, body)) continue;
        // Only payment charges. Confirming receipt moves the trade forward but adds no charge
        // record. The charge and the result use the stripped trade id.
        if (!received) charge(tid, fenOf(textOf(body["payment"])));
        done.push_back(tid);
    }
    return done;
}

// An empty trade id returns every stored charge. Otherwise only the charges recorded against that
// id are returned, in the store's order.
std::vector<Value> LocalMarketplace::chargesOf(const std::string& trade) const {
    std::vector<Value> charges;
    for (const auto& record : store_->records("charge"))
        if (trade.empty() || textOf(record.body["trade"]) == trade) charges.push_back(record.body);
    return charges;
}

// ---------------------------------------------------------------- web site

TestHTTPResponse LocalMarketplace::respondWeb(const TestHTTPRequest& request) {
    const std::string& path = request.path;
    auto query = parametersOf(request);
    auto get = [&](const char* key) { return query.count(key) ? query[key] : std::string(); };
    const std::string pages = kPageDirectory;

    // The portal configuration is the first document the client reads. Its portalPageURL opens the
    // split screen described below.
    if (path == pages + "portal_configuration.php") {
        // A split screen: the featured categories as master, the home page as detail, each in
        // a stack of its own.
        const std::string web = origin(Host::Web) + pages;
        Value controllers = Value::array(
            {Value::dictionary({{"url", Value(pageScreenURL("QDXFeaturedCategoriesViewController", web + "featured_categories.php"))},
                                {"with_navigation_container", Value(true)}}),
             Value::dictionary({{"url", Value(pageScreenURL("QDXHomeViewController", web + "home.php"))},
                                {"with_navigation_container", Value(true)}})});
        // The two controllers are written as JSON and escaped into one query value of the split
        // controller. The timestamp comes from the store's "portalStamp" setting when present,
        // else from a fixed default.
        return jsonAnswer(Value::dictionary(
            {{"portalPageURL", Value("controller://QDSplitViewController?_controllers=" + queryValue(JSON::write(controllers)))},
             {"coinwellSecurityEnabled", Value(options_.securePay)},
             {"BDetailH5Enabled", Value(false)},
             {"CDetailH5Enabled", Value(false)},
             {"cartH5Enabled", Value(false)},
             {"systemAlert", Value(options_.notice)},
             {"systemAlertEndDatetimeString", Value("20991231235959")},
             {"timestampString", Value(store_->setting("portalStamp").value_or("20130101000000"))}}));
    }
    if (path == "/json/show_buyer_list.htm") return respondDealRecords(request);
    if (path == pages + "home.php") return jsonAnswer(portalPage());
    if (path == pages + "featured_categories.php") return jsonAnswer(featuredCategoriesPage());
    // Module documents are tried before the remaining page routes, and any path they do not claim
    // falls through to the checks below.
    if (auto document = respondModuleDocument(path)) return *document;
    // The web category page takes only cid and shop. The sort order is offered only through the
    // album route.
    if (path == pages + "category.php") return jsonAnswer(categoryPage(get("cid"), get("shop")));
    if (path == pages + "album.php") return jsonAnswer(albumPage());
    if (path == "/album/items.json") {
        // The album's items in the order asked: {"cid", "shop", "order"} as JSON in "data".
        auto asked = JSON::parse(get("data"));
        // Missing or malformed data, or data that is not a dictionary, becomes an empty
        // dictionary. categoryPage then lists every catalogue item under the default name in
        // catalogue order.
        const Value data = asked && asked->isDictionary() ? asked.value() : Value::dictionary();
        // The album reuses categoryPage and returns just its navigation title and sections, which
        // fill the album document's placeholders.
        Value page = categoryPage(textOf(data["cid"]), textOf(data["shop"]), textOf(data["order"]));
        return jsonAnswer(Value::dictionary({{"title", page["QDPageTable"]["_navigationTitle"]},
                                             {"sections", page["QDPageTable"]["_sections"]}}));
    }
    if (path == pages + "app_configurations.php") {
        // The substitute URL templates point at this web host. "%@" is left in the detail template
        // as given, and the short item page route below serves "/i<digits>.htm".
        std::string web = hostPort(Host::Web);
        return jsonAnswer(Value::dictionary(
            {{"supported_quenda_domain_suffixes", Value::array({Value(".quenda.example")})},
             {"quenda_official_voz_level_domains", Value::array({Value("127.0.0.1")})},
             {"supported_search_domains", Value::array({Value(hostPort(Host::Search))})},
             {"global_search_domains", Value::array()},
             {"h5_substitute_urls", Value::dictionary({{"detail", Value("http://" + web + "/i%@.htm")},
                                                       {"cart", Value("http://" + web + "/my_bag.htm")}})}}));
    }
    if (path == pages + "check_version.php" || path == "/version/check.htm")
        return jsonAnswer(Value::dictionary({{"hasNewVersion", Value(false)}}));
    // Each group-buy item with a city adds one entry, so two group buys in the same city list it
    // twice.
    if (path == "/go/rgn/mobile/ipad_beehotcity.php") {
        Value list = Value::array();
        for (auto& item : MarketplaceMethods::swarmItems(*this, "", "*")) {
            std::string city = textOf(item["swarm"]["city"]);
            if (!city.empty()) list.addObject(Value::dictionary({{"key", Value(city)}}));
        }
        return jsonAnswer(Value::dictionary({{"data", Value::dictionary({{"searchList", list}})}}));
    }
    if (path == "/syscheck.htm") return TestHTTPResponse::text("ok");

    // Item pages and the web description.
    // "/item.htm?id=N" and "/desc.htm?id=N", or the short form "/iN.htm" (digits only).
    std::string itemId = get("id");
    // The short form needs at least one character between "/i" and ".htm" (the path "/i.htm" is 6
    // characters long), and every such character must be a digit.
    const bool shortItemPage = path.size() > 6 && path.rfind("/i", 0) == 0 && path.ends_with(".htm") &&
                               std::all_of(path.begin() + 2, path.end() - 4, [](char c) { return c >= '0' && c <= '9'; });
    // The id is taken from between "/i" and ".htm": "/i123.htm" has size 9, giving substr(2, 3),
    // which is "123". The short form's id overrides any "id" query value.
    if (shortItemPage) itemId = path.substr(2, path.size() - 6);
    // The "/item.htm" and "/desc.htm" routes render the same full page: the title, the price and
    // descriptionMarkup.
    if (path == "/item.htm" || path == "/desc.htm" || shortItemPage) {
        Value item = itemOf(itemId);
        if (item.isNil()) return html("宝贝不存在", "<p>宝贝不存在。</p>", 404);
        // For a group buy or a running promotion, the list price is shown struck through after the
        // selling price. A group buy takes precedence over a promotion.
        std::string price = "¥" + yuan(MarketplaceMethods::sellingPrice(item));
        if (item["swarm"].isDictionary())
            price += " <s>¥" + yuan(integerOf(item["price"])) + "</s> 团购价";
        else if (item["promotion"].isDictionary())
            price += " <s>¥" + yuan(integerOf(item["price"])) + "</s> " + htmlEscaped(textOf(item["promotion"]["name"]));
        return html(textOf(item["title"]), "<h1>" + htmlEscaped(textOf(item["title"])) + "</h1><p>" + price + "</p>" +
                                               descriptionMarkup(itemId, item));
    }
    if (path == "/my_bag.htm") return html("购物车", "<p>请在应用的购物车中查看。</p>");
    // The login panel's links (the configuration's account security and member sites).
    if (path == kForgetPasswordPagePath)
        return html("找回密码", "<h1>找回密码</h1><p>本地演示市场的密码见其说明：demo / demo1234，小青 / qingqing8，"
                               "tester / tester99。</p>");
    // Forgotten-password and registration pages are static text that point back to the demo
    // accounts.
    if (path == kRegisterPagePath)
        return html("注册", "<h1>注册新账号</h1><p>本地演示市场不开放注册，请用演示账号登录：demo / demo1234。</p>");

    // The web cashier: a page per payment that "pays" when its form is sent.
    if (path == "/w/trade_pay.do" || path == "/batch_payment.do" || path == "/w/confirmGoods.do") {
        // The two pay routes and the confirm route share one page. Only the status it waits for,
        // the form's action and the wording differ.
        bool confirm = path == "/w/confirmGoods.do";
        // "coinwell_trade_no" is preferred over "trade_nos", and the value is split on commas into
        // cashier numbers.
        std::vector<std::string> numbers = splitList(get("coinwell_trade_no").empty() ? get("trade_nos") : get("coinwell_trade_no"), ",");
        Value user = sessionUser("sid", get("s_id"));
        if (user.isNil()) return html("请登录", "<p>登录信息已过期，请重新登录后再付款。</p>", 403);
        // The trades still waiting for this page go into its form; the others say where they stand.
        const std::string waiting = confirm ? "WAIT_BUYER_CONFIRM_GOODS" : "WAIT_BUYER_PAY";
        std::string list, settled;
        std::vector<std::string> open;
        bool allPaid = true;
        int64_t total = 0;
        // A line in the waiting status goes into the form and the total. Every other line is
        // listed with its state. allPaid stays true only while each such line's state begins with
        // the paid prefix.
        for (const CashierLine& line : cashierLines(numbers, user)) {
            const std::string entry = "<li>" + htmlEscaped(line.title) + " ¥" + yuan(line.fen);
            if (line.status == waiting) {
                total += line.fen;
                list += entry + "</li>";
                // The number is kept as asked, possibly with its leading 'P', so the submitted
                // form names the same numbers as this page.
                open.push_back(line.number);
                continue;
            }
            settled += entry + " " + cashierTradeState(line.status) + "</li>";
            allPaid = allPaid && cashierTradeState(line.status).rfind("已付款", 0) == 0;
        }
        // A known page: the cashier says there is nothing (left) to pay, as for a paid order opened again.
        if (list.empty() && settled.empty()) return html("收银台", "<p>没有可支付的交易。</p>");
        // With nothing waiting, the heading is chosen in order: the confirm page says no
        // confirmation is needed, a page where every listed trade is paid says paid, and anything
        // else says no payment is needed.
        if (list.empty()) {
            const std::string heading = confirm ? "无需确认收货" : allPaid ? "已付款" : "无需付款";
            return html(heading, "<h1>" + heading + "</h1><ul>" + settled + "</ul><p>" + kCashierWayBack + "</p>");
        }
        std::string action = confirm ? "/w/confirm_submit.do" : "/w/pay_submit.do";
        // Each form is settled once: a second sending (a double tap) is answered with the first's result.
        const std::string token = "W" + std::to_string(store_->nextNumber("cashierForm"));
        // The form token is a fresh "W" plus the next "cashierForm" number. It is not stored here;
        // the first submission stores it with its result. The trade numbers and s_id go into
        // escaped hidden fields.
        return html(confirm ? "确认收货" : "收银台",
                    "<h1>" + std::string(confirm ? "确认收货" : "收银台") + "</h1><ul>" + list + "</ul>" +
                        (confirm ? "" : "<p>应付 ¥" + yuan(total) + "</p>") + "<form method=\"post\" action=\"" + action +
                        "\"><input type=\"hidden\" name=\"trade_nos\" value=\"" + htmlEscaped(NSString::componentsJoinedByString(open, ",")) +
                        "\"><input type=\"hidden\" name=\"s_id\" value=\"" + htmlEscaped(get("s_id")) +
                        "\"><input type=\"hidden\" name=\"" + kCashierFormToken + "\" value=\"" + token + "\">" +
                        // The prepaid amount is hidden on narrow screens; the tablet's fix script shows it.
                        (confirm ? "" : "<p id=\"J_prepaidAmount\" style=\"display:none\">预付金额 ¥" + yuan(total) + "</p>") +
                        "<input type=\"submit\" class=\"J_submit\" value=\"" + (confirm ? "确认收货" : "确认付款") +
                        "\"></form>" + (settled.empty() ? "" : "<ul>" + settled + "</ul>"));
    }
    // Submitting the pay or confirm form settles the trades once and redirects to a result page
    // carrying what was settled.
    if (path == "/w/pay_submit.do" || path == "/w/confirm_submit.do") {
        // Only POST settles anything, so opening the submit URL directly changes nothing.
        if (request.method != "POST") return html("收银台", "<p>请从收银台提交。</p>", 405);
        bool confirm = path == "/w/confirm_submit.do";
        Value user = sessionUser("sid", get("s_id"));
        if (user.isNil()) return html("请登录", "<p>登录信息已过期，请重新登录后再付款。</p>", 403);
        // The lock is held from the token lookup through the store write, so a second sending of
        // the same form waits and then finds the first one's result.
        std::lock_guard lock(cashierFormMutex_);
        const std::string token = get(kCashierFormToken), owner = textOf(user["userId"]);
        // A stored result is reused only for the same owner. An empty token skips the lookup, so
        // such a form settles every time and stores nothing.
        if (auto first = token.empty() ? std::nullopt : store_->record("cashierForm", token); first && first->owner == owner)
            return TestHTTPResponse::redirect(textOf(first->body["result"]));
        // Settlement is recorded under the "web" cashier. The joined result holds only what was
        // settled, using trade ids without 'P'.
        std::string done = NSString::componentsJoinedByString(settleAtCashier(splitList(get("trade_nos"), ","), user, confirm, "web"), ",");
        // The result page says where the trades stand, those settled now or, with none, those the form named.
        const std::string result = std::string(confirm ? "/w/confirm_result.htm" : "/w/pay_result.htm") + "?trade_nos=" + done +
                                   "&is_success=" + (done.empty() ? "F" : "T") + "&asked=" +
                                   NSString::stringByAddingPercentEscapes(get("trade_nos"), NSUTF8StringEncoding,
                                                                          NSString::kURLReservedCharacters) +
                                   "&s_id=" + NSString::stringByAddingPercentEscapes(get("s_id"), NSUTF8StringEncoding,
                                                                                     NSString::kURLReservedCharacters);
        // The result URL is saved under the token after settling, so a later resend of the same
        // form gets the same redirect instead of a second payment.
        if (!token.empty()) (void)store_->put("cashierForm", token, owner, Value::dictionary({{"result", Value(result)}}));
        return TestHTTPResponse::redirect(result);
    }
    // The result page lists what was settled on success. Otherwise it lists what the form asked
    // for, to tell "already settled" apart from a real failure.
    if (path == "/w/pay_result.htm" || path == "/w/confirm_result.htm") {
        bool ok = get("is_success") == "T";
        bool confirm = path == "/w/confirm_result.htm";
        Value user = sessionUser("sid", get("s_id"));
        // Everything the form paid: the trades and, paid with them, their return insurance.
        std::vector<CashierLine> lines;
        // Without a valid session no lines are gathered, so a failed result falls through to the
        // generic incomplete page.
        if (!user.isNil())
            for (const std::string& number : splitList(ok ? get("trade_nos") : get("asked"), ",")) {
                // When a number gives no cashier line, it may be insurance that was already paid,
                // which is looked up separately so it still shows on the page.
                auto found = cashierLines({number}, user);
                if (auto paid = found.empty() ? paidInsuranceAtCashier(number, textOf(user["userId"])) : std::nullopt)
                    found.push_back(*paid);
                lines.insert(lines.end(), found.begin(), found.end());
            }
        // Nothing settled by this form, yet every trade it named was settled before (by another page,
        // another device or the payment kit): the trades are paid (received), as a payment service says.
        bool settledBefore = !ok && !lines.empty();
        // settledBefore starts true only for a failed result with lines. It stays true only if
        // every line is finished, for the confirm page, or has a paid-prefix state, for the pay
        // page.
        std::string states;
        for (const CashierLine& line : lines) {
            states += "<li>" + htmlEscaped(line.title) + " ¥" + yuan(line.fen) + " " + cashierTradeState(line.status) + "</li>";
            settledBefore = settledBefore && (confirm ? line.status == "TRADE_FINISHED"
                                                      : cashierTradeState(line.status).rfind("已付款", 0) == 0);
        }
        const std::string list = states.empty() ? "" : "<ul>" + states + "</ul>";
        const std::string way = "<p>" + std::string(kCashierWayBack) + "</p>";
        // Success is decided by is_success alone, even when the session has expired and no lines
        // could be shown.
        if (ok)
            return html(confirm ? "确认收货成功" : "付款成功",
                        std::string(confirm ? "<p>已确认收货，交易完成。</p>" : "<p>付款成功。</p>") + list + way);
        // The form settled nothing, but every trade it named was settled earlier, so the page
        // reports them as paid or received rather than as a failure.
        if (settledBefore)
            return html(confirm ? "已确认收货" : "已付款",
                        std::string(confirm ? "<p>交易已确认收货，无需再次确认。</p>" : "<p>交易已付款，无需再次付款。</p>") +
                            list + way);
        // Any other failure, including one with no lines at all, ends on the incomplete page.
        return html("操作未完成", "<p>没有交易被处理。</p>" + way);
    }

    // The rating page and the logistics partner's trace (JSON).
    if (path == "/detail_rate.htm") {
        // The rating page reuses the item-rates method. The item id comes from "id", or from
        // "auctionNumId" when "id" is empty, and only the call's data is returned.
        Call call{"kapi.wdetail.getItemRates", Value::dictionary({{"itemNumId", Value(get("id").empty() ? get("auctionNumId") : get("id"))}}), Value()};
        return jsonAnswer(MarketplaceMethods::itemRates(*this, call).data);
    }
    if (path == "/call/out_json_trace_query.do") {
        // Without "tid", the first two characters of "mailNo" are dropped to get the trade id:
        // "AB123" reads trade "123". std::min keeps a one-character mailNo from going out of
        // range; it then gives an empty id.
        auto trade = store_->record("trade", get("tid").empty() ? get("mailNo").substr(std::min<size_t>(2, get("mailNo").size())) : get("tid"));
        // A missing trade answers "fail" with an empty trace dictionary rather than a 404.
        Value trace = trade ? MarketplaceMethods::traceOf(trade->body) : Value::dictionary();
        return jsonAnswer(Value::dictionary({{"status", Value(trade ? "ok" : "fail")}, {"trace", trace}}));
    }
    return html("页面不存在", "<p>页面不存在。</p>", 404);
}

// ---------------------------------------------------------------- pictures

TestHTTPResponse LocalMarketplace::respondPictures(const TestHTTPRequest& request) {
    // Only GET and HEAD are served, and both get the same response built here.
    if (request.method != "GET" && request.method != "HEAD") return TestHTTPResponse::text("method not allowed", 405);
    // Uploaded files are served from their stored data by respondUploaded. Every other path is
    // drawn.
    if (request.path.rfind(kUploadDirectory, 0) == 0) return respondUploaded(request);
    auto [width, height] = pictureSize(request.path);
    // The same picture whatever size is asked: the subject leaves the size suffix out.
    std::string seed = request.path;
    // Everything from the last underscore is cut when an 'x' follows it, extension included.
    // "/pic/12_0_160x160.jpg" becomes "/pic/12_0", so every size of one picture is drawn from one
    // subject.
    if (auto underscore = seed.rfind('_'); underscore != std::string::npos && seed.find('x', underscore) != std::string::npos)
        seed = seed.substr(0, underscore);
    // The picture is drawn at the size parsed from the full path. A failed drawing answers 500
    // instead of sending an empty image.
    auto png = MarketplacePictures::drawPNG(pictureSubject(seed), width, height);
    if (!png) return TestHTTPResponse::text("cannot draw", 500);
    return TestHTTPResponse::bytes(std::string(png->begin(), png->end()), "image/png")
        .withHeader("Cache-Control", "max-age=86400");
}

// What a picture's path (its size suffix left out) stands for: an item's picture
// ("<itemId>_<index>.jpg" under "/pic/" or the short paths' "/tps/"), a module's tile, a
// shop's logo, a person's avatar, a row's icon; anything else is artwork from the path.
MarketplacePictures::Subject LocalMarketplace::pictureSubject(const std::string& path) const {
    using MarketplacePictures::Figure;
    // The name is what follows the last '/', or the whole path when there is none, and the stem
    // ends at its first dot.
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string stem = name.substr(0, name.find('.'));
    auto under = [&](const char* directory) { return path.rfind(directory, 0) == 0; };
    // The first underscore in the stem separates an item id from a picture index, as pictureURL's
    // "<itemId>_<index>" names do.
    if (auto underscore = stem.find('_'); underscore != std::string::npos) {
        const std::string itemId = stem.substr(0, underscore);
        const std::string index = stem.substr(underscore + 1);
        const Value item = itemOf(itemId);
        // This needs a known item and an index of one to three digits. "12_0" is picture 0 of item
        // 12, while "12_1000" or "abc_1" falls through to the directory checks below.
        if (!item.isNil() && !index.empty() && index.size() < 4 &&
            std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            std::string category;
            // The category's name is found by matching cids, so the figure can be drawn for the
            // item's kind. An unknown cid leaves it empty.
            for (const Value& c : listOf(catalogue_["categories"]))
                if (c["cid"] == item["cid"]) category = textOf(c["name"]);
            // The subject's key text is "item " plus the id, so every index of one item shares it,
            // and the index itself is passed along as a number.
            return {MarketplacePictures::itemFigure(category, textOf(item["title"])), "item " + itemId, std::stoi(index), ""};
        }
    }
    // A module's tile by its name, whatever size suffixes follow it.
    if (under("/modules/")) return {MarketplacePictures::moduleFigure(stem.substr(0, stem.find('_'))), path, 0, ""};
    // A shop's logo by its address or by its path on the picture host, completed under "/tps/".
    if (under("/shop/") || under("/tps/shop/")) {
        // The shop is looked up by the stem, which is also used in its key. An unknown shop still
        // gets a badge, just with an empty title.
        const Value shop = shopOf(stem);
        return {Figure::ShopBadge, "shop " + stem, 0, shop.isNil() ? std::string() : textOf(shop["title"])};
    }
    if (under("/avatar/")) return {Figure::Avatar, path, 0, ""};
    if (path == "/icons/about.png") return {Figure::InfoIcon, path, 0, ""};
    if (path == "/icons/feedback.png") return {Figure::FeedbackIcon, path, 0, ""};
    if (under("/coinwell/order_placeholder")) return {Figure::Parcel, path, 0, ""};
    // Anything not matched above, including "/icons/" paths other than the two known icons, is
    // artwork keyed by the full path.
    return {Figure::Artwork, path, 0, ""};
}
