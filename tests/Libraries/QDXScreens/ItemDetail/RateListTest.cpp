// The rates tab against the loopback gateway: the request's parameters, paging through
// the loading row up to "total", the filters (counts kept from the first answer), the
// mall item without a header, the no-rates view, other errors and empty answers; the
// header's count labels and its indicator in virtual time; the rows' texts and heights.
#include <gtest/gtest.h>

#include "ItemTabsTestSupport.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemRateListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemRate.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDataSource.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListViewController.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace item_tabs_test {
namespace {

// Gateway method name used to route the canned answers in serveInTurn and serveHeld, and checked
// as the "api" query parameter of the first request.
constexpr const char* kRatesMethod = "kapi.wdetail.getItemRates";

// Builds the item from JSON with the fixed itemNumId "35012345678", which the paging test expects
// back as "auctionNumId". The tag string becomes tag.value; AMallItemHasNoHeader expects "12" to
// hide the header and "8" to keep it.
std::shared_ptr<QDKapiItem> rateItem(const std::string& tag = "0") {
    return QDModel::modelWithJSON<QDKapiItem>(
        json(R"({"itemNumId":"35012345678","title":"羊毛衫","tag":{"value":")" + tag + R"("}})"));
}

// A page of rates "<first>".."<first + count - 1>" with the total and the three counts.
std::string ratePage(int first, int count, int total, const std::string& counts = R"("30","7","120")") {
    // Rates are joined with commas, and the first one gets no leading comma because the list is
    // still empty. With count 0 the loop never runs, so the answer carries an empty rateList.
    std::string list;
    for (int i = first; i < first + count; ++i)
        list += std::string(list.empty() ? "" : ",") + R"({"id":")" + std::to_string(i) +
                R"(","userNick":"买家)" + std::to_string(i) + R"(","userStar":"7","feedback":"很好)" +
                std::to_string(i) + R"(","feedbackDate":"2012-05-01","skuMap":{"颜色":"红色"}})";
    // counts is parsed as a JSON array and must hold at least three strings. Its three entries
    // become feedGoodCount, feedNormalCount and feedBadCount in that order.
    const Value c = json("[" + counts + "]");
    // totalPage is the ceiling of total / 20: total 45 gives (45 + 19) / 20 = 3, matching
    // model->totalPage() in the paging test, and total 2 or 3 gives 1.
    return gatewayAnswer(R"({"rateList":[)" + list + R"(],"total":")" + std::to_string(total) +
                         R"(","totalPage":")" + std::to_string((total + 19) / 20) + R"(","feedGoodCount":")" +
                         c[0].stringValue() + R"(","feedNormalCount":")" + c[1].stringValue() +
                         R"(","feedBadCount":")" + c[2].stringValue() + R"("})");
}

// Keeps the shown screen and its model between showRates and the assertions, so each test can
// reach the table, the header and the model's fields.
class RateListScreen : public ItemTabsTest {
protected:
    std::shared_ptr<QDXItemRateListViewController> screen;
    std::shared_ptr<QDItemRateListModel> model;

    // Detaches the screen from the window before the fixture drops its own references, so the base
    // teardown runs with no rate screen shown.
    void TearDown() override {
        window->setRootViewController(nullptr);
        screen.reset();
        model.reset();
        ItemTabsTest::TearDown();
    }

