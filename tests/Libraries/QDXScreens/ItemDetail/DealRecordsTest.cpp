// The deal-records tab against a loopback web server playing the deal-record page:
// the signed query in its order, paging through the loading row, failures that keep
// the page number, the empty view; and the rows (column widths by orientation, credit
// icons, SKU lines, heights) and the header's titles over the row columns.
#include <gtest/gtest.h>

#include <cmath>

#include "ItemTabsTestSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemSellRecordModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewDatasource.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace item_tabs_test {
namespace {

// md5("35012345678" + kDealSalt + "2088"), computed with md5sum.
constexpr const char* kDealSignature = "7c93f040ee55e20cb2ffb93ec6e83c89";

// The item every deal-record screen here is built for; its id and its seller id 2088 are the
// values signed into kDealSignature and sent as item_id and seller_num_id, so changing either
// breaks the first test's expected query.
std::shared_ptr<QDWapItem> dealItem() {
    auto item = QDModel::model<QDWapItem>();
    item->item_id = "35012345678";
    // This price is what the header shows in tip2Label as "12.50" in the on-screen test.
    item->setPrice(std::string("12.50"));
    auto seller = QDModel::model<QDUser>();
    seller->user_id = NSDecimalNumber::decimalNumberWithString("2088");
    item->sellerInfo = seller;
    return item;
}

// A deal-record page: records "buyer<first>"... with the given endPage and ret.
std::string dealPage(int first, int count, const std::string& endPage, const std::string& ret = "SUCCESS") {
    std::string list;
    // Records are numbered from first, and each day is i % 9 + 1 so it stays one digit: first 16,
    // count 2 gives buyer16 on "2012-05-08" and buyer17 on "2012-05-09". The first record has no
    // leading comma because list is still empty.
    for (int i = first; i < first + count; ++i)
        list += std::string(list.empty() ? "" : ",") + R"({"buyer":"buyer)" + std::to_string(i) +
                R"(","rank":"30","price":"12.50","quantity":"1","time":"2012-05-0)" + std::to_string(i % 9 + 1) +
                R"( 10:00","skuInfo":"颜色:红色"})";
    // ret is wrapped in a one-element array and endPage is always sent as a string; a count of 0
    // gives "list":[].
    return R"({"ret":[")" + ret + R"("],"data":{"endPage":")" + endPage + R"(","list":[)" + list + "]}}";
}

// Keeps the screen and the model taken from the screen's own datasource, so the events seen by the
// tests are those of the screen's loads.
class DealRecordsScreen : public ItemTabsTest {
protected:
    std::shared_ptr<QDXItemSellRecordsViewController> screen;
    std::shared_ptr<QDItemSellRecordModel> model;

    void TearDown() override {
        // The screen leaves the window before its pointers are dropped, and the base teardown runs
        // last.
        window->setRootViewController(nullptr);
        screen.reset();
        model.reset();
        ItemTabsTest::TearDown();
    }

    // The screen for the item, shown; waits for the first page.
    void showRecords() {
        screen = std::make_shared<QDXItemSellRecordsViewController>(dealItem());
        model = screen->sellRecordsViewDatasource()->sellRecordModel();
        // The delegate is added before the screen is shown, so the completion of the first page's
        // load reaches events.
        model->addDelegate(events);
        // The log size is taken before show, so loaded(mark) looks only at entries logged after
        // this point.
        size_t mark = events->log.size();
        show(screen);
        ASSERT_TRUE(loaded(mark));
        // Lets the table update from the model's callback before the tests count rows.
        main->runUntilIdle();
    }
    std::shared_ptr<UITableView> table() { return screen->tableView(); }
    int64_t rows() { return table()->numberOfRowsInSection(0); }
    bool lastRowIsLoading() { return ItemTabsTest::lastRowIsLoading(*table()); }
    void showLoadingRow() { ItemTabsTest::showLoadingRow(*table()); }
    // The bid_page query item of the n-th request to the deal-record path; at() throws when fewer
    // requests were sent.
    std::string bidPage(size_t n) { return requestsTo(kDealRecordPath).at(n).queryItem("bid_page"); }
};

