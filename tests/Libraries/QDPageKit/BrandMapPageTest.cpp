// The brand map page against the loopback server playing the main web host and the global
// shopping site: the tag panel's buttons and height, the page URL each choice makes, the
// marks, the rebuild an hour later, documents it cannot use, the table below the panel
// and the recorded clicks.
#include <gtest/gtest.h>

#include <memory>

#include "Libraries/QDPageKit/QDBrandTagView.h"
#include "Libraries/QDPageKit/QDXGlobalBrandMapViewController.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "TagPanelPageTestSupport.h"

namespace {

// Served by a route that reads the test's current document and status on each request.
constexpr const char* kBrandMapTagPath = "/mobile/brand_tag.htm";
// Serves the list table below the panel. The page URL is this path plus the escaped initial data.
constexpr const char* kBrandMapPagePath = "/go/rgn/quenda4ipad/brand_v210.php";
// screenOf opens the page under test from this controller URL.
constexpr const char* kBrandMapURL = "controller://QDXGlobalBrandMapViewController";

class BrandMapPageTest : public TagPanelPageTest {
protected:
    // Shared pointers, because the route lambda copies them: a later "*tagDocument = ..." or
    // status change reaches the next request without registering the route again.
    std::shared_ptr<std::string> tagDocument = std::make_shared<std::string>();
    std::shared_ptr<int> tagStatus = std::make_shared<int>(200);

    void SetUp() override {
        TagPanelPageTest::SetUp();
        server.route(kBrandMapTagPath, [document = tagDocument, status = tagStatus](const TestHTTPRequest&) {
            return TestHTTPResponse::text(*document, *status);
        });
        serveText(kBrandMapPagePath, kTagPanelPageTable);
    }
    // A tag document of categories 1001, 1002, ... and countries 2001, 2002, ...
    static std::string tags(int categories, int countries) {
        // Names cycle every 9 and country names every 5. For example, tags(2, 1) gives categories
        // 1001 女装 (c0) and 1002 男装 (c1), and country 2001 美国.
        const char* names[] = {"女装", "男装", "鞋包", "美妆", "母婴", "家居", "数码", "运动", "食品"};
        std::string cats, lands;
        for (int i = 0; i < categories; ++i)
            cats += std::string(i ? "," : "") + R"({"tagId": )" + std::to_string(1001 + i) + R"(, "tagChineseName": ")" +
                    names[i % 9] + R"(", "tagEnglishName": "c)" + std::to_string(i) + R"("})";
        const char* countryNames[] = {"美国", "日本", "法国", "韩国", "意大利"};
        for (int j = 0; j < countries; ++j)
            lands += std::string(j ? "," : "") + R"({"tagId": )" + std::to_string(2001 + j) + R"(, "tagChineseName": ")" +
                     countryNames[j % 5] + R"("})";
        return R"({"data": {"cat_group": [)" + cats + R"(], "country_group": [)" + lands + "]}}";
    }
    // The list address the page embeds in its initial data: tid carries the country id and mid the
    // category id. The {$pageNo$} and {$pageSize$} placeholders stay literal.
    std::string listURL(int tid, int mid) const {
        return host() + "/mobile/brand_info.htm?p={$pageNo$}&n={$pageSize$}&tid=" + std::to_string(tid) +
               "&mid=" + std::to_string(mid) + "&_input_charset=utf-8";
    }
    // The brand map shown in the window, its first tag document loaded.
    std::shared_ptr<QDXGlobalBrandMapViewController> showBrandMap() {
        auto page = screenOf<QDXGlobalBrandMapViewController>(kBrandMapURL);
        // The failure is only recorded, so the helper can return nullptr and each caller ASSERTs
        // on it.
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        window->setRootViewController(page);
        settle();
        auto panel = page->brandTagView();
        // Also waits on a request error, so documents that cannot be used still return a page for
        // the failure test.
        runUntil([&] { return panel->isLoaded() || panel->brandTagRequest()->error(); });
        settle();
        return page;
    }
    // Off screen and back: a later showing.
    void showAgain(const std::shared_ptr<QDXGlobalBrandMapViewController>& page) {
        // Removing the root and setting it again gives a new appearance, which is what may start a
        // reload; the helper then waits until no load is running.
        window->setRootViewController(nullptr);
        settle();
        window->setRootViewController(page);
        settle();
        runUntil([&] { return !page->brandTagView()->isLoading(); });
        settle();
    }
    static int markedIndex(const std::vector<std::shared_ptr<UIButton>>& buttons) {
        int found = -1;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (marked(*buttons[i])) found = found == -1 ? int(i) : -2;  // -2: more than one
        return found;
    }
};

