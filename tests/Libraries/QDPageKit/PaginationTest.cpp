// Pagination: request URLs, grouping of a page's items into rows or sections, item objects
// over several pages, answers that are not JSON, tables that cannot page, and the loading cell.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDPageTableViewController.h"
#include "Libraries/QDPageKit/QDPaginationDataLoadingCell.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "PageModelTestSupport.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

namespace {

// Fixture for the pagination data model. It serves a paged JSON list and builds tables whose
// templates turn each page's items into rows or sections.
class PaginationTest : public PageModelTest {
protected:
    // Serves "/list": page n of `total` items ("n-1", "n-2", ...), `perPage` items a page.
    void serveList(int perPage, int total) {
        // Reads the page number from "page=" in the query, defaulting to 1. Every answer carries
        // the same total and perPage items with ids "<page>-<i>"; for example, page 2 with perPage
        // 2 gives "2-1" and "2-2".
        server.route("/list", [perPage, total](const TestHTTPRequest& request) {
            int page = 1;
            // stoi stops at the "&" after the number, so "page=2&size=10" yields 2.
            if (auto at = request.query.find("page="); at != std::string::npos) page = std::stoi(request.query.substr(at + 5));
            std::string items;
            for (int i = 1; i <= perPage; ++i)
                items += (i > 1 ? "," : "") + std::string(R"({"id": ")") + std::to_string(page) + "-" + std::to_string(i) + "\"}";
            return TestHTTPResponse::json(R"({"data": {"total": )" + std::to_string(total) + R"(, "list": [)" + items + "]}}");
        });
    }
    // `rate` is how many items one template instance takes. Two empty sections are set so the
    // tests can see that rows go into the last section and the first stays empty.
    std::shared_ptr<QDPageTable> listTable(int rate, const std::string& rowTemplate, const std::string& itemTemplate = "") {
        std::string document = R"({"QDPageTable": {"_paginationDataURL": ")" + server.url("/list") +
                               R"(?page={$pageNo$}&size={$pageSize$}", "_pageSize": 10, "_totalCountKeyPath": "{$data$$total$}",
            "_paginationDataKeyPath": "{$data$$list$}", "_rowItemRate": )" + std::to_string(rate) +
                               R"(, "*_paginationTemplate": )" + rowTemplate;
        // The item-object template is added only when one is given. Without it the model builds no
        // item objects.
        if (!itemTemplate.empty()) document += R"(, "*_itemObjectTemplate": )" + itemTemplate;
        auto table = pagekit_test::makeAs<QDPageTable>(document + "}}");
        table->setSections({std::make_shared<QDTableSection>(), std::make_shared<QDTableSection>()});
        return table;
    }
    static std::vector<std::string> rowURLs(const std::vector<std::shared_ptr<QDTableRow>>& rows) {
        std::vector<std::string> urls;
        // A missing url or trackCode shows as "-", so "1-25|-" is a row that got only one item.
        for (const auto& row : rows) urls.push_back(row->url().value_or("-") + "|" + row->trackCode().value_or("-"));
        return urls;
    }
    static std::vector<std::string> objectURLs(const std::vector<std::shared_ptr<NSObject>>& objects) {
        std::vector<std::string> urls;
        for (const auto& object : objects)
            if (auto row = std::dynamic_pointer_cast<QDTableRow>(object)) urls.push_back(row->url().value_or("-"));
        return urls;
    }
    // url comes from the group's first item id and trackCode from its second. At rate 2, each row
    // therefore pairs two items.
    static constexpr const char* kPairRow = R"({"QDTableRow": {"_url": "{$_row_items[0]$$id@page$}", "_trackCode": "{$_row_items[1]$$id@page$}"}})";
    static constexpr const char* kItemObject = R"({"QDTableRow": {"_url": "item {$_row_items[0]$$id@page$}"}})";
};

TEST_F(PaginationTest, RequestURLsFillPageNumberAndSize) {
    EXPECT_EQ(QDPagePaginationDataModel::getRequestURLWithPaginationDataURLNextPagePageSize(
                  "http://h.example/l?page={$pageNo$}&size={$pageSize$}", 1, 10),
              "http://h.example/l?page=1&size=10");
    // An unknown placeholder yields no URL at all rather than a partly filled one.
    EXPECT_EQ(QDPagePaginationDataModel::getRequestURLWithPaginationDataURLNextPagePageSize("http://h.example/{$other$}", 1, 10),
              std::nullopt);
    // Even an empty list makes one request, and its query shows both placeholders filled with page
    // 1 and size 10.
    serveList(0, 0);
    auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(listTable(1, kPairRow), 36000);
    ASSERT_TRUE(loadModel(model, watch(model)));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().query, "page=1&size=10");
}