TEST_F(DealRecordsScreen, TheFirstRequestIsSignedAndOrderedAsTheServerExpects) {
    // With the offset set, ends is computed from server time, not device time: a virtual clock of
    // 1000.7 gives ends = 1000 + 120 = 1120.
    VOX::setServerTimeOffset(120);
    serveInTurn(kDealRecordPath, {dealPage(1, 3, "true")});
    showRecords();
    auto sent = requestsTo(kDealRecordPath);
    ASSERT_EQ(sent.size(), 1u);
    const auto ends = int64_t(std::floor(qdsdk_test::virtualWallClock())) + 120;
    EXPECT_EQ(sent[0].method, "GET");
    // The query is compared as one string, so the order bid_page, page_size, item_type, ends,
    // starts, item_id, seller_num_id, wap, sbn is checked along with every value.
    EXPECT_EQ(sent[0].query, "bid_page=1&page_size=15&item_type=b&ends=" + std::to_string(ends) +
                                 "&starts=1308580762000&item_id=35012345678&seller_num_id=2088&wap=y&sbn=" +
                                 kDealSignature);
    EXPECT_EQ(sent[0].header("refer"), kDealRefer);
    // The signature of item id, salt and seller id is the same sbn that the query carries.
    EXPECT_EQ(QDItemSellRecordModel::signature("35012345678", kDealSalt, "2088"), kDealSignature);
    // Three records and "true" for endPage: three rows and no loading row after them.
    EXPECT_EQ(rows(), 3);
    EXPECT_FALSE(lastRowIsLoading());
}

TEST_F(DealRecordsScreen, PagesFollowTheLoadingRowUntilTheLastPage) {
    // Two full pages of 15 with "false", then 4 records with "true": the rows go 16, 31, 34.
    serveInTurn(kDealRecordPath, {dealPage(1, 15, "false"), dealPage(16, 15, "false"), dealPage(31, 4, "true")});
    showRecords();
    EXPECT_EQ(bidPage(0), "1");
    EXPECT_EQ(rows(), 16) << "15 records and the loading row";
    EXPECT_EQ(requestsTo(kDealRecordPath).size(), 1u) << "the loading row is not in sight yet";
    // Bringing the loading row into view is what asks for the next page.
    showLoadingRow();
    EXPECT_EQ(bidPage(1), "2");
    EXPECT_EQ(rows(), 31);
    showLoadingRow();
    EXPECT_EQ(bidPage(2), "3") << "after two successful pages";
    EXPECT_EQ(rows(), 34) << "\"true\" ends the list: no loading row";
    EXPECT_FALSE(lastRowIsLoading());
    EXPECT_EQ(model->currentPage(), 3u);
    // Row 33 is the 34th record, the last of the third page, which starts at buyer31.
    auto cell = std::dynamic_pointer_cast<QDXItemSellRecordCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, 33)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buyerNameLabel()->text(), "buyer34");
    // Renders the screen and saves the image under that name.
    RenderedView(*screen->view()).save("DealRecords_lastPage");
}

TEST_F(DealRecordsScreen, AnyEndPageButFalseEndsTheList) {
    // Only the exact lowercase "false" keeps the list open; a different case, an empty string and
    // "0" all end it.
    for (const char* endPage : {"true", "False", "", "0"}) {
        SCOPED_TRACE(endPage);
        serveInTurn(kDealRecordPath, {dealPage(1, 2, endPage)});
        showRecords();
        EXPECT_EQ(rows(), 2);
        EXPECT_FALSE(model->hasMoreData());
        // The old screen leaves the window before the next iteration builds a new one.
        window->setRootViewController(nullptr);
    }
}

