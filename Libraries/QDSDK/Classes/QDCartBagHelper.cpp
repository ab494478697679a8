/*
 * Implements cart-bag rules over a loosely typed object graph, reaching every property through
 * key-value access, so nil objects and non-array values read as empty. Look-up and deletion walk
 * the valid groups in order, then the invalid group, and deletion first drops the item from the
 * process-wide selection. That selection is a lazily created array value shared by every selection
 * method and by the selection sums. The other sums either read a group's stored totals or add up
 * item fields.
 */
#include "QDCartBagHelper.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"

namespace {

using Object = QDCartBagHelper::Object;

// The process-wide selection: nil until the first selectItem.
Value& selection() {
    // Once created this holds an array value; clearSelectItems resets it to nil, while
    // deselectAllItemInCartBagList only empties the array.
    static Value items;
    return items;
}

// A nil object reads as a nil value, so chained calls like get(get(item, "a"), "b") never
// dereference null.
Value get(const Object& object, std::string_view key) { return object ? object->valueForKey(key) : Value(); }
Value get(const Value& object, std::string_view key) { return get(object.object(), key); }

// A write to a nil object does nothing.
void set(const Value& object, const Value& value, std::string_view key) {
    if (auto& target = object.object()) target->setValueForKey(value, key);
}

// The elements of an array value (none for anything else).
const Array& elements(const Value& array) {
    // A shared empty array lets every loop treat a nil or non-array value as having no elements.
    static const Array kNone;
    auto& a = array.arrayPtr();
    return a ? *a : kNone;
}

// A cart id or price given as a text or a number, as a text.
std::optional<std::string> textOf(const Value& value) {
    // Numbers become their description, so a numeric cart id can compare equal to its text;
    // booleans yield nothing even though they are numbers.
    if (value.isString()) return value.stringValue();
    if (value.isNumber() && !value.isBool()) return value.description();
    return std::nullopt;
}

std::optional<std::string> cartIdOf(const Value& item) { return textOf(get(get(item, "itemHiddenPart"), "cartId")); }

// An item without a cart id never matches, since nullopt differs from any text.
bool hasCartId(const Value& item, const std::string& cartId) { return cartIdOf(item) == cartId; }

// A quantity text as an unsigned count (negatives count 0).
uint32_t quantityOf(const Value& item) {
    // Example: "3" counts 3, and "-2" counts 0.
    int64_t quantity = get(get(item, "itemDisplayPart"), "quantity").longLongValue();
    return quantity > 0 ? uint32_t(quantity) : 0;
}

uint32_t unsignedOf(const Value& value) {
    int64_t number = value.longLongValue();
    return number > 0 ? uint32_t(number) : 0;
}

bool sameObject(const Value& a, const Value& b) {
    auto& left = a.object();
    // A nil left side matches only a nil right side; otherwise equality is the object's isEqual,
    // not pointer identity.
    return left ? left->isEqual(b.object()) : b.isNil();
}

bool contains(const Array& array, const Value& item) {
    return std::any_of(array.begin(), array.end(), [&](const Value& e) { return sameObject(e, item); });
}

}  // namespace

// ---------------------------------------------------------------- look-up and change

Object QDCartBagHelper::cartBagItemWithCartIdInCartBagList(const std::string& cartId, const Object& list) {
    Value groups = get(list, "validGroupList");
    for (auto& group : elements(groups))
        for (auto& item : elements(get(group, "ItemList")))
            if (hasCartId(item, cartId)) return item.object();
    // The valid groups are searched completely first, so an id present in both places resolves to
    // the valid item.
    for (auto& item : elements(get(get(list, "invalidGroup"), "ItemList")))
        if (hasCartId(item, cartId)) return item.object();
    return nullptr;
}

