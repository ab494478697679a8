// The lists under the search field: keyword suggestions from the loopback suggestion
// service (the escaped keyword, the newest keyword's answer only, failures), the hot
// words from the loopback mobile web site over TLS (fetched once), the history and
// hot-word sections, and their cells in a real table (colours, rank icons, highlight).
#include "SearchListsTestSupport.h"

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "Libraries/QDXScreens/Search/QDKeyWordSuggestModel.h"
#include "Libraries/QDXScreens/Search/QDSearchHistory.h"
#include "Libraries/QDXScreens/Search/QDSearchSuggestItem.h"
#include "Libraries/QDXScreens/Search/QDSearchSuggestItemCell.h"
#include "Libraries/QDXScreens/Search/QDVozSearchModel.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryDataSource.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchCell.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchItem.h"
#include "Libraries/QDXScreens/Search/QDXSearchHistoryCell.h"
#include "Libraries/QDXScreens/Search/QDXSearchHistoryItem.h"
#include "Libraries/QDXScreens/Search/QDXSearchSuggestDataSource.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

using namespace search_test;

namespace {

// Subclasses of the search list rows: the lists name their cells for the exact classes only.
class ListsTestSuggestSubItem : public QDSearchSuggestItem {
    QD_CLASS(ListsTestSuggestSubItem, QDSearchSuggestItem)
};
class ListsTestHistorySubItem : public QDXSearchHistoryItem {
    QD_CLASS(ListsTestHistorySubItem, QDXSearchHistoryItem)
};
class ListsTestHotSubItem : public QDXHotSearchItem {
    QD_CLASS(ListsTestHotSubItem, QDXHotSearchItem)
};

// Reference colour for the highlighted rows' rendered pixels, matched by pixelNear with a
// tolerance of 6.
constexpr CGPixel kListsHighlightOrange{255, 122, 46, 255};

}  // namespace

QD_IMPLEMENT_CLASS(ListsTestSuggestSubItem)
QD_IMPLEMENT_CLASS(ListsTestHistorySubItem)
QD_IMPLEMENT_CLASS(ListsTestHotSubItem)

TEST_F(SearchLists, SuggestionsForTheEscapedKeyword) {
    // The count arrives as a string here; suggestionRows joins the item's caption, which is the
    // word, and its text, which is the count after a prefix, with a bar.
    serveInTurn(kSuggestPath, {R"({"result":[["手机壳","12000"]]})"});
    auto model = std::make_shared<QDKeyWordSuggestModel>();
    model->addDelegate(events);
    ASSERT_TRUE(suggest(model, "手机 壳&x=1/2"));
    ASSERT_EQ(server.requestCount(), 1u);
    // The space, &, = and / are percent-encoded along with the UTF-8 bytes of the Chinese text, so
    // the q parameter decodes back to the whole keyword instead of being split at & or =.
    EXPECT_EQ(server.lastRequest().target, "/sug?code=utf-8&q=%E6%89%8B%E6%9C%BA%20%E5%A3%B3%26x%3D1%2F2");
    EXPECT_EQ(server.lastRequest().queryItem("q"), "手机 壳&x=1/2");
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish"}));

    auto source = std::make_shared<QDXSearchSuggestDataSource>();
    source->setModel(model);
    // tableViewDidLoadModel rebuilds the rows from the model's result; it is called again after
    // each later load below.
    source->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(suggestionRows(*source), std::vector<std::string>{"手机壳|约12000"});
    Class cell = source->tableViewCellClassForObject(nullptr, source->items()[0]);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name, "QDSearchSuggestItemCell");
    // A subclass of QDSearchSuggestItem does not get QDSearchSuggestItemCell, because the cell is
    // chosen for the exact class.
    Class subclassCell = source->tableViewCellClassForObject(nullptr, std::make_shared<ListsTestSuggestSubItem>());
    ASSERT_TRUE(subclassCell);
    EXPECT_NE(subclassCell->name, "QDSearchSuggestItemCell") << "the exact class only";

    // Counts as numbers, and entries that are no pairs.
    serveInTurn(kSuggestPath, {R"({"result":[["手机",12000],"手机膜",["手机套"],["手机支架","85","x"]]})"});
    // Of the four entries, the numeric 12000 is shown like a string count, the bare string and the
    // one-element array are dropped, and the three-element array keeps its first two elements.
    ASSERT_TRUE(suggest(model, "手机"));
    source->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(suggestionRows(*source), (std::vector<std::string>{"手机|约12000", "手机支架|约85"}));
}

