/*
 * Maps the cart model onto table sections. Valid seller groups come first. If any groups are
 * invalid, a single count row sits at section V and folds them; the invalid groups follow from V +
 * 1 while showInvalidItems is set. Each entry row gets a fresh QDXCartListItem carrying the
 * helper's selection and the section's validity, and the object's class picks the cell. The helper
 * is built over the same model, so its counts and selection follow each load, and every load ends
 * with a select-all or unselect-all step.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDataSource.h"

#include <algorithm>

#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/Cart/QDCartModel.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartInvalidNumCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListItem.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDXCartListDataSource)

QDXCartListDataSource::QDXCartListDataSource()
    : cartModel_(std::make_shared<QDCartModel>()), cartHelper_(QDCartHelper::initWithCartModel(cartModel_)) {}

std::shared_ptr<Model> QDXCartListDataSource::model() { return cartModel_; }

int64_t QDXCartListDataSource::invalidCountSection() const { return int64_t(cartModel_->validCartItemList.size()); }

// Example with 2 valid and 3 invalid groups, unfolded: sections 0 and 1 give valid[0] and
// valid[1], section 2 is the count row (nil), and sections 3, 4 and 5 give invalid[0], invalid[1]
// and invalid[2]. Folded, every section from 2 on gives nil.
std::shared_ptr<NewCartSellerItem> QDXCartListDataSource::groupAtSection(int64_t section) const {
    const auto& valid = cartModel_->validCartItemList;
    const auto& invalid = cartModel_->invalidCartItemList;
    const int64_t v = int64_t(valid.size());
    if (section < 0) return nullptr;
    if (section < v) return valid[size_t(section)];
    if (section == v || !showInvalidItems_) return nullptr;
    const int64_t i = section - v - 1;
    return i < int64_t(invalid.size()) ? invalid[size_t(i)] : nullptr;
}

int64_t QDXCartListDataSource::numberOfSectionsInTableView(UITableView*) {
    const int64_t v = int64_t(cartModel_->validCartItemList.size());
    const int64_t i = int64_t(cartModel_->invalidCartItemList.size());
    if (i == 0) return v;
    // Example: 2 valid and 3 invalid groups give 3 sections folded (the groups plus the count row)
    // and 6 unfolded. With no invalid groups the count row is left out and only the 2 valid
    // sections remain.
    return v + (showInvalidItems_ ? i + 1 : 1);
}

int64_t QDXCartListDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    // The count row's section holds exactly one row while invalid groups exist.
    if (section == invalidCountSection()) return cartModel_->invalidCartItemList.empty() ? 0 : 1;
    auto group = groupAtSection(section);
    return group ? int64_t(group->items.size()) : 0;
}

std::optional<std::string> QDXCartListDataSource::tableViewTitleForHeaderInSection(UITableView*, int64_t section) {
    if (section == invalidCountSection()) return std::nullopt;
    auto group = groupAtSection(section);
    // A missing title also removes the header, since the delegate gives such sections zero height
    // and no view.
    if (!group || !group->seller) return std::nullopt;
    return group->seller->nick;
}

std::shared_ptr<NSObject> QDXCartListDataSource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                const NSIndexPath& indexPath) {
    // The count row's object is a number, the helper's total of invalid SKUs. Its NSDecimalNumber
    // class is what selects QDXCartInvalidNumCell in tableViewCellClassForObject.
    if (indexPath.section() == invalidCountSection())
        return NSDecimalNumber::decimalNumberWithValue(Value(int64_t(cartHelper_->countOfAllInvalidSkus())));
    auto group = groupAtSection(indexPath.section());
    if (!group || indexPath.row() < 0 || indexPath.row() >= int64_t(group->items.size())) return nullptr;
    const auto& entry = group->items[size_t(indexPath.row())];
    // A new item is made on each call. Selected is found by comparing the entry's shared pointer
    // with the helper's selected list, so only the same entry object counts.
    auto item = QDXCartListItem::initWithItem(entry);
    const auto& selected = cartHelper_->selectedItems();
    item->selected = std::find(selected.begin(), selected.end(), entry) != selected.end();
    item->isValid = isValidSection(indexPath.section());
    return item;
}

std::optional<NSIndexPath> QDXCartListDataSource::tableViewIndexPathForObject(UITableView*,
                                                                              const std::shared_ptr<NSObject>& object) {
    auto item = std::dynamic_pointer_cast<QDXCartListItem>(object);
    if (!item) return std::nullopt;
    auto find = [&](const std::vector<std::shared_ptr<NewCartSellerItem>>& groups,
                    int64_t firstSection) -> std::optional<NSIndexPath> {
        for (size_t g = 0; g < groups.size(); ++g) {
            if (!groups[g]) continue;
            const auto& entries = groups[g]->items;
            // Entries are matched by shared pointer identity, not by content.
            auto at = std::find(entries.begin(), entries.end(), item->cartItem());
            if (at != entries.end()) return NSIndexPath(firstSection + int64_t(g), int64_t(at - entries.begin()));
        }
        return std::nullopt;
    };
    // Valid groups are searched first, numbered from section 0. Invalid ones are numbered from V +
    // 1, past the count row, whatever showInvalidItems is set to.
    if (auto path = find(cartModel_->validCartItemList, 0)) return path;
    return find(cartModel_->invalidCartItemList, invalidCountSection() + 1);
}

Class QDXCartListDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // This is an exact class match, so a subclass of QDXCartListItem falls through to the base
    // mapping.
    if (object && object->getClass() == QDXCartListItem::staticClass()) return QDXCartListCell::staticClass();
    if (std::dynamic_pointer_cast<NSDecimalNumber>(object)) return QDXCartInvalidNumCell::staticClass();
    return TableViewDataSource::tableViewCellClassForObject(tableView, object);
}

void QDXCartListDataSource::tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                               const NSIndexPath& indexPath) {
    TableViewDataSource::tableViewCellWillAppearAtIndexPath(tableView, cell, indexPath);
    if (!cell) return;
    auto* row = dynamic_cast<QDXCartListCell*>(cell);
    if (!row) {
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        return;
    }
    const int64_t sections = tableView ? tableView->numberOfSections() : 0;
    const int64_t rows = tableView ? tableView->numberOfRowsInSection(indexPath.section()) : 0;
    // Rows above the last in their section get separator (true, true). The last row of the table's
    // last section gets (false, true). The last row of any other section gets (false, false) and
    // loses its selection style.
    if (indexPath.row() < rows - 1) {
        row->setSeperatorValidVisiable(true, true);
    } else if (indexPath.section() == sections - 1) {
        row->setSeperatorValidVisiable(false, true);
    } else {
        row->setSeperatorValidVisiable(false, false);
        row->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
}

void QDXCartListDataSource::tableViewDidLoadModel(UITableView*) {
    cartHelper_->clearData();
    // Example: a cart counting 5 starts fully selected; one counting 6 or more starts with nothing
    // selected.
    if (cartHelper_->countOfAllItems() < kSelectAllBelowUnits) cartHelper_->selectAllItems();
    else cartHelper_->unselectAllItems();
}

std::shared_ptr<UIImage> QDXCartListDataSource::imageForEmpty() { return UIImage::imageNamed(kEmptyImageName); }