TEST_F(BrandMapPageTest, TheFirstDocumentLaysOutTheTagsAndSwitchesThePageToTheList) {
    *tagDocument = tags(9, 3);
    auto page = showBrandMap();
    ASSERT_TRUE(page);
    auto panel = page->brandTagView();
    ASSERT_EQ(panel->catButtonArray().size(), 9u);
    ASSERT_EQ(panel->countryButtonArray().size(), 3u);
    const struct {
        bool category;
        size_t index;
        CGRect frame;
        int64_t tag;
    } buttons[] = {
        {true, 0, {{16, 40}, {96, 32}}, 0},   {true, 3, {{328, 40}, {96, 32}}, 3},
        {true, 4, {{16, 80}, {96, 32}}, 4},   {true, 7, {{328, 80}, {96, 32}}, 7},
        {true, 8, {{16, 120}, {96, 32}}, 8},  {false, 0, {{448, 40}, {64, 32}}, 100},
        {false, 2, {{592, 40}, {64, 32}}, 102},
    };
    for (const auto& b : buttons) {
        auto& button = (b.category ? panel->catButtonArray() : panel->countryButtonArray())[b.index];
        EXPECT_EQ(button->frame(), b.frame) << (b.category ? "category " : "country ") << b.index;
        EXPECT_EQ(button->tag(), b.tag);
    }
    EXPECT_EQ(panel->catButtonArray()[1]->titleForState(UIControlStateNormal), "男装");
    // Nine categories make three rows of four, so the height is 40 + 3 × 40 = 160.
    EXPECT_EQ(panel->frame(), CGRectMake(0, 0, 768, 160)) << "three lines of the larger group";
    EXPECT_EQ(markedIndex(panel->catButtonArray()), 0);
    EXPECT_EQ(markedIndex(panel->countryButtonArray()), -1);

    // The page URL: the brand page with the escaped initial data naming the list for ids 0 and 0.
    const std::string port = host().substr(host().rfind(':') + 1);
    EXPECT_EQ(page->pageURL(), host() + kBrandMapPagePath +
                                   "?_initialData=%7B%22dataURL%22%3A%22http%3A%2F%2F127.0.0.1%3A" + port +
                                   "%2Fmobile%2Fbrand_info.htm%3Fp%3D%7B%24pageNo%24%7D%26n%3D%7B%24pageSize%24%7D"
                                   "%26tid%3D0%26mid%3D0%26_input_charset%3Dutf-8%22%7D");
    EXPECT_EQ(initialDataURL(page->pageURL()), listURL(0, 0));
    EXPECT_EQ(page->currentSelectedBrandTag(), panel->catGroup()[0]);

    // The table starts right below the panel, also after a rotation.
    ASSERT_TRUE(shown(*page));
    settle();
    auto table = page->tableView();
    // The table starts at the panel's height, 160, and fills the rest of the view.
    EXPECT_EQ(table->frame().origin.y, 160);
    EXPECT_EQ(table->frame().size.height, page->view()->bounds().size.height - 160);
    RenderedView shot(*page->view());
    shot.save("BrandMapPageTest_tags");
    // More than 50 pixels differing from kPageWhite show that the first category button is drawn.
    // The point (700, 200) lies below the 160-high panel.
    EXPECT_GT(shot.countDiffering(CGRectMake(16, 40, 96, 32), kPageWhite), 50) << "the first category";
    EXPECT_TRUE(pixelNear(shot.at(700, 200), {255, 0, 0, 255}, 6)) << "the list below the panel";
    // After turning to landscape the width is 1024, and the table is again placed below the panel.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    settle();
    EXPECT_EQ(page->view()->bounds().size.width, 1024);
    EXPECT_EQ(table->frame().origin.y, 160);
    EXPECT_EQ(table->frame().size.height, page->view()->bounds().size.height - 160);
    EXPECT_EQ(page->brandTagView()->superview(), page->view()) << "the panel stays above the table";
}

