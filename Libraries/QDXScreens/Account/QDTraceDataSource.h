// The rows of one trade's logistics trace, over a QDTraceModel. After every load:
//
//   1. in the quick view's column layout (signalBill) only, the trade block of `trade`
//      (a QDTraceShipmentItem, closed);
//   2. the title picture, "trade_title_tracking" in the column layout,
//      "trade_title_tracking_without_number" in the panel;
//   3. one QDTraceItem per step (time, description), the last one marked lastTrace;
//   4. a 10-point spacer;
//   5. the waybill number, "运单号码:<out_sid>" or "运单号码:无".
//
// After a failure in the column layout the screen shows the error rows instead: a
// 20-point spacer and the trade's orders row in a frame. Each item class is shown by its
// own cell class, by exact class (see cellMappings); others get the framework's cells.
#pragma once

#include <memory>
#include <span>

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"

class QDTraceModel;

class QDTraceDataSource : public ListDataSource {
    QD_CLASS(QDTraceDataSource, ListDataSource)
public:
    static constexpr const char* kColumnTitleImageName = "trade_title_tracking";
    static constexpr const char* kPanelTitleImageName = "trade_title_tracking_without_number";

    QDTraceDataSource() = default;
    // initWithModel:
    static std::shared_ptr<QDTraceDataSource> initWithModel(std::shared_ptr<QDTraceModel> model);

    std::shared_ptr<Model> model() override;
    const std::shared_ptr<QDTraceModel>& traceModel() const { return traceModel_; }
    bool signalBill() const { return signalBill_; }
    void setSignalBill(bool column) { signalBill_ = column; }
    const std::shared_ptr<QDTrade>& trade() const { return trade_; }
    void setTrade(std::shared_ptr<QDTrade> trade) { trade_ = std::move(trade); }

    // The rows of the trace (above).
    void tableViewDidLoadModel(UITableView* tableView) override;
    // The items become the trade block alone.
    void addTradeItems();
    // The items become the error rows.
    void addTradeItemsWithError();

    // The item-to-cell rows, tried in order, exact classes only.
    static std::span<const QDListDataSource::CellMapping> cellMappings();
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

    // The orders item of a trade: one order as a single-order item, any other count as a
    // row of pictures.
    static std::shared_ptr<NSObject> ordersItemForTrade(const QDTrade* trade);

private:
    std::shared_ptr<QDTraceModel> traceModel_;
    bool signalBill_ = false;
    std::shared_ptr<QDTrade> trade_;
};
