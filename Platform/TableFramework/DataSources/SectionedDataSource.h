// A data source of sections, each with a title (shown as its header) and a list
// of objects.
//
//   // a text starts a section, objects go into the section before them
//   SectionedDataSource::dataSourceWithObjects({Value("Fruit"), Value(apple), Value(pear), Value("Nuts"), Value(walnut)});
//   // pairs of a title and an array of objects
//   SectionedDataSource::dataSourceWithArrays({Value("Fruit"), Value(Array{apple, pear}), ...});
#pragma once

#include <string>
#include <vector>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class SectionedDataSource : public TableViewDataSource {
    QD_CLASS(SectionedDataSource, TableViewDataSource)
public:
    using Section = std::vector<std::shared_ptr<NSObject>>;

    SectionedDataSource() = default;
    SectionedDataSource(std::vector<Section> items, std::vector<std::string> sections)
        : items_(std::move(items)), sections_(std::move(sections)) {}
    // Objects before the first text go into a section without a title.
    static std::shared_ptr<SectionedDataSource> dataSourceWithObjects(const std::vector<Value>& objects);
    // A text followed by an array of objects, again and again; an array without a
    // text before it makes a section without a title.
    static std::shared_ptr<SectionedDataSource> dataSourceWithArrays(const std::vector<Value>& arrays);
    static std::shared_ptr<SectionedDataSource> dataSourceWithItemsSections(std::vector<Section> items,
                                                                            std::vector<std::string> sections);

    std::vector<Section>& items() { return items_; }
    std::vector<std::string>& sections() { return sections_; }

    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> tableViewIndexPathForObject(UITableView* tableView,
                                                           const std::shared_ptr<NSObject>& object) override;
    int64_t numberOfSectionsInTableView(UITableView* tableView) override { return int64_t(items_.size()); }
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) override;
    // A "more" row that was loading takes taps again.
    bool tableViewDidFailLoadKeepingRows(UITableView* tableView) override;

private:
    std::vector<Section> items_;
    std::vector<std::string> sections_;  // one title per section ("" for none)
};