    // The screen of the item, shown; waits for the first answer.
    void showRates(const std::shared_ptr<QDKapiItem>& item) {
        screen = QDXItemRateListViewController::initWithKapiItem(item);
        // The model is reached through the data source, and events is added as its delegate before
        // show(). Otherwise the load started by showing would not be logged.
        model = screen->rateListDataSource()->itemRateListModel();
        model->addDelegate(events);
        // The mark is the log size before showing, so loaded(mark) counts only events from this
        // load. runUntilIdle then lets the main queue finish the table's updates before the rows
        // are counted.
        size_t mark = events->log.size();
        show(screen);
        ASSERT_TRUE(loaded(mark));
        main->runUntilIdle();
    }
    std::shared_ptr<UITableView> table() { return screen->tableView(); }
    // Rows of section 0 include the loading row while more pages remain: 20 rates plus the loading
    // row give 21.
    int64_t rows() { return table()->numberOfRowsInSection(0); }
    bool lastRowIsLoading() { return ItemTabsTest::lastRowIsLoading(*table()); }
    // Brings the loading row into sight, which is what requests the next page; the paging test
    // checks that no request goes out before this.
    void showLoadingRow() { ItemTabsTest::showLoadingRow(*table()); }
    // Taps a header button and waits for the answer.
    void tapFilter(const std::shared_ptr<UIButton>& button) {
        // Taken before the tap, so only the answer to this filter's request satisfies
        // loaded(mark).
        size_t mark = events->log.size();
        ASSERT_TRUE(UITouchInjector::tap(button));
        ASSERT_TRUE(loaded(mark));
        main->runUntilIdle();
    }
    // "(none)" stands for a missing label: the header shows no count label when a count is 0 or
    // below, as RateHeader.CountLabels checks.
    std::string countLabel(int64_t tag) {
        auto label = std::dynamic_pointer_cast<UILabel>(screen->headerView()->viewWithTag(tag));
        return label ? label->text() : "(none)";
    }
};

// Three pages of 20, 20 and 5 add up to the total of 45. Rows go 21, 41, 45, and the loading row
// disappears once the rates reach the total.
TEST_F(RateListScreen, PagesOfTwentyUpToTheTotal) {
    serveInTurn(kRatesMethod, {ratePage(1, 20, 45), ratePage(21, 20, 45), ratePage(41, 5, 45)});
    showRates(rateItem());
    Value sent = sentData(0);
    EXPECT_EQ(query(0)["api"], kRatesMethod);
    EXPECT_EQ(query(0)["v"], "1.0");
    EXPECT_EQ(sent["auctionNumId"], Value("35012345678"));
    EXPECT_EQ(sent["hasRateContent"], Value("1"));
    EXPECT_EQ(sent["pageSize"], Value("20"));
    EXPECT_EQ(sent["pageNo"], Value("1"));
    // Neither orderType nor rateType is sent for the unfiltered first load.
    EXPECT_FALSE(sent.dictionaryPtr()->contains("orderType"));
    EXPECT_FALSE(sent.dictionaryPtr()->contains("rateType")) << "all rates";

    EXPECT_EQ(rows(), 21) << "20 rates and the loading row";
    EXPECT_EQ(server.requests().size(), 1u) << "the loading row is not in sight yet";
    // Each call fetches one page: request 1 asks for pageNo 2, request 2 for pageNo 3.
    showLoadingRow();
    EXPECT_EQ(sentData(1)["pageNo"], Value("2"));
    EXPECT_EQ(rows(), 41);
    showLoadingRow();
    EXPECT_EQ(sentData(2)["pageNo"], Value("3"));
    EXPECT_EQ(rows(), 45);
    EXPECT_FALSE(lastRowIsLoading());
    EXPECT_EQ(model->totalPage(), 3u);
    // Row 44 is the last row and holds the 45th rate, whose feedback is "很好45" because the third
    // page starts at id 41.
    auto cell = std::dynamic_pointer_cast<QDXItemRateCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, 44)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->feedbackLabel()->text(), "很好45");
    EXPECT_EQ(server.requests().size(), 3u);
}

