// The page and page-data models against page documents and page data served on loopback:
// which pages they build, the data URL, the passes, errors and the URL cache, freshness.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>


#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageDataModel.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "PageModelTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

class PageModelDocumentTest : public PageModelTest {
protected:
    void SetUp() override {
        PageModelTest::SetUp();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        setLandscape(false);
    }
    void TearDown() override {
        setLandscape(false);
        PageModelTest::TearDown();
    }
    static void setLandscape(bool landscape) {
        UIApplication::sharedApplication()->setStatusBarOrientation(landscape ? UIInterfaceOrientationLandscapeLeft
                                                                              : UIInterfaceOrientationPortrait);
    }
    static std::string trackCodeOf(const std::shared_ptr<QDPage>& page) {
        return page && page->trackCode() ? *page->trackCode() : std::string("-");
    }
    static std::string withInitialData(const std::string& url, const std::string& json) {
        return url + "?a=1&_initialData=" + NSString::stringByAddingPercentEscapes(json, NSUTF8StringEncoding, "&=;?/:+#\n");
    }
};

TEST_F(PageModelDocumentTest, DocumentsGiveTheirPagesDataURLsAndErrors) {
    const struct {
        const char* name;
        const char* document;
        const char* initialData;  // JSON for "_initialData", or nullptr
        const char* portrait;     // track code of page() in portrait ("-": none)
        const char* landscape;    // track code of page() in landscape
        const char* dataURL;
        const char* errorDomain;  // "" for success
    } cases[] = {
        {"one page class member", R"({"QDPageTable": {"_trackCode": "one"}, "other": 1})", nullptr, "one", "one", "", ""},
        {"both orientations", R"({"_portrait": {"QDPageTable": {"_trackCode": "p"}},
                                  "_landscape": {"QDPageTable": {"_trackCode": "l"}}})", nullptr, "p", "l", "", ""},
        {"voz-level data URL unsubstituted", R"({"_dataURL": "http://d.example/{$u@initial$}",
                                  "QDPageTable": {"_trackCode": "x"}})", R"({"u": "filled"})", "-", "-",
         "http://d.example/{$u@initial$}", ""},
        {"page data URL filled from initial data", R"({"_dataURL": "http://top.example/",
                                  "QDPageTable": {"_dataURL": "http://d.example/{$u@initial$}"}})", R"({"u": "filled"})",
         "-", "-", "http://d.example/filled", ""},
        {"unknown class", R"({"_portrait": {"NoSuchPageClass": {}}})", nullptr, "-", "-", "", "QDPageError"},
        {"portrait given as a string", R"({"_portrait": "QDPageTable", "_landscape": {"QDPageTable": {"_trackCode": "l"}}})",
         nullptr, "l", "l", "", ""},
        {"no page member", R"({"nothing": {}})", nullptr, "-", "-", "", ""},
        {"JSON array", R"([{"QDPageTable": {}}])", nullptr, "-", "-", "", "QDPageError"},
        {"not JSON", "<html>", nullptr, "-", "-", "", "QDPageError"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/page" + std::to_string(index++);
        serveText(path, c.document);
        auto url = server.url(path);
        if (c.initialData) url = withInitialData(url, c.initialData);
        auto model = QDPageModel::initWithPageURLPageExpirationAge(url, 21600);
        auto delegate = watch(model);
        ASSERT_TRUE(loadModel(model, delegate));
        EXPECT_EQ(delegate->lastDomain(), c.errorDomain);
        EXPECT_EQ(trackCodeOf(model->page()), c.portrait);
        setLandscape(true);
        EXPECT_EQ(trackCodeOf(model->page()), c.landscape);
        setLandscape(false);
        EXPECT_EQ(model->pageDataURL(), c.dataURL);
        EXPECT_EQ(model->pageContent().isDictionary(), std::string(c.dataURL) != "");
        EXPECT_EQ(model->pageRequestCachePolicy(), 7u);
        if (auto page = model->page()) {
            EXPECT_EQ(page->pageExpirationAge(), 21600);
        }
        // A failed document leaves the URL cache, so the next load asks the network.
        EXPECT_EQ(cache->hasDataForURL(url), std::string(c.errorDomain).empty());
        const size_t asked = requestsTo(path);
        ASSERT_TRUE(loadModel(model, delegate));
        EXPECT_EQ(requestsTo(path), std::string(c.errorDomain).empty() ? asked : asked + 1);
    }
}