TEST_F(DealRecordsScreen, ARefusedAnswerShowsTheErrorViewAndKeepsThePage) {
    struct Case {
        const char* name;
        std::string body;
    };
    // Each body fails a different way: a ret that does not start with SUCCESS, a missing ret, a
    // ret that is not an array, and a body that is not JSON.
    const Case cases[] = {
        {"refused", dealPage(1, 3, "false", "FAIL_SYS_ERROR::busy")},
        {"SUCCESS not at the start", dealPage(1, 3, "false", "X_SUCCESS::ok")},
        {"no ret", R"({"data":{"endPage":"false","list":[{"buyer":"a"}]}})"},
        {"ret not an array", R"({"ret":"SUCCESS","data":{"endPage":"false","list":[{"buyer":"a"}]}})"},
        {"not JSON", "<html>busy</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveInTurn(kDealRecordPath, {c.body});
        showRecords();
        ASSERT_FALSE(events->errors.empty());
        // Every failure, whatever its kind, reaches the delegate as a QDSDKRequestError with code
        // 0.
        EXPECT_EQ(events->errors.back()->domain(), "QDSDKRequestError");
        EXPECT_EQ(events->errors.back()->code(), 0);
        EXPECT_EQ(model->currentPage(), 0u);
        EXPECT_TRUE(model->sellRecordList().empty());
        EXPECT_TRUE(std::dynamic_pointer_cast<QDErrorView>(screen->errorView()));
        // The table loses its data source while the error view is shown.
        EXPECT_EQ(table()->dataSource(), nullptr) << "no rows under the error view";
        window->setRootViewController(nullptr);
    }
    // After a page, a refusal keeps the rows and the next page number.
    server.clearRequests();
    // Page 1 succeeds, the second request is refused, and the third answers page 2 again with
    // records 16 and 17 and "true".
    serveInTurn(kDealRecordPath, {dealPage(1, 15, "false"), dealPage(16, 1, "false", "FAIL::x"), dealPage(16, 2, "true")});
    showRecords();
    showLoadingRow();
    // After the refusal the page number, the 15 records and the loading row (15 + 1 rows) are all
    // kept.
    EXPECT_EQ(model->currentPage(), 1u);
    EXPECT_EQ(model->sellRecordList().size(), 15u);
    EXPECT_EQ(rows(), 16);
    size_t mark = events->log.size();
    // The retry goes through loadMore directly; its request asks bid_page 2 again, and the 2 new
    // records make 17.
    model->loadMore(URLRequestCachePolicyDefault, true);
    ASSERT_TRUE(loaded(mark));
    EXPECT_EQ(bidPage(2), "2") << "the refused page is asked again";
    EXPECT_EQ(model->sellRecordList().size(), 17u);
}

// An answer that ends the list with zero records shows the empty view in place of the table.
TEST_F(DealRecordsScreen, AnEmptyFirstPageShowsTheEmptyView) {
    serveInTurn(kDealRecordPath, {dealPage(1, 0, "true")});
    showRecords();
    EXPECT_EQ(rows(), 0);
    auto empty = screen->recordEmptyView();
    ASSERT_TRUE(empty);
    EXPECT_EQ(screen->emptyView(), empty);
    // The empty view takes the table's frame, so it covers the same area.
    EXPECT_EQ(empty->frame(), table()->frame());
    auto label = std::dynamic_pointer_cast<UILabel>(empty->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "暂无购买记录, 最近30天成交0件");
    EXPECT_EQ(label->frame(), CGRectMake(0, 0, 1024, 80));
    RenderedView shot(*screen->view());
    // The label's area in screen coordinates starts 86 down, where the table begins; more than 40
    // pixels there differ from the background pixel at (5, 120).
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 86, 1024, 80), shot.at(5, 120)), 40) << "the text is drawn";
    shot.save("DealRecords_empty");
}

TEST_F(DealRecordsScreen, AnEmptyPageThatPromisesMoreEndsTheList) {
    // The second page is empty but says "false"; the list must end anyway.
    serveInTurn(kDealRecordPath, {dealPage(1, 15, "false"), dealPage(16, 0, "false")});
    showRecords();
    showLoadingRow();
    EXPECT_EQ(rows(), 15) << "no loading row that would ask for empty pages forever";
    EXPECT_EQ(requestsTo(kDealRecordPath).size(), 2u);
}

