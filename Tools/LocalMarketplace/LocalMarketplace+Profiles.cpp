// Users' public profiles on the open platform ("quenda.user.get"): the demo users and the
// shops' sellers, with an avatar on the picture host and their buyer and seller credit; and
// the same people's messaging and product-site profiles for the messaging client.
#include <algorithm>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

// The lowest credit score of a level (1 to 20): a level is 1 plus the number of these
// thresholds a score reaches.
int64_t MarketplaceMethods::creditScoreOfLevel(int64_t level) {
    static constexpr int64_t kThresholds[] = {4,      11,     91,      151,     251,     501,     1001,
                                              2001,   5001,   10001,   20001,   50001,   100001,  200001,
                                              500001, 1000001, 2000001, 5000001, 10000001};
    constexpr int64_t kLevels = int64_t(sizeof kThresholds / sizeof kThresholds[0]) + 1;
    if (level <= 1) return 0;
    return kThresholds[std::min(level, kLevels) - 2];
}

// A demo user's buyer level, from the last digit of the id.
int64_t MarketplaceMethods::buyerLevelOf(const std::string& userId) {
    return 3 + integerOf(Value(userId.substr(userId.empty() ? 0 : userId.size() - 1))) % 5;
}

namespace {

// A credit record of a level: its score, and the ratings behind it (all good but one in fifty).
Value profileCredit(int64_t level) {
    int64_t score = MarketplaceMethods::creditScoreOfLevel(level);
    return Value::dictionary({{"level", Value(level)},
                              {"score", Value(score)},
                              {"total_num", Value(score + score / 50)},
                              {"good_num", Value(score)}});
}

}  // namespace

// The fields asked ("fields", comma-separated) of the user named by "nick". Anyone may ask.
Answer MarketplaceMethods::userGet(LocalMarketplace& market, const Call& call) {
    const std::string nick = textOf(call.data["nick"]);
    std::string userId;
    int64_t buyerLevel = 0, sellerLevel = 0;
    if (Value user = MarketplaceLogin::userNamed(market, nick); !user.isNil()) {
        userId = textOf(user["userId"]);
        buyerLevel = buyerLevelOf(userId);
    } else if (Value shop = market.shopOfSeller(nick); !nick.empty() && !shop.isNil()) {
        userId = textOf(shop["sellerId"]);
        buyerLevel = 2;
        sellerLevel = integerOf(shop["creditLevel"]);
    }
    if (userId.empty()) return Answer::fail("isv.user-not-exist", "用户不存在");
    const Value all = Value::dictionary(
        {{"user_id", Value(integerOf(Value(userId)))},
         {"nick", Value(nick)},
         {"avatar", Value(market.origin(LocalMarketplace::Host::Pictures) + "/avatar/" + userId + ".jpg")},
         {"buyer_credit", profileCredit(buyerLevel)},
         {"seller_credit", profileCredit(sellerLevel)},
         {"type", Value(sellerLevel > 0 ? "C" : "B")},
         {"created", Value(localTime(now() - 3 * 365 * 86400.0))}});
    Value out = Value::dictionary();
    for (const std::string& field : splitList(textOf(call.data["fields"]), ","))
        if (Value value = all[field]; !value.isNil()) out.setObjectForKey(value, field);
    return Answer::ok(Value::dictionary({{"user", out}}));
}

Value LocalMarketplace::productSiteProfile(const std::string& id) const {
    const std::string prefix = kMessagingSitePrefix;
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return Value();
    const std::string nick = id.substr(prefix.size());
    std::string userId;
    if (Value user = MarketplaceLogin::userNamed(*this, nick); !user.isNil()) userId = textOf(user["userId"]);
    else if (Value shop = shopOfSeller(nick); !shop.isNil() && textOf(shop["sellerNick"]) == nick)
        userId = textOf(shop["sellerId"]);
    if (userId.empty()) return Value();
    // The avatar the open platform's profile gives the same person (我的信息 shows it).
    return Value::dictionary({{"qd_id", Value(id)},
                              {"qd_nick", Value(nick)},
                              {"avatar", Value(origin(Host::Pictures) + "/avatar/" + userId + ".jpg")}});
}

namespace {

std::map<std::string, std::string> profileRequestFields(const TestHTTPRequest& request) {
    std::map<std::string, std::string> fields = request.formItems();
    for (auto& [key, value] : request.queryItems()) fields.emplace(key, value);
    return fields;
}

TestHTTPResponse profileAnswer(Value data) {
    return jsonAnswer(Value::dictionary({{"code", Value(200)}, {"msg", Value("ok")}, {"data", std::move(data)}}));
}

TestHTTPResponse profileRefusal(int64_t code, const char* message) {
    return jsonAnswer(Value::dictionary({{"code", Value(code)}, {"msg", Value(message)}}));
}

}  // namespace

// The messaging client's product-site profiles: "qd_ids" holds messaging ids ("vovudura" + nick),
// each followed by ","; every id of a demo user or a shop's seller is answered with its nick and
// its avatar on the picture host (the one the contacts list shows), ids of nobody are left out.
TestHTTPResponse LocalMarketplace::respondQuendaProfiles(const TestHTTPRequest& request) {
    Value users = Value::array();
    for (const std::string& id : splitList(profileRequestFields(request)["qd_ids"], ","))
        if (Value profile = productSiteProfile(id); !profile.isNil()) users.addObject(profile);
    return profileAnswer(Value::dictionary({{"users", users}}));
}

// One product-site profile, of the messaging id in "qd_id" (the client asks its own user's at
// login: the avatar its own chat messages show).
TestHTTPResponse LocalMarketplace::respondQuendaProfile(const TestHTTPRequest& request) {
    Value profile = productSiteProfile(profileRequestFields(request)["qd_id"]);
    if (profile.isNil()) return profileRefusal(404, "用户不存在");
    return profileAnswer(profile);
}

// The messaging profile of the caller (known by the token of his messaging login), or of the
// messaging id in "uid": "user_id" (the messaging id), "name" (the nick) and "avatar".
TestHTTPResponse LocalMarketplace::respondUserProfile(const TestHTTPRequest& request) {
    auto fields = profileRequestFields(request);
    const std::string caller = nickOfMessagingToken(fields["token"]);
    if (caller.empty()) return profileRefusal(401, "token invalid");
    const std::string id = fields["uid"].empty() ? kMessagingSitePrefix + caller : fields["uid"];
    Value profile = productSiteProfile(id);
    if (profile.isNil()) return profileRefusal(404, "用户不存在");
    return profileAnswer(
        Value::dictionary({{"user_id", Value(id)}, {"name", profile["qd_nick"]}, {"avatar", profile["avatar"]}}));
}
