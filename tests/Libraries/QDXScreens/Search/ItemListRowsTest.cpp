// The result list's rows: list and grid arrangement with the loading row, the cells
// they name, the next page asked when the loading row comes into view (a real table
// over the item search model and the loopback search site), and the empty and error
// overlays of a real table screen.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDXScreens/Search/QDItemListTableItem.h"
#include "Libraries/QDXScreens/Search/QDItemTableViewItem.h"
#include "Libraries/QDXScreens/Search/QDKAPIItemSearchModel.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchDataSource.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

using namespace search_test;

namespace {

// A result list over items the test gives.
class ItemRowsTestDataSource : public QDXItemListDataSource {
public:
    // The items that itemList hands back; each case fills it before anything is arranged.
    ItemList given;
    // Returns a copy of given on every call, so the rows are built from whatever the test last put
    // here.
    ItemList itemList() override { return given; }
};

// A model whose next page the test decides.
class ItemRowsTestModel : public QDSDKRequestModel {
public:
    // The total count is the model's only state. In the arranging test a total of 1 adds a
    // trailing loading row and 0 adds none, whatever the number of items given; so the row comes
    // from the model's answer, not from the item count.
    explicit ItemRowsTestModel(bool more) { setTotalCount(more ? 1 : 0); }
};

// The search model recording every load asked of it.
class ItemRowsRecordingSearchModel : public QDKAPIItemSearchModel {
public:
    // Each requested load as (cache policy, more), in call order. The scrolling test counts these
    // to see when the loading row asked for a page.
    std::vector<std::pair<unsigned, bool>> loads;
    void loadMore(unsigned policy, bool more) override {
        // Records the request before forwarding it, so the real model still loads from the
        // loopback search site.
        loads.emplace_back(policy, more);
        QDKAPIItemSearchModel::loadMore(policy, more);
    }
};

// A row as text: "0-4/5" for a grid row of items 0 to 4 with numberOfItems 5, "7" for
// the list row of item 7, "正在加载" for the loading row.
std::string describeItemRow(const std::shared_ptr<NSObject>& row) {
    // A grid row is described by its first and last item ids and by numberOfItems, which is the
    // per-line count rather than how many items the row holds. For example, "12-12/3" is a last
    // row holding one item in a three-a-line grid.
    if (auto grid = std::dynamic_pointer_cast<QDItemListTableItem>(row))
        return grid->items().front()->item_id.value_or("?") + "-" + grid->items().back()->item_id.value_or("?") + "/" +
               std::to_string(grid->numberOfItems());
    if (auto single = std::dynamic_pointer_cast<QDItemTableViewItem>(row)) return single->item()->item_id.value_or("?");
    // The exact-class check leaves TableMoreButton subclasses out, so only a plain loading row
    // reads as its text; any other row kind falls through to "?".
    if (auto more = std::dynamic_pointer_cast<TableMoreButton>(row); more && row->isMemberOfClass(TableMoreButton::staticClass()))
        return more->text();
    // An unknown row still yields an entry, so it shows as a mismatch in the list comparison
    // instead of being dropped.
    return "?";
}

std::vector<std::string> describeItemRows(const std::vector<std::shared_ptr<NSObject>>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(describeItemRow(row));
    return out;
}

// A page of the search site: count items numbered from first, with pictures on the
// loopback picture host.
std::string itemRowsSearchPage(const std::string& pictureOrigin, size_t first, size_t count, size_t total) {
    std::string items;
    // Ids run from first to first+count-1, with commas only between items. For example, first 30
    // and count 30 give items 30 through 59, each with its own picture path.
    for (size_t i = first; i < first + count; ++i)
        items += (i > first ? "," : "") + std::string(R"({"item_id":")") + std::to_string(i) +
                 R"(","title":"宝贝)" + std::to_string(i) + R"(","price":"19.90","pic_url":")" + pictureOrigin +
                 "/pic/" + std::to_string(i) + R"(.jpg"})";
    // totalResults is sent as a string and may exceed first+count, which leaves the model
    // expecting further pages.
    return R"({"totalResults":")" + std::to_string(total) + R"(","itemsArray":[)" + items + "]}";
}

using ItemListRows = SearchScreenTest;

}  // namespace

