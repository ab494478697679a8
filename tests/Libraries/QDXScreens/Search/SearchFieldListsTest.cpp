// The lists under the search field as screens, headless with a virtual clock against the
// loopback suggestion service and the loopback mobile web site (TLS): their heights and
// the 0.3 s height animation followed by the scroll to the voz, the requests each keyword
// sends, the searches a tapped row starts, the hot-word failure and retry, the missing
// overlays of the suggestions, and the two-tap clear of the history's header.
#include "SearchListsTestSupport.h"

#include <cmath>

#include "Libraries/QDXScreens/Search/QDClearButton.h"
#include "Libraries/QDXScreens/Search/QDVozSearchModel.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryDelegate.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchSuggestViewController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace search_test;

namespace {

// The zero height is never used: the list keeps its own height and takes only this origin and
// width, as makeList shows.
constexpr CGRect kFieldListFrame{{400, 50}, {304, 0}};

// The main screen's part: records the searches the lists start.
class FieldListsSearchRecorder : public NSObject, public QDSearchDelegate {
    QD_CLASS(FieldListsSearchRecorder, NSObject)
public:
    std::vector<std::pair<std::string, int>> searches;
    // Keeps each search in order as a (keyword, type) pair, so a test can compare the whole
    // sequence at once.
    void gotoSearchForType(const std::string& keyword, int type) override { searches.emplace_back(keyword, type); }
};

// A suggestion answer of n keywords ("词0" ... with counts).
std::string fieldListsSuggestions(size_t n) {
    std::string list;
    for (size_t i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"([")") + "词" + std::to_string(i) + R"(",")" + std::to_string(100 + i) + R"("])";
    return R"({"result":[)" + list + "]}";
}

std::vector<std::string> fieldListsWords(size_t n) {
    std::vector<std::string> words;
    for (size_t i = 0; i < n; ++i) words.push_back("热词" + std::to_string(i));
    return words;
}

class SearchFieldLists : public HotSearchLists {
protected:
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<FieldListsSearchRecorder> recorder = std::make_shared<FieldListsSearchRecorder>();

    void SetUp() override {
        HotSearchLists::SetUp();
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        // The list heights depend on orientation, which is read through QDOrientation's root view
        // controller, so the host must be registered there too.
        QDOrientation::setRootViewController(host);
        window->layoutIfNeeded();
        main->runUntilIdle();
    }

    // The list in the host's view, sent will- and did-appear as the main screen does.
    template <class List>
    std::shared_ptr<List> makeList() {
        auto list = std::make_shared<List>();
        list->setSearchDelegate(recorder);
        // The x, y and width come from kFieldListFrame and the height is left as the list sets it,
        // so the tests measure the list's own height.
        list->view()->setFrame(CGRectMake(kFieldListFrame.origin.x, kFieldListFrame.origin.y,
                                          kFieldListFrame.size.width, list->view()->frame().size.height));
        host->view()->addSubview(list->view());
        return list;
    }
    // Will-appear is sent before did-appear, the order the main screen uses; the hot list starts
    // its load while appearing.
    static void appear(UIViewController& list) {
        list.viewWillAppear(false);
        list.viewDidAppear(false);
    }
    static void disappear(UIViewController& list) {
        list.viewWillDisappear(false);
        list.viewDidDisappear(false);
    }

    std::shared_ptr<QDXSearchSuggestViewController> suggestions() {
        auto list = makeList<QDXSearchSuggestViewController>();
        // The fixture's event listener watches the model, so load() can wait until the request has
        // ended.
        list->searchSuggestModel()->addDelegate(events);
        return list;
    }
    // Loads the keyword's suggestions; the answer is queued first.
    bool suggestKeyword(QDXSearchSuggestViewController& list, const std::string& keyword) {
        // Succeeds only if the load that setKeyword starts ends; an unchanged keyword starts none
        // (see the request-count test).
        return load([&] { list.setKeyword(keyword); });
    }

    // The hot words and history list, appeared, once its hot-word load has ended.
    std::shared_ptr<QDXHotSearchAndHistoryViewController> hotWordsAppeared() {
        auto list = makeList<QDXHotSearchAndHistoryViewController>();
        list->vozSearchModel()->addDelegate(events);
        // Returns null if appearing does not finish a hot-word load, so each caller asserts on the
        // pointer first.
        if (!load([&] { appear(*list); })) return nullptr;
        return list;
    }

    // Lets the height animation and the scroll after it end.
    void finishAnimations() {
        // 0.35 s covers the 0.3 s height animation; the second step gives the scroll that starts
        // after it time to finish.
        advance(0.35);
        advance(1);
        main->runUntilIdle();
    }
    static double height(UIViewController& list) { return list.view()->frame().size.height; }
    static double shownHeight(UIViewController& list) {
        // The frame jumps to the final height at once, while the presentation layer shows the
        // height the animation has reached.
        return list.view()->layer()->presentationLayer()->bounds().size.height;
    }
    size_t siteRequests() { return site->requests().size(); }

    template <class List>
    std::shared_ptr<UITableViewCell> cellAt(List& list, int64_t section, int64_t row) {
        auto table = list.tableView();
        // Cells exist only after the table lays out, so cellForRowAtIndexPath would return null
        // without this.
        table->layoutIfNeeded();
        return table->cellForRowAtIndexPath(NSIndexPath(section, row));
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(FieldListsSearchRecorder)

TEST_F(SearchFieldLists, SuggestionHeightsFollowTheRowsAndTheOrientation) {
    const struct {
        const char* name;
        UIInterfaceOrientation orientation;
        size_t rows;
        double height;
    } cases[] = {
        {"3 rows", UIInterfaceOrientationLandscapeLeft, 3, 94},
        {"none", UIInterfaceOrientationLandscapeLeft, 0, 0},
        {"12 in landscape", UIInterfaceOrientationLandscapeRight, 12, 305},
        {"12 in portrait", UIInterfaceOrientationPortrait, 12, 364},
        {"20 in portrait", UIInterfaceOrientationPortraitUpsideDown, 20, 430},
    };
    auto list = suggestions();
    appear(*list);
    // Each case uses a fresh keyword ("k0", "k1", …), because repeating the current keyword sends
    // no request and the queued answer would never be read.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOrientation(c.orientation);
        serveInTurn(kSuggestPath, {fieldListsSuggestions(c.rows)});
        ASSERT_TRUE(suggestKeyword(*list, "k" + std::to_string(n++)));
        finishAnimations();
        // Rows are 30 high with 4 points of frame: 3 rows give 30 * 3 + 4 = 94 and 12 portrait
        // rows give 364; landscape caps at 305 and portrait at 430; no rows give 0.
        EXPECT_EQ(height(*list), c.height);
        EXPECT_EQ(list->view()->frame().origin.y, kFieldListFrame.origin.y);
        EXPECT_EQ(list->view()->frame().size.width, kFieldListFrame.size.width);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), int64_t(c.rows));
    }
    // 12 rows in landscape: the table scrolls.
    setOrientation(UIInterfaceOrientationLandscapeLeft);
    serveInTurn(kSuggestPath, {fieldListsSuggestions(12)});
    ASSERT_TRUE(suggestKeyword(*list, "滚动"));
    finishAnimations();
    auto table = list->tableView();
    // The table sits 2 points inside the list: 300 = 304 - 4 and 301 = 305 - 4, so 12 rows of 30
    // no longer fit and the table scrolls.
    EXPECT_EQ(table->frame(), CGRectMake(2, 2, 300, 301));
    EXPECT_GT(table->contentSize().height, table->bounds().size.height);
}

TEST_F(SearchFieldLists, EachHeightChangeIsAnimatedThenScrollsToTheVoz) {
    auto list = suggestions();
    appear(*list);
    serveInTurn(kSuggestPath, {fieldListsSuggestions(12)});
    ASSERT_TRUE(suggestKeyword(*list, "多"));
    finishAnimations();
    ASSERT_EQ(height(*list), 305);
    // An offset away from the top lets the test see when the scroll back to the start happens.
    list->tableView()->setContentOffset(CGPointMake(0, 40));

    serveInTurn(kSuggestPath, {fieldListsSuggestions(3)});
    ASSERT_TRUE(suggestKeyword(*list, "少"));
    EXPECT_EQ(height(*list), 94) << "the frame changes at once";
    // 0.15 s is half of the 0.3 s animation, so the shown height lies between the old 305 and the
    // new 94.
    advance(0.15);
    EXPECT_GT(shownHeight(*list), 94);
    EXPECT_LT(shownHeight(*list), 305);
    // The offset is still 40 halfway through, so the scroll starts only after the height
    // animation.
    EXPECT_EQ(list->tableView()->contentOffset().y, 40) << "the scroll waits for the height";
    advance(0.2);
    EXPECT_EQ(shownHeight(*list), 94);
    finishAnimations();
    // After the animation the table is scrolled back to offset 0.
    EXPECT_EQ(list->tableView()->contentOffset().y, 0);
}

TEST_F(SearchFieldLists, EachNewKeywordSendsOneRequestAndTheSameKeywordNone) {
    auto list = suggestions();
    serveInTurn(kSuggestPath, {fieldListsSuggestions(2)});
    ASSERT_TRUE(suggestKeyword(*list, "手"));
    ASSERT_TRUE(suggestKeyword(*list, "手机"));
    // "手" and then "手机" each send one query.
    EXPECT_EQ(queriesTo(kSuggestPath).size(), 2u);
    list->setKeyword("手机");
    main->runUntilIdle();
    EXPECT_EQ(queriesTo(kSuggestPath).size(), 2u) << "the current keyword sends nothing";
    EXPECT_EQ(list->keyword(), "手机");
    // Only the current keyword is skipped: going back to "手" from "手机" sends a third query.
    ASSERT_TRUE(suggestKeyword(*list, "手"));
    const auto sent = queriesTo(kSuggestPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].at("q"), "手");
    EXPECT_EQ(sent[1].at("q"), "手机");
    EXPECT_EQ(sent[2].at("q"), "手");
    EXPECT_EQ(list->searchSuggestModel()->keyword(), "手");
}