TEST_F(PaginationTest, PagesBecomeRowsOfTheLastSectionByGroupsOfTheRate) {
    const struct {
        const char* name;
        int items, rate;
        const char* totalKeyPath;
        std::vector<std::string> lastSectionRows;
        int64_t total;
        size_t itemObjects;
    } cases[] = {
        {"25 items at rate 2", 25, 2, "{$data$$total$}", {}, 40, 25},
        {"no items", 0, 2, "{$data$$total$}", {}, 40, 0},
        {"rate 1 reads the item itself", 3, 1, "{$data$$total$}", {"-|-", "-|-", "-|-"}, 40, 0},
        {"total written without a placeholder", 2, 2, "data.total", {"1-1|1-2"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveList(c.items, 40);
        auto table = listTable(c.rate, kPairRow, kItemObject);
        table->setTotalCountKeyPath(std::string(c.totalKeyPath));
        auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, 36000);
        auto delegate = watch(model);
        ASSERT_TRUE(loadModel(model, delegate, 4));  // the cases share their URL: from the network
        EXPECT_EQ(delegate->finished, 1);
        EXPECT_TRUE(table->isPaginationDataLoaded());
        EXPECT_EQ(table->totalCount(), c.total);
        EXPECT_EQ(table->currentPage(), 1);
        // The first section is never touched; pages only go to the last one.
        EXPECT_TRUE(table->sections()[0]->rows().empty());
        auto rows = rowURLs(table->sections()[1]->rows());
        if (c.items == 25) {
            ASSERT_EQ(rows.size(), 13u);
            EXPECT_EQ(rows.front(), "1-1|1-2");
            EXPECT_EQ(rows.back(), "1-25|-") << "the last group holds one item";
        } else {
            EXPECT_EQ(rows, c.lastSectionRows);
        }
        EXPECT_EQ(model->itemObjectList().size(), c.itemObjects);
    }
}

TEST_F(PaginationTest, ItemObjectsOfPageOneReplaceTheListAndLaterPagesAppend) {
    serveList(2, 40);
    auto table = listTable(2, kPairRow, kItemObject);
    auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, 36000);
    // This pre-filled object must be gone once page 1 arrives.
    model->setItemObjectList({std::make_shared<QDTableRow>()});
    auto delegate = watch(model);
    ASSERT_TRUE(loadModel(model, delegate));
    EXPECT_EQ(objectURLs(model->itemObjectList()), (std::vector<std::string>{"item 1-1", "item 1-2"}));
    // The second load asks for page 2. Its item objects and rows are appended after page 1's.
    ASSERT_TRUE(loadModel(model, delegate));
    EXPECT_EQ(table->currentPage(), 2);
    EXPECT_EQ(objectURLs(model->itemObjectList()), (std::vector<std::string>{"item 1-1", "item 1-2", "item 2-1", "item 2-2"}));
    EXPECT_EQ(rowURLs(table->sections()[1]->rows()), (std::vector<std::string>{"1-1|1-2", "2-1|2-2"}));
}

TEST_F(PaginationTest, SectionsAreAppendedAndRowsOfATableWithoutSectionsAreDropped) {
    serveList(4, 40);
    // A section template turns each group of two items into a new section. Four items at rate 2
    // add two sections to the two that listTable set, making four.
    auto sections = listTable(2, R"({"QDTableSection": {}})");
    auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(sections, 36000);
    ASSERT_TRUE(loadModel(model, watch(model)));
    EXPECT_EQ(sections->sections().size(), 4u);
    auto bare = listTable(2, kPairRow);
    // With no sections there is nowhere for the rows to go, so they are dropped, yet the page
    // still counts as loaded and currentPage becomes 1.
    bare->setSections({});
    auto bareModel = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(bare, 36000);
    ASSERT_TRUE(loadModel(bareModel, watch(bareModel)));
    EXPECT_TRUE(bare->sections().empty());
    EXPECT_EQ(bare->currentPage(), 1);
}

TEST_F(PaginationTest, AnAnswerThatIsNotJSONLeavesThePageAndTheCacheAndIsAskedAgain) {
    server.route("/list", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html>busy</html>"); });
    auto table = listTable(2, kPairRow, kItemObject);
    auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, 36000);
    auto delegate = watch(model);
    ASSERT_TRUE(loadModel(model, delegate));
    EXPECT_EQ(delegate->lastDomain(), "QDPaginationDataError");
    // currentPage stays 0 and nothing is cached for the page-1 URL, so the next load asks for page
    // 1 again rather than page 2.
    EXPECT_EQ(table->currentPage(), 0);
    EXPECT_FALSE(table->isPaginationDataLoaded());
    const auto url = server.url("/list?page=1&size=10");
    EXPECT_FALSE(cache->hasDataForURL(url));
    ASSERT_TRUE(loadModel(model, delegate));
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.lastRequest().query, "page=1&size=10");
}