TEST_F(PageModelDocumentTest, InitialDataWithARawLineBreakInsideAStringParses) {
    auto model = QDPageModel::initWithPageURLPageExpirationAge(
        withInitialData("http://p.example/page", "{\"t\": \"a\nb\", \"n\": 2}"), 10);
    EXPECT_EQ(model->pageInitialData(), test_support::json(R"({"t": "ab", "n": 2})"));
    auto broken = QDPageModel::initWithPageURLPageExpirationAge(withInitialData("http://p.example/page", "{oops"), 10);
    EXPECT_TRUE(broken->pageInitialData().isNil());
    auto empty = QDPageModel::initWithPageURLPageExpirationAge("http://p.example/page?_initialData=;x", 10);
    EXPECT_TRUE(empty->pageInitialData().isNil());
}

TEST_F(PageModelDocumentTest, ItemObjectsComeFromTheTemplatesOneObjectPerElementInOrder) {
    serveText("/items", R"({"_local_data": {"items": [{"id": "a"}, {"id": "b"}, {"id": "c"}], "more": [{"id": "z"}]},
        "QDPageTable": {"*_itemObjectTemplate": {"QDTableRow": {"_url": "item/{$id$}"}},
                        "*_extraInfo": {"_item_objects_data_key_paths": ["{$items$}", "{$missing$}"]}}})");
    serveText("/both", R"({"_local_data": {"items": [{"id": "a"}], "more": [{"id": "y"}, {"id": "z"}]},
        "_portrait": {"QDPageTable": {"*_itemObjectTemplate": {"QDTableRow": {"_url": "p/{$id$}"}},
                        "*_extraInfo": {"_item_objects_data_key_paths": ["{$items$}"]}}},
        "_landscape": {"QDPageTable": {"*_itemObjectTemplate": {"QDTableRow": {"_url": "l/{$id$}"}},
                        "*_extraInfo": {"_item_objects_data_key_paths": ["{$more$}"]}}}})");
    auto urlsOf = [](const std::shared_ptr<QDPageModel>& model) {
        std::vector<std::string> urls;
        for (const auto& object : model->itemObjectList())
            if (auto row = std::dynamic_pointer_cast<QDTableRow>(object)) urls.push_back(row->url().value_or(""));
        return urls;
    };
    auto model = QDPageModel::initWithPageURLPageExpirationAge(server.url("/items"), 100);
    ASSERT_TRUE(loadModel(model, watch(model)));
    EXPECT_EQ(urlsOf(model), (std::vector<std::string>{"item/a", "item/b", "item/c"}));
    auto both = QDPageModel::initWithPageURLPageExpirationAge(server.url("/both"), 100);
    ASSERT_TRUE(loadModel(both, watch(both)));
    EXPECT_EQ(urlsOf(both), (std::vector<std::string>{"l/y", "l/z"}));
}

TEST_F(PageModelDocumentTest, FreshnessFollowsTheLoadTimeTheAgeAndTheCacheKey) {
    auto model = QDPageModel::initWithPageURLPageExpirationAge("http://p.example/page", 21600);
    auto data = QDPageDataModel::initWithDataURLDataExpirationAge("http://p.example/data", 21600);
    const double now = Clock::currentTimeIntervalSince1970();
    for (URLRequestModel* m : std::initializer_list<URLRequestModel*>{model.get(), data.get()}) {
        EXPECT_FALSE(m->isOutdated());  // never loaded
        m->setLoadedTime(Date{now - 21601});
        EXPECT_TRUE(m->isOutdated());  // loaded, no cache key
        m->setCacheKey("http://p.example/key");
        EXPECT_TRUE(m->isOutdated());
        m->setLoadedTime(Date{now - 21599});
        EXPECT_FALSE(m->isOutdated());
    }
}

