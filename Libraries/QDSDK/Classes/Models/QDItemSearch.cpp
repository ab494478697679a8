/*
 * Registers the catalogue and search-result properties. It also tells the model layer which
 * classes fill the search result's two lists and which keys it archives.
 */
#include "QDItemSearch.h"

#include "Libraries/QDSDK/Classes/Models/QDItem.h"

QD_PROPERTIES(QDItemCat, cid, parent_cid, name, is_parent, status, sort_order)
QD_PROPERTIES(QDItemCategory, category_id, count)
QD_PROPERTIES(QDItemSearch, items, item_categories)

const std::vector<std::string>* QDItemCategory::keys() const {
    static const std::vector<std::string> k{"category_id", "count"};
    return &k;
}

void QDItemSearch::setup() {
    // Empties both lists before filling, so entries from earlier data are not kept.
    items.clear();
    item_categories.clear();
}

Class QDItemSearch::classForKey(std::string_view name) const {
    // These are the element classes for the two lists; any other key gets nullptr.
    if (name == "items") return QDItem::staticClass();
    if (name == "item_categories") return QDItemCategory::staticClass();
    return nullptr;
}

const std::vector<std::string>* QDItemSearch::keys() const {
    static const std::vector<std::string> k{"items", "item_categories"};
    return &k;
}