void QDCartBagHelper::deleteCartBagItemWithCartIdInCartBagList(const std::string& cartId, const Object& list) {
    // Deselection by cart id runs first, and runs even when the list turns out not to hold the id.
    deSelectItemWithCartId(cartId);

    Value groups = get(list, "validGroupList");
    Value foundGroup, foundItem;
    for (auto& group : elements(groups)) {
        for (auto& item : elements(get(group, "ItemList"))) {
            if (!hasCartId(item, cartId)) continue;
            foundGroup = group;  // a later group holding the id wins
            foundItem = item;
            break;
        }
    }
    // Records which place held the item, which decides below whether invalidGroup or
    // validGroupList is rewritten.
    bool invalid = false;
    if (foundItem.isNil()) {
        Value invalidGroup = get(list, "invalidGroup");
        for (auto& item : elements(get(invalidGroup, "ItemList"))) {
            if (!hasCartId(item, cartId)) continue;
            foundGroup = invalidGroup;
            foundItem = item;
            invalid = true;
            break;
        }
    }
    // An unknown id leaves the list untouched, though the deselection above has already happened.
    if (foundItem.isNil()) return;

    // A new array is built and set rather than erased in place; every element equal to the found
    // item is left out.
    Array remaining;
    for (auto& item : elements(get(foundGroup, "ItemList")))
        if (!sameObject(item, foundItem)) remaining.push_back(item);
    // Whether the group became empty is decided from the remaining items, before they are written
    // back.
    bool emptied = remaining.empty();
    set(foundGroup, Value(std::move(remaining)), "ItemList");

    if (invalid) {
        // Example: deleting the invalid group's only item sets invalidGroup to nil.
        if (emptied && list) list->setValueForKey(Value(), "invalidGroup");
        return;
    }
    Array kept;
    // Filters the groups array read at the start; only the emptied found group is dropped, and
    // other empty groups stay.
    for (auto& group : elements(groups))
        if (!(emptied && sameObject(group, foundGroup))) kept.push_back(group);
    // validGroupList is always rewritten. Example: with two groups, emptying one leaves a
    // one-element array, and emptying the last leaves nil.
    if (list) list->setValueForKey(kept.empty() ? Value() : Value(std::move(kept)), "validGroupList");
}

void QDCartBagHelper::updateCartBagListWithUpdateInfoInCartBagList(const Object& updateInfo, const Object& list) {
    // Group ids are compared as texts, so a numeric id matches its text form.
    auto groupId = textOf(get(updateInfo, "groupId"));
    Value target;
    for (auto& group : elements(get(list, "validGroupList"))) {
        // Without a groupId in the update no valid group matches, so the update goes to the
        // invalid group.
        if (groupId && textOf(get(get(group, "groupInfo"), "groupId")) == groupId) {
            target = group;
            break;
        }
    }
    if (target.isNil()) target = get(list, "invalidGroup");
    // With neither a matching group nor an invalid group, nothing is changed.
    if (target.isNil()) return;

    set(get(target, "groupInfo"), get(updateInfo, "groupPromotionInfo"), "groupPromotionInfo");
    Value items = get(target, "ItemList");
    for (auto& entry : elements(get(updateInfo, "itemList"))) {
        auto cartId = textOf(get(entry, "cartId"));
        if (!cartId) continue;
        // Every item carrying the entry's cart id is updated, not only the first.
        for (auto& item : elements(items)) {
            if (!hasCartId(item, *cartId)) continue;
            // Whatever the entry answers for each of the four keys, nil included, is written onto
            // the item's price.
            Value price = get(item, "price");
            for (const char* key : {"originalPrice", "unitPrice", "tprice", "descendPrice"})
                set(price, get(entry, key), key);
        }
    }
}

bool QDCartBagHelper::hasItemWithCartIdInGroupItem(const std::string& cartId, const Object& group) {
    auto& items = elements(get(group, "ItemList"));
    return std::any_of(items.begin(), items.end(), [&](const Value& item) { return hasCartId(item, cartId); });
}

