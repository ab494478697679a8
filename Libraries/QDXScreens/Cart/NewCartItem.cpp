/*
 * Turns cart JSON dictionaries into three models: a single cart entry, a seller group of entries,
 * and an order group that adds totals and post modes. Both group parsers build their entry lists
 * with modelArrayWithJSON and read type and seller through readCartConfig. Prices arrive as text
 * in hundredths and are divided by 100; an entry's shown price is per unit, its promotion price
 * divided by quantity.
 */
#include "NewCartItem.h"

#include <cmath>

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(NewCartItem, cartItemHiddenData, item, skuProps, promPrice, oldPrice, quantity, cartId, skuId,
              productPrice)
QD_PROPERTIES(NewCartSellerItem, items, type, seller, attributes)
QD_PROPERTIES(NewCartOrderItem, items, type, seller, cartOrderLevelPart, totalFee, defaultMode, postModes)

// ---------------------------------------------------------------- entry

Dictionary NewCartItem::parseSkuInfo(const std::string& text) {
    // Splits on ";" and then at the first colon. A part with no colon is stored under a key of one
    // more space than the last such part, so several of them never share a key, e.g. "颜色:红;XL;L"
    // gives {"颜色":"红", " ":"XL", "  ":"L"}.
    Dictionary props;
    std::string filler;
    for (const auto& part : NSString::componentsSeparatedByString(text, ";")) {
        size_t colon = part.find(':');
        if (colon == std::string::npos) {
            filler += ' ';
            props.set(filler, Value(part));
        } else {
            // Later colons stay in the value: "a:b:c" gives key "a" and value "b:c".
            props.set(part.substr(0, colon), Value(part.substr(colon + 1)));
        }
    }
    return props;
}

void NewCartItem::setFromDictionary(const Value& dictionary) {
    // Non-dictionary input leaves every field as it was; skuProps also keeps its old value when
    // skuInfo has no text.
    if (!dictionary.isDictionary()) return;
    cartItemHiddenData = dictionary["cartItemHiddenData"];
    Value display = dictionary["cartItemDisplayPart"];
    Value hidden = dictionary["cartItemHiddenPart"];

    if (QDText sku = QDDataItem::textOf(display["skuInfo"])) skuProps = Value(parseSkuInfo(*sku));
    promPrice = QDDataItem::textOf(display["promPrice"]);
    quantity = QDDataItem::textOf(display["quantity"]);
    oldPrice = QDDataItem::textOf(hidden["oldPrice"]);
    cartId = QDDataItem::textOf(hidden["cartId"]);
    skuId = QDDataItem::textOf(hidden["skuId"]);

    // Must follow promPrice and quantity: promPrice "3000" with quantity "3" gives 3000 / 3 / 100
    // = 10, formatted by moneyString.
    productPrice = itemPriceString();
    // Compared in fen: promPrice against oldPrice × units, both exact in double.
    hasPromotion_ = QDDataItem::doubleOf(promPrice) != QDDataItem::doubleOf(oldPrice) * unitDivisor();

    auto wap = QDModel::model<QDWapItem>();
    wap->setPic_url(QDDataItem::textOf(display["pic"]));
    wap->setTitle(QDDataItem::textOf(display["title"]));
    Value itemId = hidden["itemId"];
    // The item id is set only when it is a string or a number; otherwise the item has no num_iid
    // and itemNumIdText returns empty.
    if (itemId.isString() || itemId.isNumber()) wap->setNum_iid(Value(NSDecimalNumber::decimalNumberWithValue(itemId)));
    wap->setPrice(productPrice);
    item = wap;
}

double NewCartItem::unitDivisor() const {
    double units = QDDataItem::doubleOf(quantity);
    // Zero, negative, NaN or infinite quantities fall back to 1, so price division never divides
    // by zero.
    return units > 0 && std::isfinite(units) ? units : 1.0;
}

double NewCartItem::itemPrice() const { return QDDataItem::doubleOf(promPrice) / unitDivisor() / 100.0; }

double NewCartItem::itemOldPrice() const { return QDDataItem::doubleOf(oldPrice) / 100.0; }

std::string NewCartItem::itemPriceString() const { return QDDataItem::moneyString(itemPrice()); }

