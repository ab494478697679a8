// The rows of the bought-trades lists: the texts built from a trade (total, shipping,
// SKU values, sub-order markup, detail lines), the rows each list builds against the
// loopback open platform (logistics rows, the "more" row and page 2), the action
// buttons per list and trade, and the cells (title row centring, sub-order SKU view,
// folding the detail row by taps).
#include "TradeListTestSupport.h"

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusItem.h"
#include "Libraries/QDXScreens/Account/QDTradeDataSource.h"
#include "Libraries/QDXScreens/Account/QDTradeDetailItem.h"
#include "Libraries/QDXScreens/Account/QDTradeDetailItemCell.h"
#include "Libraries/QDXScreens/Account/QDTradeOrderItem.h"
#include "Libraries/QDXScreens/Account/QDTradeOrderItemCell.h"
#include "Libraries/QDXScreens/Account/QDTradeTitleItem.h"
#include "Libraries/QDXScreens/Account/QDTradeTitleItemCell.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

using namespace trade_list_test;

namespace {

// `QDModel` builds the typed trade from JSON text. Missing keys are simply absent in the model,
// which the shipping and detail cases depend on.
std::shared_ptr<QDTrade> tradeFromJSON(const std::string& text) { return QDModel::modelWithJSON<QDTrade>(json(text)); }

// Each row item is named by its class, with the item's text added for logistics, order and more
// rows, so a whole list of rows compares as strings. Any other class gives "?".
std::string tradeRowKind(const std::shared_ptr<NSObject>& item) {
    if (auto status = std::dynamic_pointer_cast<QDTraceStatusItem>(item)) return "logistics " + status->text();
    if (std::dynamic_pointer_cast<QDTradeTitleItem>(item)) return "title";
    if (auto order = std::dynamic_pointer_cast<QDTradeOrderItem>(item)) return "order " + order->text();
    if (std::dynamic_pointer_cast<QDTradeDetailItem>(item)) return "detail";
    if (auto more = std::dynamic_pointer_cast<TableMoreButton>(item)) return "more " + more->text();
    return "?";
}

class TradeRows : public TradeListTest {
protected:
    // The kinds follow the data source's item order, which is the table's row order in section 0.
    std::vector<std::string> rowKinds() {
        std::vector<std::string> kinds;
        for (const auto& item : list->tradeDataSource()->items()) kinds.push_back(tradeRowKind(item));
        return kinds;
    }
};

}  // namespace

