// The places of the item search's location panel, in sections: an untitled one with
// "所有地区", then "区域" (4), "城市" (31) and "省份" (30). When the user default
// "ItemSearchLocationSelectPlace" holds the place picked last, a section
// "最近一次选择" with that place stands second.
//
// reArrangeData brings the recent section up to date (its row replaced, or the
// section inserted when missing) and checks every row whose title is
// selectedLocation, except the recent place itself (the same place is checked in its
// own section); every other row is unchecked. Rows are QDTitleTableItems, shown by
// QDTitleTableViewCell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/TableFramework/DataSources/SectionedDataSource.h"

class QDXItemSearchLocationFilterDataSource : public SectionedDataSource {
    QD_CLASS(QDXItemSearchLocationFilterDataSource, SectionedDataSource)
public:
    static constexpr const char* kSelectedPlaceDefaultsKey = "ItemSearchLocationSelectPlace";
    static constexpr const char* kRecentSectionTitle = "最近一次选择";
    static constexpr size_t kRecentSectionIndex = 1;

    // Builds the sections and rows (none checked).
    QDXItemSearchLocationFilterDataSource();

    const std::optional<std::string>& selectedLocation() const { return selectedLocation_; }
    // Another value is kept and the rows rearranged.
    void setSelectedLocation(std::optional<std::string> location);
    // The titles of the places of each section.
    const std::vector<std::vector<std::string>>& places() const { return places_; }

    void reArrangeData();

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    // The place stored under kSelectedPlaceDefaultsKey (nothing when none).
    static std::optional<std::string> storedPlace();
    static Section rowsOfPlaces(const std::vector<std::string>& places);

    std::vector<std::vector<std::string>> places_;
    std::optional<std::string> selectedLocation_;
};
