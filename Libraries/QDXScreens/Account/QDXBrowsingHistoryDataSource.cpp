/*
 * Answers the browsing history table's questions from the two lists that QDXBrowsingHistoryHelper
 * stores. sectionList picks the stored list for a section index. numOfViewItemInCell sets the
 * tiles per row from the current orientation, and subItemArrayAtRowInArray slices a list into rows
 * of that size. The four table overrides combine these into section counts, row counts, row
 * objects and cell classes. Nothing is cached, so each answer follows the stored lists and the
 * orientation of that moment.
 */
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryDataSource.h"

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTableViewCell.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTypeCell.h"

QD_IMPLEMENT_CLASS(QDXBrowsingHistoryTypeRow)
QD_IMPLEMENT_CLASS(QDXBrowsingHistoryTileRow)
QD_IMPLEMENT_CLASS(QDXBrowsingHistoryDataSource)

namespace {

// A missing or non-array stored value reads as an empty list, which leaves its section empty.
Array browsingHistoryList(const Value& stored) { return stored.isArray() ? *stored.arrayPtr() : Array(); }

}  // namespace

int64_t QDXBrowsingHistoryDataSource::numOfViewItemInCell() const {
    return QDOrientation::rootOrientationIsLandscape() ? kLandscapeItemsPerRow : kPortraitItemsPerRow;
}

std::optional<Array> QDXBrowsingHistoryDataSource::subItemArrayAtRowInArray(int64_t row, const Array& list) const {
    const int64_t perRow = numOfViewItemInCell();
    // Example: with 7 records and 6 per row, row 1 starts at 6 and takes min(6, 1) = 1 record. Row
    // 2 would start at 12, which is ≥ 7, so it gives nothing.
    if (row < 0 || row * perRow >= int64_t(list.size())) return std::nullopt;
    const auto start = list.begin() + row * perRow;
    return Array(start, start + std::min<int64_t>(perRow, list.end() - start));
}

QDXBrowsingHistoryDataSource::SectionList QDXBrowsingHistoryDataSource::sectionList(int64_t section) const {
    Array auctions = browsingHistoryList(QDXBrowsingHistoryHelper::auctionArray());
    Array shops = browsingHistoryList(QDXBrowsingHistoryHelper::shopArray());
    if (section == 0 && !auctions.empty()) return {std::move(auctions), kAuctionTypeTitle};
    // With no items, section 0 shows the shops. Any section past the last present list gets an
    // empty list and an empty title.
    if ((section == 0 && auctions.empty()) || (section == 1 && !auctions.empty())) return {std::move(shops), kShopTypeTitle};
    return {};
}

int64_t QDXBrowsingHistoryDataSource::numberOfSectionsInTableView(UITableView*) {
    return int64_t(QDXBrowsingHistoryHelper::canShowAuctionHistory()) +
           int64_t(QDXBrowsingHistoryHelper::canShowShopHistory());
}

int64_t QDXBrowsingHistoryDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    const int64_t count = int64_t(sectionList(section).list.size());
    if (count == 0) return 0;
    const int64_t perRow = numOfViewItemInCell();
    // One type row plus the tile rows, rounded up. For example, 7 records at 5 per row give 1 + (7
    // + 4) / 5 = 3.
    return 1 + (count + perRow - 1) / perRow;
}

std::shared_ptr<NSObject> QDXBrowsingHistoryDataSource::tableViewObjectForRowAtIndexPath(UITableView*,
                                                                                        const NSIndexPath& indexPath) {
    SectionList section = sectionList(indexPath.section());
    if (section.list.empty()) return nullptr;
    if (indexPath.row() == 0) return std::make_shared<QDXBrowsingHistoryTypeRow>(section.title);
    auto records = subItemArrayAtRowInArray(indexPath.row() - 1, section.list);
    return std::make_shared<QDXBrowsingHistoryTileRow>(records.value_or(Array()));
}

Class QDXBrowsingHistoryDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    if (object && object->isKindOf<QDXBrowsingHistoryTypeRow>()) return QDXBrowsingHistoryTypeCell::staticClass();
    return QDXBrowsingHistoryTableViewCell::staticClass();
}