// The screen's table reports no sections while a page is parsed (isStatusStabled NO); whatever
// becomes of the answer (merged, not readable, or overtaken by a newer one) the table is stable
// again afterwards, else the screen stays blank for good.
TEST_F(PaginationTest, TheScreenIsStableAgainWhateverBecomesOfTheAnswer) {
    const struct {
        const char* name;
        std::string answer;
        const char* domain;
    } cases[] = {
        {"a page", R"({"data": {"total": 20, "list": [{"id": "1-1"}, {"id": "1-2"}]}})", ""},
        {"no JSON", "<html>busy</html>", "QDPaginationDataError"},
        {"cut in half", R"({"data": {"total": 20, "li)", "QDPaginationDataError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the same page-1 URL, so the cache is cleared first to make each case
        // reach the server.
        cache->removeAll(true);
        server.route("/list", [answer = c.answer](const TestHTTPRequest&) { return TestHTTPResponse::text(answer); });
        // The screen serves only as a model delegate here, so its page URL is empty.
        auto screen = QDPageTableViewController::initWithPageURL("");
        auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(listTable(2, kPairRow), 36000);
        // An aliasing shared_ptr that shares ownership with the screen but points at its
        // ModelDelegate base, so the model reports straight to the screen.
        model->addDelegate(std::shared_ptr<ModelDelegate>(screen, static_cast<ModelDelegate*>(screen.get())));
        auto delegate = watch(model);
        ASSERT_TRUE(loadModel(model, delegate, 4));
        // An empty domain is expected for the answer that merges.
        EXPECT_EQ(delegate->lastDomain(), c.domain);
        EXPECT_TRUE(screen->isStatusStabled());
    }
}

TEST_F(PaginationTest, ATableThatCannotPageFailsAtOnceWithoutARequest) {
    // Each breaker removes or spoils one thing that pagination needs. The last one leaves a URL
    // with a placeholder that cannot be filled.
    const std::function<void(QDPageTable&)> breakers[] = {
        [](QDPageTable& t) { t.setPaginationDataURL(std::nullopt); },
        [](QDPageTable& t) { t.setPaginationTemplate(Value()); },
        [](QDPageTable& t) { t.setTotalCountKeyPath(std::string()); },
        [](QDPageTable& t) { t.setPaginationDataKeyPath(std::nullopt); },
        [](QDPageTable& t) { t.setPaginationDataURL(std::string("http://h.example/{$unknown$}")); },
    };
    for (const auto& breakTable : breakers) {
        auto table = listTable(2, kPairRow);
        breakTable(*table);
        auto model = QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, 36000);
        auto delegate = watch(model);
        // The error is reported inside loadMore itself, before the run loop runs, and the model is
        // not left loading.
        model->loadMore(7, false);
        EXPECT_EQ(delegate->lastDomain(), "QDPaginationDataError");
        EXPECT_FALSE(model->isLoading());
    }
    // Drains the run loop so any request that had been queued would reach the server before the
    // count is checked.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PaginationTest, TheLoadingCellCentresIndicatorAndText10PointsApart) {
    auto cell = std::make_shared<QDPaginationDataLoadingCell>(UITableViewCellStyleValue1, "loading");
    cell->setFrame(CGRectMake(0, 0, 400, 60));
    auto area = stage({400, 60});
    area->addSubview(cell);
    cell->layoutIfNeeded();
    auto label = cell->textLabel();
    auto spinner = cell->indicator()->frame();
    EXPECT_EQ(label->text(), "正在加载...");
    EXPECT_TRUE(spinner.size.width > 0 && label->frame().size.width > 0);
    // The text starts 10 points after the spinner's right edge.
    EXPECT_DOUBLE_EQ(label->frame().origin.x, CGRectGetMaxX(spinner) + 10);
    const double groupLeft = spinner.origin.x, groupRight = CGRectGetMaxX(label->frame());
    // Spinner and text are centred together on x 200, half the cell's 400, and each is centred on
    // y 30 within a point.
    EXPECT_LE(std::abs((groupLeft + groupRight) / 2 - 200), 1.0);
    EXPECT_LE(std::abs(CGRectGetMidY(spinner) - 30), 1.0);
    EXPECT_LE(std::abs(CGRectGetMidY(label->frame()) - 30), 1.0);
    EXPECT_TRUE(cell->indicator()->isAnimating());
    RenderedView shot(*area);
    shot.save("PaginationTest_loadingCell");
    EXPECT_GT(shot.countDiffering(label->frame(), kPageWhite), 20) << "the text is drawn";
    // Nothing is drawn left of the group, keeping a 2-point margin from the spinner.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, groupLeft - 2, 60), kPageWhite), 0);
}

}  // namespace