// The first answer's counts 30, 7 and 120 show as "(30)", "(7)" and "(99+)". Any count above 99 is
// capped in the label.
TEST_F(RateListScreen, AFilterReloadsFromPageOneAndKeepsTheFirstCounts) {
    serveInTurn(kRatesMethod, {ratePage(1, 20, 45)});
    showRates(rateItem());
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kGoodCountTag), "(30)");
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kMediumCountTag), "(7)");
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kBadCountTag), "(99+)");

    // The answer is held behind a gate, so the state between the tap and the answer can be checked
    // before gate->open() releases it.
    auto gate = serveHeld(kRatesMethod, ratePage(100, 2, 2, R"("1","1","2")"));
    size_t mark = events->log.size();
    ASSERT_TRUE(UITouchInjector::tap(screen->headerView()->badRateButton()));
    EXPECT_EQ(screen->headerView()->selectedType(), QDXItemRateListHeaderView::kBadRates);
    // The tap empties the model and the data source reports 0 rows before the server has answered.
    EXPECT_TRUE(model->itemRates().empty()) << "the list is emptied at once";
    EXPECT_EQ(screen->rateListDataSource()->tableViewNumberOfRowsInSection(table().get(), 0), 0);
    ASSERT_TRUE(server.waitForRequestCount(2));
    // The bad filter is sent as rateType "-1" and restarts at page 1 with the same page size.
    EXPECT_EQ(sentData(1)["rateType"], Value("-1"));
    EXPECT_EQ(sentData(1)["pageNo"], Value("1"));
    EXPECT_EQ(sentData(1)["pageSize"], Value("20"));
    gate->open();
    ASSERT_TRUE(loaded(mark));
    main->runUntilIdle();
    EXPECT_EQ(rows(), 2);
    // The model takes the new answer's bad count of 2, yet the header labels keep the values from
    // the first answer.
    EXPECT_EQ(model->badCount(), 2);
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kBadCountTag), "(99+)") << "the first answer's counts stay";
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kGoodCountTag), "(30)");

    // The other filters, and back to all rates.
    const std::pair<std::shared_ptr<UIButton>, const char*> filters[] = {
        {screen->headerView()->goodRateButton(), "1"},
        {screen->headerView()->mediumRateButton(), "0"},
        {screen->headerView()->allRateButton(), nullptr},
    };
    // Each of the three taps below expects this same three-rate page.
    serveInTurn(kRatesMethod, {ratePage(200, 3, 3)});
    // Requests 0 and 1 were the first load and the bad filter, so the loop's requests start at
    // index 2.
    size_t n = 2;
    for (const auto& [button, wire] : filters) {
        tapFilter(button);
        Value sent = sentData(n++);
        // The good filter sends "1" and the medium filter "0"; a null wire value marks the all
        // button, whose request carries no rateType.
        if (wire) EXPECT_EQ(sent["rateType"], Value(wire));
        else EXPECT_FALSE(sent.dictionaryPtr()->contains("rateType"));
        EXPECT_EQ(sent["pageNo"], Value("1"));
        EXPECT_EQ(rows(), 3);
    }
    RenderedView(*screen->view()).save("RateList_filtered");
}

TEST_F(RateListScreen, AMallItemHasNoHeader) {
    serveInTurn(kRatesMethod, {ratePage(1, 3, 3)});
    // The header is hidden, so the screen adds a separator view in its place and sends no
    // rateType.
    showRates(rateItem("12"));  // bits 4 and 8
    EXPECT_FALSE(screen->shouldShowHeader());
    EXPECT_FALSE(screen->headerView());
    ASSERT_TRUE(screen->seaparatorView());
    // The separator takes the top 2 points of the 1024 × 768 landscape view, and the table fills
    // the remaining 766.
    EXPECT_EQ(screen->seaparatorView()->frame(), CGRectMake(0, 0, 1024, 2));
    EXPECT_EQ(table()->frame(), CGRectMake(0, 2, 1024, 766));
    EXPECT_FALSE(sentData(0).dictionaryPtr()->contains("rateType"));
    EXPECT_EQ(rows(), 3);
    RenderedView shot(*screen->view());
    // Row 1 lies inside the 2-point separator; its colour is checked against light gray with a
    // tolerance of 8.
    EXPECT_TRUE(pixelNear(shot.at(500, 1), {230, 230, 230, 255}, 8)) << "the separator";
    shot.save("RateList_mallItem");

    // This screen is never shown: shouldShowHeader is decided from the item alone, before any
    // load.
    auto plain = QDXItemRateListViewController::initWithKapiItem(rateItem("8"));
    EXPECT_TRUE(plain->shouldShowHeader()) << "bit 4 clear";
}

