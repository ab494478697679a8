// The rows of a logistics trace as the data source builds them from real answers of
// the loopback open platform, in both layouts: the title, the steps with the latest
// marked, the spacer and the waybill number; the trade block of the quick view with its
// orders row, summary markup and waybill lines; the error rows; and which cell shows
// each row.
#include "AccountTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDXScreens/Account/QDClearItem.h"
#include "Libraries/QDXScreens/Account/QDShortClearItem.h"
#include "Libraries/QDXScreens/Account/QDTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDTraceItem.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTraceMultipleOrdersItem.h"
#include "Libraries/QDXScreens/Account/QDTraceShipmentItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSingleOrderItem.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSummaryItem.h"
#include "Libraries/QDXScreens/Account/QDTraceTitileItem.h"
#include "Libraries/QDXScreens/Account/QDTraceWaybillItem.h"
#include "Platform/TableFramework/Items/TableTextItem.h"

using namespace account_test;

namespace {

// A step item of another class: the data source maps classes exactly.
class TraceRowsOtherStepItem : public QDTraceItem {
    QD_CLASS(TraceRowsOtherStepItem, QDTraceItem)
};

// Comma-joins with no separator before the first part or after the last, so an empty list gives an
// empty string and a row with no pictures reads "pictures []".
std::string traceRowsJoined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

// One line per row: what it is and what it shows.
std::string describeTraceRow(const std::shared_ptr<NSObject>& row) {
    // Every branch compares the exact class, not a base class. A subclass of a listed item
    // therefore lands in the "other" line under its own class name instead of being read through
    // the wrong cast.
    const Class cls = row->getClass();
    if (cls == QDTraceShipmentItem::staticClass()) {
        auto& item = static_cast<QDTraceShipmentItem&>(*row);
        // The trade block is reported as one line: its open state, then each inner item described
        // recursively after " / ", for example "shipment / pictures [] / summary / line ...".
        std::string out = item.needDetail() ? "shipment(open)" : "shipment";
        for (const auto& element : item.itemsArray()) out += " / " + describeTraceRow(element);
        return out;
    }
    if (cls == QDTraceTitileItem::staticClass()) return "title " + static_cast<QDTraceTitileItem&>(*row).imageName();
    if (cls == QDTraceItem::staticClass()) {
        auto& item = static_cast<QDTraceItem&>(*row);
        return "step " + item.text() + " " + item.caption() + (item.lastTrace() ? " last" : "");
    }
    // The 10 and 20 match the heights the screen tests see for these two spacer rows.
    if (cls == QDShortClearItem::staticClass()) return "spacer 10";
    if (cls == QDClearItem::staticClass()) return "spacer 20";
    if (cls == QDTraceSingleOrderItem::staticClass()) {
        auto& item = static_cast<QDTraceSingleOrderItem&>(*row);
        return "order " + item.text() + " | " + item.subtitle() + " | " + item.imageURL() +
               (item.needBorder() ? " framed" : "");
    }
    if (cls == QDTraceMultipleOrdersItem::staticClass()) {
        auto& item = static_cast<QDTraceMultipleOrdersItem&>(*row);
        return "pictures [" + traceRowsJoined(item.imagesArray()) + "]" + (item.needBorder() ? " framed" : "");
    }
    if (cls == QDTraceSummaryItem::staticClass()) return "summary";
    if (cls == QDTraceWaybillItem::staticClass()) return "line " + static_cast<QDTraceWaybillItem&>(*row).text();
    // The plain text item is the waybill-number row; a subclass of it, such as the status item,
    // does not match here.
    if (cls == TableTextItem::staticClass()) return "waybill " + static_cast<TableTextItem&>(*row).text();
    // An unknown class still produces a line, so an unexpected row shows up by name in the
    // assertion diff.
    return "other " + cls->name;
}

std::vector<std::string> describeTraceRows(const std::vector<std::shared_ptr<NSObject>>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(describeTraceRow(row));
    return out;
}

// A trace answer of these steps ("time|description") and this waybill number (none: no key).
std::string traceAnswer(const std::vector<std::string>& steps, const char* outSid) {
    std::string list;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Each step is split at its first '|': the time comes before it and the description after.
        // Both parts are pasted into the JSON unescaped, so steps must not contain quotes or
        // backslashes.
        const size_t bar = steps[i].find('|');
        list += (i ? "," : "") + std::string(R"({"status_time":")") + steps[i].substr(0, bar) + R"(","status_desc":")" +
                steps[i].substr(bar + 1) + "\"}";
    }
    std::string payload = R"({"company_name":"顺丰速运",)";
    // A null outSid leaves the key out, while an empty one sends an empty value; the cases expect
    // the same waybill row from both.
    if (outSid) payload += R"("out_sid":")" + std::string(outSid) + "\",";
    payload += R"("trace_list":{"transit_step_info":[)" + list + "]}}";
    // The company name is the same in every answer; the payload is wrapped as the open platform's
    // answer to the trace method.
    return openPlatformAnswer(QDTraceModel::kMethod, payload);
}