TEST_F(PageModelDocumentTest, OfTwoAnswersArrivingTogetherOnlyTheNewerIsInstalled) {
    const std::string url = "http://cached.example/page";
    auto model = QDPageModel::initWithPageURLPageExpirationAge(url, 21600);
    auto delegate = watch(model);
    auto store = [&](const std::string& text) { cache->storeDataForURL(Bytes(text.begin(), text.end()), url); };
    store(R"({"QDPageTable": {"_trackCode": "older"}})");
    model->loadMore(7, false);  // answered by the cache at once, parsed on its own thread
    store(R"({"QDPageTable": {"_trackCode": "newer"}})");
    model->loadMore(7, false);
    EXPECT_TRUE(model->loadedFromCache());
    ASSERT_TRUE(runUntil([&] { return delegate->finished > 0; }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_EQ(trackCodeOf(model->page()), "newer");
}

TEST_F(PageModelDocumentTest, PageDataIsAnyJSONAndPlainTextFailsAndLeavesTheCache) {
    serveText("/data", R"([1, 2])");
    serveText("/text", "just text");
    auto good = QDPageDataModel::initWithDataURLDataExpirationAge(server.url("/data"), 21600);
    auto goodDelegate = watch(good);
    ASSERT_TRUE(loadModel(good, goodDelegate));
    EXPECT_EQ(goodDelegate->finished, 1);
    EXPECT_EQ(good->pageData(), test_support::json("[1, 2]"));
    EXPECT_TRUE(cache->hasDataForURL(server.url("/data")));
    auto bad = QDPageDataModel::initWithDataURLDataExpirationAge(server.url("/text"), 21600);
    auto badDelegate = watch(bad);
    ASSERT_TRUE(loadModel(bad, badDelegate));
    EXPECT_EQ(badDelegate->lastDomain(), "QDPageDataError");
    EXPECT_EQ(badDelegate->errors.back()->code(), 0);
    EXPECT_FALSE(cache->hasDataForURL(server.url("/text")));
    EXPECT_FALSE(bad->isLoading());
}

}  // namespace

// A parse job may hold the last reference to a screen waiting on it: it must be let go on
// the main thread, never on the parsing thread.
TEST(PageParsingTest, WhatAJobHoldsIsLetGoOnTheMainThread) {
    struct Held {
        explicit Held(std::shared_ptr<std::atomic<int>> ended) : endedOnMain(std::move(ended)) {}
        ~Held() { *endedOnMain = NSThread::isMainThread() ? 1 : 2; }
        std::shared_ptr<std::atomic<int>> endedOnMain;
    };
    auto endedOnMain = std::make_shared<std::atomic<int>>(0);
    auto held = std::make_shared<Held>(endedOnMain);
    std::promise<void> released;
    auto releasedSignal = released.get_future().share();
    std::atomic<bool> installed = false;
    QDPageParsing::parseInBackground([held, releasedSignal, &installed]() -> std::function<void()> {
        releasedSignal.wait();  // the main thread has dropped its own reference by now
        return [held, &installed] { installed = true; };
    });
    held.reset();
    released.set_value();
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return endedOnMain->load() != 0; }, 10));
    EXPECT_TRUE(installed);
    EXPECT_EQ(endedOnMain->load(), 1) << "released on the parsing thread";
}

namespace {

std::string pageModelRepeated(const std::string& entry, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += (i ? "," : "") + entry;
    return out;
}

std::string pageModelPictureRow(const std::string& members) {
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [{"QDMultiImageButtonsRow": {)" + members +
           "}}]}}]}}";
}

// Rows of the same pictures, 100 a line.
std::string pageModelPictureRows(size_t rows, const std::string& pictures) {
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" +
           pageModelRepeated(R"({"QDMultiImageButtonsRow": {"_rowItemCount": 100, "_imageURLs": [)" + pictures + "]}}",
                             rows) +
           "]}}]}}";
}

// A text of about `bytes` bytes, words of Chinese and Latin letters, its own for each seed.
std::string pageModelText(size_t bytes, size_t seed) {
    static const char* const kWords[] = {"连衣裙 ", "spring ", "纯棉 ", "dress ", "韩版修身 ", "2013 ", "新款 "};
    std::string text = std::to_string(seed) + " ";
    for (size_t i = seed; text.size() < bytes; ++i) text += kWords[(i * 3 + seed) % 7];
    return text;
}

std::string pageModelTable(const std::string& rows) {
    return R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" + rows + "]}}]}}";
}

std::string pageModelLabel(const std::string& text, int lines, int font, int width) {
    return R"({"QDViewItem": {"_viewClass": "UILabel", "_width": )" + std::to_string(width) + R"(, "numberOfLines": )" +
           std::to_string(lines) + R"(, "font": ")" + std::to_string(font) + R"(", "text": ")" + text + "\"}}";
}