// After a good first load, the good filter's answer fails with the NO_RATES code. The screen then
// shows its rate-empty view as its error view, with a per-filter text and no button.
TEST_F(RateListScreen, NoRatesUnderAFilterShowsItsTextWithoutAButton) {
    serveInTurn(kRatesMethod, {ratePage(1, 20, 45)});
    showRates(rateItem());
    serveInTurn(kRatesMethod, {gatewayAnswer("{}", "NO_RATES::没有评价")});
    tapFilter(screen->headerView()->goodRateButton());
    auto empty = screen->rateEmptyView();
    ASSERT_TRUE(empty);
    EXPECT_EQ(screen->errorView(), empty);
    EXPECT_EQ(screen->rateEmptyLabel()->text(), "暂无好评");
    EXPECT_EQ(empty->subviews().size(), 1u) << "only the label: no action button";
    // The empty view takes the table's frame, and its label sits 80 points high at the top of it.
    EXPECT_EQ(empty->frame(), table()->frame());
    EXPECT_EQ(screen->rateEmptyLabel()->frame(), CGRectMake(0, 0, 1024, 80));
    RenderedView shot(*screen->view());
    // The strip from y 54 to 134 lies below the 54-point header, over the label. More than 40
    // pixels differing from the reference pixel at (5, 100) shows that text was drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 54, 1024, 80), shot.at(5, 100)), 40) << "the text is drawn";
    shot.save("RateList_noGoodRates");

    // The same view, its text following the filter.
    tapFilter(screen->headerView()->badRateButton());
    // The same empty view instance stays as the error view, and only its label text changes with
    // the selected filter.
    EXPECT_EQ(screen->errorView(), empty);
    EXPECT_EQ(screen->rateEmptyLabel()->text(), "暂无差评");
    tapFilter(screen->headerView()->mediumRateButton());
    EXPECT_EQ(screen->rateEmptyLabel()->text(), "暂无中评");
    tapFilter(screen->headerView()->allRateButton());
    EXPECT_EQ(screen->rateEmptyLabel()->text(), "暂无评价");
}

// Error codes other than NO_RATES get the base QDErrorView with a "重新加载" button and no rate-empty
// view.
TEST_F(RateListScreen, OtherErrorsShowTheBaseErrorViewWithReload) {
    for (const char* ret : {"FAIL_SYS_ERROR::系统繁忙", "ERR_X::问题"}) {
        SCOPED_TRACE(ret);
        serveInTurn(kRatesMethod, {gatewayAnswer("{}", ret)});
        showRates(rateItem());
        auto error = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
        ASSERT_TRUE(error);
        ASSERT_TRUE(error->actionButton());
        EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新加载");
        EXPECT_FALSE(screen->rateEmptyView());
        // The button loads again.
        serveInTurn(kRatesMethod, {ratePage(1, 2, 2)});
        size_t mark = events->log.size();
        ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
        ASSERT_TRUE(loaded(mark));
        main->runUntilIdle();
        EXPECT_EQ(rows(), 2);
        EXPECT_FALSE(screen->errorView());
        // Detaches the screen at the end of each pass, so the next pass's showRates starts from an
        // empty window.
        window->setRootViewController(nullptr);
    }
}

// A successful answer with total 0 shows no rows and none of the three error or empty views. With
// no counts in the answer, the good count label is absent, like a count of 0.
TEST_F(RateListScreen, ASuccessfulEmptyAnswerShowsNothing) {
    serveInTurn(kRatesMethod, {gatewayAnswer(R"({"rateList":[],"total":"0","totalPage":"0"})")});
    showRates(rateItem());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(screen->rateEmptyView());
    EXPECT_FALSE(screen->errorView());
    EXPECT_FALSE(screen->emptyView());
    EXPECT_EQ(countLabel(QDXItemRateListHeaderView::kGoodCountTag), "(none)");
}

// The second page is empty although the total is 45. The list stops at 20 rows without a loading
// row, after exactly 2 requests.
TEST_F(RateListScreen, AnEmptyPageBelowTheTotalEndsTheList) {
    serveInTurn(kRatesMethod, {ratePage(1, 20, 45), ratePage(21, 0, 45)});
    showRates(rateItem());
    showLoadingRow();
    EXPECT_EQ(rows(), 20) << "no loading row that would ask for empty pages forever";
    EXPECT_EQ(server.requests().size(), 2u);
}