TEST_F(SearchLists, OnlyTheNewestKeywordsAnswerCounts) {
    auto model = std::make_shared<QDKeyWordSuggestModel>();
    model->addDelegate(events);
    // serveHeld keeps this answer back until late->open(), so the first keyword's request stays
    // unanswered while the second keyword loads.
    auto late = serveHeld(kSuggestPath, R"({"result":[["手","1"]]})");
    model->setKeyword("手");
    model->loadMore(URLRequestCachePolicyDefault, false);
    // Waits until the first request has reached the server and the model has reported its start.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1 && !events->log.empty(); }));
    // The second keyword is typed while the first one's answer is still on its way.
    serveInTurn(kSuggestPath, {R"({"result":[["手机","2"]]})"});
    ASSERT_TRUE(suggest(model, "手机"));
    EXPECT_EQ(model->keywordResult(), (std::vector<QDKeyWordSuggestModel::Suggestion>{{"手机", "2"}}));
    // The stale answer is released after the newer one has finished. It must change neither the
    // result nor the events: only one finish and no fail are logged, and loading has ended.
    late->open();
    letTimePass();
    server.releaseStalled();
    letTimePass();
    EXPECT_EQ(model->keywordResult(), (std::vector<QDKeyWordSuggestModel::Suggestion>{{"手机", "2"}}));
    EXPECT_EQ(events->count("finish"), 1u);
    EXPECT_EQ(events->count("fail"), 0u);
    EXPECT_FALSE(model->isLoading());
    auto source = std::make_shared<QDXSearchSuggestDataSource>();
    source->setModel(model);
    source->tableViewDidLoadModel(nullptr);
    EXPECT_EQ(suggestionRows(*source), std::vector<std::string>{"手机|约2"});
}

TEST_F(SearchLists, AFailedSuggestionKeepsTheSuggestionsShown) {
    auto model = std::make_shared<QDKeyWordSuggestModel>();
    model->addDelegate(events);
    serveInTurn(kSuggestPath, {R"({"result":[["耳机","300"]]})"});
    ASSERT_TRUE(suggest(model, "耳"));
    // Each failure replaces the /sug route. A load for a new keyword must then log fail as its
    // last event and leave the earlier suggestion list in place.
    const struct {
        const char* name;
        std::function<TestHTTPResponse(const TestHTTPRequest&)> answer;
    } failures[] = {
        {"an error status", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"result":[]})", 500); }},
        {"no JSON", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html>busy</html>"); }},
        {"no result array", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"result":"none"})"); }},
        {"a closed connection", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); }},
    };
    for (const auto& f : failures) {
        server.route(kSuggestPath, f.answer);
        ASSERT_TRUE(suggest(model, "耳机")) << f.name;
        EXPECT_EQ(events->log.back(), "fail") << f.name;
        EXPECT_EQ(model->keywordResult(), (std::vector<QDKeyWordSuggestModel::Suggestion>{{"耳机", "300"}})) << f.name;
    }
}

TEST_F(SearchLists, SuggestionRowsAndTheirHighlight) {
    // Three suggestions; the second one, row 1 of section 0, is the row checked below.
    serveInTurn(kSuggestPath, {R"({"result":[["连衣裙","128000"],["连衣裙 夏","56000"],["连衣裙 长款","9800"]]})"});
    auto model = std::make_shared<QDKeyWordSuggestModel>();
    model->setKeyword("连衣裙");
    auto source = std::make_shared<QDXSearchSuggestDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto cell = std::dynamic_pointer_cast<QDSearchSuggestItemCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(cell);
    // The detail label spans the content width less 20 points at the 30-point row height and is
    // right-aligned, so the count ends 20 points before the right edge.
    EXPECT_EQ(cell->frame().size.height, 30);
    EXPECT_EQ(cell->textLabel()->text(), "连衣裙 夏");
    EXPECT_EQ(cell->customDetailLabel()->text(), "约56000");
    EXPECT_EQ(cell->customDetailLabel()->textAlignment(), UITextAlignmentRight);
    EXPECT_EQ(cell->customDetailLabel()->frame(), CGRectMake(0, 0, cell->contentView()->bounds().size.width - 20, 30));
    auto grey = QDXStyleSheet::globalColor("light136GrayColor");
    EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(grey));
    // Highlighting turns both labels white and inserts the highlight view as the content view's
    // first subview, beneath the labels. The rendered pixel at (500, 3) must be near the highlight
    // orange.
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(cell->customDetailLabel()->textColor()->isEqual(UIColor::whiteColor()));
    ASSERT_EQ(cell->highlightView()->superview(), cell->contentView());
    EXPECT_EQ(cell->contentView()->subviews().front(), cell->highlightView()) << "under the texts";
    RenderedView shot(*cell);
    shot.save("SearchLists_highlightedSuggestion");
    EXPECT_TRUE(pixelNear(shot.at(500, 3), kListsHighlightOrange, 6));
    // Unhighlighting removes the highlight view and restores the grey text colour.
    cell->setHighlighted(false);
    EXPECT_FALSE(cell->highlightView()->superview());
    EXPECT_TRUE(cell->customDetailLabel()->textColor()->isEqual(grey));
    saveLook(screen, "SearchLists_suggestions", false);
}

