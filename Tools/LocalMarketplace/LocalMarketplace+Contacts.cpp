// The gateway's messaging contacts ("kapi.qv.…"): the user's groups and friends, which are
// the sellers: those the user has chatted with, and every seller of the marketplace.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

// Group "1" keeps only the sellers the user has a chat message with; any other group text, such as
// "2", keeps every shop's seller.
constexpr const char* kChattedGroup = "1";
constexpr const char* kSellersGroup = "2";

}  // namespace

// The sellers of a group of the user's: "1" those the user has chatted with, "2" all.
std::vector<Value> MarketplaceMethods::contactSellers(const LocalMarketplace& market, const Value& user,
                                                      const std::string& group) {
    const std::string prefix = LocalMarketplace::kMessagingSitePrefix;
    // Fetched once per call and rescanned for each shop, so the work grows with shops times
    // messages.
    std::vector<Value> messages = market.chatMessagesOf(textOf(user["nick"]));
    std::vector<Value> out;
    // One contact per shop in catalogue order, so a seller nick with two shops yields two contacts
    // with the same id.
    for (const Value& shop : listOf(market.catalogue_["shops"])) {
        // A message counts as a chat only when its "from" or "to" equals this prefixed id exactly,
        // so messages must name sellers in that same form.
        const std::string id = prefix + textOf(shop["sellerNick"]);
        bool chatted = false;
        for (const Value& message : messages)
            if (textOf(message["from"]) == id || textOf(message["to"]) == id) chatted = true;
        if (group == kChattedGroup && !chatted) continue;
        // The groupId echoes the requested group, status is always "1" and holloxId repeats the
        // id.
        out.push_back(Value::dictionary(
            {{"id", Value(id)},
             {"nickName", shop["sellerNick"]},
             {"groupId", Value(group)},
             {"status", Value("1")},
             {"headImageURL", Value(market.origin(LocalMarketplace::Host::Pictures) + "/avatar/" + textOf(shop["sellerId"]) + ".jpg")},
             {"personalSign", Value("欢迎光临" + textOf(shop["title"]))},
             {"holloxId", Value(id)}}));
    }
    return out;
}

Answer MarketplaceMethods::contactsLogin(LocalMarketplace&, const Call& call) {
    // Needs only a session user; when one is present the answer is always "true".
    if (call.user.isNil()) return sessionExpired();
    return Answer::ok(Value::dictionary({{"result", Value("true")}}));
}

Answer MarketplaceMethods::contactGroups(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    Value groups = Value::array();
    for (auto [id, name] : {std::pair<const char*, const char*>{kChattedGroup, "联系过的卖家"}, {kSellersGroup, "市场卖家"}}) {
        // Each count builds the group's full list, so groups "1" and "2" give, for example, 3 and
        // 10 with 3 chatted sellers among 10 shops; online and total counts are always equal.
        std::string count = std::to_string(contactSellers(market, call.user, id).size());
        groups.addObject(Value::dictionary({{"id", Value(id)},
                                            {"parentId", Value("0")},
                                            {"name", Value(name)},
                                            {"onlineUserCount", Value(count)},
                                            {"allUserCount", Value(count)}}));
    }
    return Answer::ok(Value::dictionary({{"groupList", groups}}));
}

Answer MarketplaceMethods::contactFriends(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    const std::string group = textOf(call.data["groupId"]);
    // Any other group id is refused before listing, unlike contactSellers, which treats it as all
    // sellers.
    if (group != kChattedGroup && group != kSellersGroup) return Answer::fail("ERRCODE_GROUP_NOT_EXIST", "分组不存在");
    Value list = Value::array();
    for (auto& contact : contactSellers(market, call.user, group)) list.addObject(contact);
    return Answer::ok(Value::dictionary({{"contactList", list}}));
}

Answer MarketplaceMethods::contactSearch(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    const std::string key = textOf(call.data["key"]);
    Value list = Value::array();
    for (auto& contact : contactSellers(market, call.user, kSellersGroup))
        if (!key.empty() && textOf(contact["nickName"]).find(key) != std::string::npos) list.addObject(contact);
    return Answer::ok(Value::dictionary({{"contactList", list}}));
}
