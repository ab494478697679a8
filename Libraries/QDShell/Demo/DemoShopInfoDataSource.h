// The shop-information demo's rows: "Success." once the model has loaded, nothing before.
#pragma once

#include <memory>

#include "Libraries/QDShell/Demo/DemoShopInfoModel.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"

class DemoShopInfoDataSource : public ListDataSource {
    QD_CLASS(DemoShopInfoDataSource, ListDataSource)
public:
    explicit DemoShopInfoDataSource(std::shared_ptr<DemoShopInfoModel> model) : model_(std::move(model)) {}

    std::shared_ptr<Model> model() override { return model_; }
    void tableViewDidLoadModel(UITableView* tableView) override;

private:
    std::shared_ptr<DemoShopInfoModel> model_;
};