TEST(TradeTexts, TotalShippingSkuOrderAndDetailTexts) {
    // The amounts are added and printed with two decimals. 0.10 plus 0.20 gives exactly "0.30",
    // and a missing fee leaves the payment text as it is.
    EXPECT_EQ(QDTradeDataSource::feeWithPaymentYfx(std::string("10.00"), std::string("2.00")), "12.00");
    EXPECT_EQ(QDTradeDataSource::feeWithPaymentYfx(std::string("0.10"), std::string("0.20")), "0.30");
    EXPECT_EQ(QDTradeDataSource::feeWithPaymentYfx(std::string("99999.99"), std::nullopt), "99999.99");

    struct ShippingCase {
        const char* fields;
        const char* text;
    };
    // Free shipping shows the seller-pays text, while express, post and ems show their label with
    // the postage. A non-zero `yfx_fee` is appended. Virtual ignores every fee, and cod or a
    // missing `shipping_type` gives an empty text.
    for (const auto& c : std::vector<ShippingCase>{
             {R"("shipping_type":"free","post_fee":"0.00","yfx_fee":"2.00")", "(卖家包邮 运费险:￥2.00)"},
             {R"("shipping_type":"free","post_fee":"0.00")", "(卖家包邮)"},
             {R"("shipping_type":"express","post_fee":"10.00")", "(快递:￥10.00)"},
             {R"("shipping_type":"express","post_fee":"10.00","yfx_fee":"1.50")", "(快递:￥10.00 运费险:￥1.50)"},
             {R"("shipping_type":"post","post_fee":"6.00")", "(平邮:￥6.00)"},
             {R"("shipping_type":"ems","post_fee":"20.00","yfx_fee":"0.00")", "(EMS:￥20.00)"},
             {R"("shipping_type":"ems")", "(EMS)"},  // no postage sent: no "￥" without an amount
             {R"("shipping_type":"virtual","post_fee":"10.00","yfx_fee":"2.00")", "(虚拟发货)"},
             {R"("shipping_type":"cod","post_fee":"10.00")", ""},
             {R"("post_fee":"10.00")", ""},
         }) {
        // The case's fields are wrapped in braces to make one JSON object per case.
        EXPECT_EQ(QDTradeDataSource::shippingStringWithTrade(*tradeFromJSON(std::string("{") + c.fields + "}")), c.text)
            << c.fields;
    }

    struct SkuCase {
        std::optional<std::string> properties;
        std::vector<std::string> values;
    };
    // The properties are split on ";", and each piece with a ":" contributes the text after its
    // first ":". Empty or missing properties give no values.
    for (const auto& c : std::vector<SkuCase>{
             {"颜色:红色;尺码:XL", {"红色", "XL"}},
             {"颜色:红色;", {"红色"}},
             {"套餐:标准:含电池", {"标准:含电池"}},  // the text after the first ":"
             {"均码;颜色:蓝色", {"蓝色"}},          // a piece without ":" adds nothing
             {"", {}},
             {std::nullopt, {}},
         }) {
        // A missing properties text is printed as "nil" in a failure message.
        EXPECT_EQ(QDTradeDataSource::orderSKUWithSkuPropertiesName(c.properties), c.values) << c.properties.value_or("nil");
    }

    // Payment and count each get their own `tradeBlackPriceLittleText` span. Seller type "C" adds
    // no icon image.
    const std::string info =
        QDTradeDataSource::orderInfoTextWithOrderPaymentOrderNumSellerType(std::string("5.00"), 3, std::string("C"));
    EXPECT_NE(info.find(R"(<span class="tradeBlackPriceLittleText">￥5.00</span>)"), std::string::npos) << info;
    EXPECT_NE(info.find(R"(<span class="tradeBlackPriceLittleText">3</span>)"), std::string::npos);
    EXPECT_EQ(info.find("regalo-icon_16.png"), std::string::npos);
    // Seller type "B" ends the text with the 16-point bundle icon, and the payment text "5<b>"
    // appears HTML-escaped.
    const std::string mall =
        QDTradeDataSource::orderInfoTextWithOrderPaymentOrderNumSellerType(std::string("5<b>"), 1, std::string("B"));
    EXPECT_TRUE(mall.ends_with(R"(<img src="bundle://regalo-icon_16.png" width="16" height="16"/>)")) << mall;
    EXPECT_NE(mall.find("5&lt;b&gt;"), std::string::npos);  // server text never becomes markup

    // `receiver_city` is the text "null", which is dropped, so the address joins only state,
    // district and detail. The "\r\n" inside the address is kept in these lines.
    auto trade = tradeFromJSON(R"({"tid":201205010001,"coinwell_no":"2012050100001","receiver_name":"张三",)"
                               R"("receiver_state":"浙江省","receiver_city":"null","receiver_district":"西湖区",)"
                               R"("receiver_address":"文三路\r\n100号"})");
    EXPECT_EQ(QDTradeDataSource::detaileStringWithTrade(*trade),
              (std::vector<std::string>{"订单编号:201205010001", "币泉订单:2012050100001", "收货人:张三",
                                        "收货地址:浙江省西湖区文三路\r\n100号"}));
    // A `coinwell_no` of "null" and the missing receiver fields each leave nothing after the
    // label's colon.
    auto bare = tradeFromJSON(R"({"tid":7,"coinwell_no":"null"})");
    EXPECT_EQ(QDTradeDataSource::detaileStringWithTrade(*bare),
              (std::vector<std::string>{"订单编号:7", "币泉订单:", "收货人:", "收货地址:"}));
}

TEST_F(TradeRows, EachListBuildsItsRows) {
    // One trade with two sub-orders, the first carrying SKU properties, so each list type yields
    // two order rows.
    const std::string twoOrders = tradeJSON(1, {tradeOrder("甲", R"("sku_properties_name":"颜色:红色;尺码:XL")"),
                                                 tradeOrder("乙")});
    struct Case {
        int32_t type;
        std::vector<std::string> rows;
    };
    for (const auto& c : std::vector<Case>{
             // The logistics row is built as "..." and, being in view, is already being fetched.
             {2, {"title", "order 甲", "order 乙", "logistics 正在获取...", "detail"}},
             {0, {"title", "order 甲", "order 乙", "detail"}},
             {1, {"title", "order 甲", "order 乙", "detail"}},
             {3, {"title", "order 甲", "order 乙", "detail"}},
         }) {
        SCOPED_TRACE(c.type);
        // The held trace answer keeps the logistics row at its fetching text. The gate is opened
        // at the end of each case so the request can finish.
        auto traceHeld = serveHeld(QDTraceModel::kMethod, traceAnswer("SF1", {"已发货"}));
        open(c.type, {tradesPage({twoOrders}, 1)});
        // Each list asks for the status that `statusForTradeType` gives for its type.
        EXPECT_EQ(sentTo(kTradeListTradesMethod).back().formItems()["status"], QDXTradeListViewController::statusForTradeType(c.type));
        EXPECT_EQ(rowKinds(), c.rows);
        auto& rows = *list->tradeDataSource();
        auto order = std::dynamic_pointer_cast<QDTradeOrderItem>(rowItem(1));
        ASSERT_TRUE(order);
        EXPECT_EQ(order->skuArray(), (std::vector<std::string>{"红色", "XL"}));
        // Row 2 is the second sub-order, and `orderOfItem` maps it to the order titled "乙".
        EXPECT_EQ(rows.typeOfItem(NSIndexPath(0, 2)), QDTradeDataSource::kOrderRow);
        EXPECT_EQ(rows.orderOfItem(NSIndexPath(0, 2))->title, "乙");
        auto detail = std::dynamic_pointer_cast<QDTradeDetailItem>(list->tradeDataSource()->items().back());
        ASSERT_TRUE(detail);
        // The detail row's caption carries the trade's creation time, and the row starts folded
        // (`needDetail` false).
        EXPECT_EQ(detail->caption(), "成交于  2012-05-01 10:00:00");
        EXPECT_FALSE(detail->needDetail());
        auto title = std::dynamic_pointer_cast<QDTradeTitleItem>(rowItem(0));
        ASSERT_TRUE(title);
        EXPECT_NE(title->caption().find(R"(<span class="tradeRedPriceText">￥10.00 </span>)"), std::string::npos)
            << title->caption();
        // `control2` is unset for these trades; only `control` holds a button.
        EXPECT_FALSE(title->control2());
        traceHeld->open();
    }
}

TEST_F(TradeRows, TheMoreRowLoadsTheNextPageWhenItComesIntoView) {
    // Ten trades with a total of 10 give 10 × 3 rows. One page of 10 covers the total, so no more
    // row is added.
    open(0, {tradesPage(plainTrades(10), 10)});
    EXPECT_EQ(rowCount(), 30);  // title, order, detail per trade, no "more"
    EXPECT_EQ(tradeRowKind(rowItem(29)), "detail");

    // With a total of 11, 10 < 11, so a more row follows as row 30. Its record's trade index is
    // 10, the count of trades loaded.
    open(0, {tradesPage(plainTrades(10), 11), tradesPage(plainTrades(1, 11), 11)});
    ASSERT_EQ(rowCount(), 31);
    EXPECT_EQ(tradeRowKind(rowItem(30)), "more 正在加载...");
    EXPECT_EQ(list->tradeDataSource()->rowRecords().back().tradeIndex, 10);
    const size_t sent = sentTo(kTradeListTradesMethod).size();
    // Bringing the more row into view is what starts the page-2 load; `tradesSettled` waits for
    // the one extra request.
    showRow(30);
    ASSERT_TRUE(tradesSettled(sent + 1));
    EXPECT_EQ(sentTo(kTradeListTradesMethod).back().formItems()["page_no"], "2");
    EXPECT_EQ(list->tradeModel()->tradeArray().size(), 11u);
    // 30 rows plus title, order and detail for the eleventh trade gives 33. Two pages of 10 now
    // cover 11, so no more row remains.
    ASSERT_EQ(rowCount(), 33);  // the eleventh trade appended, no "more" row left
    EXPECT_EQ(tradeRowKind(rowItem(31)), "order 商品11");
    // The sub-order's position counts over every loaded trade.
    EXPECT_EQ(list->tradeDataSource()->indexOfOrderAtIndexPath(NSIndexPath(0, 31)), 10);
}

TEST_F(TradeRows, ActionButtonsFollowTheListAndTheTrade) {
    // For type 3 the button depends on `can_rate` and `buyer_rate` on the trade plus `buyer_rate`
    // on its order. The order's `buyer_rate` alone can already show it as rated.
    const std::string unrated = R"("can_rate":true,"buyer_rate":false)";
    const std::string late = R"("can_rate":false,"buyer_rate":false)";
    const std::string rated = R"("can_rate":true,"buyer_rate":true)";
    struct Case {
        int32_t type;
        std::string tradeFields, orderFields;
        const char* title;
        CGRect frame;
        bool white, enabled;
        const char* image;
    };
    // Both frames end at x 750: 656 + 94 and 614 + 136. The wider remind button grows to the left.
    const CGRect shortFrame{{656, 7}, {94, 36}}, remindFrame{{614, 7}, {136, 36}};
    for (const auto& c : std::vector<Case>{
             {0, "", "", "付款", shortFrame, true, true, "trade_button_pay"},
             {1, "", "", "提醒卖家发货", remindFrame, false, true, "trade_remindSend_normal"},
             {2, "", "", "确认收货", shortFrame, true, true, "trade_button_short"},
             {3, unrated, R"("buyer_rate":false)", "评价", shortFrame, false, true, "trade_discuss_normal"},
             {3, late, R"("buyer_rate":false)", "已过评价时间", shortFrame, false, false, "trade_button_disable_long"},
             {3, rated, R"("buyer_rate":false)", "已评价", shortFrame, false, false, "trade_button_disable_long"},
             {3, unrated, R"("buyer_rate":true)", "已评价", shortFrame, false, false, "trade_button_disable_long"},
         }) {
        SCOPED_TRACE(c.title);
        open(c.type, {tradesPage({tradeJSON(1, {tradeOrder("甲", c.orderFields)}, c.tradeFields)}, 1)});
        auto title = std::dynamic_pointer_cast<QDTradeTitleItem>(rowItem(0));
        ASSERT_TRUE(title);
        auto button = std::dynamic_pointer_cast<UIButton>(title->control());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), c.title);
        EXPECT_EQ(button->tag(), 0);
        EXPECT_EQ(button->isUserInteractionEnabled(), c.enabled);
        // Disabled buttons are drawn at alpha 0.7 and enabled ones at 1.0, and user interaction
        // follows the same flag.
        EXPECT_NEAR(button->alpha(), c.enabled ? 1.0 : 0.7, 1e-6);
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed(c.image));
        auto colour = button->titleColorForState(UIControlStateNormal);
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->isEqual(UIColor::whiteColor()), c.white);
        // In the 51-point title row the button keeps its x and size and sits at y 8.
        auto cell = std::dynamic_pointer_cast<QDTradeTitleItemCell>(showRow(0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->control(), button);
        EXPECT_EQ(button->frame(), CGRectMake(c.frame.origin.x, 8, c.frame.size.width, c.frame.size.height));
        // The title row is 51 points high, which is why the 36-point button moves from y 7 to y 8
        // in the cell.
        EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 51);
    }
}

