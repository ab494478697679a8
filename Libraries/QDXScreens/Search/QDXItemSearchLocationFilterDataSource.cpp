/*
 * Builds the location panel's sections and rows from a fixed table of places and marks the
 * selected location among them. The constructor fills sections(), places_ and items() in step, so
 * index s in each of the three refers to the same section. When a recent place is stored, its
 * section goes in at kRecentSectionIndex before any rows are built. reArrangeData has to run after
 * the stored place or selectedLocation changes to keep the recent section and the check marks
 * current; setSelectedLocation calls it itself.
 */
#include "QDXItemSearchLocationFilterDataSource.h"

#include <algorithm>

#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"

// Exposes selectedLocation and reArrangeData by name, so they can be reached through the class
// registry as well as by direct calls.
QD_REGISTER_CLASS(QDXItemSearchLocationFilterDataSource, b) {
    b.property("selectedLocation", &QDXItemSearchLocationFilterDataSource::selectedLocation,
               &QDXItemSearchLocationFilterDataSource::setSelectedLocation);
    b.selector("reArrangeData", &QDXItemSearchLocationFilterDataSource::reArrangeData);
}

namespace {

// A section title paired with the titles of its places. An empty title marks a section that gets
// no header.
struct LocationSectionPlaces {
    const char* title;
    std::vector<std::string> places;
};

// The function-local static is built once, on the first call, and every instance shares it.
const std::vector<LocationSectionPlaces>& locationSections() {
    static const std::vector<LocationSectionPlaces> sections{
        {"", {"所有地区"}},
        {"区域", {"江浙沪", "珠三角", "港澳台", "海外"}},
        {"城市", {"北京", "上海", "广州", "深圳", "杭州", "温州", "宁波", "南京", "苏州", "济南", "青岛",
                  "大连", "无锡", "合肥", "天津", "长沙", "武汉", "郑州", "石家庄", "成都", "重庆", "西安",
                  "昆明", "南宁", "福州", "厦门", "南昌", "东莞", "沈阳", "长春", "哈尔滨"}},
        {"省份", {"安徽", "福建", "甘肃", "广东", "广西", "贵州", "海南", "河北", "河南", "湖北",
                  "湖南", "江苏", "黑龙江", "江西", "吉林", "辽宁", "内蒙古", "宁夏", "青海", "山东",
                  "山西", "陕西", "四川", "西藏", "新疆", "云南", "浙江", "香港", "澳门", "台湾"}},
    };
    return sections;
}

}  // namespace

QDXItemSearchLocationFilterDataSource::QDXItemSearchLocationFilterDataSource() {
    for (const auto& section : locationSections()) {
        sections().push_back(section.title);
        places_.push_back(section.places);
    }
    // The recent section goes in at index 1, so the untitled first section stays first.
    if (auto place = storedPlace()) {
        sections().insert(sections().begin() + kRecentSectionIndex, kRecentSectionTitle);
        places_.insert(places_.begin() + kRecentSectionIndex, std::vector<std::string>{*place});
    }
    // Rows are built only after the optional insertion, so items() keeps the same section order as
    // sections() and places_.
    for (const auto& places : places_) items().push_back(rowsOfPlaces(places));
}

std::optional<std::string> QDXItemSearchLocationFilterDataSource::storedPlace() {
    Value stored = QDXUtility::objectForKey(kSelectedPlaceDefaultsKey);
    // A stored value that is not a string, or is empty, counts as no recent place.
    if (!stored.isString() || stored.stringValue().empty()) return std::nullopt;
    return stored.stringValue();
}

SectionedDataSource::Section QDXItemSearchLocationFilterDataSource::rowsOfPlaces(const std::vector<std::string>& places) {
    Section rows;
    for (const auto& place : places) rows.push_back(QDTitleTableItem::itemWithTitleAndStyle(place, QDTableItem::kStyleBottom));
    return rows;
}

void QDXItemSearchLocationFilterDataSource::setSelectedLocation(std::optional<std::string> location) {
    // An equal value, including both being empty, skips the rearrangement.
    if (location == selectedLocation_) return;
    selectedLocation_ = std::move(location);
    reArrangeData();
}

void QDXItemSearchLocationFilterDataSource::reArrangeData() {
    const auto place = storedPlace();
    if (place) {
        const std::vector<std::string> recent{*place};
        // An existing recent section is recognised by its title at index 1. Example: the data
        // source was built with nothing stored, and a later tap stored a place. Index 1 then still
        // holds the region section, so the else branch inserts a new recent section instead of
        // overwriting.
        if (sections().size() > kRecentSectionIndex && sections()[kRecentSectionIndex] == kRecentSectionTitle) {
            places_[kRecentSectionIndex] = recent;
            items()[kRecentSectionIndex] = rowsOfPlaces(recent);
        } else {
            // std::min keeps the insertion position valid even when there are fewer sections than
            // kRecentSectionIndex.
            const size_t at = std::min(kRecentSectionIndex, sections().size());
            sections().insert(sections().begin() + std::ptrdiff_t(at), kRecentSectionTitle);
            places_.insert(places_.begin() + std::ptrdiff_t(at), recent);
            items().insert(items().begin() + std::ptrdiff_t(at), rowsOfPlaces(recent));
        }
    }
    for (size_t s = 0; s < items().size(); ++s) {
        // The place check is needed because, with nothing stored, index 1 is an ordinary section
        // whose rows must still be checkable.
        const bool recentSection = place && s == kRecentSectionIndex;
        for (const auto& object : items()[s]) {
            auto row = std::dynamic_pointer_cast<QDTitleTableItem>(object);
            // Items that are not title rows are left untouched.
            if (!row) continue;
            row->setChecked(!recentSection && selectedLocation_ && row->title() == *selectedLocation_);
        }
    }
}

Class QDXItemSearchLocationFilterDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                                         const std::shared_ptr<NSObject>& object) {
    // When the cell class cannot be found by name, the base class's choice is used.
    if (object && object->isKindOfClass(QDTitleTableItem::staticClass()))
        if (Class cell = NSClassFromString("QDTitleTableViewCell")) return cell;
    return SectionedDataSource::tableViewCellClassForObject(tableView, object);
}
