// The category album page against the loopback server playing the main web host: the
// albums of the page's category on the panel, the album and sort each choice opens, the
// sort segments' arrows, documents without albums, the delayed album request and the
// recorded clicks and tracking data.
#include <gtest/gtest.h>

#include <memory>

#include "Libraries/QDPageKit/QDAlbumTagView.h"
#include "Libraries/QDPageKit/QDXCategoryViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "TagPanelPageTestSupport.h"

namespace {

constexpr const char* kAlbumDocumentPath = "/go/rgn/quenda4ipad/caterogy-album.php";
constexpr const char* kAlbumListPath = "/album/list.php";

class CategoryAlbumPageTest : public TagPanelPageTest {
protected:
    // Held through a shared pointer that the route lambda captures, so each request serves the
    // text assigned at that moment; tests rewrite it between loads and the next request returns
    // the new document.
    std::shared_ptr<std::string> albumDocument = std::make_shared<std::string>();

    void SetUp() override {
        TagPanelPageTest::SetUp();
        // The lambda copies the pointer, not the string, which is why later assignments to
        // albumDocument reach the server without routing again.
        server.route(kAlbumDocumentPath,
                     [document = albumDocument](const TestHTTPRequest&) { return TestHTTPResponse::text(*document); });
        // Every album's page URL points at this one path, so whichever album is opened, the same
        // table answers.
        serveText(kAlbumListPath, kTagPanelPageTable);
    }
    // The page URL of album n: its data URL asks for "q" album n.
    std::string albumURL(int n) const {
        const std::string dataURL = "http://data.example/api?api=com.quenda.wireless.sucai.getitems&data=" +
                                    QueryString::stringForHttpRequest(R"({"q":"album)" + std::to_string(n) + R"("})") +
                                    "&page={$pageNo$}&size={$pageSize$}";
        // The data URL is wrapped in an encoded _initialData JSON object, the form orderOf and
        // queryOf later unwrap.
        return server.url(kAlbumListPath) + "?_initialData=" +
               QueryString::stringForHttpRequest(R"({"dataURL":")" + dataURL + R"("})");
    }
    // Albums 0 … count - 1 of the category, each followed by one of another category when asked.
    std::string albums(int count, const std::string& category, bool others = false) const {
        // For albums(2, "50010", true) the list is 专辑0 (50010, album0), 别的 (950010, album100), 专辑1
        // (50010, album1), 别的 (950010, album101); the "9" prefix gives the extra entries a
        // different catId, so the page must drop them.
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += std::string(i ? "," : "") + R"({"catId": ")" + category + R"(", "catName": "专辑)" +
                    std::to_string(i) + R"(", "sucaiURL": ")" + albumURL(i) + R"("})";
            if (others)
                list += R"(, {"catId": "9)" + category + R"(", "catName": "别的", "sucaiURL": ")" + albumURL(100 + i) + R"("})";
        }
        // pageSize is sent as the string "20", which the panel reports back unchanged.
        return R"({"pageSize": "20", "album": [)" + list + "]}";
    }
    // A controller URL whose _obj_properties set categoryId, so the page knows which albums to
    // keep.
    static std::string categoryPageURL(const std::string& category) {
        return "controller://QDXCategoryViewController?_obj_properties=" +
               QueryString::stringForHttpRequest(R"({"categoryId": ")" + category + R"("})");
    }
    // The page shown in the window; the album document asked for and loaded.
    std::shared_ptr<QDXCategoryViewController> showAlbums(const std::string& category = "50010") {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; the null return lets the caller's ASSERT_TRUE stop the test.
        auto page = screenOf<QDXCategoryViewController>(categoryPageURL(category));
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_EQ(page->categoryId(), category);
        // Requests are counted before the page is shown, so the wait below needs a new request
        // even when an earlier page in the same test already asked.
        const size_t asked = requestsTo(kAlbumDocumentPath);
        window->setRootViewController(page);
        // Half a second passes the delay before the album request; the last test shows the request
        // has not started after 0.2 s but has after 0.4 s.
        settle(0.5);
        auto panel = page->albumTagView();
        // The wait is not asserted; tests whose documents never yield albums still get their page
        // back and check the error view themselves.
        runUntil([&] { return requestsTo(kAlbumDocumentPath) > asked && !panel->isLoading(); });
        settle();
        return page;
    }
    // The "order" in the data request of a page URL.
    static std::string orderOf(const std::string& pageURL) {
        std::string dataURL = initialDataURL(pageURL);
        // The placeholders are filled before parsing so the data URL reads as an ordinary query;
        // an unreadable "data" gives an empty string instead of a failure.
        dataURL = NSString::stringByReplacingOccurrencesOfString(dataURL, "{$pageNo$}", "1");
        dataURL = NSString::stringByReplacingOccurrencesOfString(dataURL, "{$pageSize$}", "10");
        const Value data = test_support::json(QDPageParsing::pageQueryDictionary(dataURL).get("data").stringValue());
        return data.isDictionary() ? data["order"].stringValue() : std::string();
    }
    // Reads "q" the same way, naming the album the page URL asks for.
    static std::string queryOf(const std::string& pageURL) {
        std::string dataURL = NSString::stringByReplacingOccurrencesOfString(initialDataURL(pageURL), "{$pageNo$}", "1");
        dataURL = NSString::stringByReplacingOccurrencesOfString(dataURL, "{$pageSize$}", "10");
        const Value data = test_support::json(QDPageParsing::pageQueryDictionary(dataURL).get("data").stringValue());
        return data.isDictionary() ? data["q"].stringValue() : std::string();
    }
};