TEST_F(ItemListRows, RowsAreArrangedByTheItemsOfALine) {
    // Each case gives an item count, the items per line, whether the model tells of a next page,
    // and the expected rows. For example, 13 items at 5 a line split as 5+5+3, so the last row
    // reads "10-12/5". With a next page, "正在加载" follows the item rows; with no items it is the
    // only row.
    const struct {
        size_t items;
        uint32_t perLine;
        bool more;
        std::vector<std::string> rows;
    } cases[] = {
        {13, 5, false, {"0-4/5", "5-9/5", "10-12/5"}},
        {13, 1, false, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {13, 3, true, {"0-2/3", "3-5/3", "6-8/3", "9-11/3", "12-12/3", "正在加载"}},
        {10, 5, true, {"0-4/5", "5-9/5", "正在加载"}},
        {2, 0, false, {"0", "1"}},  // 0 counts as 1
        {0, 5, true, {"正在加载"}},
        {0, 5, false, {}},
    };
    for (const auto& c : cases) {
        // A fresh source for each case, so no arrangement from an earlier case carries over.
        auto source = std::make_shared<ItemRowsTestDataSource>();
        // Five a line is the default before any count is set.
        EXPECT_EQ(source->numberOfItemsPerLine(), 5u);
        source->setModel(std::make_shared<ItemRowsTestModel>(c.more));
        source->given = numberedItems(c.items);
        source->setNumberOfItemsPerLine(c.perLine);
        // The rows are checked after this call, made with no table once the model, items and
        // per-line count are all in place. Setting the count may already rearrange, as the next
        // test shows.
        source->tableViewDidLoadModel(nullptr);
        // Streaming the case's numbers names which case failed.
        EXPECT_EQ(describeItemRows(source->items()), c.rows) << c.items << " items, " << c.perLine << " a line";
    }

    // The base answers no items; a model that tells no next page adds no loading row.
    auto base = std::make_shared<QDXItemListDataSource>();
    base->reArrangeData();
    EXPECT_TRUE(base->items().empty());
    EXPECT_FALSE(base->reloadButtonForEmpty());
}

TEST_F(ItemListRows, OnlyAChangedNumberOfItemsRearranges) {
    auto source = std::make_shared<ItemRowsTestDataSource>();
    source->setModel(std::make_shared<ItemRowsTestModel>(false));
    source->given = numberedItems(7);
    // Arranged at the default five a line: 7 items give "0-4/5" and "5-6/5".
    source->reArrangeData();
    const auto arranged = source->items();
    source->setNumberOfItemsPerLine(5);  // the same: the very same rows stay
    // Compares the shared pointers themselves, so equality means the identical row objects were
    // kept, not equal copies.
    EXPECT_EQ(source->items(), arranged);
    source->setNumberOfItemsPerLine(3);  // at once, without a load
    // Seven items at three a line split as 3+3+1.
    EXPECT_EQ(describeItemRows(source->items()), (std::vector<std::string>{"0-2/3", "3-5/3", "6-6/3"}));
    // Key-value access reads back the same count.
    EXPECT_EQ(source->valueForKey("numberOfItemsPerLine").intValue(), 3);
}

TEST_F(ItemListRows, EachRowKindHasItsCell) {
    // The search data source must pick cells for its own rows, for the base list's rows and for
    // the framework's rows.
    auto source = std::make_shared<QDXItemSearchDataSource>();
    auto moreSubclass = std::make_shared<TableMoreButton>();
    const struct {
        std::shared_ptr<NSObject> row;
        const char* cell;
    } cases[] = {
        {QDItemListTableItem::itemWithItems(numberedItems(2)), "QDXMultiItemViewCell"},
        {QDItemTableViewItem::itemWithItem(makeItem({.id = "1"})), "QDItemListTableViewCell"},
        {TableMoreButton::itemWithTextSubtitle("正在加载"), "LoadingPromptTableViewCell"},
        {QDTitleTableItem::itemWithText("所有分类"), "QDTitleTableViewCell"},   // the base list's own rows
        {TableTextItem::itemWithText("x"), "TableTextItemCell"},              // the framework's
    };
    for (const auto& c : cases) {
        // The cell class is chosen from the row alone; no table is passed.
        Class cell = source->tableViewCellClassForObject(nullptr, c.row);
        // Stops before a null class's name is read.
        ASSERT_TRUE(cell) << c.cell;
        EXPECT_EQ(cell->name, c.cell);
    }
}

TEST_F(ItemListRows, TheLoadingRowAsksForTheNextPageEachTimeItComesIntoView) {
    // Three pages of 30, 30 and 1 items with a total of 61, served one per request in order.
    serveInTurn("/search.htm", {itemRowsSearchPage(server.origin(), 0, 30, 61), itemRowsSearchPage(server.origin(), 30, 30, 61),
                                itemRowsSearchPage(server.origin(), 60, 1, 61)});
    auto model = std::make_shared<ItemRowsRecordingSearchModel>();
    // A keyword is needed; the model sends nothing without a keyword or a category.
    model->searchRequest()->setKeyword(std::string("连衣裙"));
    auto source = std::make_shared<QDXItemSearchDataSource>();
    source->setModel(model);
    // Set before the screen shows; the row counts below take five items a row in this orientation.
    setOrientation(UIInterfaceOrientationLandscapeLeft);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    // 30 items, 5 a row: 6 rows and the loading row.
    ASSERT_EQ(table->numberOfRowsInSection(0), 7);
    // Only the first page's load has been asked so far.
    EXPECT_EQ(model->loads.size(), 1u) << "the loading row is not in view yet";
    EXPECT_EQ(queriesTo("/search.htm").at(0)["page"], "1");

    for (size_t page = 2; page <= 3; ++page) {
        // While pages remain, the last row is the loading row.
        const int64_t last = table->numberOfRowsInSection(0) - 1;
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath::indexPathForRowInSection(last, 0),
                                                             UITableViewScrollPositionBottom, false);
        // Lays the table out at once, so the loading row's cell appears before the load count is
        // checked.
        table->layoutIfNeeded();
        ASSERT_EQ(model->loads.size(), page) << "the loading row came into view";
        // The row asks with the default cache policy and more set, so the page is appended.
        EXPECT_EQ(model->loads.back(), (std::pair<unsigned, bool>{URLRequestCachePolicyDefault, true}));
        // Waits for the page to arrive and the load to finish before the next scroll; a load asked
        // during a load sends nothing.
        ASSERT_TRUE(runUntil([&] { return model->currentPage() == page && !model->isLoading(); }));
        settle(screen);
        // Page n is the n-th query, at index n-1.
        EXPECT_EQ(queriesTo("/search.htm").at(page - 1)["page"], std::to_string(page));
    }
    // 61 items: 13 rows, the last of one item, and no loading row after the last page.
    EXPECT_EQ(table->numberOfRowsInSection(0), 13);
    EXPECT_EQ(describeItemRow(source->items().back()), "60-60/5");
    // Row 12 is now the last item row, and bringing it into view must ask for nothing.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath::indexPathForRowInSection(12, 0),
                                                         UITableViewScrollPositionBottom, false);
    table->layoutIfNeeded();
    // Gives any stray load time to reach the server before the counts are checked.
    letTimePass();
    EXPECT_EQ(model->loads.size(), 3u);
    EXPECT_EQ(queriesTo("/search.htm").size(), 3u);
    EXPECT_GT(picturesAsked(), 0u) << "the tiles in view asked for their pictures";

    RenderedView shot(*screen->view());
    shot.save("ItemListRows_lastGridRows");
}

