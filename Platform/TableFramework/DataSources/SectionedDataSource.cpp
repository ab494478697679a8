/*
 * Keeps parallel lists of section titles and section objects and answers rows, paths and headers
 * from them. Anything outside range gives no object, no path, zero rows or no title. Each factory
 * leaves both lists the same length by adding one title per section. dataSourceWithObjects splits
 * a flat list at texts, dataSourceWithArrays pairs texts with arrays, and
 * dataSourceWithItemsSections takes both lists ready-made.
 */
#include "Platform/TableFramework/DataSources/SectionedDataSource.h"

#include "Platform/TableFramework/Items/TableMoreButton.h"

QD_IMPLEMENT_CLASS(SectionedDataSource)

std::shared_ptr<SectionedDataSource> SectionedDataSource::dataSourceWithObjects(const std::vector<Value>& objects) {
    auto ds = std::make_shared<SectionedDataSource>();
    for (const auto& v : objects) {
        // Each text opens a new section, even one no object follows, which then shows as an empty
        // section under its title.
        if (v.isString()) {
            ds->sections_.push_back(v.stringValue());
            ds->items_.emplace_back();
        } else if (v.isObject() && v.object()) {
            // Example: {apple, "Nuts", walnut} gives titles {"", "Nuts"} and sections {{apple},
            // {walnut}}.
            if (ds->items_.empty()) {
                ds->sections_.emplace_back();
                ds->items_.emplace_back();
            }
            ds->items_.back().push_back(v.object());
        }
    }
    return ds;
}

std::shared_ptr<SectionedDataSource> SectionedDataSource::dataSourceWithArrays(const std::vector<Value>& arrays) {
    auto ds = std::make_shared<SectionedDataSource>();
    std::optional<std::string> title;
    for (const auto& v : arrays) {
        if (v.isString()) {
            // A later text before the next array replaces this one, and a text with no array after
            // it makes no section.
            title = v.stringValue();
        } else if (v.isArray()) {
            Section section;
            if (const auto& elements = v.arrayPtr())
                for (const auto& element : *elements)
                    if (element.isObject() && element.object()) section.push_back(element.object());
            // The title is used once and then cleared, so {arrayA, "B", arrayB} gives titles {"",
            // "B"}.
            ds->sections_.push_back(title.value_or(""));
            ds->items_.push_back(std::move(section));
            title.reset();
        }
    }
    return ds;
}

std::shared_ptr<SectionedDataSource> SectionedDataSource::dataSourceWithItemsSections(std::vector<Section> items,
                                                                                      std::vector<std::string> sections) {
    // Titles are padded with "" or trimmed to one per section: three sections with one title get
    // {title, "", ""}.
    sections.resize(items.size());
    return std::make_shared<SectionedDataSource>(std::move(items), std::move(sections));
}

std::shared_ptr<NSObject> SectionedDataSource::tableViewObjectForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.section() < 0 || size_t(indexPath.section()) >= items_.size()) return nullptr;
    const auto& section = items_[size_t(indexPath.section())];
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= section.size()) return nullptr;
    return section[size_t(indexPath.row())];
}

std::optional<NSIndexPath> SectionedDataSource::tableViewIndexPathForObject(UITableView*,
                                                                            const std::shared_ptr<NSObject>& object) {
    if (!object) return std::nullopt;
    // Searches sections in order and rows within them, so an object held twice answers its first
    // place.
    for (size_t s = 0; s < items_.size(); ++s)
        for (size_t r = 0; r < items_[s].size(); ++r)
            if (items_[s][r] == object) return NSIndexPath::indexPathForRowInSection(int64_t(r), int64_t(s));
    return std::nullopt;
}

int64_t SectionedDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    if (section < 0 || size_t(section) >= items_.size()) return 0;
    return int64_t(items_[size_t(section)].size());
}

std::optional<std::string> SectionedDataSource::tableViewTitleForHeaderInSection(UITableView*, int64_t section) {
    // An empty title counts as none, so that section shows no header.
    if (section < 0 || size_t(section) >= sections_.size() || sections_[size_t(section)].empty()) return std::nullopt;
    return sections_[size_t(section)];
}

bool SectionedDataSource::tableViewDidFailLoadKeepingRows(UITableView*) {
    bool changed = false;
    // Resets every loading more button in every section and reports whether any was reset.
    for (const auto& section : items_)
        for (const auto& item : section)
            if (auto more = std::dynamic_pointer_cast<TableMoreButton>(item); more && more->isLoading()) {
                more->setIsLoading(false);
                changed = true;
            }
    return changed;
}
