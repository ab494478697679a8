// The seller's description of an item on the open platform ("quenda.item.get" with
// "num_iid"), which the item page shows below the item's summary.
#include "Platform/Foundation/XMLText.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

LocalMarketplace::Answer MarketplaceMethods::itemDescription(LocalMarketplace& market, const LocalMarketplace::Call& call) {
    const std::string id = textOf(call.data["num_iid"]);
    Value item = market.itemOf(id);
    if (item.isNil()) return LocalMarketplace::Answer::fail("isv.item-not-exist", "宝贝不存在");
    std::string desc = "<p>" + XMLText::escaped(textOf(item["description"])) + "</p>";
    for (int i = 0; i < std::max<int64_t>(1, integerOf(item["pictureCount"], 1)); ++i)
        desc += "<img src=\"" + market.pictureURL(id, i) + "\">";
    return LocalMarketplace::Answer::ok(
        Value::dictionary({{"item", Value::dictionary({{"num_iid", Value(integerOf(Value(id)))}, {"desc", Value(desc)}})}}));
}
