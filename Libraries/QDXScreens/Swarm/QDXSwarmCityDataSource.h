// The rows of the city chooser's table: one row per pinyin letter of today's
// group-buying cities, letters in order, each row the cities of its letter
// (QDXSwarmCityCell). Its model loads the hot cities, then today's cities; the rows are
// regrouped after every load. Main thread only.
#pragma once

#include <memory>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "QDSwarmCityHelper.h"
#include "QDSwarmCityModel.h"

class QDXSwarmCityDataSource : public TableViewDataSource {
    QD_CLASS(QDXSwarmCityDataSource, TableViewDataSource)
public:
    QDXSwarmCityDataSource() = default;

    // Made on first use.
    std::shared_ptr<QDSwarmCityModel> swarmCityModel();
    // Made on first use over swarmCityModel.
    std::shared_ptr<QDSwarmCityHelper> swarmCityHelper();

    std::shared_ptr<Model> model() override { return swarmCityModel(); }
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    // A QDXSwarmListRow of the letter's cities; nil outside the rows.
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    // Today's cities grouped again by letter.
    void tableViewDidLoadModel(UITableView* tableView) override;

private:
    std::shared_ptr<QDSwarmCityModel> swarmCityModel_;
    std::shared_ptr<QDSwarmCityHelper> swarmCityHelper_;
};