// Fifteen albums of the category are interleaved with fifteen of another, so the panel must filter
// by catId.
TEST_F(CategoryAlbumPageTest, TheCategorysAlbumsFillThePanelAndTheFirstOpens) {
    *albumDocument = albums(15, "50010", true);
    auto page = showAlbums();
    ASSERT_TRUE(page);
    auto panel = page->albumTagView();
    ASSERT_EQ(panel->alumData().size(), 15u) << "albums of other categories are left out";
    EXPECT_EQ(panel->pageSize(), "20");
    const auto& buttons = panel->alumButtonArray();
    ASSERT_EQ(buttons.size(), 15u);
    // Seven buttons per row, 96 × 32, stepping 104 across (16 + 6 × 104 = 640) and 40 down:
    // indices 6 and 13 end rows, 7 and 14 start them.
    const struct {
        size_t index;
        CGRect frame;
    } places[] = {{0, {{16, 50}, {96, 32}}},  {6, {{640, 50}, {96, 32}}},  {7, {{16, 90}, {96, 32}}},
                  {13, {{640, 90}, {96, 32}}}, {14, {{16, 130}, {96, 32}}}};
    for (const auto& p : places) EXPECT_EQ(buttons[p.index]->frame(), p.frame) << "album " << p.index;
    EXPECT_EQ(buttons[8]->titleForState(UIControlStateNormal), "专辑8");
    EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 768, 170));
    const CGRect segments = panel->sortTypeSegmentedControl()->frame();
    // The sort segments sit 8 from the top with their right edge at 736, 32 inside the 768-wide
    // panel.
    EXPECT_EQ(segments.origin.y, 8);
    EXPECT_EQ(CGRectGetMaxX(segments), 736);
    EXPECT_TRUE(marked(*buttons[0]));
    EXPECT_FALSE(marked(*buttons[1]));

    EXPECT_EQ(page->currentSortType(), "1");
    // The page opens album 0 under the default sort "1" through the same static rewrite that sort
    // changes use.
    EXPECT_EQ(page->pageURL(), QDXPageTableViewController::changeAlbumURLWithSortType(albumURL(0), "1"));
    EXPECT_EQ(orderOf(page->pageURL()), "1");
    EXPECT_EQ(queryOf(page->pageURL()), "album0");
    ASSERT_TRUE(shown(*page));
    settle();
    // The table starts at 170, right under the panel, and takes the rest of the view's height.
    EXPECT_EQ(page->tableView()->frame().origin.y, 170);
    EXPECT_EQ(page->tableView()->frame().size.height, page->view()->bounds().size.height - 170);
    RenderedView shot(*page->view());
    shot.save("CategoryAlbumPageTest_albums");
    EXPECT_GT(shot.countDiffering(segments, kPageWhite), 100) << "the sort segments";
    // y = 220 lies below the 170-high panel, so this pixel belongs to the album's list, not the
    // panel.
    EXPECT_TRUE(pixelNear(shot.at(700, 220), {255, 0, 0, 255}, 6)) << "the album's list below the panel";

    // Another album keeps the sort.
    ASSERT_TRUE(UITouchInjector::tap(buttons[9]));
    settle();
    EXPECT_TRUE(marked(*buttons[9]));
    EXPECT_FALSE(marked(*buttons[0]));
    EXPECT_EQ(queryOf(page->pageURL()), "album9");
    EXPECT_EQ(page->currentSelectedAlbum(), panel->alumData()[9]);
    // Two clicks after one tap: the automatic opening of album 0 is recorded as an album click as
    // well.
    EXPECT_EQ(clicksNamed("Button-Album").size(), 2u);

    const Value data = page->dataForUserTrack();
    // The page name is built from the category id; tagName follows the selected album.
    EXPECT_EQ(data["_pageName_"].stringValue(), "Page_Category_50010");
    EXPECT_EQ(data["categoryId"].stringValue(), "50010");
    EXPECT_EQ(data["tagName"].stringValue(), "专辑9");

    // After rotating, the table must still start under the panel and fill the new height.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    settle();
    ASSERT_TRUE(shown(*page));
    EXPECT_EQ(page->tableView()->frame().origin.y, 170);
    EXPECT_EQ(page->tableView()->frame().size.height, page->view()->bounds().size.height - 170);
}

