/*
 * Lists the mapped properties of both models and adds typed reads over their texts; classForKey
 * makes the "tag" key decode into a QDKapiItemTag.
 */
#include "QDKapiItem.h"

#include <algorithm>
#include <string>

QD_PROPERTIES(QDKapiItemTag, value, params)
QD_PROPERTIES(QDKapiItem, itemNumId, title, price, itemStatus, stuffStatus, location, picsPath, totalSoldQuantity,
              evaluateCount, sku, quantity, soldout, favcount, tag, params)

int32_t QDKapiItem::tagValue() const { return tag ? QDDataItem::intOf(tag->value) : 0; }

QDText QDKapiItem::tagParam(std::string_view name) const {
    if (!tag || !tag->params.isDictionary()) return std::nullopt;
    // Params that are not a dictionary give nil rather than failing.
    const Value* found = tag->params.dictionaryPtr()->find(name);
    return found ? QDDataItem::textOf(*found) : std::nullopt;
}

Class QDKapiItem::classForKey(std::string_view propertyName) const {
    if (propertyName == "tag") return QDKapiItemTag::staticClass();
    return QDModel::classForKey(propertyName);
}

void QDKapiItem::shiftFavcount(int delta) {
    // Example: a favcount of "0" with a delta of -1 gives max(0, -1) = 0, stored back as "0"; the
    // sum is taken in 64 bits before the clamp.
    const int64_t count = std::max<int64_t>(0, int64_t(QDDataItem::intOf(favcount)) + delta);
    favcount = std::to_string(count);
}
