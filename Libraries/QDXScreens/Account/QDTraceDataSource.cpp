/*
 * Builds the trace screen's rows from a QDTraceModel and an optional trade, and rebuilds the items
 * on each load in tableViewDidLoadModel, calling addTradeItems first when signalBill is set. The
 * trade rows are packed into one QDTraceShipmentItem whose parts the shipment cell reads by index.
 * Cell classes come from a fixed mapping table, and objects it does not match fall back to the
 * base ListDataSource. Server values go through traceText, so missing ones become empty strings.
 */
#include "QDTraceDataSource.h"

#include <array>

#include "Platform/Foundation/XMLText.h"
#include "QDClearItem.h"
#include "QDShortClearItem.h"
#include "QDTraceItem.h"
#include "QDTraceModel.h"
#include "QDTraceMultipleOrdersItem.h"
#include "QDTraceShipmentItem.h"
#include "QDTraceSingleOrderItem.h"
#include "QDTraceSummaryItem.h"
#include "QDTraceTitileItem.h"
#include "QDTraceWaybillItem.h"
#include "Platform/TableFramework/Items/TableTextItem.h"

QD_IMPLEMENT_CLASS(QDTraceDataSource)

namespace {

// Entries are tried in order; an item whose class is listed gets the paired cell class name.
constexpr std::array kTraceDataSourceCellMappings{
    QDListDataSource::CellMapping{"QDTraceShipmentItem", false, "QDTraceShipmentCell"},
    QDListDataSource::CellMapping{"QDTraceSummaryItem", false, "QDTraceSummaryCell"},
    QDListDataSource::CellMapping{"QDTraceItem", false, "QDTraceCell"},
    QDListDataSource::CellMapping{"TableTextItem", false, "QDOutSidCell"},
    QDListDataSource::CellMapping{"QDClearItem", false, "QDClearCell"},
    QDListDataSource::CellMapping{"QDTraceSingleOrderItem", false, "QDTraceSingleOrderCell"},
    QDListDataSource::CellMapping{"QDTraceMultipleOrdersItem", false, "QDTraceMultipleOrdersCell"},
    QDListDataSource::CellMapping{"QDTraceTitileItem", false, "QDTraceTitileCell"},
    QDListDataSource::CellMapping{"QDTraceWaybillItem", false, "QDTraceWaybillCell"},
    QDListDataSource::CellMapping{"QDShortClearItem", false, "QDShortClearCell"},
};

constexpr const char* kTraceGrayClass = "tradeGray136LittleText";
constexpr const char* kTraceBlackClass = "tradeBlackPriceLittleText";
// Shown in place of an empty waybill number.
constexpr const char* kTraceNoWaybill = "无";

// A missing value gives "".
std::string traceText(const QDText& text) { return text.value_or(""); }

// A span of the style class around the text (escaped: the values come from the server).
std::string traceSpan(const char* styleClass, std::string_view text) {
    // The escaping keeps markup characters in server text from breaking the span.
    return std::string("<span class=\"") + styleClass + "\">" + XMLText::escaped(text) + "</span>";
}

}  // namespace

std::shared_ptr<QDTraceDataSource> QDTraceDataSource::initWithModel(std::shared_ptr<QDTraceModel> model) {
    auto source = std::make_shared<QDTraceDataSource>();
    source->traceModel_ = std::move(model);
    return source;
}

std::shared_ptr<Model> QDTraceDataSource::model() {
    // Without a trace model, the base class's model is used.
    if (traceModel_) return traceModel_;
    return ListDataSource::model();
}

std::span<const QDListDataSource::CellMapping> QDTraceDataSource::cellMappings() { return kTraceDataSourceCellMappings; }

Class QDTraceDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // A null object skips the table and goes straight to the base class.
    if (object)
        if (Class cell = QDListDataSource::mappedCellClassForObject(*object, cellMappings())) return cell;
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}