TEST_F(BrandMapPageTest, TapsChooseACategoryThenACountryAndTheListFollows) {
    *tagDocument = tags(5, 3);
    auto page = showBrandMap();
    ASSERT_TRUE(page);
    auto panel = page->brandTagView();
    const struct {
        bool category;
        size_t index;
        int tid, mid;
        int markedCategory, markedCountry;
        const char* tagName;
    } taps[] = {
        {true, 2, 0, 1003, 2, -1, "鞋包"},
        {false, 1, 2002, 1003, 2, 1, "日本"},  // the category stays
        {false, 0, 2001, 1003, 2, 0, "美国"},
        {true, 4, 0, 1005, 4, -1, "母婴"},     // the country mark goes
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.tagName);
        auto& button = (tap.category ? panel->catButtonArray() : panel->countryButtonArray())[tap.index];
        ASSERT_TRUE(UITouchInjector::tap(button));
        settle();
        EXPECT_EQ(panel->countryId(), tap.tid);
        EXPECT_EQ(panel->catId(), tap.mid);
        EXPECT_EQ(initialDataURL(page->pageURL()), listURL(tap.tid, tap.mid));
        EXPECT_EQ(markedIndex(panel->catButtonArray()), tap.markedCategory);
        EXPECT_EQ(markedIndex(panel->countryButtonArray()), tap.markedCountry);
        // The tag name used for tracking follows the last tap.
        EXPECT_EQ(page->dataForUserTrack()["tagName"].stringValue(), tap.tagName);
    }
    // Five clicks: the choice made by the first document and then the four taps.
    const auto clicks = clicksNamed("Button-Global-Tag");
    ASSERT_EQ(clicks.size(), 5u) << "the first document's choice and four taps";
    std::string last;
    // Fields are joined with "|" so that the last click can be searched for tagName=母婴.
    for (const auto& field : clicks.back()) last += field + "|";
    EXPECT_NE(last.find("tagName=母婴"), std::string::npos) << last;
}

TEST_F(BrandMapPageTest, ARebuildAnHourLaterStartsAgainFromTheFirstCategory) {
    *tagDocument = tags(5, 2);
    auto page = showBrandMap();
    ASSERT_TRUE(page);
    auto panel = page->brandTagView();
    ASSERT_TRUE(UITouchInjector::tap(panel->catButtonArray()[3]));
    ASSERT_TRUE(UITouchInjector::tap(panel->countryButtonArray()[1]));
    settle();
    // Category index 3 and country index 1 give mid 1004 and tid 2002.
    ASSERT_EQ(initialDataURL(page->pageURL()), listURL(2002, 1004));

    // Within the hour a new showing loads nothing.
    const size_t loads = requestsTo(kBrandMapTagPath);
    showAgain(page);
    EXPECT_EQ(requestsTo(kBrandMapTagPath), loads);
    EXPECT_EQ(initialDataURL(page->pageURL()), listURL(2002, 1004));

    // Just past an hour, so the next showing fetches the tag document again.
    settle(3601);
    *tagDocument = tags(6, 2);
    showAgain(page);
    EXPECT_EQ(requestsTo(kBrandMapTagPath), loads + 1);
    EXPECT_EQ(panel->catButtonArray().size(), 6u);
    // After the rebuild both ids return to 0, the first category is marked again as on the first
    // load, and the list URL matches the marks.
    EXPECT_EQ(panel->catId(), 0);
    EXPECT_EQ(panel->countryId(), 0);
    EXPECT_EQ(markedIndex(panel->catButtonArray()), 0);
    EXPECT_EQ(markedIndex(panel->countryButtonArray()), -1);
    EXPECT_EQ(initialDataURL(page->pageURL()), listURL(0, 0)) << "marks and list agree";
}

TEST_F(BrandMapPageTest, DocumentsItCannotUseChangeNeitherPanelNorPage) {
    const struct {
        const char* name;
        std::string document;
        int status;
        size_t countries;
    } cases[] = {
        {"not JSON", "<html>busy</html>", 200, 0},
        {"server error", tags(3, 3), 500, 0},
        {"no categories", tags(0, 3), 200, 3},
        {"no data", R"({"ret": "ok"})", 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *tagDocument = c.document;
        *tagStatus = c.status;
        // The cache is emptied before each case so that an earlier case's document cannot be
        // reused in place of the new one.
        cache->removeAll(true);
        auto page = showBrandMap();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->pageURL().empty());
        EXPECT_FALSE(page->currentSelectedBrandTag());
        EXPECT_TRUE(page->brandTagView()->catButtonArray().empty());
        // Only the case without categories still lays out its three countries, and none of them is
        // marked.
        EXPECT_EQ(page->brandTagView()->countryButtonArray().size(), c.countries);
        EXPECT_EQ(markedIndex(page->brandTagView()->countryButtonArray()), -1);
        // The page is taken off the window so that the next case starts from a new page.
        window->setRootViewController(nullptr);
        settle();
    }

    // After a good document, one without categories keeps the page's URL.
    *tagDocument = tags(2, 1);
    *tagStatus = 200;
    cache->removeAll(true);
    auto page = showBrandMap();
    const std::string url = page->pageURL();
    ASSERT_FALSE(url.empty());
    // A no-category document an hour later rebuilds the two countries but keeps the URL the good
    // document gave.
    settle(3601);
    *tagDocument = tags(0, 2);
    showAgain(page);
    EXPECT_EQ(page->brandTagView()->countryButtonArray().size(), 2u);
    EXPECT_EQ(page->pageURL(), url);
}

}  // namespace