double NewCartItem::totalPrice() const {
    // Uses the raw quantity rather than unitDivisor, so quantity "0" gives 0; productPrice is read
    // back from its formatted text.
    return QDDataItem::doubleOf(quantity) * QDDataItem::doubleOf(productPrice);
}

// Per-unit old price minus per-unit promotion price, e.g. oldPrice "1500" and productPrice 10 give
// 15 − 10 = 5.
double NewCartItem::savePrice() const { return itemOldPrice() - QDDataItem::doubleOf(productPrice); }

std::string NewCartItem::skuPropsString() const {
    std::vector<std::string> pieces;
    if (auto& props = skuProps.dictionaryPtr())
        for (auto& [name, value] : *props)
            if (!name.empty()) pieces.push_back(name + ":" + value.asString().value_or(""));
    return QDDataItem::joined(pieces, ", ");
}

std::string NewCartItem::itemNumIdText() const {
    auto id = item ? item->num_iid() : nullptr;
    return id ? id->stringValue() : std::string();
}

// ---------------------------------------------------------------- group

std::shared_ptr<QDUser> NewCartSellerItem::sellerFromCartConfig(const Value& config) {
    // Only a config whose type is "0" yields a seller; any other type gives null.
    if (!QDDataItem::equals(QDDataItem::textOf(config["type"]), "0")) return nullptr;
    auto user = QDModel::model<QDUser>();
    Value id = config["id"];
    if (id.isString() || id.isNumber()) user->user_id = NSDecimalNumber::decimalNumberWithValue(id);
    user->nick = QDDataItem::textOf(config["name"]);
    return user;
}

void NewCartSellerItem::readCartConfig(const Value& config, QDText& type, std::shared_ptr<QDUser>& seller) {
    // A non-dictionary config leaves type and seller unchanged.
    if (!config.isDictionary()) return;
    type = QDDataItem::textOf(config["type"]);
    seller = sellerFromCartConfig(config);
}

void NewCartSellerItem::setFromDictionary(const Value& dictionary) {
    // The base fills the shared fields first, then the entry list and config are set on top.
    QDModel::setFromDictionary(dictionary);
    if (!dictionary.isDictionary()) return;
    items = QDModel::modelArrayWithJSON<NewCartItem>(dictionary["cartList"]);
    readCartConfig(dictionary["cartConfig"], type, seller);
}

// ---------------------------------------------------------------- order

void NewCartOrderItem::setFromDictionary(const Value& dictionary) {
    QDModel::setFromDictionary(dictionary);
    if (!dictionary.isDictionary()) return;
    items = QDModel::modelArrayWithJSON<NewCartItem>(dictionary["cartItemManifestPartList"]);
    NewCartSellerItem::readCartConfig(dictionary["cartConfig"], type, seller);
    cartOrderLevelPart = dictionary["cartOrderLevelPart"];
    totalFee = QDDataItem::textOf(cartOrderLevelPart["cartOrderDisplayPart"]["orderTotalPrice"]);
    Value post = dictionary["cartOrderPostPart"];
    Value chosen = post["orderPostInfoPart"];
    // defaultMode is null unless orderPostInfoPart is a dictionary, which makes totalPostFee 0 and
    // isFreeShipping false.
    defaultMode = chosen.isDictionary() ? QDModel::modelWithJSON<QDCartOrderPostMode>(chosen) : nullptr;
    postModes = QDModel::modelArrayWithJSON<QDCartOrderPostMode>(post["orderPostInfoPartList"]);
}

double NewCartOrderItem::totalPostFee() const { return defaultMode ? defaultMode->postFeeValue() : 0.0; }

// totalFee is in hundredths and the post fee is added as returned, e.g. "12345" gives 123.45 plus
// the post fee.
double NewCartOrderItem::totalFeeWithPost() const { return QDDataItem::doubleOf(totalFee) / 100.0 + totalPostFee(); }

bool NewCartOrderItem::isFreeShipping() const { return defaultMode && QDDataItem::equals(defaultMode->mode, "0"); }

QDText NewCartOrderItem::selectedPostModeString() const {
    if (!defaultMode) return std::nullopt;
    return defaultMode->modeString();
}
