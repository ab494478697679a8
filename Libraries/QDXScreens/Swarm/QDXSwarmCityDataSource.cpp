/*
 * Serves the city chooser's table from a model and a helper, each made on first use, with the
 * helper built over that same model. The row count and each row's object both read the helper's
 * todayCityKey list, and a row's texts are looked up in todayCityDic under its key. After each
 * model load the helper sorts today's cities again before the base class handles the load.
 */
#include "QDXSwarmCityDataSource.h"

#include "QDXSwarmCityCell.h"
#include "QDXSwarmListRow.h"

QD_IMPLEMENT_CLASS(QDXSwarmCityDataSource)

std::shared_ptr<QDSwarmCityModel> QDXSwarmCityDataSource::swarmCityModel() {
    if (!swarmCityModel_) swarmCityModel_ = std::make_shared<QDSwarmCityModel>();
    return swarmCityModel_;
}

std::shared_ptr<QDSwarmCityHelper> QDXSwarmCityDataSource::swarmCityHelper() {
    if (!swarmCityHelper_) {
        swarmCityHelper_ = std::make_shared<QDSwarmCityHelper>();
        // The helper gets this data source's model, so it reads what the table screen loads.
        swarmCityHelper_->setCityModel(swarmCityModel());
    }
    return swarmCityHelper_;
}

int64_t QDXSwarmCityDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    return section == 0 ? int64_t(swarmCityHelper()->todayCityKey().size()) : 0;
}

std::shared_ptr<NSObject> QDXSwarmCityDataSource::tableViewObjectForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    auto helper = swarmCityHelper();
    const auto& letters = helper->todayCityKey();
    if (indexPath.section() != 0 || indexPath.row() < 0 || size_t(indexPath.row()) >= letters.size()) return nullptr;
    auto found = helper->todayCityDic().find(letters[size_t(indexPath.row())]);
    // A key with no entry in todayCityDic gives no row object, the same as an index outside the
    // rows.
    if (found == helper->todayCityDic().end()) return nullptr;
    return QDXSwarmListRow::rowWithTexts(found->second);
}

Class QDXSwarmCityDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>&) {
    return QDXSwarmCityCell::staticClass();
}

void QDXSwarmCityDataSource::tableViewDidLoadModel(UITableView* tableView) {
    // Sorting comes before the base call, so whatever the base step does next already sees the
    // regrouped keys.
    swarmCityHelper()->sortTodayCity();
    TableViewDataSource::tableViewDidLoadModel(tableView);
}