TEST_F(TradeRows, SubOrderAndTitleCells) {
    open(0, {tradesPage({tradeJSON(1,
                                   {tradeOrder("第一件宝贝", R"("sku_properties_name":"颜色:红色;尺码:XL","seller_type":"B")"),
                                    tradeOrder("第二件宝贝")},
                                   R"("shipping_type":"express","post_fee":"10.00","yfx_fee":"2.00")")},
                        1)});
    auto first = std::dynamic_pointer_cast<QDTradeOrderItemCell>(showRow(1));
    ASSERT_TRUE(first);
    // The order row is 105 high. The 46-point picture at x 20 is followed by the title at x 76,
    // which is 20 + 46 + 10.
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 1)).size.height, 105);
    EXPECT_EQ(first->picView()->frame(), CGRectMake(20, 30, 46, 46));
    // The cell appends "\n  " to the sub-order title.
    EXPECT_EQ(first->titleLabel()->text(), "第一件宝贝\n  ");
    EXPECT_EQ(first->titleLabel()->frame().origin, CGPointMake(76, 30));
    ASSERT_TRUE(first->skuView());
    // The SKU view sits directly under the title label, with one subview per value ("红色" and
    // "XL").
    EXPECT_EQ(first->skuView()->frame().origin.y, CGRectGetMaxY(first->titleLabel()->frame()));
    EXPECT_EQ(first->skuView()->subviews().size(), 2u);
    EXPECT_NE(first->infoLabel()->html().find("regalo-icon_16.png"), std::string::npos);
    EXPECT_EQ(first->infoLabel()->frame(), CGRectMake(306, 25, 350, 30));

    // The same cell given another sub-order replaces its SKU view.
    first->setObject(rowItem(2));
    // After the cell is given the second sub-order, its content view holds a single SKU view. That
    // view has no subviews, because this order has no SKU values.
    first->layoutIfNeeded();
    size_t skuViews = 0;
    for (const auto& view : first->contentView()->subviews()) skuViews += bool(std::dynamic_pointer_cast<QDSkuView>(view));
    EXPECT_EQ(skuViews, 1u);
    EXPECT_TRUE(first->skuView()->subviews().empty());
    EXPECT_EQ(first->titleLabel()->text(), "第二件宝贝\n  ");

    auto title = std::dynamic_pointer_cast<QDTradeTitleItemCell>(showRow(0));
    ASSERT_TRUE(title);
    // The label shows exactly the data source's caption. Its total 12.00 is the 10.00 payment plus
    // the 2.00 `yfx_fee`.
    EXPECT_EQ(title->label1()->html(), QDTradeDataSource::titleCaptionWithTrade(*list->tradeModel()->tradeArray()[0]));
    EXPECT_NE(title->label1()->html().find("(快递:￥10.00 运费险:￥2.00)"), std::string::npos);
    EXPECT_NE(title->label1()->html().find("￥12.00 "), std::string::npos);
    EXPECT_EQ(title->object(), rowItem(0));
    // A bare view given to the cell is both its controls.
    auto bare = std::make_shared<UIView>(CGRectMake(100.4, 0, 30, 21));
    // A bare view becomes both controls. Its x of 100.4 is rounded to 101, and y 15 centres its 21
    // points in the 51-point row: (51 − 21) / 2.
    title->setObject(bare);
    title->layoutIfNeeded();
    EXPECT_EQ(title->control(), bare);
    EXPECT_EQ(title->control2(), bare);
    EXPECT_EQ(bare->frame(), CGRectMake(101, 15, 30, 21));
}

