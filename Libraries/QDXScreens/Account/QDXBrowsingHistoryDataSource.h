// The rows of the browsing history screen, read from QDXBrowsingHistoryHelper on every
// question, so the table always shows what is stored (there is no model to load).
//
// One section per list that has entries: the items first, then the shops. A section
// opens with its type row ("  宝贝" or "  店铺", a QDXBrowsingHistoryTypeRow) followed by
// tile rows of n records each (QDXBrowsingHistoryTileRow), n = numOfViewItemInCell: 6
// while the root controller is in landscape, 5 in portrait. So seven items in landscape
// are a type row and tile rows of six and one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

// A type row: the text it shows.
class QDXBrowsingHistoryTypeRow : public NSObject {
    QD_CLASS(QDXBrowsingHistoryTypeRow, NSObject)
public:
    QDXBrowsingHistoryTypeRow() = default;
    explicit QDXBrowsingHistoryTypeRow(std::string title) : title(std::move(title)) {}
    std::string title;
};

// A tile row: the records of its tiles, in order.
class QDXBrowsingHistoryTileRow : public NSObject {
    QD_CLASS(QDXBrowsingHistoryTileRow, NSObject)
public:
    QDXBrowsingHistoryTileRow() = default;
    explicit QDXBrowsingHistoryTileRow(Array records) : records(std::move(records)) {}
    Array records;
};

class QDXBrowsingHistoryDataSource : public TableViewDataSource {
    QD_CLASS(QDXBrowsingHistoryDataSource, TableViewDataSource)
public:
    static constexpr int64_t kLandscapeItemsPerRow = 6, kPortraitItemsPerRow = 5;
    static constexpr const char* kAuctionTypeTitle = "  宝贝";
    static constexpr const char* kShopTypeTitle = "  店铺";

    QDXBrowsingHistoryDataSource() = default;

    // Tiles per row for the root controller's orientation.
    int64_t numOfViewItemInCell() const;
    // Tile row `row` (from 0) of the list: up to numOfViewItemInCell records from
    // row x n on; nothing when that start lies beyond the list.
    std::optional<Array> subItemArrayAtRowInArray(int64_t row, const Array& list) const;

    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    // The list a section shows and its type row's text; an empty list for a section
    // that does not exist.
    struct SectionList {
        Array list;
        const char* title = "";
    };
    SectionList sectionList(int64_t section) const;
};
