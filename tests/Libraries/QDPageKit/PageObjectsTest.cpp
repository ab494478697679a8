// The page, page table, section and row: defaults, pagination state, appending,
// tracking data and the passing of the page's tracking code.
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "PageKitTestSupport.h"

namespace {

using PageObjectsTest = PageKitTest;

// A page table document of two sections of three rows, each row with a layout.
constexpr const char* kTwoSectionTable = R"({"QDPageTable": {
    "_trackCode": "home",
    "_titleViewItem": {"QDViewItem": {}},
    "_headerLayout": {"QDLayout": {}},
    "_footerLayout": {"QDLayout": {}},
    "_sections": [
        {"QDTableSection": {"_headerLayout": {"QDLayout": {}}, "_rows": [
            {"QDTableRow": {"_layout": {"QDLayout": {}}}}, {"QDTableRow": {}}, {"QDTableRow": {}}]}},
        {"QDTableSection": {"_rows": [{"QDTableRow": {}}, {"QDTableRow": {}}, {"QDTableRow": {}}]}}]}})";

// Writes its name and each code it is given into a shared log.
class TrackedLayout : public QDLayout {
    // Pairs with QD_IMPLEMENT_CLASS after the namespace, so this layout goes through the same
    // class registration as the page kit's own layouts.
    QD_CLASS(TrackedLayout, QDLayout)
public:
    // Records the call instead of passing the code on, so the test can see the order in which the
    // table reaches its layouts; log must point to a live vector before the first call.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override {
        // An empty optional is logged as "nil", which lets the test tell a cleared code from an
        // empty string.
        log->push_back(name + ":" + code.value_or("nil"));
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
};

}  // namespace

QD_IMPLEMENT_CLASS(TrackedLayout)

TEST_F(PageObjectsTest, Defaults) {
    // Default-constructed objects, with no document behind them, must already hold these values.
    QDPage page;
    EXPECT_EQ(page.pageRequestCachePolicy(), 7u);
    EXPECT_DOUBLE_EQ(page.pageExpirationAge(), 21600);
    EXPECT_TRUE(page.isSupported());

    QDPageTable table;
    EXPECT_EQ(table.tableViewStyle(), 0);
    EXPECT_EQ(table.tableViewCellSeparatorStyle(), 1);
    EXPECT_TRUE(table.showsHorizontalScrollIndicator());
    EXPECT_TRUE(table.showsVerticalScrollIndicator());
    EXPECT_EQ(table.pageSize(), 10);
    EXPECT_EQ(table.currentPage(), 0);
    EXPECT_EQ(table.totalCount(), 0);
    EXPECT_EQ(table.rowItemRate(), 1);
    EXPECT_FALSE(table.paginationEnabled());
    EXPECT_FALSE(table.isPaginationDataLoaded());
    EXPECT_EQ(table.pageRequestCachePolicy(), 7u);

    QDTableRow row;
    EXPECT_EQ(row.transitionStyle(), 5);
    EXPECT_EQ(row.tableViewCellAccessoryType(), 0);
    EXPECT_FALSE(row.isNeedLogin());

    // Every field is reachable from a document by its dash key.
    auto made = makeAs<QDTableRow>(R"({"QDTableRow": {"_transitionStyle": 2, "_tableViewCellAccessoryType": -1,
        "_isNeedLogin": true, "_url": "quenda://go/x", "_target": "main", "_backgroundColor": "red",
        "_backgroundImageView": {"RemoteImageView": {}}, "_trackCode": "row", "_trackExtraInfo": "{}"}})");
    // Stops the test here if the document did not make a row, so the checks below never
    // dereference an empty pointer.
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transitionStyle(), 2);
    EXPECT_EQ(made->tableViewCellAccessoryType(), -1);
    EXPECT_TRUE(made->isNeedLogin());
    EXPECT_EQ(made->url(), "quenda://go/x");
    EXPECT_EQ(made->target(), "main");
    EXPECT_TRUE(made->backgroundColor());
    EXPECT_TRUE(made->backgroundImageView());
    EXPECT_EQ(made->trackCode(), "row");
    // Keys with a "*" prefix, such as "*_paginationTemplate", are read back below as raw
    // dictionaries rather than built objects.
    auto madeTable = makeAs<QDPageTable>(R"({"QDPageTable": {"_tableViewStyle": 1, "_tableViewCellSeparatorStyle": 0,
        "_showsVerticalScrollIndicator": false, "_paginationDataURL": "http://127.0.0.1/p?n={$pageNo$}",
        "*_paginationTemplate": {"QDTableRow": {}}, "_totalCountKeyPath": "{$total$}", "_rowItemRate": 3,
        "_pageRequestCachePolicy": 1, "_pageExpirationAge": 60, "_navigationTitle": "首页",
        "_backgroundColor": "white"}})");
    ASSERT_TRUE(madeTable);
    EXPECT_EQ(madeTable->tableViewStyle(), 1);
    EXPECT_EQ(madeTable->tableViewCellSeparatorStyle(), 0);
    EXPECT_FALSE(madeTable->showsVerticalScrollIndicator());
    // The "{$pageNo$}" placeholder is stored as written; nothing is filled in when the table is
    // made.
    EXPECT_EQ(madeTable->paginationDataURL(), "http://127.0.0.1/p?n={$pageNo$}");
    EXPECT_TRUE(madeTable->paginationTemplate().isDictionary());
    EXPECT_EQ(madeTable->totalCountKeyPath(), "{$total$}");
    EXPECT_EQ(madeTable->rowItemRate(), 3);
    EXPECT_EQ(madeTable->pageRequestCachePolicy(), 1u);
    EXPECT_DOUBLE_EQ(madeTable->pageExpirationAge(), 60);
    EXPECT_EQ(madeTable->navigationTitle(), "首页");
    EXPECT_TRUE(madeTable->backgroundColor());
}

