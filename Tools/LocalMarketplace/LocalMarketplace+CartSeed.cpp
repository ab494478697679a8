// What a user had put in the cart before, and the address the user keeps: for walks that
// start from the cart. Made as the cart and the address book make them.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

Result<std::string> seededAnswer(const LocalMarketplace::Answer& answer, const std::string& key) {
    if (!answer.code.empty()) return NSError::make("LocalMarketplace", 23, answer.code + " " + answer.message);
    return textOf(answer.data[key]);
}

}  // namespace

Result<std::string> LocalMarketplace::putInCart(const std::string& nick, const std::string& itemId, int64_t quantity) {
    auto seed = seedLine(nick, itemId, quantity);
    if (!seed) return seed.error();
    return seededAnswer(MarketplaceMethods::addCart(*this, Call{"com.quenda.kapi.cart.addCart", seed->line, seed->user, ""}),
                        "cartId");
}

Result<std::string> LocalMarketplace::keepAddress(const std::string& nick, const std::string& fullName,
                                                  const std::string& addressDetail) {
    if (Status prepared = prepare(); !prepared) return prepared.error();
    Value user = MarketplaceLogin::userNamed(*this, nick);
    if (user.isNil()) return NSError::make("LocalMarketplace", 20, "no user " + nick);
    Value data = Value::dictionary({{"fullName", Value(fullName)},
                                    {"mobile", Value("13800000000")},
                                    {"post", Value("310000")},
                                    {"divisionCode", Value("330106")},
                                    {"province", Value("浙江省")},
                                    {"city", Value("杭州市")},
                                    {"area", Value("西湖区")},
                                    {"addressDetail", Value(addressDetail)}});
    return seededAnswer(MarketplaceMethods::saveAddress(*this, Call{"com.quenda.kapi.deliver.createAddress", data, user, ""}),
                        "deliverId");
}
