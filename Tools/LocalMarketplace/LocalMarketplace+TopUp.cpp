// Top-up (voz-up) for phones, QQ and online games: the catalogue of each kind with its face
// values, the card item for a phone number or a game or QQ category, a game's areas and
// servers, and the order, which is paid at the web cashier like any trade. All invented.
//
// A card item's id carries what it is: "19", the kind ("1" phone, "2" game, "3" QQ), the
// category's four digits and the face value's four (yuan), so that an order names its card.
#include <algorithm>
#include <cstdio>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;
using Answer = LocalMarketplace::Answer;
using Call = LocalMarketplace::Call;

namespace {

struct TopUpCategory {
    const char* kind;  // "1" phone, "2" game, "3" QQ
    const char* id;
    const char* name;
    std::vector<int64_t> faces;  // yuan
    const char* unit;            // how a face value reads: "元", "个" (QQ coins), "点" ...
};

// The phone form offers the first carrier's face values for any number, so every carrier
// sells the same ones: an offered value is never refused for the number's carrier.
const std::vector<TopUpCategory>& topUpCategories() {
    static const std::vector<TopUpCategory> all = {
        {"1", "1001", "中国移动", {30, 50, 100, 300}, "元"},
        {"1", "1002", "中国联通", {30, 50, 100, 300}, "元"},
        {"1", "1003", "中国电信", {30, 50, 100, 300}, "元"},
        {"2", "2001", "梦幻西游点卡", {15, 30, 50}, "元"},
        {"2", "2002", "魔兽世界点卡", {30, 90}, "元"},
        {"3", "3001", "QQ币", {10, 30, 100}, "个"},
        {"3", "3002", "QQ会员", {10, 60}, "元"}};
    return all;
}

const TopUpCategory* topUpCategory(const std::string& kind, const std::string& id) {
    for (auto& category : topUpCategories())
        if (category.kind == kind && category.id == id) return &category;
    return nullptr;
}

// The seller of every card: the catalogue's first shop.
Value topUpSeller(const Value& shop) {
    return Value::dictionary({{"sellerId", Value(textOf(shop["sellerId"]))},
                              {"sellerNick", shop["sellerNick"]},
                              {"shopName", shop["title"]}});
}

std::string topUpItemId(const TopUpCategory& category, int64_t face) {
    char id[32];
    std::snprintf(id, sizeof id, "19%s%s%04lld", category.kind, category.id, static_cast<long long>(face));
    return id;
}

// A card's price in fen: phone credit at 98.5 %, the rest at 98 %.
int64_t topUpPrice(const TopUpCategory& category, int64_t face) {
    return face * (std::string(category.kind) == "1" ? 9850 : 9800) / 100;
}

// The phone carrier of a number by its first three digits, and a province by its fourth.
const TopUpCategory* phoneCarrier(const std::string& number) {
    if (number.size() != 11 || number[0] != '1') return nullptr;
    for (char c : number)
        if (c < '0' || c > '9') return nullptr;
    static const std::vector<std::pair<std::string, std::string>> prefixes = {
        {"134", "1001"}, {"135", "1001"}, {"136", "1001"}, {"137", "1001"}, {"138", "1001"}, {"139", "1001"},
        {"150", "1001"}, {"151", "1001"}, {"152", "1001"}, {"157", "1001"}, {"158", "1001"}, {"159", "1001"},
        {"182", "1001"}, {"183", "1001"}, {"187", "1001"}, {"188", "1001"}, {"130", "1002"}, {"131", "1002"},
        {"132", "1002"}, {"155", "1002"}, {"156", "1002"}, {"185", "1002"}, {"186", "1002"}, {"133", "1003"},
        {"153", "1003"}, {"180", "1003"}, {"181", "1003"}, {"189", "1003"}};
    for (auto& [prefix, carrier] : prefixes)
        if (number.compare(0, 3, prefix) == 0) return topUpCategory("1", carrier);
    return nullptr;
}

const char* phoneProvince(const std::string& number) {
    static const char* const provinces[] = {"浙江", "上海", "北京", "广东", "江苏", "云南", "四川", "湖北", "山东", "福建"};
    if (number.size() < 4 || number[3] < '0' || number[3] > '9') return nullptr;
    return provinces[number[3] - '0'];
}

// The provinces a phone card is sold for, by the area id the top-up form sends.
const char* phoneAreaName(const std::string& areaId) {
    static const std::pair<const char*, const char*> areas[] = {
        {"29400", "北京"}, {"29428", "天津"}, {"30495", "内蒙古"}, {"30496", "黑龙江"}, {"30497", "吉林"},
        {"30498", "辽宁"}, {"30499", "河北"}, {"30500", "河南"}, {"30501", "山东"}, {"30502", "山西"},
        {"30503", "陕西"}, {"30504", "青海"}, {"30505", "甘肃"}, {"30506", "新疆"}, {"27009", "西藏"},
        {"30507", "宁夏"}, {"29404", "重庆"}, {"30508", "四川"}, {"30509", "安徽"}, {"29423", "上海"},
        {"30510", "浙江"}, {"30511", "江苏"}, {"30512", "江西"}, {"30513", "湖北"}, {"30514", "湖南"},
        {"30515", "云南"}, {"30516", "贵州"}, {"30517", "广东"}, {"30518", "广西"}, {"30519", "福建"},
        {"27368", "台湾"}, {"27369", "香港"}, {"29121", "澳门"}, {"30520", "海南"}};
    for (auto& [id, name] : areas)
        if (areaId == id) return name;
    return nullptr;
}

}  // namespace