TEST_F(PageObjectsTest, NextPage) {
    QDPageTable table;
    // Until pagination data has loaded, there is always a next page, whatever the total.
    EXPECT_TRUE(table.hasNextPage()) << "before any pagination data, even with a total of 0";
    table.setPaginationDataLoaded(true);
    table.setCurrentPage(2);
    table.setPageSize(10);
    table.setTotalCount(20);
    // Page 2 of size 10 has covered 2 × 10 = 20 rows, which reaches a total of 20, so there is no
    // next page; a total of 21 leaves one row and there is a next page.
    EXPECT_FALSE(table.hasNextPage());
    table.setTotalCount(21);
    EXPECT_TRUE(table.hasNextPage());
    // A rate below 1 reads back as 1, so a negative value never reaches the layout.
    table.setRowItemRate(-4);
    EXPECT_EQ(table.rowItemRate(), 1);
}

TEST_F(PageObjectsTest, AppendingSectionsAndRows) {
    QDPageTable table;
    table.addRow(std::make_shared<QDTableRow>());
    // With no section yet, the row is dropped rather than a section being made for it.
    EXPECT_TRUE(table.sections().empty()) << "a row has nowhere to go";

    auto first = std::make_shared<QDTableSection>();
    auto second = std::make_shared<QDTableSection>();
    second->setRows({std::make_shared<QDTableRow>()});
    table.addSection(first);
    table.addSection(second);
    auto rowsBefore = second->rows();
    auto row = std::make_shared<QDTableRow>();
    // A row always goes to the last section, here second, and never to first.
    table.addRow(row);
    ASSERT_EQ(table.sections().size(), 2u);
    EXPECT_TRUE(first->rows().empty());
    ASSERT_EQ(second->rows().size(), 2u);
    EXPECT_EQ(second->rows().back(), row);
    // rowsBefore is a list taken before the append; it still has one row, so adding a row does not
    // change a list already handed out.
    EXPECT_EQ(rowsBefore.size(), 1u) << "the earlier list is left as it was";
}

TEST_F(PageObjectsTest, TrackingData) {
    struct Case {
        std::optional<std::string> pageTrackCode, trackExtraInfo;
        const char* expected;
    };
    // In each case "_pageName_" comes from the page code, and the extra info is merged in only
    // when it parses as a JSON object, as "not json" and "[1, 2]" show; a "_pageName_" in the
    // extra info wins over the page code, and an empty code adds no key.
    const Case cases[] = {
        {"", "not json", "{}"},
        {std::nullopt, std::nullopt, "{}"},
        {"home", std::nullopt, R"({"_pageName_": "home"})"},
        {"home", R"({"spm": "a.b", "n": 2})", R"({"_pageName_": "home", "spm": "a.b", "n": 2})"},
        {"home", R"({"_pageName_": "own"})", R"({"_pageName_": "own"})"},
        {"home", "[1, 2]", R"({"_pageName_": "home"})"},
    };
    for (const Case& c : cases) {
        QDTableRow row;
        row.setPageTrackCode(c.pageTrackCode);
        row.setTrackExtraInfo(c.trackExtraInfo);
        // Wrapping the result in Value lets it be compared with the parsed expected JSON as data,
        // so member order and spacing do not matter.
        EXPECT_EQ(Value(row.dataForUserTrack()), test_support::json(c.expected)) << c.expected;
    }
}

TEST_F(PageObjectsTest, TheTrackingCodeReachesEveryRowAndItem) {
    auto table = makeAs<QDPageTable>(kTwoSectionTable);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->sections().size(), 2u);
    // The table passes its own code, "home", to every section, row and title item.
    table->setPageTrackCodeOfViewItems(table->trackCode());
    for (auto& section : table->sections()) {
        ASSERT_EQ(section->rows().size(), 3u);
        for (auto& row : section->rows()) EXPECT_EQ(row->pageTrackCode(), "home");
    }
    EXPECT_EQ(table->titleViewItem()->pageTrackCode(), "home");

    // Layouts are told in the table's order: each section (its rows, then its header and
    // footer), then the table's header and footer.
    std::vector<std::string> log;
    // Each layout shares one log, which lives until the end of the test and so outlives the calls
    // into it.
    auto tracked = [&](std::string name) {
        auto layout = std::make_shared<TrackedLayout>();
        layout->name = std::move(name);
        layout->log = &log;
        return layout;
    };
    // The layouts are set in an order unlike the expected one, so the log shows the order the
    // table walks them in, not the order they were set in.
    table->setFooterLayout(tracked("table footer"));
    table->setHeaderLayout(tracked("table header"));
    table->sections()[1]->setFooterLayout(tracked("second footer"));
    table->sections()[0]->setHeaderLayout(tracked("first header"));
    table->sections()[0]->rows()[0]->setLayout(tracked("first row"));
    table->setPageTrackCodeOfViewItems(std::string("next"));
    EXPECT_EQ(log, (std::vector<std::string>{"first row:next", "first header:next", "second footer:next",
                                             "table header:next", "table footer:next"}));
    // Passing no code still reaches every layout, which logs "nil", and clears the code held by
    // each row.
    table->setPageTrackCodeOfViewItems(std::nullopt);
    EXPECT_EQ(log.back(), "table footer:nil");
    EXPECT_EQ(table->sections()[1]->rows()[2]->pageTrackCode(), std::nullopt);
}