TEST_F(DealRecordsScreen, ALoadWhileOneRunsIsDropped) {
    // The answer is held until the gate opens, so a load stays in flight while the second loadMore
    // is called.
    auto gate = serveHeld(kDealRecordPath, dealPage(1, 2, "true"));
    screen = std::make_shared<QDXItemSellRecordsViewController>(dealItem());
    model = screen->sellRecordsViewDatasource()->sellRecordModel();
    model->addDelegate(events);
    show(screen);
    model->loadMore(URLRequestCachePolicyDefault, true);
    // Makes sure the request has reached the server before the second loadMore; that call must be
    // dropped, so the count stays 1 after the gate opens.
    ASSERT_TRUE(server.waitForRequestCount(1));
    model->loadMore(URLRequestCachePolicyDefault, true);
    gate->open();
    // loaded(0) counts from the start of the log, because no mark was taken here.
    ASSERT_TRUE(loaded(0));
    main->runUntilIdle();
    EXPECT_EQ(requestsTo(kDealRecordPath).size(), 1u);
    EXPECT_EQ(rows(), 2);
}

// ----- rows and header

class DealRows : public ItemTabsTest {
protected:
    // Builds a record from a dictionary; rank is set only when given, so std::nullopt tests a
    // record with no rank key.
    std::shared_ptr<QDSellRecordItem> record(const std::string& skuInfo, std::optional<std::string> rank) {
        Dictionary d;
        d.set("buyer", Value("小明"));
        d.set("price", Value("12.50"));
        d.set("quantity", Value("2"));
        d.set("time", Value("2012-05-01 10:00"));
        d.set("skuInfo", Value(skuInfo));
        if (rank) d.set("rank", Value(*rank));
        return QDModel::modelWithJSON<QDSellRecordItem>(Value(d));
    }
    // A cell laid out in a table of that width, under a root in that orientation.
    std::shared_ptr<QDXItemSellRecordCell> laidOut(const std::shared_ptr<QDSellRecordItem>& item, double width,
                                                   bool landscape) {
        // The cell's columns depend on the status-bar orientation and on the row width, so both
        // are set before the cell lays out.
        UIApplication::sharedApplication()->setStatusBarOrientation(landscape ? UIInterfaceOrientationLandscapeLeft
                                                                                : UIInterfaceOrientationPortrait);
        root = std::make_shared<UIViewController>();
        QDOrientation::setRootViewController(root);
        auto table = std::make_shared<UITableView>(CGRectMake(0, 0, width, 700), UITableViewStylePlain);
        auto cell = std::make_shared<QDXItemSellRecordCell>();
        cell->setObject(item);
        // The frame height is the row height for the formatted SKU text, the same value the table
        // would give this row.
        cell->setFrame(CGRectMake(0, 0, width, QDXItemSellRecordCell::rowHeightForSkuText(item->foramtedSkuInfo())));
        table->addSubview(cell);
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        // The tables are kept in the fixture so each cell's superview lives as long as the test.
        tables.push_back(table);
        return cell;
    }
    std::vector<std::shared_ptr<UITableView>> tables;
    std::shared_ptr<UIViewController> root;
};