std::shared_ptr<NSObject> QDTraceDataSource::ordersItemForTrade(const QDTrade* trade) {
    // The static empty list lets a null trade count as zero orders without more branches below.
    static const std::vector<std::shared_ptr<QDOrder>> kNoOrders;
    const auto& orders = trade ? trade->orders : kNoOrders;
    // Only exactly one non-null order makes a single item; zero orders, or one null order, fall
    // through to the pictures item (empty, or [""]).
    if (orders.size() == 1 && orders.front()) {
        const QDOrder& order = *orders.front();
        return QDTraceSingleOrderItem::itemWithTextSubtitleImageURL(traceText(order.title),
                                                                    traceText(order.sku_properties_name),
                                                                    traceText(order.pic_path));
    }
    std::vector<std::string> pictures;
    // A null order keeps its slot with an empty path, so picture positions match order positions.
    for (const auto& order : orders) pictures.push_back(order ? traceText(order->pic_path) : std::string());
    return QDTraceMultipleOrdersItem::itemWithImagesArray(std::move(pictures));
}

void QDTraceDataSource::addTradeItems() {
    // Clearing first keeps repeated loads from stacking trade blocks.
    items().clear();
    const QDTrade* trade = trade_.get();
    // Sums num over non-null orders: orders with num 1 and 3 give 4.
    uint64_t count = 0;
    if (trade)
        for (const auto& order : trade->orders)
            if (order) count += order->num;

    // Reads as "共 4 件商品", with the count in black and the words in grey.
    const std::string text = traceSpan(kTraceGrayClass, "共 ") + traceSpan(kTraceBlackClass, std::to_string(count)) +
                             traceSpan(kTraceGrayClass, " 件商品");
    const std::string payment = trade ? traceText(trade->payment) : std::string();
    const std::string postFee = trade ? traceText(trade->post_fee) : std::string();
    const std::string caption = traceSpan(kTraceBlackClass, "总价 : ") + traceSpan(kTraceBlackClass, "￥" + payment) +
                                "\t" + traceSpan(kTraceGrayClass, "(快递:￥" + postFee + ")");
    auto summary = QDTraceSummaryItem::itemWithTextCaption(text, caption);

    // With no trade or no tid the line still appears, with an empty number.
    const std::string tid = trade && trade->tid ? trade->tid->stringValue() : std::string();
    auto orderNumber = QDTraceWaybillItem::itemWithText("订单编号 : " + tid);
    auto consignTime = QDTraceWaybillItem::itemWithText("发货时间 : " + (trade ? traceText(trade->consign_time) : ""));

    // The order matters: the shipment cell reads index 0 as orders, 1 as summary, 2 and 3 as
    // waybill lines. false builds the block closed.
    items().push_back(QDTraceShipmentItem::itemWithArrayNeedDetail(
        {ordersItemForTrade(trade), summary, orderNumber, consignTime}, false));
}

void QDTraceDataSource::addTradeItemsWithError() {
    auto orders = ordersItemForTrade(trade_.get());
    // ordersItemForTrade returns one of these two types, so exactly one cast succeeds.
    if (auto single = std::dynamic_pointer_cast<QDTraceSingleOrderItem>(orders)) single->setNeedBorder(true);
    if (auto pictures = std::dynamic_pointer_cast<QDTraceMultipleOrdersItem>(orders)) pictures->setNeedBorder(true);
    // setItems replaces every row, including any trace rows from an earlier load.
    setItems({QDClearItem::itemWithText(""), orders});
}

void QDTraceDataSource::tableViewDidLoadModel(UITableView*) {
    // Outside the column layout the items are only cleared, so no trade block appears.
    if (signalBill_) addTradeItems();
    else items().clear();
    items().push_back(QDTraceTitileItem::initWithImageName(signalBill_ ? kColumnTitleImageName : kPanelTitleImageName));

    static const QDTraceModel::StepList kNoSteps;
    // A null model gives no steps.
    const auto& steps = traceModel_ ? traceModel_->stepInfo() : kNoSteps;
    for (const auto& step : steps) {
        // A null step is skipped. Because the last mark compares with steps.back(), a null last
        // entry means no step is marked last.
        if (!step) continue;
        items().push_back(QDTraceItem::itemWithTextCaptionLastTrace(traceText(step->status_time),
                                                                    traceText(step->status_desc), step == steps.back()));
    }
    items().push_back(QDShortClearItem::itemWithText(""));

    auto result = traceModel_ ? traceModel_->traceResult() : nullptr;
    std::string waybill = result ? traceText(result->out_sid) : std::string();
    // Both a missing result and an empty out_sid fall back to the "none" text.
    if (waybill.empty()) waybill = kTraceNoWaybill;
    items().push_back(TableTextItem::itemWithText("运单号码:" + waybill));
}