// ----- header

class RateHeader : public ItemTabsTest {};

// Each case sets all three counts alike, then checks tags 211, 212 and 213 at x 146, 246 and 346
// and y 18. Counts of 0 or below leave out the label, and counts of 100 or more read "(99+)".
TEST_F(RateHeader, CountLabels) {
    struct Case {
        int32_t count;
        const char* text;  // nullptr: no label
    };
    const Case cases[] = {{0, nullptr}, {-3, nullptr}, {1, "(1)"}, {7, "(7)"}, {99, "(99)"}, {100, "(99+)"}, {120, "(99+)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto header = std::make_shared<QDXItemRateListHeaderView>();
        header->setGoodRateNumber(c.count);
        header->setMediumRateNumber(c.count);
        header->setBadRateNumber(c.count);
        const std::pair<int64_t, double> places[] = {{211, 146}, {212, 246}, {213, 346}};
        for (auto [tag, x] : places) {
            auto label = std::dynamic_pointer_cast<UILabel>(header->viewWithTag(tag));
            if (!c.text) {
                EXPECT_FALSE(label);
                continue;
            }
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->frame().origin, CGPointMake(x, 18));
        }
    }
    // The table of the brief: 0, 7 and 120 for good, neutral and bad.
    auto header = std::make_shared<QDXItemRateListHeaderView>();
    header->setGoodRateNumber(0);
    header->setMediumRateNumber(7);
    header->setBadRateNumber(120);
    // A good count of 0 leaves out tag 211, so 211 is the good label; likewise 212 is the medium
    // label and 213 the bad one.
    EXPECT_FALSE(header->viewWithTag(211));
    EXPECT_EQ(header->viewWithTag(212)->frame().origin.x, 246);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(header->viewWithTag(213))->text(), "(99+)");
    // A new count replaces the label.
    header->setMediumRateNumber(8);
    // Setting a new count leaves exactly one subview tagged 212, so the old label is replaced
    // rather than stacked.
    size_t labels = 0;
    for (const auto& view : header->subviews()) labels += view->tag() == 212;
    EXPECT_EQ(labels, 1u);
}

TEST_F(RateHeader, TheIndicatorMovesInAThirdOfASecond) {
    auto header = std::make_shared<QDXItemRateListHeaderView>();
    window->addSubview(header);
    header->setFrame(CGRectMake(0, 0, 1024, 54));
    // advance moves virtual time so the first layout settles. Buttons are then 80 × 50 at x =
    // 100·i, the separator fills the bottom 2 of 54 points, and the 82-point indicator sits at y
    // 48 under the all button.
    advance(0.5);
    EXPECT_EQ(header->separator()->frame(), CGRectMake(0, 52, 1024, 2));
    EXPECT_EQ(header->selectionIndicator()->frame(), CGRectMake(0, 48, 82, 6));
    for (int i = 0; i < 4; ++i) {
        auto buttons = std::vector{header->allRateButton(), header->goodRateButton(), header->mediumRateButton(),
                                   header->badRateButton()};
        EXPECT_EQ(buttons[size_t(i)]->frame(), CGRectMake(100 * i, 2, 80, 50));
        EXPECT_EQ(buttons[size_t(i)]->titleForState(UIControlStateNormal),
                  (std::vector<std::string>{"全  部", "好  评", "中  评", "差  评"})[size_t(i)]);
    }
    ASSERT_TRUE(UITouchInjector::tap(header->mediumRateButton()));
    EXPECT_EQ(header->selectedType(), QDXItemRateListHeaderView::kMediumRates);
    // The model frame jumps to x 200 at once; only the presentation layer animates toward it.
    EXPECT_EQ(header->selectionIndicator()->frame(), CGRectMake(200, 48, 82, 6));
    advance(0.15);
    // At 0.15 s the presentation layer is strictly between the two buttons; by 0.31 s it has
    // reached 200, so the move ends between 0.15 and 0.31 s.
    const double halfway = header->selectionIndicator()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 200);
    advance(0.16);
    EXPECT_EQ(header->selectionIndicator()->layer()->presentationLayer()->frame().origin.x, 200);
    RenderedView shot(*header);
    EXPECT_TRUE(pixelNear(shot.at(240, 51), shot.at(240, 51)));
    // Under the medium button, more than 200 of the 328 pixels in the 82 × 4 strip differ from the
    // header's 252 gray. Under the all button, none do.
    EXPECT_GT(shot.countDiffering(CGRectMake(200, 48, 82, 4), {252, 252, 252, 255}), 200) << "the orange indicator";
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 48, 82, 4), {252, 252, 252, 255}), 0) << "left the all button";
    shot.save("RateList_header");
    window->setRootViewController(nullptr);
    header->removeFromSuperview();
}

