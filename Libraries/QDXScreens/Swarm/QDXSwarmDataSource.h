// The rows of the group-buying list: the items of the list's kind, three to a row
// (QDXSwarmCell), and while the list is not complete a last "loading" row
// (LoadingPromptTableViewCell) whose display asks for the next page
// (QDXSwarmItemDetegate). The kind picks the model:
//
//   "100"  all of today's group buys, then the chosen city's   QDSwarmAllSwarmModel
//   "200"  the chosen city's group buys only                   QDSwarmItemForCityModel
//   other  the group buys of the category with that id         QDSwarmCateItemsModel
//
// The data source keeps its three models for its life (each made on first use); a
// model is reset when the kind switches to it, and the two city models when the city
// changes. A category list never depends on the city. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "QDSwarmAllSwarmModel.h"
#include "QDSwarmCateItemsModel.h"
#include "QDSwarmItemForCityModel.h"

class TableTextItem;

class QDXSwarmDataSource : public TableViewDataSource {
    QD_CLASS(QDXSwarmDataSource, TableViewDataSource)
public:
    using Items = std::vector<std::shared_ptr<QDSwarmItem>>;

    static constexpr const char* kAllItemsType = "100";
    static constexpr const char* kCityItemsType = "200";
    static constexpr size_t kItemsPerRow = 3;
    // The text of the loading row's object.
    static constexpr const char* kLoadingRowText = "loading";
    static constexpr const char* kEmptyImageURL = "bundle://image_smile.png";
    static constexpr const char* kEmptyTitle = "没有找到此类商品";

    QDXSwarmDataSource();
    // initWithBeesType:
    static std::shared_ptr<QDXSwarmDataSource> initWithBeesType(std::optional<std::string> kind);

    const std::optional<std::string>& beesDataType() const { return beesDataType_; }
    // Another kind is kept and its model reset (a category model also takes the new id).
    void setBeesDataType(std::optional<std::string> kind);
    const std::optional<std::string>& locationCity() const { return locationCity_; }
    // Another city is kept, the city model starts over for it and the all-items model
    // takes it; the same city changes nothing.
    void setLocationCity(std::optional<std::string> city);

    // Made on first use; the city models with the chosen city when there is one.
    std::shared_ptr<QDSwarmItemForCityModel> cityItemModel();
    std::shared_ptr<QDSwarmAllSwarmModel> swarmAllSwarmModel();
    // nil while there is no kind.
    std::shared_ptr<QDSwarmCateItemsModel> swarmCateModel();

    // The model of a kind (nil for no kind), and that of beesDataType: the model the
    // table screen loads and follows (a plain one without a kind).
    std::shared_ptr<Model> modelOfTye(const std::optional<std::string>& kind);
    std::shared_ptr<Model> model() override;
    // The items of a kind's list, and of beesDataType's.
    Items detailArrayForType(const std::optional<std::string>& kind);
    Items itemsOfCurrentSWARMType();
    bool isModelLoadingFinished();
    // The items of the row (positions 3 x row up to 3 x row + 2 that exist); nil past
    // the last group.
    std::optional<Items> swarmItemsAtIndex(int64_t row);

    // ----- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    // A QDXSwarmListRow of the row's items, or the loading row's text item.
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    std::shared_ptr<UIImage> imageForEmpty() override;
    std::string titleForEmpty() override;

private:
    static bool isKind(const std::optional<std::string>& kind, const char* name) { return kind && *kind == name; }

    std::optional<std::string> beesDataType_;
    std::optional<std::string> locationCity_;
    std::shared_ptr<QDSwarmItemForCityModel> cityItemModel_;
    std::shared_ptr<QDSwarmAllSwarmModel> swarmAllSwarmModel_;
    std::shared_ptr<QDSwarmCateItemsModel> swarmCateModel_;
    std::shared_ptr<TableTextItem> loadingRow_;
};