// Rows of one label each: `count` texts of `bytes` bytes, of `lines` lines.
std::string pageModelLabelRows(size_t count, size_t bytes, int lines) {
    std::string rows;
    for (size_t i = 0; i < count; ++i)
        rows += std::string(i ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" +
                pageModelLabel(pageModelText(bytes, i), lines, 14, 700) + "]}}}}";
    return pageModelTable(rows);
}

// Rows of `perRow` one-character labels side by side, `rows` of them, label i in the font `font(i)`.
std::string pageModelFontRows(size_t rows, size_t perRow, const std::function<std::string(size_t)>& font) {
    std::string out;
    for (size_t r = 0; r < rows; ++r) {
        std::string labels;
        for (size_t i = 0; i < perRow; ++i)
            labels += std::string(i ? "," : "") + R"({"QDViewItem": {"_viewClass": "UILabel", "font": ")" +
                      font(r * perRow + i) + R"(", "text": "价"}})";
        out += std::string(r ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" + labels +
               "]}}}}";
    }
    return pageModelTable(out);
}

// A picture row of `pictures` pictures, `perLine` a line, with titles of `titleBytes` bytes.
std::string pageModelTitledPictures(size_t pictures, size_t perLine, size_t titleBytes, size_t seed) {
    std::string urls, titles;
    for (size_t i = 0; i < pictures; ++i) {
        urls += std::string(i ? "," : "") + R"("bundle://a.png")";
        titles += std::string(i ? "," : "") + "\"" + pageModelText(titleBytes, seed + i) + "\"";
    }
    return R"({"QDMultiImageButtonsRow": {"_rowItemCount": )" + std::to_string(perLine) + R"(, "_titles": [)" + titles +
           R"(], "_imageURLs": [)" + urls + "]}}";
}

// `count` rows of a label whose text style shrinks its one line to fit, from `font` down to
// `smallest`; the style names the font, or the label does; its line count is written `lines`.
std::string pageModelShrinkingLabelRows(size_t count, bool styleNamesFont, const std::string& font = "1500",
                                        double smallest = 1, const std::string& lines = "1") {
    std::string rows;
    for (size_t i = 0; i < count; ++i) {
        const std::string style = R"({"TextStyle": {)" + (styleNamesFont ? R"("font": ")" + font + R"(", )" : "") +
                                  R"("minimumFontSize": )" + std::to_string(smallest) + R"(, "numberOfLines": )" +
                                  lines + "}}";
        rows += std::string(i ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" +
                R"({"QDViewItem": {"_viewClass": "Label", )" + (styleNamesFont ? "" : R"("font": ")" + font + R"(", )") +
                R"("style": )" + style + R"(, "text": ")" + pageModelText(80, i) + R"("}}]}}}})";
    }
    return pageModelTable(rows);
}

// A binary tree of linear layouts `depth` deep with a short label at each leaf.
std::string pageModelTree(int depth, size_t& leaf) {
    if (depth == 0) return pageModelLabel(pageModelText(20, leaf++), 1, 12, 0);
    const std::string left = pageModelTree(depth - 1, leaf);
    return R"({"QDLinerLayout": {"_orientation": )" + std::to_string(depth % 2) + R"(, "_viewItems": [)" + left + "," +
           pageModelTree(depth - 1, leaf) + "]}}";
}

}  // namespace