TEST_F(DealRows, ColumnsFollowTheOrientationAndTheRowWidth) {
    struct Case {
        double width;
        bool landscape;
        // g is the shared width of the buyer and price columns.
        double g;
        bool wideColumns;  // the landscape widths of time and quantity
        double sku;
    };
    // A landscape row narrower than 700 (a home category's pane) takes the portrait widths,
    // which leave buyer and price their room; narrower than 550 the SKU column gives way.
    for (const Case& c : {Case{600, false, 125, false, 140}, Case{601, false, 125, false, 140},
                          Case{700, true, 100, true, 240}, Case{1024, true, 262, true, 240},
                          Case{699, true, 174, false, 140}, Case{560, true, 105, false, 140},
                          Case{520, true, 100, false, 110}, Case{520, false, 100, false, 110}}) {
        SCOPED_TRACE(c.width);
        auto cell = laidOut(record("a:1", "250"), c.width, c.landscape);
        const auto& columns = QDXItemSellRecordCell::columns();
        EXPECT_EQ(columns.sku, c.sku);
        EXPECT_EQ(columns.time, c.wideColumns ? 160 : 140);
        EXPECT_EQ(columns.quantity, c.wideColumns ? 80 : 50);
        // The buyer's five hearts end before the price column.
        ASSERT_EQ(cell->buyerCreditView()->subviews().size(), 5u);
        EXPECT_LE(CGRectGetMaxX(cell->buyerCreditView()->convertRectToView(
                      cell->buyerCreditView()->subviews().back()->frame(), cell->contentView().get())),
                  cell->priceLabel()->frame().origin.x);
        EXPECT_EQ(columns.buyerAndPriceWidth(c.width), c.g);
        EXPECT_EQ(cell->buyerNameLabel()->frame(), CGRectMake(0, 7, c.g - 10, 20));
        EXPECT_EQ(cell->priceLabel()->frame(), CGRectMake(c.g, 20, c.g - 10, 20));
        // Quantity starts right after buyer and price; time starts 10 points after quantity, and
        // SKU 20 points after time, as at width 1024: 614 and 784.
        EXPECT_EQ(cell->quatityLabel()->frame().origin.x, 2 * c.g);
        EXPECT_EQ(cell->timeLabel()->frame(), CGRectMake(2 * c.g + columns.quantity + 10, 18, columns.time, 20));
        EXPECT_EQ(cell->skuPropLabel()->frame().origin.x, 2 * c.g + columns.quantity + columns.time + 20);
    }
}

