// Users' public profiles on the open platform ("quenda.user.get"): the demo users and the
// shops' sellers, with an avatar on the picture host and their buyer and seller credit.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

// A credit record of a level: its score, and the ratings behind it (all good but one in fifty).
Value profileCredit(int64_t level) {
    int64_t score = level * level * 25 + 4;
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
        buyerLevel = 3 + integerOf(Value(userId.substr(userId.size() - 1))) % 5;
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