// A document that asks for unbounded work is refused as an unreadable page before any
// row is built: too large, too deep, too long a list, too many pictures a line, templates
// that multiply, or more view items and layouts than a first layout can measure; one at the
// limits still makes its page.
TEST_F(PageModelDocumentTest, DocumentsBeyondTheLimitsAreRefusedAsUnreadable) {
    const std::string picture = R"("bundle://a.png")";
    std::string deep = R"({"QDPageTable": {"extra": )";
    for (int i = 0; i < 100; ++i) deep += "[";
    deep += "1";
    for (int i = 0; i < 100; ++i) deep += "]";
    deep += "}}";
    const struct {
        const char* name;
        std::string document;
        bool refused;
    } cases[] = {
        {"a row of 100,000 pictures", pageModelPictureRow(R"("_imageURLs": [)" + pageModelRepeated(picture, 100000) + "]"),
         true},
        {"2^31 - 1 pictures a line", pageModelPictureRow(R"("_rowItemCount": 2147483647, "_imageURLs": [)" + picture + "]"),
         true},
        {"2^63 - 1 pictures a line", pageModelPictureRow(R"("_rowItemCount": 9223372036854775807)"), true},
        {"a section of 5,000 rows",
         R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" +
             pageModelRepeated(R"({"QDTableRow": {}})", 5000) + "]}}]}}",
         true},
        {"3 MB", R"({"QDPageTable": {"_trackCode": ")" + std::string(3 << 20, 'x') + R"("}})", true},
        {"nested 100 deep", deep, true},
        {"400 rows of a 400-value template",
         R"({"_templates": {"row": {"QDTableRow": {"_trackCode": [)" + pageModelRepeated("1", 400) +
             R"(]}}}, "QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" +
             pageModelRepeated(R"("{#row#}")", 400) + "]}}]}}",
         true},
        {"500 pictures in rows of 10", pageModelPictureRow(R"("_rowItemCount": 10, "_imageURLs": [)" +
                                                           pageModelRepeated(picture, 500) + "]"),
         false},
        // Within every other limit, more view items and layouts than a first layout can measure.
        {"11 sections of 499 picture rows",
         R"({"QDPageTable": {"_sections": [)" +
             pageModelRepeated(R"({"QDTableSection": {"_rows": [)" +
                                   pageModelRepeated(R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [
                                       {"QDViewItem": {"_viewClass": "RemoteImageView"}}]}}}})", 499) + "]}}",
                               11) +
             "]}}",
         true},
        {"a template of 40 labels in 200 rows",
         R"({"_templates": {"row": {"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" +
             pageModelRepeated(R"({"QDLabelItem": {"_text": "连衣裙"}})", 40) +
             R"(]}}}}}, "QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" +
             pageModelRepeated(R"("{#row#}")", 200) + "]}}]}}",
         true},
        {"two rows of 499 pictures, 100 a line", pageModelPictureRows(2, pageModelRepeated(picture, 499)), false},
        {"three rows of 499 pictures, 100 a line", pageModelPictureRows(3, pageModelRepeated(picture, 499)), true},
        {"two rows of 499 pictures, 100 a line, through a template",
         R"({"_templates": {"grid": {"QDMultiImageButtonsRow": {"_rowItemCount": 100, "_imageURLs": [)" +
             pageModelRepeated(picture, 499) +
             R"(]}}}, "QDPageTable": {"_sections": [{"QDTableSection": {"_rows": ["{#grid#}", "{#grid#}"]}}]}})",
         false},
        // Within every other limit, a first layout that would hold the main thread longer than
        // the page kit allows (counted: each item and layout, each text as far as its lines
        // show), and shapes whose texts show only in part.
        {"12 labels of 40 KB without a line limit", pageModelLabelRows(12, 40000, 0), true},
        {"48 labels of 10 KB of 400 lines", pageModelLabelRows(48, 10000, 400), true},
        // Wrapping a byte costs more than laying out an item's share: 23 such labels are let in, 24 not.
        {"23 labels of 10 KB of 400 lines", pageModelLabelRows(23, 10000, 400), false},
        {"24 labels of 10 KB of 400 lines", pageModelLabelRows(24, 10000, 400), true},
        {"a label of 600 KB of two lines", pageModelLabelRows(1, 600000, 2), false},
        {"a label of 600 KB without a line limit", pageModelLabelRows(1, 600000, 0), false},
        {"499 pictures with titles of 1 KB", pageModelTable(pageModelTitledPictures(499, 10, 1000, 0)), true},
        {"100 pictures with titles of 1 KB", pageModelTable(pageModelTitledPictures(100, 10, 1000, 0)), false},
        {"400 rows each of its own widths, fonts and texts",
         [] {
             std::string rows;
             for (int i = 0; i < 400; ++i)
                 rows += std::string(i ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" +
                         pageModelLabel(pageModelText(60 + size_t(i % 40), size_t(i)), 2, 10 + i % 12, 300 + i) + "]}}}}";
             return pageModelTable(rows);
         }(),
         false},
        {"8 picture rows each of its own count a line and titles",
         [] {
             std::string rows;
             for (size_t i = 0; i < 8; ++i) rows += (i ? "," : "") + pageModelTitledPictures(100, 3 + i * 9, 40, i * 100);
             return pageModelTable(rows);
         }(),
         false},
        {"a binary tree of linear layouts 10 deep",
         [] {
             size_t leaf = 0;
             return pageModelTable(R"({"QDTableRow": {"_layout": )" + pageModelTree(10, leaf) + "}}");
         }(),
         false},
        // A font of a face and size not met before costs about a millisecond to make, whatever its
        // text: 2,400 one-character labels each in a size of its own are refused, in a dozen sizes
        // (some bold, some written otherwise) they are let in.
        {"2,400 one-character labels, each in a font size of its own",
         pageModelFontRows(400, 6, [](size_t i) { return std::to_string(10 + double(i) / 100); }), true},
        {"2,400 one-character labels in 12 font sizes",
         pageModelFontRows(400, 6,
                           [](size_t i) {
                               const size_t size = 10 + i % 6;
                               return i % 12 < 6 ? std::to_string(size) : "bold_" + std::to_string(size) + ".0";
                           }),
         false},
        {"100 labels and picture titles, each in a font size of its own (half of them in styles)",
         [] {
             std::string rows;
             for (size_t i = 0; i < 100; ++i)
                 rows += std::string(i ? "," : "") + (i % 2 ? R"({"QDMultiImageButtonsRow": {"_titleFont": ")" +
                                                                  std::to_string(20 + i) + R"(", "_imageURLs": ["bundle://a.png"]}})"
                                                            : R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)"
                                                              R"({"QDViewItem": {"_viewClass": "UILabel", "style": {"font": ")" +
                                                                  std::to_string(20 + i) + R"("}, "text": "价"}}]}}}})");
             return pageModelTable(rows);
         }(),
         true},
        // A text that shrinks its one line to fit makes a font of each size it tries: a label of
        // 1,500 points allowed down to 1 tries about a dozen, so 8 of them are refused, 4 let in,
        // whether the style or the label names the font.
        {"8 labels of 1,500 points shrinking to 1", pageModelShrinkingLabelRows(8, true), true},
        {"8 labels of 1,500 points whose styles shrink to 1", pageModelShrinkingLabelRows(8, false), true},
        {"4 labels of 1,500 points shrinking to 1", pageModelShrinkingLabelRows(4, true), false},
        {"40 labels of 14 points shrinking to 10", pageModelShrinkingLabelRows(40, true, "14", 10), false},
        // A line count is read as the style's integer property reads it: one that reads as one
        // line there shrinks, however it is written, and one beyond the property's range (which
        // its conversion would wrap to 1) is unreadable.
        {"80 labels shrinking from 1,500 points, 4294967297 lines",
         pageModelShrinkingLabelRows(80, true, "1500", 1, "4294967297"), true},
        {"a label shrinking from 1,500 points, 4294967297 lines",
         pageModelShrinkingLabelRows(1, true, "1500", 1, "4294967297"), true},
        {"a label shrinking from 1,500 points, -4294967295 lines",
         pageModelShrinkingLabelRows(1, true, "1500", 1, "-4294967295"), true},
        {"8 labels shrinking from 1,500 points, lines written \"1e5\"",
         pageModelShrinkingLabelRows(8, true, "1500", 1, R"("1e5")"), true},
        {"8 labels of 1,500 points, 2 lines", pageModelShrinkingLabelRows(8, true, "1500", 1, "2"), false},
        {"a picture row of -1 pictures a line", pageModelPictureRow(R"("_rowItemCount": -1, "_imageURLs": [)" + picture + "]"),
         true},
        {"a picture row of 4294967299 title lines",
         pageModelPictureRow(R"("_titleNumberOfLines": 4294967299, "_imageURLs": [)" + picture + "]"), true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/limits" + std::to_string(index++);
        serveText(path, c.document);
        auto model = QDPageModel::initWithPageURLPageExpirationAge(server.url(path), 21600);
        auto delegate = watch(model);
        ASSERT_TRUE(loadModel(model, delegate));
        EXPECT_EQ(delegate->lastDomain(), c.refused ? "QDPageError" : "");
        EXPECT_EQ(model->page() == nullptr, c.refused);
    }
}
