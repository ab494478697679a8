/*
 * Keeps the buyer's selection of cart entries and a buffer of recently added SKU and item ids over
 * a shared cart model, and derives the cart screen's counts and total from them. Unit counts add
 * each entry's quantity in 64 bits and clamp the result to int; SKU counts count entries. Clearing
 * invalid entries sends one deletion and empties the local invalid list at once, and a refusal
 * reaches the owner through the handler.
 */
#include "QDCartHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

QD_REGISTER_CLASS(QDCartHelper, b) {
    b.selector("invalidItemsDeletionFailed:", &QDCartHelper::invalidItemsDeletionFailed);
}

namespace {

using Groups = std::vector<std::shared_ptr<NewCartSellerItem>>;

// Unit sums are added in 64 bits and clamped, so absurd quantities cannot overflow.
int clamped(int64_t sum) {
    // For example, two entries of quantity 2,000,000,000 sum to 4,000,000,000, which is clamped to
    // 2,147,483,647.
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int unitsOf(const Groups& groups) {
    int64_t sum = 0;
    for (auto& group : groups)
        if (group)
            for (auto& entry : group->items)
                if (entry) sum += QDDataItem::intOf(entry->quantity);
    return clamped(sum);
}

int entriesOf(const Groups& groups) {
    int count = 0;
    for (auto& group : groups)
        if (group) count += int(group->items.size());
    return count;
}

}  // namespace

std::shared_ptr<QDCartHelper> QDCartHelper::initWithCartModel(std::shared_ptr<QDCartModel> cartModel) {
    auto helper = std::make_shared<QDCartHelper>();
    helper->cartModel_ = std::move(cartModel);
    return helper;
}

void QDCartHelper::clearData() { selectedItems_.clear(); }

int QDCartHelper::countOfAllItems() const { return cartModel_ ? unitsOf(cartModel_->validCartItemList) : 0; }

int QDCartHelper::countOfValidSkus() const {
    // Buffered ids count as extra SKUs, so ids added since the last load raise the count until
    // clearSkuBuffer drops the ones now found in the list.
    return (cartModel_ ? entriesOf(cartModel_->validCartItemList) : 0) + int(skuBuffer_.size());
}

int QDCartHelper::countOfSelectedItems() const {
    int64_t sum = 0;
    // Entries are not checked for null here, because selectItem never stores a null one.
    for (auto& entry : selectedItems_) sum += QDDataItem::intOf(entry->quantity);
    return clamped(sum);
}

int QDCartHelper::countOfAllInvalidSkus() const { return cartModel_ ? entriesOf(cartModel_->invalidCartItemList) : 0; }

int QDCartHelper::countOfAllInvalidItems() const { return cartModel_ ? unitsOf(cartModel_->invalidCartItemList) : 0; }

void QDCartHelper::selectItem(const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return;
    // Removing any entry with the same cartId first keeps at most one selected entry per cartId,
    // and moves a reselected entry to the end.
    unSelectItem(entry);
    selectedItems_.push_back(entry);
}

void QDCartHelper::selectItems(const std::vector<std::shared_ptr<NewCartItem>>& entries) {
    for (auto& entry : entries) selectItem(entry);
}

void QDCartHelper::selectAllItems() {
    if (!cartModel_) return;
    for (auto& group : cartModel_->validCartItemList)
        if (group) selectItems(group->items);
}

void QDCartHelper::unSelectItem(const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return;
    // Matches by cartId, so an entry object from a reloaded cart still unselects the older object
    // that was selected.
    auto it = std::find_if(selectedItems_.begin(), selectedItems_.end(),
                           [&](auto& selected) { return selected->cartId == entry->cartId; });
    if (it != selectedItems_.end()) selectedItems_.erase(it);
}

void QDCartHelper::unselectItems(const std::vector<std::shared_ptr<NewCartItem>>& entries) {
    for (auto& entry : entries) unSelectItem(entry);
}

void QDCartHelper::unselectAllItems() {
    if (!cartModel_) return;
    for (auto& group : cartModel_->validCartItemList)
        if (group) unselectItems(group->items);
}

// Compares unit counts, not entries: a cart with quantities 2 and 3 counts as all selected only
// when the selected quantities also sum to 5. An empty cart with nothing selected gives 0 == 0,
// which is true.
bool QDCartHelper::isAllSelected() const { return countOfAllItems() == countOfSelectedItems(); }

bool QDCartHelper::isSellerSelectedAtIndex(int index) const {
    if (!cartModel_ || index < 0 || size_t(index) >= cartModel_->validCartItemList.size()) return false;
    auto& group = cartModel_->validCartItemList[size_t(index)];
    // A null group has no entries, so it counts as selected.
    if (!group) return true;
    return std::all_of(group->items.begin(), group->items.end(), [&](auto& entry) {
        // Unlike unSelectItem, this compares entry objects, so entries of a reloaded cart do not
        // count as selected until they are selected again.
        return std::find(selectedItems_.begin(), selectedItems_.end(), entry) != selectedItems_.end();
    });
}

void QDCartHelper::setSellerdAtIndexSelect(int index, bool select) {
    if (!cartModel_ || index < 0 || size_t(index) >= cartModel_->validCartItemList.size()) return;
    auto group = cartModel_->validCartItemList[size_t(index)];
    if (!group) return;
    auto entries = group->items;
    if (select)
        selectItems(entries);
    else
        unselectItems(entries);
}

std::string QDCartHelper::currentTotalAmoutOfSelectedItems() const {
    double total = 0;
    // For example, two selected entries with totals 12.5 and 3.25 give "15.75".
    for (auto& entry : selectedItems_) total += entry->totalPrice();
    return QDDataItem::moneyString(total);
}

void QDCartHelper::deleteItem(const std::shared_ptr<NewCartItem>& entry) {
    if (!entry) return;
    // Unselected first, so the selection never holds an entry the cart no longer has.
    unSelectItem(entry);
    if (cartModel_) cartModel_->deleteItem(entry);
}

void QDCartHelper::clearInvalidItems() {
    if (!cartModel_ || cartModel_->invalidCartItemList.empty()) return;
    std::vector<std::string> ids;
    for (auto& group : cartModel_->invalidCartItemList)
        if (group)
            for (auto& entry : group->items)
                if (entry) ids.push_back(QDDataItem::textOrEmpty(entry->cartId));
    // Made once, with this helper as its action delegate, so later clears reuse it and its
    // failures reach invalidItemsDeletionFailed.
    if (!deleteModel_) {
        deleteModel_ = std::make_shared<QDCartDeleteItemModel>();
        deleteModel_->setActionDelegate(self());
        deleteModel_->setActionFailedSelector("invalidItemsDeletionFailed:");
    }
    deleteModel_->deleteItems(ids);
    cartModel_->invalidCartItemList.clear();
}

void QDCartHelper::invalidItemsDeletionFailed(std::shared_ptr<VOXRequest> request) {
    // With no handler set, the failure is ignored.
    if (deletionFailed_) deletionFailed_(request);
}

bool QDCartHelper::buffered(const std::string& text) const {
    return std::find(skuBuffer_.begin(), skuBuffer_.end(), text) != skuBuffer_.end();
}

void QDCartHelper::addSku(const std::string& sku) {
    // Empty ids and duplicates are ignored, so each id is buffered only once.
    if (sku.empty() || buffered(sku)) return;
    skuBuffer_.push_back(sku);
}

template <class F>
bool QDCartHelper::anyEntry(F&& test) const {
    if (!cartModel_) return false;
    // Valid groups are searched before invalid ones, and the first match ends the search.
    for (auto* groups : {&cartModel_->validCartItemList, &cartModel_->invalidCartItemList})
        for (auto& group : *groups)
            if (group)
                for (auto& entry : group->items)
                    if (entry && test(*entry)) return true;
    return false;
}

bool QDCartHelper::hasSKUInItemList(const std::string& skuId) const {
    return anyEntry([&](const NewCartItem& entry) { return QDDataItem::equals(entry.skuId, skuId); });
}

bool QDCartHelper::hasSKU(const std::string& skuId) const { return hasSKUInItemList(skuId) || buffered(skuId); }

bool QDCartHelper::hasItemWithItemIdInItemList(const std::string& itemId) const {
    // An entry without an item id never matches, not even an empty itemId.
    return anyEntry([&](const NewCartItem& entry) {
        std::string id = entry.itemNumIdText();
        return !id.empty() && id == itemId;
    });
}

bool QDCartHelper::hasItemWithItemId(const std::string& itemId) const {
    return hasItemWithItemIdInItemList(itemId) || buffered(itemId);
}

void QDCartHelper::clearSkuBuffer() {
    // Drops each buffered id that a loaded entry now carries as its skuId or item id; ids not yet
    // in the cart stay buffered.
    std::erase_if(skuBuffer_, [&](const std::string& text) {
        return hasSKUInItemList(text) || hasItemWithItemIdInItemList(text);
    });
}
