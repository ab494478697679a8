// Plain JSON pages beside the gateway: keyword suggestions on the search site ("/sug") and
// an item's deal records on the web site ("/json/show_buyer_list.htm").
#include <algorithm>

#include "Platform/Security/Digest.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

constexpr size_t kMostSuggestions = 10;
constexpr int64_t kDealRecordsMostPageSize = 50;

}  // namespace

// The hot words and the item titles that hold what is typed, each with how many items
// hold it: {"result": [[keyword, count], ...]}.
TestHTTPResponse LocalMarketplace::respondSuggestions(const TestHTTPRequest& request) {
    const std::string typed = request.queryItem("q");
    Value result = Value::array();
    std::vector<std::string> seen;
    auto offer = [&](const std::string& word) {
        if (typed.empty() || word.find(typed) == std::string::npos || result.count() >= kMostSuggestions) return;
        if (std::find(seen.begin(), seen.end(), word) != seen.end()) return;
        seen.push_back(word);
        int64_t count = 0;
        for (const Value& item : listOf(catalogue_["items"]))
            if (textOf(item["title"]).find(word) != std::string::npos) ++count;
        result.addObject(Value::array({Value(word), Value(std::to_string(count))}));
    };
    for (const Value& word : listOf(catalogue_["hotWords"])) offer(textOf(word));
    for (const Value& item : listOf(catalogue_["items"])) offer(textOf(item["title"]));
    return jsonAnswer(Value::dictionary({{"result", result}}));
}

// An item's recent deals, newest first, "page_size" to a page ("bid_page" from 1), one per
// unit sold. The query is signed: "sbn" is the MD5 of the item id, the configured salt and
// the seller's user id; a wrong one is refused in "ret".
TestHTTPResponse LocalMarketplace::respondDealRecords(const TestHTTPRequest& request) {
    const std::string itemId = request.queryItem("item_id"), sellerId = request.queryItem("seller_num_id");
    auto refuse = [](const char* why) { return jsonAnswer(Value::dictionary({{"ret", Value::array({Value(why)})}})); };
    Value item = itemOf(itemId);
    Value shop = shopOf(textOf(item["shopId"]));
    if (item.isNil() || textOf(shop["sellerId"]) != sellerId) return refuse("FAIL_ITEM_NOT_EXIST::宝贝不存在");
    const std::string salt = textOf(baseConfiguration_["secrets"]["dealRecordSigningSalt"]);
    if (request.queryItem("sbn") != Digest::md5Hex(itemId + salt + sellerId)) return refuse("FAIL_SIGN::签名错误");
    int64_t size = integerOf(Value(request.queryItem("page_size")), 15);
    int64_t page = integerOf(Value(request.queryItem("bid_page")), 1);
    if (size <= 0 || size > kDealRecordsMostPageSize) size = 15;
    if (page <= 0) page = 1;
    const Array& skus = listOf(item["skus"]);
    const int64_t sold = integerOf(item["soldCount"]);
    Value list = Value::array();
    for (int64_t n = (page - 1) * size; n < sold && n < page * size; ++n) {
        Value sku = skus.empty() ? Value() : skus[size_t(n) % skus.size()];
        int64_t price = sku.isNil() ? integerOf(item["price"]) : integerOf(sku["price"]);
        // Buyers' nicks are shown masked, as the marketplace lists them.
        std::string buyer = "买**" + itemId.substr(itemId.size() - 2) + std::to_string(n + 1);
        list.addObject(Value::dictionary({{"buyer", Value(buyer)},
                                          {"rank", Value(std::to_string(10 + n * 37 % 400))},
                                          {"title", item["title"]},
                                          {"skuInfo", Value(textOf(sku["properties"]))},
                                          {"price", Value(yuan(price))},
                                          {"quantity", Value("1")},
                                          {"time", Value(localTime(now() - 5400.0 * double(n + 1)))},
                                          {"status", Value("成交")}}));
    }
    const bool last = page * size >= sold;
    return jsonAnswer(Value::dictionary(
        {{"ret", Value::array({Value("SUCCESS::调用成功")})},
         {"data", Value::dictionary({{"list", list}, {"endPage", Value(last ? "true" : "false")}})}}));
}