// A trade whose orders have these numbers of items (title "商品k", picture "pk").
std::shared_ptr<QDTrade> traceRowsTrade(const std::vector<int>& nums, const std::string& payment = "58.00") {
    // Order k gets a title and picture numbered k and num nums[k]. For example, {2, 3} makes two
    // orders whose counts add up to the 5 the summary shows. The tid, post_fee and consign_time
    // are fixed and reappear in the summary and waybill lines.
    std::string orders;
    for (size_t k = 0; k < nums.size(); ++k)
        orders += (k ? "," : "") + std::string(R"({"title":"商品)") + std::to_string(k) +
                  R"(","sku_properties_name":"颜色:红)" + std::to_string(k) + R"(","pic_path":"http://img.test/p)" +
                  std::to_string(k) + R"(.jpg","num":)" + std::to_string(nums[k]) + "}";
    // The payment is pasted into the JSON as given, which lets a test pass characters that must be
    // escaped once they are placed into markup.
    return QDModel::modelWithJSON<QDTrade>(json(R"({"tid":201205010001,"payment":")" + payment +
                                                R"(","post_fee":"10.00","consign_time":"2012-05-01 08:00:00",)"
                                                R"("orders":{"order":[)" + orders + "]}}"));
}

class TraceRows : public AccountModelsTest {
protected:
    void SetUp() override {
        AccountModelsTest::SetUp();
        // Every test in this fixture starts logged in.
        logIn();
    }
    // The data source of a loaded trace (answered as given) in a layout.
    std::shared_ptr<QDTraceDataSource> loadedRows(const std::string& answer, bool column,
                                                  std::shared_ptr<QDTrade> trade = nullptr) {
        // Exactly one queued answer is served to the single trace request this helper makes.
        serveInTurn(QDTraceModel::kMethod, {answer});
        auto model = std::make_shared<QDTraceModel>();
        model->addDelegate(events);
        auto source = QDTraceDataSource::initWithModel(model);
        // True picks the column layout, whose rows start with the trade block; false picks the
        // panel layout.
        source->setSignalBill(column);
        // The trade is set before loading; the panel cases pass none.
        source->setTrade(std::move(trade));
        EXPECT_EQ(source->model(), model);
        EXPECT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); },
                         [&] { return !model->request()->isRunning(); }));
        // There is no table view here, so the helper calls the load callback itself with a null
        // table. This makes the source build its items from the loaded model.
        source->tableViewDidLoadModel(nullptr);
        return source;
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(TraceRowsOtherStepItem)