TEST_F(CategoryAlbumPageTest, SortSegmentsReopenTheAlbumWithTheirOrder) {
    *albumDocument = albums(3, "50010");
    auto page = showAlbums();
    ASSERT_TRUE(page);
    auto panel = page->albumTagView();
    // Album 2 is chosen first so every sort change below can be checked to keep that album.
    ASSERT_TRUE(UITouchInjector::tap(panel->alumButtonArray()[2]));
    settle();
    auto arrow = [](const char* name) { return URLImageResponse::cachedImageForURL(std::string("bundle://") + name); };
    // From "1", the price segment gives "8", then alternates 8 and 7; sales gives "3" and default
    // "1"; tapping the segment already holding its sort changes nothing. The price arrow is up for
    // 8, down for 7 and default otherwise.
    const struct {
        int segment;
        const char* sortType;
        bool reopens;
        const char* priceArrow;
    } touches[] = {
        {1, "8", true, "sort_segment_price_up.png"},
        {1, "7", true, "sort_segment_price_down.png"},
        {1, "8", true, "sort_segment_price_up.png"},
        {2, "3", true, "sort_segment_price_default.png"},
        {2, "3", false, "sort_segment_price_default.png"},  // the current type: no page change
        {0, "1", true, "sort_segment_price_default.png"},
        {0, "1", false, "sort_segment_price_default.png"},
    };
    // Each arrow stands after its title, never over "格" or "量", the two centred in the segment.
    for (auto& button : panel->sortTypeSegmentedControl()->buttons()) {
        SCOPED_TRACE(button->currentTitle());
        // Layout is forced first so the title and image frames are current.
        button->layoutIfNeeded();
        const CGRect title = button->titleLabel()->frame(), arrow = button->imageView()->frame();
        EXPECT_GT(title.size.width, 20);
        // A 4-point gap between title and arrow, and equal margins on both sides, keep title and
        // arrow centred as one group.
        EXPECT_NEAR(CGRectGetMinX(arrow) - CGRectGetMaxX(title), 4, 0.01);
        EXPECT_GE(CGRectGetMinX(title), 0);
        EXPECT_NEAR(CGRectGetMinX(title), button->bounds().size.width - CGRectGetMaxX(arrow), 0.01);
    }
    for (const auto& touch : touches) {
        SCOPED_TRACE(std::to_string(touch.segment) + " → " + touch.sortType);
        const std::string before = page->pageURL();
        auto& control = panel->sortTypeSegmentedControl();
        ASSERT_TRUE(UITouchInjector::tap(control->buttons()[size_t(touch.segment)]));
        settle();
        EXPECT_EQ(page->currentSortType(), touch.sortType);
        // Only a changed sort rewrites the page URL; repeated taps on "3" or "1" leave it.
        EXPECT_EQ(page->pageURL() != before, touch.reopens);
        EXPECT_EQ(orderOf(page->pageURL()), touch.sortType);
        EXPECT_EQ(queryOf(page->pageURL()), "album2") << "the same album";
        EXPECT_EQ(control->selectedSegmentIndex(), touch.segment);
        EXPECT_EQ(control->buttons()[1]->imageForState(UIControlStateNormal), arrow(touch.priceArrow));
    }
    // One click per tap that changed the sort: the two repeated taps and the initial default add
    // none.
    EXPECT_EQ(clicksNamed("Button-Sort8").size(), 2u);
    EXPECT_EQ(clicksNamed("Button-Sort7").size(), 1u);
    EXPECT_EQ(clicksNamed("Button-Sort3").size(), 1u);
    EXPECT_EQ(clicksNamed("Button-Sort1").size(), 1u);
}

