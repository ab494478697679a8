// The demo list's rows: one DemoItem per item of its DemoListModel, in order, shown by
// DemoCell.
#pragma once

#include <memory>

#include "Libraries/QDShell/Demo/DemoListModel.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"

class DemoListDataSource : public ListDataSource {
    QD_CLASS(DemoListDataSource, ListDataSource)
public:
    explicit DemoListDataSource(std::shared_ptr<DemoListModel> model) : demoListModel_(std::move(model)) {}

    std::shared_ptr<Model> model() override { return demoListModel_; }
    void tableViewDidLoadModel(UITableView* tableView) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

    const std::shared_ptr<DemoListModel>& demoListModel() const { return demoListModel_; }

private:
    std::shared_ptr<DemoListModel> demoListModel_;
};