TEST_F(TraceRows, RowsOfAnswersAndLayouts) {
    struct Case {
        const char* name;
        std::string answer;
        bool column;
        std::vector<std::string> rows;
    };
    // In every panel case the rows are the title, the steps with only the final one marked last,
    // the short spacer and the waybill row. That holds whether the number is empty or absent, or
    // the answer has no trace object at all. The column case without a trade still builds a block:
    // its orders row is empty, and its order-number and consignment lines have no values.
    const std::vector<Case> cases{
        {"panel, two steps, empty waybill number",
         traceAnswer({"05-01 09:00|已揽收", "05-02 10:00|已签收"}, ""),
         false,
         {"title trade_title_tracking_without_number", "step 05-01 09:00 已揽收", "step 05-02 10:00 已签收 last",
          "spacer 10", "waybill 运单号码:无"}},
        {"panel, no steps",
         traceAnswer({}, "SF1001"),
         false,
         {"title trade_title_tracking_without_number", "spacer 10", "waybill 运单号码:SF1001"}},
        {"panel, one step, no waybill key",
         traceAnswer({"05-01 09:00|已揽收"}, nullptr),
         false,
         {"title trade_title_tracking_without_number", "step 05-01 09:00 已揽收 last", "spacer 10",
          "waybill 运单号码:无"}},
        {"panel, no answer object",
         R"({"unexpected_response":{}})",
         false,
         {"title trade_title_tracking_without_number", "spacer 10", "waybill 运单号码:无"}},
        {"column, no steps",
         traceAnswer({}, "SF1001"),
         true,
         {"shipment / pictures [] / summary / line 订单编号 :  / line 发货时间 : ", "title trade_title_tracking",
          "spacer 10", "waybill 运单号码:SF1001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = loadedRows(c.answer, c.column);
        EXPECT_EQ(describeTraceRows(source->items()), c.rows);
    }
}

TEST_F(TraceRows, TheTradeBlockOfTheColumnLayout) {
    struct Case {
        const char* name;
        std::vector<int> nums;
        std::string orders;
        std::string count;
    };
    // One order shows a single-order row with title, properties and picture. Any other count, zero
    // included, shows the pictures row. The count is the sum of nums, for example 2 + 3 = 5.
    const std::vector<Case> cases{
        {"one order", {4}, "order 商品0 | 颜色:红0 | http://img.test/p0.jpg", "4"},
        {"two orders of 2 and 3 items", {2, 3}, "pictures [http://img.test/p0.jpg,http://img.test/p1.jpg]", "5"},
        {"no order", {}, "pictures []", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = loadedRows(traceAnswer({"05-01 09:00|已揽收"}, "SF1"), true, traceRowsTrade(c.nums));
        // Column rows here are the trade block (orders row, summary, order number, consignment
        // time), then the title, the single step marked last, the spacer and the waybill row.
        ASSERT_EQ(describeTraceRows(source->items()),
                  (std::vector<std::string>{"shipment / " + c.orders +
                                                " / summary / line 订单编号 : 201205010001 / line 发货时间 : 2012-05-01 08:00:00",
                                            "title trade_title_tracking", "step 05-01 09:00 已揽收 last", "spacer 10",
                                            "waybill 运单号码:SF1"}));
        // The cast relies on the assertion above, which has already shown that item 0 is the
        // shipment block.
        auto& block = static_cast<QDTraceShipmentItem&>(*source->items()[0]);
        // Index 1 is the summary, right after the orders row at index 0.
        auto summary = std::dynamic_pointer_cast<QDTraceSummaryItem>(block.itemAtIndex(1));
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->text(), R"(<span class="tradeGray136LittleText">共 </span>)"
                                   R"(<span class="tradeBlackPriceLittleText">)" + c.count + "</span>"
                                   R"(<span class="tradeGray136LittleText"> 件商品</span>)");
        // The payment and post fee come from traceRowsTrade and are separated by a tab in the
        // caption.
        EXPECT_EQ(summary->caption(), R"(<span class="tradeBlackPriceLittleText">总价 : </span>)"
                                      R"(<span class="tradeBlackPriceLittleText">￥58.00</span>)"
                                      "\t"
                                      R"(<span class="tradeGray136LittleText">(快递:￥10.00)</span>)");
    }

    // Server texts stay text inside the markup.
    auto source = loadedRows(traceAnswer({}, ""), true, traceRowsTrade({1}, "1<2&3"));
    auto& block = static_cast<QDTraceShipmentItem&>(*source->items()[0]);
    auto summary = std::dynamic_pointer_cast<QDTraceSummaryItem>(block.itemAtIndex(1));
    // The payment 1<2&3 must come out as 1&lt;2&amp;3 inside the span, so server text never turns
    // into markup.
    EXPECT_NE(summary->caption().find("￥1&lt;2&amp;3</span>"), std::string::npos) << summary->caption();
}

TEST_F(TraceRows, ErrorRowsFrameTheOrdersRow) {
    // The model never loads here: the error rows need only the trade and the layout.
    auto source = QDTraceDataSource::initWithModel(std::make_shared<QDTraceModel>());
    source->setSignalBill(true);
    source->setTrade(traceRowsTrade({1}));
    source->addTradeItemsWithError();
    // The error rows are the large spacer, then the orders row with its border turned on.
    EXPECT_EQ(describeTraceRows(source->items()),
              (std::vector<std::string>{"spacer 20", "order 商品0 | 颜色:红0 | http://img.test/p0.jpg framed"}));
    source->setTrade(traceRowsTrade({1, 1, 1}));
    // A second call with a three-order trade again leaves exactly two rows, so the error rows
    // replace the earlier ones instead of being appended. Three orders give the pictures row.
    source->addTradeItemsWithError();
    EXPECT_EQ(describeTraceRows(source->items()),
              (std::vector<std::string>{
                  "spacer 20", "pictures [http://img.test/p0.jpg,http://img.test/p1.jpg,http://img.test/p2.jpg] framed"}));
}

TEST_F(TraceRows, EachRowHasItsCellByExactClass) {
    auto source = QDTraceDataSource::initWithModel(std::make_shared<QDTraceModel>());
    // Each item is built through its own factory. The last two entries check that classes outside
    // the exact-class map fall back to framework cells.
    const std::vector<std::pair<std::shared_ptr<NSObject>, std::string>> cases{
        {QDTraceShipmentItem::itemWithArrayNeedDetail({}, false), "QDTraceShipmentCell"},
        {QDTraceSummaryItem::itemWithTextCaption("", ""), "QDTraceSummaryCell"},
        {QDTraceItem::itemWithTextCaptionLastTrace("t", "d", false), "QDTraceCell"},
        {TableTextItem::itemWithText("运单号码:无"), "QDOutSidCell"},
        {QDClearItem::itemWithText(""), "QDClearCell"},
        {QDTraceSingleOrderItem::itemWithTextSubtitleImageURL("", "", ""), "QDTraceSingleOrderCell"},
        {QDTraceMultipleOrdersItem::itemWithImagesArray({}), "QDTraceMultipleOrdersCell"},
        {QDTraceTitileItem::initWithImageName("x"), "QDTraceTitileCell"},
        {QDTraceWaybillItem::itemWithText(""), "QDTraceWaybillCell"},
        {QDShortClearItem::itemWithText(""), "QDShortClearCell"},
        // Other classes, subclasses of mapped ones too, get the framework's cells.
        {std::make_shared<TraceRowsOtherStepItem>(), "TableCaptionItemCell"},
        {QDTraceStatusItem::itemWithTextHaveOutSid("", true), "TableTextItemCell"},
    };
    for (const auto& [item, cell] : cases) {
        // No table is needed for the mapping, so nullptr is passed.
        Class mapped = source->tableViewCellClassForObject(nullptr, item);
        ASSERT_TRUE(mapped) << item->getClass()->name;
        EXPECT_EQ(mapped->name, cell) << item->getClass()->name;
    }
}