TEST_F(HotSearchLists, HotWordsAreFetchedOnceOverTLS) {
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙", "手机", "连衣裙", "耳机", "T恤"}))});
    auto model = std::make_shared<QDVozSearchModel>();
    model->addDelegate(events);
    EXPECT_TRUE(model->hotKeyword().isNil());
    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    ASSERT_EQ(site->requestCount(), 1u);
    // The hot-word page is fetched over TLS from the host set in mobileSiteHost, trusted through
    // the fixture's self-signed certificate.
    EXPECT_TRUE(site->lastRequest().secure);
    EXPECT_EQ(site->lastRequest().path, kHotSearchPath);
    ASSERT_TRUE(model->hotKeyword().isArray());
    // The repeated word is kept, so all five words stay in the array.
    EXPECT_EQ(model->hotKeyword().arrayPtr()->size(), 5u);
    // Loaded: later loads send nothing (also while one runs, they would not).
    model->loadMore(URLRequestCachePolicyDefault, true);
    letTimePass();
    EXPECT_EQ(site->requestCount(), 1u);
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish"}));

    // The shop search is added last, so it leads the history section. Each history title is the
    // type word and the keyword joined by a colon.
    QDSearchHistory::addHistoryOfForType("耳机", QDSearchHistory::kItemSearchType);
    QDSearchHistory::addHistoryOfForType("优衣库", QDSearchHistory::kShopSearchType);
    auto source = std::make_shared<QDXHotSearchAndHistoryDataSource>();
    source->setModel(model);
    source->tableViewDidLoadModel(nullptr);
    // Each hot item's tag is the index of its word's first occurrence. The repeated word at index
    // 2 gets tag 0, while the other words keep their own indexes.
    EXPECT_EQ(describeSections(*source), (std::vector<std::string>{"搜索历史: 店铺:优衣库 宝贝:耳机",
                                                                    "热门搜索: 连衣裙#0 手机#1 连衣裙#0 耳机#3 T恤#4"}));
    auto hot = std::dynamic_pointer_cast<QDXHotSearchItem>(source->items()[1][3]);
    EXPECT_EQ(hot->indentation(), 34);
    EXPECT_EQ(hot->style(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<QDXSearchHistoryItem>(source->items()[0][0])->style(), 3);
    // Exact classes only: subclasses get the framework's cell.
    for (const auto& [row, cell] : std::vector<std::pair<std::shared_ptr<NSObject>, const char*>>{
             {source->items()[0][0], "QDXSearchHistoryCell"},
             {source->items()[1][0], "QDXHotSearchCell"},
             {std::make_shared<ListsTestHistorySubItem>(), "TableViewCell"},
             {std::make_shared<ListsTestHotSubItem>(), "TableViewCell"}}) {
        // The table view argument is nullptr, so the class is chosen from the row object alone.
        Class cls = source->tableViewCellClassForObject(nullptr, row);
        ASSERT_TRUE(cls);
        EXPECT_EQ(cls->name, cell);
    }
}

TEST_F(HotSearchLists, SectionsBeforeAndAfterALoad) {
    // The site serves the unreadable HTML page first and then the empty hot-word page for every
    // later request.
    servePages({TestHTTPResponse::text("<html>moved</html>"), TestHTTPResponse::json(hotSearchPage({}))});
    auto model = std::make_shared<QDVozSearchModel>();
    model->addDelegate(events);
    auto source = std::make_shared<QDXHotSearchAndHistoryDataSource>();
    source->setModel(model);
    // Before any load: the history section, even without entries.
    EXPECT_EQ(describeSections(*source), std::vector<std::string>{"搜索历史:"});
    // A page that cannot be read fails, and the next load asks again.
    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(events->log.back(), "fail");
    // The failure leaves isLoaded false and hotKeyword nil, so the second loadMore is not
    // suppressed as a repeated load would be, and the site counts two requests.
    EXPECT_FALSE(model->isLoaded());
    EXPECT_TRUE(model->hotKeyword().isNil());
    ASSERT_TRUE(load([&] { model->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(events->log.back(), "finish");
    EXPECT_EQ(site->requestCount(), 2u);
    // No history and no hot words: no section at all.
    source->tableViewDidLoadModel(nullptr);
    // Once loaded with an empty word list and an empty history, the data source drops even the
    // history section it showed before the first load.
    EXPECT_TRUE(source->sections().empty());
    EXPECT_TRUE(source->items().empty());
    // History alone.
    QDSearchHistory::addHistoryOfForType("手机", QDSearchHistory::kItemSearchType);
    // reArrangeData rebuilds the sections from the current history without a new load; with no hot
    // words, only the history section appears.
    source->reArrangeData();
    EXPECT_EQ(describeSections(*source), std::vector<std::string>{"搜索历史: 宝贝:手机"});
}

TEST_F(HotSearchLists, HotWordCellsShowTheirRank) {
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙", "手机", "凉鞋", "耳机", "T恤"}))});
    QDSearchHistory::addHistoryOfForType("耳机", QDSearchHistory::kItemSearchType);
    auto model = std::make_shared<QDVozSearchModel>();
    auto source = std::make_shared<QDXHotSearchAndHistoryDataSource>();
    source->setModel(model);
    // One history entry fills section 0, so the five hot words are rows 0 to 4 of section 1.
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    auto hotCell = [&](int64_t row) {
        return std::dynamic_pointer_cast<QDXHotSearchCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 1)));
    };
    // Builds the icon URL from the format and the rank, and returns the image cached under that
    // URL for comparison with the cell's image.
    auto icon = [](const char* format, int rank) {
        return URLImageResponse::cachedImageForURL(NSString::stringWithFormat(format, int64_t(rank)));
    };
    auto orange = QDXStyleSheet::globalColor("oriangeColor"), grey = QDXStyleSheet::globalColor("light136GrayColor");
    for (int64_t row = 0; row < 5; ++row) {
        auto cell = hotCell(row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->frame().size.height, 30);
        // Rows 0 to 2, the first three ranks, use the orange title colour and the rest use grey.
        // Each row's icon is the small icon numbered by its rank, which is the row plus one.
        EXPECT_TRUE(cell->titleLabel()->textColor()->isEqual(row < 3 ? orange : grey)) << row;
        EXPECT_EQ(cell->leftIconImageView()->frame(), CGRectMake(10, 8, 14, 14));
        EXPECT_EQ(cell->leftIconImageView()->image(), icon("bundle://hot_search_small_%d.png", int(row) + 1)) << row;
        // The title starts at x 34: the icon ends at 24 (left edge 10 plus width 14), which leaves
        // 10 points before the title.
        EXPECT_EQ(cell->titleLabel()->frame().origin.x, 34);
    }
    auto fourth = hotCell(3);
    // Highlighting the fourth row switches to white text and the selected icon for rank 4, and
    // attaches the highlight view; unhighlighting undoes all three.
    fourth->setHighlighted(true);
    EXPECT_TRUE(fourth->titleLabel()->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(fourth->leftIconImageView()->image(), icon("bundle://hot_search_small_selected_%d.png", 4));
    EXPECT_EQ(fourth->highlightView()->superview(), fourth->contentView());
    RenderedView highlighted(*fourth);
    highlighted.save("SearchLists_highlightedHotWordRow");
    EXPECT_TRUE(pixelNear(highlighted.at(600, 3), kListsHighlightOrange, 6));
    fourth->setHighlighted(false);
    EXPECT_TRUE(fourth->titleLabel()->textColor()->isEqual(grey));
    EXPECT_EQ(fourth->leftIconImageView()->image(), icon("bundle://hot_search_small_%d.png", 4));
    EXPECT_FALSE(fourth->highlightView()->superview());

    // The single history row, section 0 row 0, shows the type word and keyword in grey, like the
    // unranked hot words.
    auto history = std::dynamic_pointer_cast<QDXSearchHistoryCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->titleLabel()->text(), "宝贝:耳机");
    EXPECT_TRUE(history->titleLabel()->textColor()->isEqual(grey));
    saveLook(screen, "SearchLists_historyAndHotWords", false);
    history = std::dynamic_pointer_cast<QDXSearchHistoryCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)));
    // Highlighting the history row turns its title white and attaches the highlight view;
    // unhighlighting brings the grey back.
    history->setHighlighted(true);
    EXPECT_TRUE(history->titleLabel()->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(history->highlightView()->superview(), history->contentView());
    RenderedView(*history).save("SearchLists_highlightedHistoryRow");
    history->setHighlighted(false);
    EXPECT_TRUE(history->titleLabel()->textColor()->isEqual(grey));
}
