// What a user had put in the cart before, and the address the user keeps: for walks that
// start from the cart. Made as the cart and the address book make them. And the addresses a
// fresh state starts with.
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

// The record telling that a state has had its starting addresses (a reset removes it with the rest).
constexpr const char* kSeedKind = "seed";
// Id of the seed-kind record that marks the starting addresses as made. While it exists,
// seedStartingAddresses returns at once, so each state gets them only once.
constexpr const char* kStartingAddressesSeed = "startingAddresses";
// These fields are copied, each as text, from a catalogue user's "address" into the kept address.
// Their order matches the dictionary keepAddress builds.
constexpr const char* kStartingAddressKeys[] = {"fullName", "mobile", "post", "divisionCode",
                                                "province", "city", "area", "addressDetail"};

// Turns a method's answer into a result. A non-empty code becomes error 23, whose message is the
// code and the message joined by a space. Otherwise it gives the text of data[key], which may be
// empty when the key is absent.
Result<std::string> seededAnswer(const LocalMarketplace::Answer& answer, const std::string& key) {
    if (!answer.code.empty()) return NSError::make("LocalMarketplace", 23, answer.code + " " + answer.message);
    return textOf(answer.data[key]);
}

}  // namespace

// seedLine builds the call's data and user from the nick, item and quantity. Its error is passed
// back unchanged, and the cart id is read from the addCart answer's "cartId".
Result<std::string> LocalMarketplace::putInCart(const std::string& nick, const std::string& itemId, int64_t quantity) {
    auto seed = seedLine(nick, itemId, quantity);
    if (!seed) return seed.error();
    return seededAnswer(MarketplaceMethods::addCart(*this, Call{"com.quenda.kapi.cart.addCart", seed->line, seed->user, ""}),
                        "cartId");
}

// Makes two calls in order: create the address, then make it the default using the deliverId the
// first call gave. It returns that id.
Result<std::string> LocalMarketplace::keepAddress(const std::string& nick, const std::string& fullName,
                                                  const std::string& addressDetail) {
    // The state must be prepared before the user can be looked up by nick. A failed preparation is
    // returned before anything is kept.
    if (Status prepared = prepare(); !prepared) return prepared.error();
    Value user = MarketplaceLogin::userNamed(*this, nick);
    if (user.isNil()) return NSError::make("LocalMarketplace", 20, "no user " + nick);
    // Only the name and the detail line come from the caller. Every other field has the same fixed
    // value on every call.
    Value data = Value::dictionary({{"fullName", Value(fullName)},
                                    {"mobile", Value("13800000000")},
                                    {"post", Value("310000")},
                                    {"divisionCode", Value("330106")},
                                    {"province", Value("浙江省")},
                                    {"city", Value("杭州市")},
                                    {"area", Value("西湖区")},
                                    {"addressDetail", Value(addressDetail)}});
    auto kept = seededAnswer(
        MarketplaceMethods::saveAddress(*this, Call{"com.quenda.kapi.deliver.createAddress", data, user, ""}), "deliverId");
    // A failed creation returns its error at once, so the default is never set for an address that
    // was not made.
    if (!kept) return kept;
    auto chosen = seededAnswer(MarketplaceMethods::defaultAddress(
                                   *this, Call{"com.quenda.kapi.deliver.setDefaultAddress",
                                               Value::dictionary({{"deliverId", Value(*kept)}}), user, ""}),
                               "result");
    // If making it the default fails, that error is returned instead of the id, even though the
    // creation call has already answered with one.
    if (!chosen) return chosen.error();
    return kept;
}

// Each catalogue user with a dictionary "address" gets one kept address, owned by its userId. The
// seed record is written last, so a failed put returns early without it, and the next call walks
// the users again from the first.
Status LocalMarketplace::seedStartingAddresses() {
    if (store_->record(kSeedKind, kStartingAddressesSeed)) return Ok{};
    for (const Value& user : listOf(catalogue_["users"])) {
        const Value& address = user["address"];
        if (!address.isDictionary()) continue;
        // Ids count on from 600000 with the store's "address" counter. For example, a counter
        // value of 5 gives "600005".
        std::string id = std::to_string(600000 + store_->nextNumber("address"));
        // The body starts with its own id and status "1". The copied fields are then set on top of
        // it.
        Value body = Value::dictionary({{"deliverId", Value(id)}, {"status", Value("1")}});
        for (const char* key : kStartingAddressKeys) body.setObjectForKey(Value(textOf(address[key])), key);
        // The first failing put stops the walk, and its status is returned.
        if (auto st = store_->put("address", id, textOf(user["userId"]), body); !st) return st;
    }
    return store_->put(kSeedKind, kStartingAddressesSeed, "", Value(true));
}