TEST_F(SearchFieldLists, TheSuggestionsShowNoOverlay) {
    auto list = suggestions();
    appear(*list);
    serveInTurn(kSuggestPath, {fieldListsSuggestions(3)});
    ASSERT_TRUE(suggestKeyword(*list, "表"));
    auto noOverlay = [&] {
        return !list->loadingView() && !list->errorView() && !list->emptyView();
    };
    EXPECT_TRUE(noOverlay());
    // While loading.
    auto gate = serveHeld(kSuggestPath, fieldListsSuggestions(1));
    list->setKeyword("表带");
    main->runUntilIdle();
    EXPECT_TRUE(list->searchSuggestModel()->isLoading());
    EXPECT_TRUE(noOverlay());
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !list->searchSuggestModel()->isLoading(); }));
    // Empty, then failed: the failure keeps the rows before it.
    serveInTurn(kSuggestPath, {fieldListsSuggestions(0)});
    ASSERT_TRUE(suggestKeyword(*list, "表带x"));
    EXPECT_TRUE(noOverlay());
    serveInTurn(kSuggestPath, {fieldListsSuggestions(2)});
    ASSERT_TRUE(suggestKeyword(*list, "表盘"));
    // An answer that is not JSON fails the load, and the table keeps the two rows "表盘" brought: 30
    // * 2 + 4 = 64.
    serveInTurn(kSuggestPath, {"not json"});
    ASSERT_TRUE(suggestKeyword(*list, "表盘y"));
    EXPECT_TRUE(noOverlay());
    finishAnimations();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(height(*list), 64);
}