// A document without albums of the category (or none readable) leaves nothing to show
// under the panel: the page's error view, whose reload asks the server again.
TEST_F(CategoryAlbumPageTest, WithoutAlbumsOfItsCategoryThePageFailsWithAReload) {
    *albumDocument = albums(4, "777", false);
    // Only albums of category 777 are served while the page belongs to 50010, so none survive the
    // filter.
    auto page = showAlbums("50010");
    ASSERT_TRUE(page);
    auto panel = page->albumTagView();
    EXPECT_TRUE(panel->alumData().empty());
    // With no album rows the panel shrinks to 90 and holds just its two subviews.
    EXPECT_EQ(panel->frame().size.height, 90);
    EXPECT_EQ(panel->sortTypeSegmentedControl()->superview(), panel) << "heading and sort switch only";
    EXPECT_EQ(panel->subviews().size(), 2u);
    EXPECT_TRUE(page->pageURL().empty());
    EXPECT_FALSE(page->currentSelectedAlbum());
    EXPECT_TRUE(clicksNamed("Button-Album").empty());
    // A failed page has a model error, an error view in a window and a reload button on it.
    auto errorShown = [&](QDXCategoryViewController& screen) {
        return screen.modelError() && screen.errorView()->window() && screen.errorView()->actionButton();
    };
    EXPECT_TRUE(errorShown(*page));
    // The panel is the last subview, so it is drawn over the error view.
    EXPECT_EQ(page->view()->subviews().back(), panel) << "the panel stays above the error view";

    // A sort chosen before any album keeps the page without a URL.
    ASSERT_TRUE(UITouchInjector::tap(panel->sortTypeSegmentedControl()->buttons()[1]));
    settle();
    EXPECT_EQ(page->currentSortType(), "8");
    EXPECT_TRUE(page->pageURL().empty());
    const Value data = page->dataForUserTrack();
    EXPECT_TRUE(data["tagName"].isNil());
    EXPECT_EQ(data["categoryId"].stringValue(), "50010");

    // The reload asks the network again (the empty document left the cache): the albums come.
    *albumDocument = albums(2, "50010");
    // Exactly one request so far, so the reload must make the second.
    ASSERT_EQ(requestsTo(kAlbumDocumentPath), 1u);
    ASSERT_TRUE(UITouchInjector::tap(page->errorView()->actionButton()));
    ASSERT_TRUE(runUntil([&] { return requestsTo(kAlbumDocumentPath) == 2 && !panel->isLoading(); }));
    settle();
    EXPECT_EQ(queryOf(page->pageURL()), "album0");
    EXPECT_FALSE(page->modelError());
    ASSERT_TRUE(shown(*page));

    // A document that is not JSON, or whose album list is retyped, leaves the panel as it
    // was and fails the page the same way.
    for (const char* document : {"<html>busy</html>", R"({"pageSize": "20", "album": "not a list"})"}) {
        SCOPED_TRACE(document);
        *albumDocument = document;
        // The cache is cleared so the new page fetches the broken document rather than an earlier
        // one.
        cache->removeAll(true);
        auto other = showAlbums("60020");
        ASSERT_TRUE(other);
        // The HTML document leaves the panel at its initial height 0; the JSON one still lays out
        // the heading at 90.
        EXPECT_EQ(other->albumTagView()->frame().size.height, std::string(document)[0] == '<' ? 0 : 90);
        EXPECT_TRUE(other->pageURL().empty());
        EXPECT_TRUE(errorShown(*other));
        // The page is taken off screen so the next iteration starts with an empty window.
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(CategoryAlbumPageTest, LeavingWithinAThirdOfASecondAsksForNoAlbums) {
    *albumDocument = albums(2, "50010");
    // Built directly instead of through showAlbums, so the time spent on screen can be controlled.
    auto page = screenOf<QDXCategoryViewController>(categoryPageURL("50010"));
    ASSERT_TRUE(page);
    window->setRootViewController(page);
    // Removed after 0.2 s, before the request was due; no request follows even after a second
    // more.
    settle(0.2);
    window->setRootViewController(nullptr);
    settle(1);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(requestsTo(kAlbumDocumentPath), 0u);
    EXPECT_FALSE(page->albumTagView()->isLoading());

    window->setRootViewController(page);
    // The delay restarts with each appearance: 0.2 s after reappearing nothing loads, 0.4 s after
    // it does.
    settle(0.2);
    EXPECT_FALSE(page->albumTagView()->isLoading()) << "not yet";
    settle(0.2);
    ASSERT_TRUE(runUntil([&] { return page->albumTagView()->isLoaded(); }));
    EXPECT_EQ(requestsTo(kAlbumDocumentPath), 1u);
    settle();
    EXPECT_EQ(queryOf(page->pageURL()), "album0");

    // Shown again within the hour: nothing loads; an hour later the first album opens again.
    ASSERT_TRUE(UITouchInjector::tap(page->albumTagView()->alumButtonArray()[1]));
    window->setRootViewController(nullptr);
    settle();
    window->setRootViewController(page);
    settle(1);
    EXPECT_EQ(requestsTo(kAlbumDocumentPath), 1u);
    EXPECT_EQ(queryOf(page->pageURL()), "album1");
    // After more than an hour the next appearance asks again and reopens album 0.
    settle(3601);
    window->setRootViewController(nullptr);
    settle();
    window->setRootViewController(page);
    settle(1);
    ASSERT_TRUE(runUntil([&] { return requestsTo(kAlbumDocumentPath) == 2 && !page->albumTagView()->isLoading(); }));
    settle();
    EXPECT_EQ(queryOf(page->pageURL()), "album0");
}

}  // namespace