TEST_F(DealRows, CreditIconsSkuLinesAndHeights) {
    struct Case {
        const char* name;
        std::string sku;
        std::optional<std::string> rank;
        // How many credit icons are shown; 0 means the credit view is hidden.
        size_t icons;  // shown credit icons (0: the view is hidden)
        double height;
    };
    // size12Font is 12 points: a line is 14.4 high, so two lines are 29 and three 44.
    const Case cases[] = {
        {"no rank", "颜色:红色", std::nullopt, 0, 60},
        {"rank 250: level 5", "颜色:红色", std::string("250"), 5, 60},
        {"rank 3: level 1", "颜色:红色", std::string("3"), 1, 60},
        {"two pairs on two lines", "a:1;b:2", std::string("30"), 3, 60},
        {"three lines are above 40", "a:1;b:2;c:3", std::string("30"), 3, 44 + 20},
        {"no SKU text", "", std::string("30"), 3, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = record(c.sku, c.rank);
        auto cell = laidOut(item, 1024, true);
        EXPECT_EQ(cell->buyerCreditView()->isHidden(), c.icons == 0);
        if (c.icons) EXPECT_EQ(cell->buyerCreditView()->subviews().size(), c.icons);
        // The size passed in is not used for the result: the width is always 240, and the height
        // is 60 for up to two SKU lines and 44 + 20 for three.
        EXPECT_EQ(QDXItemSellRecordCell::sizeWithSellRecordItemConstrainedToSize(item, CGSizeZero),
                  CGSizeMake(240, c.height));
        EXPECT_EQ(cell->skuPropLabel()->text(), item->foramtedSkuInfo());
        // numberOfLines 0 lets the label use as many lines as the text needs.
        EXPECT_EQ(cell->skuPropLabel()->numberOfLines(), 0);
    }
    auto twoLines = laidOut(record("a:1;b:2", "30"), 1024, true);
    // Each ";"-separated pair of the SKU text goes on its own line.
    EXPECT_EQ(twoLines->skuPropLabel()->text(), "a:1\nb:2");
    // At width 1024 in landscape the SKU column starts at 2 * 262 + 80 + 160 + 20 = 784; it is 240
    // wide, and two lines make it 29 high.
    EXPECT_EQ(twoLines->skuPropLabel()->frame(), CGRectMake(784, 15, 240, 29));
}

TEST_F(DealRows, RowsAndHeaderOnScreenInBothOrientations) {
    // The first record has three SKU pairs and rank 250, so it gets the taller row and five
    // hearts; the second has no rank and one pair. "SUCCESS::ok" passes because it starts with
    // SUCCESS.
    serveInTurn(kDealRecordPath,
                {R"({"ret":["SUCCESS::ok"],"data":{"endPage":"true","list":[)"
                 R"({"buyer":"小明","rank":"250","price":"12.50","quantity":"2","time":"2012-05-01 10:00","skuInfo":"颜色:红色;尺码:XL;款式:长袖"},)"
                 R"({"buyer":"阿花","price":"11.00","quantity":"1","time":"2012-05-02 11:30","skuInfo":"颜色:蓝色"}]}})"});
    auto screen = std::make_shared<QDXItemSellRecordsViewController>(dealItem());
    screen->sellRecordsViewDatasource()->sellRecordModel()->addDelegate(events);
    show(screen);
    ASSERT_TRUE(loaded(0));
    main->runUntilIdle();
    auto table = screen->tableView();
    // The table starts under the 86-point header and fills the rest of the 768-point landscape
    // height: 768 - 86 = 682.
    EXPECT_EQ(table->frame(), CGRectMake(0, 86, 1024, 682));
    auto header = screen->headerView();
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 1024, 86));
    // The separator takes the last 2 points of the header's height.
    EXPECT_EQ(header->separtor()->frame(), CGRectMake(0, 84, 1024, 2));
    EXPECT_EQ(header->tip1Label()->frame().origin, CGPointMake(0, 6));
    EXPECT_EQ(header->tip2Label()->text(), "12.50");
    // The three tip labels are laid end to end, each starting where the one before it ends.
    EXPECT_EQ(header->tip2Label()->frame().origin.x, CGRectGetMaxX(header->tip1Label()->frame()));
    EXPECT_EQ(header->tip3Label()->frame().origin.x, CGRectGetMaxX(header->tip2Label()->frame()));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 44 + 20);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 1)).size.height, 60);

    // Lays out the view, the header and the first row again, so the frames match the current
    // orientation; then each header title must sit over its row column, with all titles at y 48.
    auto checkColumns = [&] {
        screen->view()->layoutIfNeeded();
        header->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<QDXItemSellRecordCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(header->buyerLabel()->frame().origin.x, cell->buyerNameLabel()->frame().origin.x);
        EXPECT_EQ(header->buyerLabel()->frame().size.width, cell->buyerNameLabel()->frame().size.width);
        EXPECT_EQ(header->priceLabel()->frame().origin.x, cell->priceLabel()->frame().origin.x);
        EXPECT_EQ(header->quatityLabel()->frame().origin.x, cell->quatityLabel()->frame().origin.x);
        EXPECT_EQ(header->timeLabel()->frame().origin.x, cell->timeLabel()->frame().origin.x);
        EXPECT_EQ(header->skuPropLabel()->frame().origin.x, cell->skuPropLabel()->frame().origin.x);
        for (const auto& title : {header->buyerLabel(), header->priceLabel(), header->quatityLabel(),
                                  header->timeLabel(), header->skuPropLabel()})
            EXPECT_EQ(title->frame().origin.y, 48);
    };
    checkColumns();
    RenderedView landscape(*screen->view());
    // The orange price of the first row, and the credit icons under the buyer.
    auto cell = std::dynamic_pointer_cast<QDXItemSellRecordCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    const CGRect price = cell->priceLabel()->convertRectToView(cell->priceLabel()->bounds(), screen->view().get());
    // More than 20 pixels of the price label differ from the pixel near its top right corner,
    // which shows that text is drawn there.
    EXPECT_GT(landscape.countDiffering(price, landscape.at(price.origin.x + price.size.width - 2, price.origin.y + 1)), 20);
    EXPECT_EQ(cell->buyerCreditView()->subviews().size(), 5u);
    landscape.save("DealRecords_rowsLandscape");

    rotateTo(UIInterfaceOrientationPortrait);
    // After the rotation the view is portrait, 768 wide, and the SKU column takes its portrait
    // width of 140 in both the cells and the header.
    ASSERT_EQ(screen->view()->bounds().size, CGSizeMake(768, 1024));
    EXPECT_EQ(QDXItemSellRecordCell::columns().sku, 140);
    checkColumns();
    EXPECT_EQ(header->columns().sku, 140);
    RenderedView(*screen->view()).save("DealRecords_rowsPortrait");
}

}  // namespace
}  // namespace item_tabs_test