TEST_F(SearchFieldLists, ATappedSuggestionSearchesItsKeywordForItems) {
    auto list = suggestions();
    appear(*list);
    serveInTurn(kSuggestPath, {R"({"result":[["手机壳","12000"],["手机支架","85"]]})"});
    ASSERT_TRUE(suggestKeyword(*list, "手机"));
    finishAnimations();
    auto cell = cellAt(*list, 0, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(UITouchInjector::tap(cell));
    main->runUntilIdle();
    // The tapped row's keyword is searched with type 0; its count from the answer is not part of
    // the search.
    EXPECT_EQ(recorder->searches, (std::vector<std::pair<std::string, int>>{{"手机支架", 0}}));

    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    list->tableView()->reloadData();
    list->tableView()->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("SearchFieldLists_suggestions");
    // The dark plate at the edge, the rows' grey text inside it.
    EXPECT_TRUE(pixelNear(shot.at(150, 0), {150, 154, 160, 255}, 12));
    EXPECT_TRUE(pixelNear(shot.at(150, 1), {255, 255, 255, 255}, 4));
    EXPECT_GT(shot.countDiffering(CGRectMake(2, 2, 150, 30), {255, 255, 255, 255}, 40), 20);
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}

TEST_F(SearchFieldLists, HotListHeights) {
    const struct {
        const char* name;
        UIInterfaceOrientation orientation;
        size_t history, words;
        double height;
    } cases[] = {
        {"nothing", UIInterfaceOrientationLandscapeLeft, 0, 0, 0},
        {"history only", UIInterfaceOrientationLandscapeLeft, 2, 0, 94},
        {"both", UIInterfaceOrientationLandscapeLeft, 1, 3, 184},
        {"landscape cap", UIInterfaceOrientationLandscapeLeft, 10, 10, 305},
        {"portrait cap", UIInterfaceOrientationPortrait, 10, 10, 430},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is stored outside the list, so it is emptied for each case before the case's
        // words are added.
        QDSearchHistory::clearHistory();
        for (size_t i = 0; i < c.history; ++i) QDSearchHistory::addHistoryOfForType("词" + std::to_string(i), 0);
        servePages({TestHTTPResponse::json(hotSearchPage(fieldListsWords(c.words)))});
        setOrientation(c.orientation);
        auto list = hotWordsAppeared();
        ASSERT_NE(list, nullptr);
        finishAnimations();
        // A section's header is 30 high: 2 history rows give 30 + 4 + 60 = 94; 1 history row and 3
        // words give 30 * 2 + 4 + 30 * 4 = 184; both orientations cap as the suggestions do.
        EXPECT_EQ(height(*list), c.height);
        list->view()->removeFromSuperview();
    }
}

TEST_F(SearchFieldLists, TappedRowsSearchWithTheirTypeAndTheHistoryIsReadAtEachAppearance) {
    QDSearchHistory::addHistoryOfForType("x", 0);
    QDSearchHistory::addHistoryOfForType("a:b", 1);
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙"}))});
    auto list = hotWordsAppeared();
    ASSERT_NE(list, nullptr);
    finishAnimations();
    // Two history rows and one hot word in two sections: two 30-point headers, the 4 points of
    // frame and three 30-point rows.
    EXPECT_EQ(height(*list), 30 * 2 + 4 + 30 * 3);
    for (auto [section, row] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        auto cell = cellAt(*list, section, row);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        main->runUntilIdle();
    }
    // Section 0 lists the history newest first, each with the type it was saved with, and the
    // hot-word section searches with type 0.
    EXPECT_EQ(recorder->searches,
              (std::vector<std::pair<std::string, int>>{{"a:b", 1}, {"x", 0}, {"连衣裙", 0}}));

    // Searched elsewhere meanwhile: the next appearance shows it, without fetching the words again.
    disappear(*list);
    QDSearchHistory::addHistoryOfForType("新", 0);
    appear(*list);
    finishAnimations();
    // History added while the list was away shows at the next appearance: three rows, 30 * 2 + 4 +
    // 30 * 4 high.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(height(*list), 30 * 2 + 4 + 30 * 4);
    // Still one request: once the hot words have loaded, appearing again reads only the history.
    EXPECT_EQ(siteRequests(), 1u);
}

TEST_F(SearchFieldLists, AFailedHotWordLoadShowsTheHistoryAloneAndTheNextAppearanceTriesAgain) {
    QDSearchHistory::addHistoryOfForType("耳机", 0);
    // The first appearance gets the 503 and the next one gets the words, because the site answers
    // in turn.
    servePages({TestHTTPResponse::text("busy", 503), TestHTTPResponse::json(hotSearchPage({"耳机", "手机"}))});
    auto list = hotWordsAppeared();
    ASSERT_NE(list, nullptr);
    finishAnimations();
    EXPECT_FALSE(list->vozSearchModel()->isLoaded());
    // The failure shows no error or loading overlay, and the table keeps its usual data source and
    // delegate.
    EXPECT_EQ(list->errorView(), nullptr);
    EXPECT_EQ(list->loadingView(), nullptr);
    auto table = list->tableView();
    EXPECT_EQ(table->dataSource(), list->hotSearchAndHistoryDataSource().get());
    EXPECT_NE(table->delegate(), nullptr);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    // The history's one section alone: 30 + 4 + 30 = 64.
    EXPECT_EQ(height(*list), 64);
    EXPECT_EQ(siteRequests(), 1u);

    disappear(*list);
    ASSERT_TRUE(load([&] { appear(*list); }));
    finishAnimations();
    // The failed load is tried again at the next appearance, which adds the hot-word section.
    EXPECT_EQ(siteRequests(), 2u);
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(height(*list), 30 * 2 + 4 + 30 * 3);
}

TEST_F(SearchFieldLists, TheClearButtonAsksOnceMoreBeforeClearing) {
    QDSearchHistory::addHistoryOfForType("耳机", 0);
    QDSearchHistory::addHistoryOfForType("店", 1);
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙"}))});
    auto list = hotWordsAppeared();
    ASSERT_NE(list, nullptr);
    finishAnimations();
    auto table = list->tableView();
    table->layoutIfNeeded();
    // The table's delegate is cast to the header's type to reach the clear button it made; the
    // cast failing ends the test here.
    auto delegate = std::dynamic_pointer_cast<QDXHotSearchAndHistoryDelegate>(list->tableDelegate());
    ASSERT_NE(delegate, nullptr);
    auto button = delegate->clearButton();
    ASSERT_NE(button, nullptr);
    // x 230 is 70 points left of the 300-wide table's right edge, and the button is 60 wide and 30
    // high.
    EXPECT_EQ(button->frame(), CGRectMake(300 - 70, 0, 60, 30));
    auto clearImage = button->clearImageView();
    EXPECT_EQ(clearImage->superview().get(), button.get());

    // First tap: the clear picture turns away and the confirm picture slides in.
    ASSERT_TRUE(UITouchInjector::tap(button));
    // One tap sets status 1, the asking state, and does not touch the history yet.
    EXPECT_EQ(button->status(), 1);
    auto confirm = button->confirmImageView();
    const double confirmWidth = confirm->frame().size.width;
    advance(0.15);
    const CGAffineTransform turning = clearImage->layer()->presentationLayer()->affineTransform();
    // The angle is read from the transform's a and b terms; a value between -0.1 and -3 shows the
    // picture partly turned at 0.15 s.
    const double angle = std::atan2(turning.b, turning.a);
    EXPECT_LT(angle, -0.1);
    EXPECT_GT(angle, -3.0);
    const double confirmX = confirm->layer()->presentationLayer()->position().x - confirmWidth / 2;
    // Halfway through, the confirm picture's left edge lies between its end point and the button's
    // right edge, so it slides in from the right.
    EXPECT_GT(confirmX, 60 - confirmWidth);
    EXPECT_LT(confirmX, 60);
    advance(0.2);
    // At 0.35 s the confirm picture is flush with the button's right edge, and the clear picture
    // has left the button.
    EXPECT_EQ(confirm->frame().origin.x, 60 - confirmWidth);
    EXPECT_EQ(clearImage->superview(), nullptr);
    RenderedView asking(*list->view());
    asking.save("SearchFieldLists_clearConfirm");
    // The point is the middle of the confirm picture: the table's 2-point inset, the button's x of
    // 230, then 60 - confirmWidth / 2 into the button.
    EXPECT_TRUE(pixelNear(asking.at(2 + 300 - 70 + 60 - confirmWidth / 2, 2 + 4), {214, 58, 44, 255}, 10));

    // A tap on the header's title takes the confirmation back and keeps the history.
    auto header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    // (30, 15) lies on the header's title, well left of the clear button.
    const CGPoint title = header->convertPointToView(CGPointMake(30, 15), nullptr);
    UITouchInjector::tapAt(window, title);
    // Tapping elsewhere on the header drops the button back to status 0, starts no search and
    // keeps both history entries.
    EXPECT_EQ(button->status(), 0);
    finishAnimations();
    EXPECT_EQ(clearImage->superview().get(), button.get());
    EXPECT_EQ(confirm->superview(), nullptr);
    ASSERT_TRUE(QDSearchHistory::searchHistory());
    EXPECT_EQ(QDSearchHistory::searchHistory()->size(), 2u);
    EXPECT_TRUE(recorder->searches.empty());

    // Two taps clear the history, and the list shrinks to the hot words.
    ASSERT_TRUE(UITouchInjector::tap(button));
    finishAnimations();
    // The second tap in the asking state clears the history, and the button returns to status 0.
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(button->status(), 0);
    EXPECT_FALSE(QDSearchHistory::searchHistory());
    finishAnimations();
    EXPECT_EQ(table->numberOfSections(), 1);
    // With the history gone only the hot-word section is left: 30 + 4 + 30 = 64.
    EXPECT_EQ(height(*list), 30 + 4 + 30);
}

TEST_F(SearchFieldLists, TheHotListDrawn) {
    QDSearchHistory::addHistoryOfForType("耳机", 0);
    QDSearchHistory::addHistoryOfForType("a:b", 1);
    servePages({TestHTTPResponse::json(hotSearchPage({"连衣裙", "手机", "帽子", "鞋"}))});
    auto list = hotWordsAppeared();
    ASSERT_NE(list, nullptr);
    finishAnimations();
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    list->tableView()->reloadData();
    list->tableView()->layoutIfNeeded();
    RenderedView shot(*list->view());
    shot.save("SearchFieldLists_historyAndHotWords");
    // The header band, its white title, its dark line, and the clear picture at the right.
    EXPECT_TRUE(pixelNear(shot.at(150, 2 + 5), {52, 55, 60, 255}, 6));
    EXPECT_GT(shot.countDiffering(CGRectMake(12, 2, 60, 28), {52, 55, 60, 255}, 80), 20);
    // Row 2 + 29 is the header's last line, where its dark line is drawn.
    EXPECT_TRUE(pixelNear(shot.at(150, 2 + 29), {26, 26, 26, 255}, 4));
    // This area is the clear picture at the right end of the button, which sits at x 230 in the
    // table and 2 + 230 in the image.
    EXPECT_GT(shot.countDiffering(CGRectMake(2 + 300 - 70 + 36, 2, 24, 28), {52, 55, 60, 255}, 60), 20);
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}