// The categories of a kind ("type"), each with its face values when "hasFaceValues" is "1".
Answer MarketplaceMethods::topUpCatalogue(LocalMarketplace&, const Call& call) {
    const std::string kind = textOf(call.data["type"]);
    const bool faces = textOf(call.data["hasFaceValues"]) == "1";
    Value list = Value::array();
    for (auto& category : topUpCategories()) {
        if (category.kind != kind) continue;
        Value entry = Value::dictionary({{"id", Value(category.id)}, {"name", Value(category.name)}});
        if (faces) {
            Value values = Value::array();
            for (int64_t face : category.faces)
                values.addObject(Value::dictionary({{"faceName", Value(std::to_string(face) + category.unit)},
                                                    {"faceVID", Value(std::to_string(face))}}));
            entry.setObjectForKey(values, "faceValues");
        }
        list.addObject(entry);
    }
    if (list.count() == 0) return Answer::fail("ERRCODE_PARAM_ERROR", "充值类型不存在");
    return Answer::ok(Value::dictionary({{"catData", list}}));
}

// The phone card for a number ("account") and a face value ("faceVid"); the carrier and the
// province come from the number ("catId" and "areaId" when the caller names them).
Answer MarketplaceMethods::topUpPhoneCard(LocalMarketplace& market, const Call& call) {
    const std::string number = textOf(call.data["account"]);
    const TopUpCategory* carrier = topUpCategory("1", textOf(call.data["catId"]));
    if (!carrier) carrier = phoneCarrier(number);
    if (!carrier) return Answer::fail("ACCOUNT_PARSE_ERR", "无法识别该手机号码，请选择运营商和地区");
    const int64_t face = integerOf(call.data["faceVid"]);
    if (std::find(carrier->faces.begin(), carrier->faces.end(), face) == carrier->faces.end())
        return Answer::fail("ERRCODE_PARAM_ERROR", "没有该面值");
    // The province the caller chose by its area id, else the number's.
    const std::string areaId = textOf(call.data["areaId"]);
    const char* province = areaId.empty() ? phoneProvince(number) : phoneAreaName(areaId);
    if (!province) return Answer::fail("ERRCODE_PARAM_ERROR", "请选择号码所在地");
    const std::string area = province;
    const std::string carrierName = std::string(carrier->name).substr(std::string("中国").size());
    Value shop = market.shopOf(textOf(listOf(market.catalogue_["shops"])[0]["shopId"]));
    Value card = topUpSeller(shop);
    card.setObjectForKey(Value(area + carrierName), "areaAndCatName");
    card.setObjectForKey(Value(carrier->id), "brandId");
    card.setObjectForKey(Value(topUpItemId(*carrier, face)), "itemId");
    card.setObjectForKey(Value(area + carrierName + " " + std::to_string(face) + "元 话费充值"), "name");
    card.setObjectForKey(Value("false"), "needZwAccount");
    card.setObjectForKey(Value(yuan(topUpPrice(*carrier, face))), "price");
    card.setObjectForKey(Value("1"), "rootCatId");
    card.setObjectForKey(Value(topUpItemId(*carrier, face)), "xid");
    return Answer::ok(Value::dictionary({{"itemData", card}}));
}

// The card of a game or QQ category ("type", "chargeCatId") and a face value ("faceVid"),
// with a game's areas.
Answer MarketplaceMethods::topUpGameQQCard(LocalMarketplace& market, const Call& call) {
    const std::string kind = textOf(call.data["type"]);
    const TopUpCategory* category = kind == "1" ? nullptr : topUpCategory(kind, textOf(call.data["chargeCatId"]));
    if (!category) return Answer::fail("ERRCODE_PARAM_ERROR", "充值类型不存在");
    const int64_t face = integerOf(call.data["faceVid"]);
    if (std::find(category->faces.begin(), category->faces.end(), face) == category->faces.end())
        return Answer::fail("ERRCODE_PARAM_ERROR", "没有该面值");
    Value shop = market.shopOf(textOf(listOf(market.catalogue_["shops"])[0]["shopId"]));
    const std::string id = topUpItemId(*category, face);
    const std::string name = std::string(category->name) + " " + std::to_string(face) + category->unit;
    Value card = topUpSeller(shop);
    card.setObjectForKey(Value(category->id), "brandId");
    card.setObjectForKey(Value(id), "itemId");
    card.setObjectForKey(Value(name), "name");
    card.setObjectForKey(Value(yuan(topUpPrice(*category, face))), "price");
    card.setObjectForKey(Value(kind), "rootCatId");
    card.setObjectForKey(Value(id), "xid");
    card.setObjectForKey(Value("false"), "needZwAccount");
    card.setObjectForKey(Value::array({Value::dictionary({{"name", Value(name)},
                                                          {"price", Value(yuan(topUpPrice(*category, face)))},
                                                          {"quantity", Value("999")},
                                                          {"skuId", Value(id + "1")}})}),
                         "skuInfo");
    Value areas = Value::array();
    if (kind == "2")
        for (auto [areaId, areaName] : {std::pair<const char*, const char*>{"1", "电信一区"}, {"2", "网通一区"}})
            areas.addObject(Value::dictionary({{"id", Value(areaId)}, {"name", Value(areaName)}}));
    return Answer::ok(Value::dictionary({{"itemData", card}, {"sectionInfo", areas}}));
}