TEST_F(ItemListRows, AnEmptyResultShowsTheEmptyViewWithoutAButton) {
    // A total of 0 and no items.
    serveInTurn("/search.htm", {R"({"totalResults":"0","itemsArray":[]})"});
    auto model = std::make_shared<QDKAPIItemSearchModel>();
    model->searchRequest()->setKeyword(std::string("没有的东西"));
    auto source = std::make_shared<QDXItemSearchDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    // Not even a loading row is left.
    EXPECT_TRUE(source->items().empty());
    auto empty = std::dynamic_pointer_cast<QDErrorView>(screen->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "没有找到符合条件的宝贝");
    EXPECT_EQ(empty->subtitleLabel()->text(), "先看看热门搜索吧");
    // The same image object that is cached for the bundle URL.
    EXPECT_EQ(empty->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://image_smile.png"));
    // No action button, as with the base list's reloadButtonForEmpty answer of false.
    EXPECT_FALSE(empty->actionButton());
    RenderedView shot(*screen->view());
    shot.save("ItemListRows_empty");
    // The picture's frame is converted to screen coordinates so it matches the rendered shot.
    const CGRect picture = empty->convertRectToView(empty->imageView()->frame(), screen->view().get());
    // Counts the pixels in the picture that differ from the one at (2, 2) near the corner; more
    // than 100 means the picture was drawn.
    EXPECT_GT(shot.countDiffering(picture, shot.at(2, 2)), 100) << "the smile is drawn";
}

TEST_F(ItemListRows, AFailedPageShowsTheListsErrorTexts) {
    // Every search request fails with a 502.
    server.route("/search.htm", [](const TestHTTPRequest&) { return TestHTTPResponse::text("down", 502); });
    auto model = std::make_shared<QDKAPIItemSearchModel>();
    model->searchRequest()->setKeyword(std::string("连衣裙"));
    auto source = std::make_shared<QDXItemSearchDataSource>();
    source->setModel(model);
    auto screen = showList(source);
    // The screen is shown without waiting for a load, and the test polls until the error view
    // appears.
    ASSERT_TRUE(runUntil([&] { return screen->errorView() != nullptr; }));
    auto error = std::dynamic_pointer_cast<QDErrorView>(screen->errorView());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->titleLabel()->text(), "加载失败");
    EXPECT_EQ(error->subtitleLabel()->text(), "请检查您的网络是否连接");
}
