// The application's modules reached from the home page: its entries (flight booking, group
// buying, the brand map, the category album, phone top-up) and the documents the brand map
// and the category album load (their tags and albums).
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

constexpr const char* kModulesPageDirectory = "/go/rgn/quenda4ipad/";
constexpr const char* kBrandTagPath = "/mobile/brand_tag.htm";
constexpr const char* kBrandPagePath = "brand_v210.php";
constexpr const char* kAlbumPath = "caterogy-album.php";
// The main screen's module of phone top-up, switched to by a script URL on the main screen.
constexpr const char* kPhoneTopUpURL =
    "script://switch_function?_selector=gotoModulePageWithType%3Aanimated%3A&_arguments=%5B12%2Ctrue%5D&_target=_main";
// The countries the brand map offers beside the categories (invented, as the brands are).
constexpr const char* kBrandCountries[] = {"中国", "日本", "韩国", "法国"};

// A tag of the brand map: its id (a number, as the tag panel reads it) and its name.
Value brandTag(int64_t id, const std::string& name) {
    return Value::dictionary({{"tagId", Value(id)}, {"tagChineseName", Value(name)}, {"tagName", Value(name)}});
}

}  // namespace

std::vector<LocalMarketplace::ModuleEntry> LocalMarketplace::moduleEntries() const {
    const Value categories = catalogue_["categories"];
    const std::string albumCategory = listOf(categories).empty() ? "" : textOf(listOf(categories).front()["cid"]);
    auto picture = [&](const char* name) { return origin(Host::Pictures) + "/modules/" + name + "_80x80.png"; };
    return {
        {"机票预订", "国内航班，查询、预订与支付", "controller://QDFlightHomeViewController", picture("flight")},
        {"团购", "今日团购，按城市浏览", "controller://QDXSwarmNavViewController", picture("swarm")},
        {"品牌地图", "按类目和国家浏览品牌", "controller://QDXGlobalBrandMapViewController", picture("brands")},
        {"类目专辑", "精选专辑，按价格或销量排序",
         "controller://QDXCategoryViewController?_obj_properties=" +
             NSString::stringByAddingPercentEscapes(JSON::write(Value::dictionary({{"categoryId", Value(albumCategory)}})),
                                                    NSUTF8StringEncoding, NSString::kURLReservedCharacters),
         picture("album")},
        {"话费充值", "手机话费、QQ与网游充值", kPhoneTopUpURL, picture("topup")},
    };
}

std::optional<TestHTTPResponse> LocalMarketplace::respondModuleDocument(const std::string& path) const {
    const std::string pages = kModulesPageDirectory;
    if (path == kBrandTagPath) {
        // The categories and a few countries; the brands are the shops, whatever the choice.
        Value categories = Value::array(), countries = Value::array();
        int64_t id = 0;
        for (const Value& c : listOf(catalogue_["categories"])) categories.addObject(brandTag(++id, textOf(c["name"])));
        id = 0;
        for (const char* country : kBrandCountries) countries.addObject(brandTag(++id, country));
        return jsonAnswer(Value::dictionary(
            {{"data", Value::dictionary({{"cat_group", categories}, {"country_group", countries}})}}));
    }
    if (path == pages + kBrandPagePath) return jsonAnswer(brandPage());
    if (path == pages + kAlbumPath) {
        // Per category: all its items, then one album per shop selling in it. An album's page
        // takes its items from the data URL inside "_initialData", whose "data" carries the
        // sort ("order") that the album page rewrites.
        auto albumURL = [&](const std::string& cid, const std::string& shopId) {
            auto escaped = [](const std::string& text) {
                return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
            };
            const std::string data =
                JSON::write(Value::dictionary({{"cid", Value(cid)}, {"shop", Value(shopId)}, {"order", Value("1")}}));
            const std::string initial =
                JSON::write(Value::dictionary({{"dataURL", Value(origin(Host::Web) + "/album/items.json?data=" + escaped(data))}}));
            return origin(Host::Web) + pages + "album.php?_initialData=" + escaped(initial);
        };
        Value albums = Value::array();
        for (const Value& c : listOf(catalogue_["categories"])) {
            const std::string cid = textOf(c["cid"]);
            albums.addObject(Value::dictionary({{"catId", Value(cid)}, {"catName", Value("全部" + textOf(c["name"]))},
                                                {"sucaiURL", Value(albumURL(cid, ""))}}));
            for (const Value& shop : listOf(catalogue_["shops"])) {
                const std::string shopId = textOf(shop["shopId"]);
                if (shopSellsInCategory(shopId, cid))
                    albums.addObject(Value::dictionary({{"catId", Value(cid)}, {"catName", shop["title"]},
                                                        {"sucaiURL", Value(albumURL(cid, shopId))}}));
            }
        }
        return jsonAnswer(Value::dictionary({{"pageSize", Value("20")}, {"album", albums}}));
    }
    return std::nullopt;
}