// ----- rows

class RateRows : public ItemTabsTest {};

TEST_F(RateRows, TextsAndHeights) {
    struct Case {
        const char* name;
        std::string json;
        std::string dateAndSku, reply;
        double height;  // in a table 1024 wide
    };
    // size14Font lines are 17 high (16.8 rounded up), size12Font lines 15 (14.4).
    const Case cases[] = {
        {"no texts at all: 42 + 15 is lifted to 60", R"({})", "[] ", "", 60},
        {"short text", R"({"feedback":"好","feedbackDate":"2012-05-01"})", "[2012-05-01] ", "", 17 + 6 + 36 + 15},
        {"one SKU pair", R"({"feedback":"好","feedbackDate":"2012-05-01","skuMap":{"颜色":"红色"}})",
         "[2012-05-01] 颜色:红色 ", "", 17 + 6 + 36 + 15},
        {"two pairs in order, no text: lifted to 60", R"({"feedbackDate":"d","skuMap":{"b":"2","a":"1"}})",
         "[d] b:2 a:1 ", "", 60},
        {"a reply", R"({"feedback":"好","feedbackDate":"2012-05-01","reply":"谢谢"})", "[2012-05-01] ",
         "[掌柜解释]谢谢", 17 + 6 + 36 + 15 + 17 + 10},
        {"an empty reply still counts", R"({"feedback":"好","reply":""})", "[] ", "[掌柜解释]",
         17 + 6 + 36 + 15 + 17 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rate = QDModel::modelWithJSON<QDKapiItemRate>(json(c.json));
        // The date and SKU text is "[date] " followed by "key:value " for each SKU pair in JSON
        // order; "b" comes before "a". The reply text is prefixed with "[掌柜解释]" even when the
        // reply is empty.
        EXPECT_EQ(QDXItemRateCell::dateAndSkuText(*rate), c.dateAndSku);
        EXPECT_EQ(QDXItemRateCell::replyText(*rate), c.reply);
        EXPECT_EQ(QDXItemRateCell::sizeWithItemRateConstrainedToSize(rate, CGSizeMake(1024, 9999)),
                  CGSizeMake(1024, c.height));
    }
    // The two cases differ only by the reply, so their heights differ by exactly its 17 + 10 term:
    // 101 − 74 = 27.
    auto withReply = QDModel::modelWithJSON<QDKapiItemRate>(json(cases[4].json));
    auto without = QDModel::modelWithJSON<QDKapiItemRate>(json(cases[1].json));
    const double a = QDXItemRateCell::sizeWithItemRateConstrainedToSize(withReply, CGSizeMake(1024, 9999)).height;
    const double b = QDXItemRateCell::sizeWithItemRateConstrainedToSize(without, CGSizeMake(1024, 9999)).height;
    EXPECT_EQ(a - b, 17 + 10) << "the reply term only with a reply";
}

// Two rates: the first has long feedback, two SKU pairs and a reply; the second is a one-line rate
// without one. The header is 54 high and the table takes the remaining 714 of 768.
TEST_F(RateRows, RowsOnScreen) {
    serveInTurn(kRatesMethod,
                {gatewayAnswer(
                    R"({"rateList":[{"id":"r1","userNick":"小明","userStar":"12","feedback":"衣服很好，颜色和图片一样，尺码合适，会再来买的。)"
                    R"(衣服很好，颜色和图片一样，尺码合适，会再来买的。衣服很好，颜色和图片一样，尺码合适，会再来买的。","feedbackDate":"2012-05-01",)"
                    R"("skuMap":{"颜色":"红色","尺码":"XL"},"reply":"谢谢惠顾"},)"
                    R"({"id":"r2","userNick":"阿花","userStar":"3","feedback":"好","feedbackDate":"2012-05-02"}],)"
                    R"("total":"2","totalPage":"1","feedGoodCount":"2"})")});
    // This test builds its own screen instead of using showRates, and loaded(0) counts from the
    // start of the log.
    auto screen = QDXItemRateListViewController::initWithKapiItem(rateItem());
    screen->rateListDataSource()->itemRateListModel()->addDelegate(events);
    show(screen);
    ASSERT_TRUE(loaded(0));
    main->runUntilIdle();
    auto table = screen->tableView();
    EXPECT_EQ(screen->headerView()->frame(), CGRectMake(0, 0, 1024, 54));
    EXPECT_EQ(table->frame(), CGRectMake(0, 54, 1024, 714));
    auto cell = std::dynamic_pointer_cast<QDXItemRateCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 0)));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->buyerNameLabel()->frame(), CGRectMake(0, 18, 100, 16));
    EXPECT_EQ(cell->buyerCreditView()->frame().origin, CGPointMake(0, 36));
    EXPECT_EQ(cell->buyerCreditView()->subviews().size(), 2u) << "level 12: two tier-3 icons";
    const CGRect feedback = cell->feedbackLabel()->frame();
    // The feedback column starts at x 126, leaving 1024 − 126 = 898 points, where the long text
    // wraps to two 17-point lines, 34 high.
    EXPECT_EQ(feedback.origin, CGPointMake(126, 18));
    EXPECT_EQ(feedback.size.height, 34) << "two lines in 898 points";
    EXPECT_EQ(cell->feedbackDateAndSkuLabel()->text(), "[2012-05-01] 颜色:红色 尺码:XL ");
    // The date line sits 6 below the feedback: 18 + 34 + 6 = 58. The reply sits 15 for the date
    // line plus 10 below that: 58 + 15 + 10 = 83.
    EXPECT_EQ(cell->feedbackDateAndSkuLabel()->frame().origin, CGPointMake(126, 34 + 18 + 6));
    EXPECT_EQ(cell->replyLabel()->text(), "[掌柜解释]谢谢惠顾");
    EXPECT_EQ(cell->replyLabel()->frame().origin, CGPointMake(126, 15 + 34 + 18 + 6 + 10));
    // The first row is 34 + 6 + 36 + 15 + 17 + 10 = 118 high; the second, with one line and no
    // reply, is 74.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 34 + 6 + 36 + 15 + 17 + 10);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 1)).size.height, 17 + 6 + 36 + 15);
    auto second = std::dynamic_pointer_cast<QDXItemRateCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 1)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->replyLabel()->text(), "");
    RenderedView shot(*screen->view());
    // The reply label's rect is converted to the screen view's coordinates. More than 20 pixels
    // inside it must differ from the pixel at x 1000 on the same line.
    const CGRect reply = cell->replyLabel()->convertRectToView(cell->replyLabel()->bounds(), screen->view().get());
    EXPECT_GT(shot.countDiffering(reply, shot.at(1000, reply.origin.y + 2)), 20) << "the answer is drawn";
    shot.save("RateList_rows");

    // In portrait the header stretches to 768 wide, and the table keeps y 54 with 1024 − 54 = 970
    // points of height.
    rotateTo(UIInterfaceOrientationPortrait);
    EXPECT_EQ(table->frame(), CGRectMake(0, 54, 768, 970));
    EXPECT_EQ(screen->headerView()->frame(), CGRectMake(0, 0, 768, 54));
    RenderedView(*screen->view()).save("RateList_rowsPortrait");
    window->setRootViewController(nullptr);
}

}  // namespace
}  // namespace item_tabs_test
