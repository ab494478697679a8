/*
 * Maps a rate's JSON keys to same-named fields, except that "id" is renamed, and writes its SKU
 * map as text.
 */
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemRate.h"

QD_PROPERTIES(QDKapiItemRate, auctionNumId, auctionTitle, rateId, userId, userNick, userStar, annoy, rateType, feedback,
              feedbackDate, reply, skuMap, appendedFeed)

const QDModel::KeyMap* QDKapiItemRate::keyMapDictionary() const {
    // The map is built once and shared by every call.
    static const KeyMap map{{"id", "rateId"}};
    return &map;
}

std::string QDKapiItemRate::skuInfo() const {
    std::string info;
    if (!skuMap.isDictionary()) return info;
    // Each pair is followed by a space, so {颜色: 红} gives "颜色:红 " with a trailing space.
    for (const auto& [key, value] : *skuMap.dictionaryPtr()) info += key + ":" + value.description() + " ";
    return info;
}