// The servers of a game area ("brandId", "fstSectionId").
Answer MarketplaceMethods::topUpGameServers(LocalMarketplace&, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    if (!topUpCategory("2", textOf(call.data["brandId"]))) return Answer::fail("ERRCODE_PARAM_ERROR", "游戏不存在");
    const std::string area = textOf(call.data["fstSectionId"]);
    if (area != "1" && area != "2") return Answer::fail("ERRCODE_PARAM_ERROR", "区不存在");
    Value sections = Value::array();
    for (int n = 1; n <= 3; ++n)
        sections.addObject(Value::dictionary({{"id", Value(area + "0" + std::to_string(n))},
                                              {"name", Value((area == "1" ? "电信" : "网通") + std::to_string(n) + "服")}}));
    return Answer::ok(Value::dictionary({{"sections", sections}}));
}

// A top-up order: a trade of the buyer waiting for payment at the web cashier ("tradeNo"
// is its payment number), for the card "itemId" names, to "account".
Answer MarketplaceMethods::chargeOrder(LocalMarketplace& market, const Call& call) {
    if (call.user.isNil()) return sessionExpired();
    std::string number = textOf(call.data["phone"]).empty() ? textOf(call.data["account"]) : textOf(call.data["phone"]);
    if (number.empty()) return Answer::fail("ERRCODE_PARAM_MISSING", "请填写充值号码");
    const std::string itemId = textOf(call.data["itemId"]);
    std::string card, faceName;
    int64_t price = 0;
    if (itemId.size() == 11 && itemId.compare(0, 2, "19") == 0) {
        if (auto* category = topUpCategory(itemId.substr(2, 1), itemId.substr(3, 4))) {
            const int64_t face = integerOf(Value(itemId.substr(7, 4)));
            card = std::string(category->name) + " " + std::to_string(face) + category->unit;
            faceName = std::to_string(face) + category->unit;
            price = topUpPrice(*category, face);
        }
    }
    std::string tid = std::to_string(4000000000LL + market.store_->nextNumber("charge"));
    if (price > 0) {
        const std::string created = localTime(now());
        // Paid to the cards' seller, whom the cashier names as the counterparty.
        const Value seller = topUpSeller(market.shopOf(textOf(listOf(market.catalogue_["shops"])[0]["shopId"])));
        const std::string picture = market.origin(LocalMarketplace::Host::Pictures) + "/modules/topup.png";
        // The card is the trade's one line; it is delivered to the number, never shipped.
        Value order = Value::dictionary({{"oid", Value(tid + "1")},
                                         {"num_iid", Value(itemId)},
                                         {"iid", Value(itemId)},
                                         {"sku_id", Value("")},
                                         {"sku_properties_name", Value("面值:" + faceName)},
                                         {"title", Value(card + " 充值 " + number)},
                                         {"price", Value(yuan(price))},
                                         {"num", Value(int64_t(1))},
                                         {"pic_path", Value(picture)},
                                         {"total_fee", Value(yuan(price))},
                                         {"payment", Value(yuan(price))},
                                         {"seller_nick", seller["sellerNick"]},
                                         {"status", Value("WAIT_BUYER_PAY")}});
        Value trade = Value::dictionary({{"tid", Value(tid)},
                                         {"sid", Value(tid)},
                                         {"status", Value("WAIT_BUYER_PAY")},
                                         {"buyer_nick", call.user["nick"]},
                                         {"seller_nick", seller["sellerNick"]},
                                         {"title", Value(card + " 充值 " + number)},
                                         {"pic_path", Value(picture)},
                                         {"num", Value(int64_t(1))},
                                         {"price", Value(yuan(price))},
                                         {"total_fee", Value(yuan(price))},
                                         {"post_fee", Value("0.00")},
                                         {"payment", Value(yuan(price))},
                                         {"shipping_type", Value(MarketplaceMethods::kVirtualShipping)},
                                         {"created", Value(created)},
                                         {"modified", Value(created)},
                                         {"coinwell_no", Value("P" + tid)},
                                         {"buyer_rate", Value(false)},
                                         {"orders", Value::dictionary({{"order", Value::array({order})}})}});
        if (!market.store_->put("trade", tid, textOf(call.user["userId"]), trade)) return internalError();
    }
    return Answer::ok(Value::dictionary(
        {{"tradeNo", Value("P" + tid)}, {"bizOrderId", Value(tid)}, {"coinwellOrderId", Value("P" + tid)}}));
}