std::vector<std::string> QDCartBagHelper::relatedCartIdsInGroupItem(const Object& group) {
    std::vector<std::string> ids;
    for (auto& item : elements(get(group, "ItemList")))
        if (auto id = cartIdOf(item)) ids.push_back(*id);
    return ids;
}

// ---------------------------------------------------------------- selection

void QDCartBagHelper::selectItem(const Object& item) {
    // The array is created on the first selection.
    Value& selected = selection();
    if (selected.isNil()) {
        Array fresh;
        fresh.reserve(1);
        selected = Value(std::move(fresh));
    }
    Value value(item);
    // The isEqual check keeps each item at most once, in the order of first selection.
    if (!contains(*selected.arrayPtr(), value)) selected.arrayPtr()->push_back(value);
}

void QDCartBagHelper::deSelectItem(const Object& item) {
    auto& selected = selection().arrayPtr();
    // Before the first selection there is nothing to remove.
    if (!selected) return;
    Value value(item);
    // Removes every entry equal to the item.
    std::erase_if(*selected, [&](const Value& e) { return sameObject(e, value); });
}

void QDCartBagHelper::deSelectItemWithCartId(const std::string& cartId) {
    for (auto& item : elements(selection())) {
        if (hasCartId(item, cartId)) {
            Object found = item.object();  // keep it while the array changes
            deSelectItem(found);
            // Returning stops the loop at the first match, since the array it was iterating has
            // just changed.
            return;
        }
    }
}

bool QDCartBagHelper::isItemSeleted(const Object& item) { return contains(elements(selection()), Value(item)); }

Value QDCartBagHelper::seletedItems() { return selection(); }

// Releases the array; the next selectItem creates a fresh one.
void QDCartBagHelper::clearSelectItems() { selection() = Value(); }

void QDCartBagHelper::selectAllItemsInGroupItem(const Object& group) {
    // Items already selected are skipped by selectItem.
    for (auto& item : elements(get(group, "ItemList"))) selectItem(item.object());
}

void QDCartBagHelper::deselectAllItemsInGroupItem(const Object& group) {
    for (auto& item : elements(get(group, "ItemList"))) deSelectItem(item.object());
}

// The invalid group's items are never selected here.
void QDCartBagHelper::selectAllItemInCartBagList(const Object& list) {
    for (auto& group : elements(get(list, "validGroupList"))) selectAllItemsInGroupItem(group.object());
}

void QDCartBagHelper::deselectAllItemInCartBagList(const Object&) {
    if (auto& selected = selection().arrayPtr()) selected->clear();
}

bool QDCartBagHelper::isAllItemsSelectedInGroupItem(const Object& group) {
    auto& items = elements(get(group, "ItemList"));
    // Reads each item's own isSelected flag, not the helper's selection, so the two can disagree.
    return std::all_of(items.begin(), items.end(), [](const Value& item) { return get(item, "isSelected").boolValue(); });
}

// ---------------------------------------------------------------- sums

float QDCartBagHelper::totalPriceofSelectedItemsInCartBagList(const Object&) {
    float total = 0;
    // Adds the itemTotalPrice stored on each selected item, in selection order.
    for (auto& item : elements(selection())) total += get(item, "itemTotalPrice").floatValue();
    return total;
}

uint32_t QDCartBagHelper::totalQuantyOfValidItemsInCartBagList(const Object& list) {
    uint32_t total = 0;
    // Sums each group's stored totalQuantity rather than its item quantities; a negative total
    // counts 0.
    for (auto& group : elements(get(list, "validGroupList"))) total += unsignedOf(get(group, "totalQuantity"));
    return total;
}

uint32_t QDCartBagHelper::totalQuantyOfInvalidItemsInCartBagList(const Object& list) {
    return unsignedOf(get(get(list, "invalidGroup"), "totalQuantity"));
}

