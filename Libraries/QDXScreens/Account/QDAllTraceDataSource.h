// The data source of the logistics quick view: no rows, only the trades model, so that
// the base table screen loads it and shows its loading and error states. The base
// screen knows it by its registered name and gives its error button the trace plates.
#pragma once

#include <memory>

#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class QDAllTraceDataSource : public TableViewDataSource {
    QD_CLASS(QDAllTraceDataSource, TableViewDataSource)
public:
    QDAllTraceDataSource() = default;
    static std::shared_ptr<QDAllTraceDataSource> initWithModel(std::shared_ptr<QDTradeHistoryModel> model);

    const std::shared_ptr<QDTradeHistoryModel>& tradeModel() const { return tradeModel_; }
    std::shared_ptr<Model> model() override { return tradeModel_; }
    // Nothing to say when there is no trade: the screen shows its own message.
    std::shared_ptr<UIImage> imageForEmpty() override { return nullptr; }
    std::string titleForEmpty() override { return {}; }
    std::string subtitleForEmpty() override { return {}; }

private:
    std::shared_ptr<QDTradeHistoryModel> tradeModel_;
};