TEST_F(TradeRows, TappingTheDetailRowFoldsAndUnfoldsIt) {
    open(0, {tradesPage({tradeJSON(201205010001, {tradeOrder("甲")},
                                   R"("receiver_name":"张三","receiver_state":"浙江省","receiver_city":"杭州市",)"
                                   R"("receiver_district":"西湖区","receiver_address":"文三路\r\n100号")")},
                        1)});
    const int64_t row = 2;
    auto folded = std::dynamic_pointer_cast<QDTradeDetailItemCell>(showRow(row));
    ASSERT_TRUE(folded);
    // Folded, the row is 50 high, with its detail lines hidden and the up arrow shown.
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, row)).size.height, 50);
    EXPECT_TRUE(folded->titleView()->isHidden());
    EXPECT_EQ(folded->textLabel()->text(), "成交于  2012-05-01 10:00:00");
    EXPECT_EQ(folded->rightLabel()->text(), "订单详情");
    EXPECT_EQ(folded->rightImageView()->image(), UIImage::imageNamed("icon_arrows_up"));

    // The tap changes the item's `needDetail`, and `advance(1)` lets the table reload the row
    // before the cell is read again.
    tapRow(row);
    advance(1);
    auto unfolded = std::dynamic_pointer_cast<QDTradeDetailItemCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, row)));
    ASSERT_TRUE(unfolded);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDTradeDetailItem>(rowItem(row))->needDetail());
    // Unfolded, the row is 155 high, and the four lines are stacked 25 points apart.
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, row)).size.height, 155);
    EXPECT_FALSE(unfolded->titleView()->isHidden());
    EXPECT_EQ(unfolded->rightImageView()->image(), UIImage::imageNamed("icon_arrows_down"));
    std::vector<double> ys;
    std::vector<std::string> lines;
    for (const auto& view : unfolded->titleView()->subviews()) {
        ys.push_back(view->frame().origin.y);
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) lines.push_back(label->text());
    }
    EXPECT_EQ(ys, (std::vector<double>{0, 25, 50, 75}));
    // The cell shows the address's "\r\n" as a comma, while `detaileStringWithTrade` keeps it.
    EXPECT_EQ(lines, (std::vector<std::string>{"订单编号:201205010001", "币泉订单:CW201205010001", "收货人:张三",
                                               "收货地址:浙江省杭州市西湖区文三路,100号"}));
    RenderedView shot(*list->view());
    shot.save("TradeList_detail_unfolded");

    // A second tap folds the row back to 50 points and the up arrow.
    tapRow(row);
    advance(1);
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, row)).size.height, 50);
    auto again = std::dynamic_pointer_cast<QDTradeDetailItemCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, row)));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->titleView()->isHidden());
    EXPECT_EQ(again->rightImageView()->image(), UIImage::imageNamed("icon_arrows_up"));
}