uint32_t QDCartBagHelper::totalValidItemsCountInCartBagList(const Object& list) {
    uint32_t total = 0;
    // Counts list items, not units: two items of quantity 3 give 2.
    for (auto& group : elements(get(list, "validGroupList"))) total += uint32_t(elements(get(group, "ItemList")).size());
    return total;
}

float QDCartBagHelper::totalPriceInCartBagList(const Object& list) {
    float total = 0;
    for (auto& group : elements(get(list, "validGroupList"))) total += get(group, "totalPrice").floatValue();
    return total;
}

uint32_t QDCartBagHelper::totalQuantityInGroupItem(const Object& group) {
    uint32_t total = 0;
    // Example: quantities "2", "-1" and "3" give 5.
    for (auto& item : elements(get(group, "ItemList"))) total += quantityOf(item);
    return total;
}

float QDCartBagHelper::totalPriceInGroupItem(const Object& group) {
    float total = 0;
    for (auto& item : elements(get(group, "ItemList"))) total += get(item, "itemTotalPrice").floatValue();
    return total;
}

uint32_t QDCartBagHelper::selectedItemsQuantity() {
    uint32_t total = 0;
    for (auto& item : elements(selection())) total += quantityOf(item);
    return total;
}

float QDCartBagHelper::itemTotalPriceInListItem(const Object& item) {
    Value value(item);
    // Example: tprice 20, after-sale price 5 and quantity 2 give 20 + 5 × 2 = 30; the quantity is
    // read with intValue here, so a negative one is not clamped to 0.
    float line = get(get(value, "price"), "tprice").floatValue();
    float afterSale = afterSalePriceInListItem(item);
    float quantity = float(get(get(value, "itemDisplayPart"), "quantity").intValue());
    return line + afterSale * quantity;
}

float QDCartBagHelper::afterSalePriceInListItem(const Object& item) {
    return get(get(item, "additionalDisplayPart"), "afterSaleTotalPrice").floatValue();
}

std::optional<std::string> QDCartBagHelper::afterSaleStringInListItem(const Object& item) {
    return get(get(item, "additionalDisplayPart"), "afterSaleString").asString();
}

// ---------------------------------------------------------------- after-sale services

bool QDCartBagHelper::hasAfterSaleInAddtionContent(const Object& content) {
    auto& dictionary = get(content, "addtionDictionary").dictionaryPtr();
    // Any value under the key counts, even an empty text, for which afterSaleItemsInAddtionContent
    // answers nil.
    return dictionary && dictionary->contains(kAfterSaleKey);
}

Value QDCartBagHelper::afterSaleItemsInAddtionContent(const Object& content) {
    auto text = get(content, "addtionDictionary")[kAfterSaleKey].asString();
    if (!text || text->empty()) return Value();
    Array services;
    // Example: "A：10,B：5" gives [["A","10"],["B","5"]].
    for (auto& piece : NSString::componentsSeparatedByString(*text, ",")) {
        Array parts;
        // A piece without the separator becomes a one-element array with no price.
        for (auto& part : NSString::componentsSeparatedByString(piece, "：")) parts.push_back(Value(part));
        services.push_back(Value(std::move(parts)));
    }
    return Value(std::move(services));
}

std::optional<std::string> QDCartBagHelper::afterSaleStringInAddtionContent(const Object& content) {
    Value services = afterSaleItemsInAddtionContent(content);
    if (elements(services).empty()) return std::nullopt;
    std::vector<std::string> names;
    // A service whose name is not text contributes an empty name.
    for (auto& service : elements(services)) names.push_back(service[0].asString().value_or(""));
    return NSString::componentsJoinedByString(names, ",");
}

float QDCartBagHelper::afterSaleTotalPriceInAddtionContent(const Object& content) {
    float total = 0;
    // With the example above the total is 15; a missing price reads as 0.
    for (auto& service : elements(afterSaleItemsInAddtionContent(content))) total += service[1].floatValue();
    return total;
}
