// The shop search results: the paging model against the loopback gateway, its rows and
// empty view on a real table screen, the shop row's look, and the way back and click
// records of the search split screens' icon columns.
#include "SearchScreenTestSupport.h"

#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/Search/QDItemSearchSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDShopListSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopListViewController.h"
#include "Libraries/QDXScreens/Search/QDXItemSearchIconViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopListDataSource.h"
#include "Libraries/QDXScreens/Search/QDXShopListIconViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchItem.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchItemCell.h"
#include "Libraries/QDXScreens/Search/QDXShopSearchModel.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace search_test;

namespace {

constexpr const char* kShopSearchMethod = "com.quenda.search.api.getShopList";

// Fields left at their defaults give a plain shop with a location and no picture. shopType "1" is
// what the row test uses for a mall shop.
struct ShopSearchTestShop {
    std::string id, title = "小店", shopType = "0", location = "浙江 杭州", rateSum = "7", picture;
};

// uid and nick are derived from id as "u" plus id and "掌柜" plus id. Every shop gets the same main
// business text, and rateSum stays a string.
std::string shopSearchTestShopJSON(const ShopSearchTestShop& s) {
    std::string json = R"({"id":")" + s.id + R"(","uid":"u)" + s.id + R"(","nick":"掌柜)" + s.id + R"(","title":")" +
                       s.title + R"(","pureKeyBiz":"女装","shopType":")" + s.shopType + R"(","rateSum":")" + s.rateSum +
                       "\"";
    // Location and picture are added only when non-empty, so an empty location yields a shop
    // without that field.
    if (!s.location.empty()) json += R"(,"location":")" + s.location + "\"";
    if (!s.picture.empty()) json += R"(,"pic_path":")" + s.picture + "\"";
    return json + "}";
}

// A page of count shops numbered from first, announcing the total.
std::string shopSearchPage(size_t first, size_t count, size_t total) {
    std::string list;
    for (size_t i = first; i < first + count; ++i)
        list += (i > first ? "," : "") + shopSearchTestShopJSON({.id = std::to_string(i)});
    return gatewayAnswer(R"({"num":")" + std::to_string(total) + R"(","list":[)" + list + "]}");
}

// The main screen as the search columns find it: its toolbar by name.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
public:
    // Exposed by name through the registration further down.
    std::shared_ptr<QDToolbarController> toolbar;
    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
};

// A split screen of the tests around a search icon column.
template <class Column>
class ShopSearchTestSplit : public QDIconSplitViewController {
public:
    // Builds the column once, with four gray 40 by 40 placeholder icons, and returns the same
    // column on later calls.
    std::shared_ptr<QDIconTableViewController> iconMasterController() override {
        if (!iconMasterController_) {
            QDIconTableViewController::Items icons;
            for (int i = 0; i < 4; ++i)
                icons.push_back(QDIconTableItem::itemWithIconImage(UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
                    nullptr, UIColor::colorWithWhiteAlpha(0.5, 1), CGSizeMake(40, 40))));
            iconMasterController_ = Column::initWithItems(std::move(icons));
        }
        return iconMasterController_;
    }
};

// Tells the styles the stack shows its screens with.
class ShopSearch : public SearchScreenTest {
protected:
    // Queues the pages for the shop search method and returns a new model that has not loaded
    // anything yet, with the shared events object as its delegate.
    std::shared_ptr<QDXShopSearchModel> loadedModel(const std::vector<std::string>& pages) {
        serveInTurn(kShopSearchMethod, pages);
        auto model = std::make_shared<QDXShopSearchModel>();
        model->addDelegate(events);
        return model;
    }
    // Asks for the model's next page with the default cache policy and waits until its request is
    // no longer running.
    bool loadPage(const std::shared_ptr<QDXShopSearchModel>& model) {
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, true); },
                    [&] { return !model->searchRequest()->isRunning(); });
    }
    // Gathers each shop search's query items and adds type, pageSize, currentPage and q from its
    // JSON "data" under "data."-prefixed keys. Keys whose value is not a string are left out, so
    // at() throws for them in the tests.
    std::vector<std::map<std::string, std::string>> sentShopSearches() {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& request : server.requests())
            if (request.queryItem("api") == kShopSearchMethod) {
                auto items = request.queryItems();
                Value data = json(items["data"]);
                for (const char* key : {"type", "pageSize", "currentPage", "q"})
                    if (data[key].isString()) items[std::string("data.") + key] = data[key].stringValue();
                out.push_back(std::move(items));
            }
        return out;
    }
};

// The search stack in the main toolbar, with the content shown before the search.
class ShopSearchColumns : public ShopSearch {
protected:
    std::shared_ptr<QDXMainViewController> mainScreen = std::make_shared<QDXMainViewController>();
    std::shared_ptr<UIViewController> before = std::make_shared<UIViewController>();
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<TransitionStyleRecorder> stackDelegate = std::make_shared<TransitionStyleRecorder>();

    // The main screen's toolbar becomes both the orientation root and the window root. The helper
    // is given the main screen so the columns can find the toolbar.
    void SetUp() override {
        ShopSearch::SetUp();
        mainScreen->toolbar = std::make_shared<QDToolbarController>();
        QDXVozContainerHelper::setMainViewController(mainScreen);
        QDOrientation::setRootViewController(mainScreen->toolbar);
        window->setRootViewController(mainScreen->toolbar);
        window->layoutIfNeeded();
        // Clicks of the item search split are filed under its page name.
        QDUserTrack::registerClassNameToPageMap(
            Value::dictionary({{"QDItemSearchSplitViewController", Value("SearchItemList")}}));
    }
    void TearDown() override {
        QDXVozContainerHelper::setMainViewController(nullptr);
        QDOrientation::setRootViewController(nullptr);
        ShopSearch::TearDown();
    }

    // The split screen at the root of a search stack shown as the toolbar's content: the
    // item search's own around its column, a split of the tests around the shop column.
    template <class Column>
    std::shared_ptr<Column> showSearch() {
        std::shared_ptr<QDIconSplitViewController> split;
        // The item search column is built by its own split screen; any other column is wrapped in
        // the test split.
        if constexpr (std::is_same_v<Column, QDXItemSearchIconViewController>) split = QDItemSearchSplitViewController::init();
        else split = QDIconSplitViewController::init<ShopSearchTestSplit<Column>>();
        auto column = std::dynamic_pointer_cast<Column>(split->iconMasterController());
        // The content the toolbar showed before the search, which a back at the root should bring
        // back.
        column->setPreContentViewController(before);
        stack = QDNavigationController::initWithRootViewController(split);
        stack->setDelegate(stackDelegate);
        // The stack replaces the toolbar's content without a transition, so nothing is animating
        // when the test starts.
        mainScreen->toolbar->setContentViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
        window->layoutIfNeeded();
        advance(1);
        return column;
    }

    // Goes back and lets the transition end; answers how the new content's view came in
    // (its place a little into the transition).
    CGPoint backToBefore(const std::function<void()>& back) {
        // The position is sampled a tenth into the transition, from the presentation layer, and
        // only then is the transition let finish.
        back();
        advance(0.1);
        const CGPoint early = before->view()->layer()->presentationLayer()->frame().origin;
        advance(1);
        return early;
    }

    // Clicks of the item search column recorded on the split screen around it.
    static constexpr const char* kShopSearchSplitPage = "Page_SearchItemList";
    // Counts records with at least five fields, 2101 in the fourth field, the item search page in
    // the third and the given name in the fifth.
    size_t clicksNamed(const std::string& name) {
        size_t count = 0;
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101" && f[2] == kShopSearchSplitPage && f[4] == name) ++count;
        }
        return count;
    }
};

}  // namespace

QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.readonlyProperty("toolbarController", &QDXMainViewController::toolbarController);
}

TEST_F(ShopSearch, PagesAreAskedUntilTheAnnouncedTotalIsLoaded) {
    const struct {
        size_t total;
        std::vector<size_t> pageSizes;
    } cases[] = {{15, {10, 5}}, {10, {10}}, {3, {3}}, {0, {0}}};
    for (const auto& c : cases) {
        std::vector<std::string> pages;
        size_t first = 0;
        for (size_t n : c.pageSizes) {
            pages.push_back(shopSearchPage(first, n, c.total));
            first += n;
        }
        // Cleared so each case counts only its own requests.
        server.clearRequests();
        auto model = loadedModel(pages);
        auto& request = model->searchRequest();
        // currentPage is the page to be asked next, so it starts at 1.
        EXPECT_EQ(model->currentPage(), 1u);
        request->setQ(std::string("女装"));
        for (size_t page = 1; page <= c.pageSizes.size(); ++page) {
            // Nothing is known before the first answer.
            EXPECT_EQ(model->hasNextPage(), page > 1) << c.total << " before page " << page;
            ASSERT_TRUE(loadPage(model)) << c.total;
            EXPECT_EQ(model->totalCount(), int32_t(c.total));
            // Each answer moves the page on by one. For example, total 15 goes 1, 2, 3 and ends
            // with all 15 shops.
            EXPECT_EQ(model->currentPage(), page + 1);
        }
        // Loading stops exactly at the total: one page for 10, 3 or 0 shops, and two pages for 15.
        EXPECT_FALSE(model->hasNextPage()) << c.total << ": all loaded";
        EXPECT_EQ(model->shopList().size(), c.total);
        const auto sent = sentShopSearches();
        ASSERT_EQ(sent.size(), c.pageSizes.size());
        for (size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].at("v"), "1.0");
            EXPECT_EQ(sent[i].at("data.type"), "all");
            // Every request asks for pages of 10, whatever the total.
            EXPECT_EQ(sent[i].at("data.pageSize"), "10");
            EXPECT_EQ(sent[i].at("data.currentPage"), std::to_string(i + 1));
            EXPECT_EQ(sent[i].at("data.q"), "女装");
        }
    }
}

TEST_F(ShopSearch, ResetAsksTheFirstPageAgainWithTheSameQuery) {
    // Only the first queued page is used before the reset.
    auto model = loadedModel({shopSearchPage(0, 10, 15), shopSearchPage(10, 5, 15), shopSearchPage(0, 10, 12)});
    model->searchRequest()->setQ(std::string("鞋"));
    ASSERT_TRUE(loadPage(model));
    model->reset();
    EXPECT_TRUE(model->shopList().empty());
    EXPECT_EQ(model->currentPage(), 1u);
    // reset() empties the list and returns to page 1 but keeps the old total.
    EXPECT_EQ(model->totalCount(), 15) << "kept until the next answer";
    // The first page is asked again, and totalCount becoming 12 shows that this answer is the one
    // it got.
    serveInTurn(kShopSearchMethod, {shopSearchPage(0, 10, 12)});
    ASSERT_TRUE(loadPage(model));
    const auto sent = sentShopSearches();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].at("data.currentPage"), "1");
    EXPECT_EQ(sent[1].at("data.q"), "鞋");
    EXPECT_EQ(model->totalCount(), 12);
    EXPECT_EQ(model->shopList().size(), 10u);

    // A failed page changes nothing: the same page is asked again.
    serveInTurn(kShopSearchMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    ASSERT_TRUE(loadPage(model));
    EXPECT_EQ(model->currentPage(), 2u);
    EXPECT_EQ(model->shopList().size(), 10u);
    serveInTurn(kShopSearchMethod, {shopSearchPage(10, 2, 12)});
    ASSERT_TRUE(loadPage(model));
    // The retry asks for page 2 again. That second page brings 10 plus 2, reaching the total of
    // 12, so loading is complete.
    EXPECT_EQ(sentShopSearches().back().at("data.currentPage"), "2");
    EXPECT_FALSE(model->hasNextPage());
}

TEST_F(ShopSearch, RowsEndWithTheLoadingRowWhileShopsAreMissing) {
    for (size_t total : {15u, 10u}) {
        auto model = loadedModel({shopSearchPage(0, 10, total), shopSearchPage(10, 5, total)});
        auto source = std::make_shared<QDXShopListDataSource>();
        source->setModel(model);
        auto screen = showLoaded(source);
        ASSERT_TRUE(screen);
        const auto& rows = source->items();
        // Total 15 with 10 loaded gives 10 shop rows plus the loading row. Total 10 gives no
        // loading row.
        ASSERT_EQ(rows.size(), total > 10 ? 11u : 10u) << total;
        auto first = std::dynamic_pointer_cast<QDXShopSearchItem>(rows.front());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->shopId(), std::optional<std::string>("0"));
        EXPECT_EQ(first->sellerId(), std::optional<std::string>("u0"));
        EXPECT_EQ(first->sellerCredit(), 7);
        // 160, the same as the row height checked in the row test.
        EXPECT_EQ(first->imageSize(), 160);
        EXPECT_EQ(source->tableViewCellClassForObject(nullptr, rows.front())->name, "QDXShopSearchItemCell");
        if (total > 10) {
            auto more = std::dynamic_pointer_cast<TableMoreButton>(rows.back());
            ASSERT_TRUE(more);
            EXPECT_EQ(more->text(), "正在加载");
            EXPECT_EQ(source->tableViewCellClassForObject(nullptr, rows.back())->name, "LoadingPromptTableViewCell");
            // The loading row in view asks the second page.
            screen->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(
                NSIndexPath::indexPathForRowInSection(10, 0), UITableViewScrollPositionBottom, false);
            screen->tableView()->layoutIfNeeded();
            ASSERT_TRUE(runUntil([&] { return model->currentPage() == 3 && !model->isLoading(); }));
            settle(screen);
            // All 15 shops are in the rows and the loading row is gone.
            EXPECT_EQ(source->items().size(), 15u);
        }
    }
}

TEST_F(ShopSearch, AnEmptyResultShowsTheSmile) {
    auto model = loadedModel({shopSearchPage(0, 0, 0)});
    auto source = std::make_shared<QDXShopListDataSource>();
    source->setModel(model);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto empty = std::dynamic_pointer_cast<QDErrorView>(screen->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "没有找到符合的店铺");
    // The empty view's image is the very cached image for the bundled smile picture.
    EXPECT_EQ(empty->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://image_smile.png"));
}

TEST_F(ShopSearch, AShopRowShowsCreditOrMallMarkAndItsTexts) {
    // The picture is served by the test server, so its fetch can be seen in the recorded paths.
    const std::string picture = server.origin() + "/pic/shop.jpg";
    std::string list = shopSearchTestShopJSON({.id = "1", .title = "旗舰店", .shopType = "1", .picture = picture}) + "," +
                       shopSearchTestShopJSON({.id = "2", .title = "小铺", .location = "", .rateSum = "8"});
    auto model = loadedModel({gatewayAnswer(R"({"num":"2","list":[)" + list + "]}")});
    auto source = std::make_shared<QDXShopListDataSource>();
    source->setModel(model);
    // Landscape is set before the screen appears, and again at the end for the saved picture.
    setOrientation(UIInterfaceOrientationLandscapeLeft);
    auto screen = showLoaded(source);
    ASSERT_TRUE(screen);
    auto cellAt = [&](int64_t row) {
        return std::dynamic_pointer_cast<QDXShopSearchItemCell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
    };
    auto mall = cellAt(0), plain = cellAt(1);
    ASSERT_TRUE(mall && plain);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)).size.height, 160);

    const struct {
        std::shared_ptr<QDXShopSearchItemCell> cell;
        const char *title, *seller, *location;
        bool mallShop;
    } cases[] = {
        {mall, "旗舰店", "掌柜:掌柜1", "所在地:浙江 杭州", true},
        {plain, "小铺", "掌柜:掌柜2", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell->titleLabel()->text(), c.title);
        EXPECT_EQ(c.cell->keyBizLabel()->text(), "主营宝贝:女装");
        EXPECT_EQ(c.cell->sellerLabel()->text(), c.seller);
        EXPECT_EQ(c.cell->locationLabel()->text(), c.location);
        // A mall shop shows the mall mark instead of the credit view. Both sit at the same place,
        // (170, 78).
        EXPECT_EQ(c.cell->mallIconView()->isHidden(), !c.mallShop) << c.title;
        EXPECT_EQ(c.cell->creditView()->isHidden(), c.mallShop) << c.title;
        EXPECT_EQ(c.cell->creditView()->frame().origin, CGPointMake(170, 78));
        EXPECT_EQ(c.cell->mallIconView()->frame(), CGRectMake(170, 78, 16, 16));
    }
    EXPECT_EQ(plain->creditView()->subviews().size(), 3u) << "level 8: three icons of the second tier";
    // The picture URL gets "_160x160.jpg" appended, and the server receives that same path.
    EXPECT_EQ(mall->pictureView()->urlPath(), picture + "_160x160.jpg");
    ASSERT_TRUE(runUntil([&] { return mall->pictureView()->isLoaded(); }));
    {
        // picturePaths is read under the mutex that guards it.
        std::lock_guard<std::mutex> lock(pictureMutex);
        EXPECT_EQ(picturePaths.front(), "/pic/shop.jpg_160x160.jpg");
    }

    // The right-hand labels keep 20 points from the edge at each orientation's widths.
    const struct {
        UIInterfaceOrientation orientation;
        double title, keyBiz, right;
    } widths[] = {{UIInterfaceOrientationLandscapeLeft, 320, 260, 400}, {UIInterfaceOrientationPortrait, 240, 240, 240}};
    for (const auto& w : widths) {
        setOrientation(w.orientation);
        auto cell = cellAt(0);
        // The cell is laid out again after the orientation change, so its frames follow the new
        // content width.
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
        const double contentWidth = cell->contentView()->bounds().size.width;
        EXPECT_EQ(cell->titleLabel()->frame().size.width, w.title);
        EXPECT_EQ(cell->keyBizLabel()->frame().size.width, w.keyBiz);
        EXPECT_EQ(cell->sellerLabel()->frame(), CGRectMake(contentWidth - w.right - 20, 15, w.right, 24));
        EXPECT_EQ(cell->locationLabel()->frame(), CGRectMake(contentWidth - w.right - 20, 39, w.right, 24));
    }
    setOrientation(UIInterfaceOrientationLandscapeLeft);
    saveLook(screen, "ShopSearch_rows", false);
}

TEST_F(ShopSearchColumns, BackAtTheRootReturnsTheToolbarToTheContentBefore) {
    const struct {
        bool itemSearch;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        std::function<void()> back;
        if (c.itemSearch) {
            auto column = showSearch<QDXItemSearchIconViewController>();
            back = [column] { column->backButtonClicked(nullptr); };
        } else {
            auto column = showSearch<QDXShopListIconViewController>();
            // The shop column's back handler is reached by its selector name.
            back = [column] { column->performSelector("backButtonClicked:", {}); };
        }
        const CGPoint early = backToBefore(back);
        EXPECT_EQ(mainScreen->toolbar->contentViewController(), before) << c.itemSearch;
        // Early in the transition the earlier content is above its final place, and it ends at the
        // origin.
        EXPECT_EQ(early.x, 0) << "slides down: it comes from above";
        EXPECT_LT(early.y, 0);
        EXPECT_EQ(before->view()->frame().origin, CGPointMake(0, 0));
        // Going back at the root swaps the toolbar content and does not pop the stack.
        EXPECT_TRUE(stackDelegate->styles.empty()) << "no pop";
    }
    // Across both cases only one back click is recorded, because only the item search column
    // records it.
    EXPECT_EQ(clicksNamed(QDXItemSearchIconViewController::kBackClickName), 1u) << "only the item search records";
}

TEST_F(ShopSearchColumns, BackInADeeperStackPopsItsTopScreen) {
    auto column = showSearch<QDXItemSearchIconViewController>();
    auto pushed = std::make_shared<UIViewController>();
    // A pushed screen makes the stack two deep, so back pops it.
    stack->pushViewControllerWithTransitionStyle(pushed, QDTransitionStyleSlideLeft);
    advance(1);
    stackDelegate->styles.clear();
    column->backButtonClicked(nullptr);
    advance(1);
    EXPECT_EQ(stackDelegate->styles, std::vector<QDTransitionStyle>{QDTransitionStyleSlideRight});
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    // The toolbar keeps the stack as its content.
    EXPECT_EQ(mainScreen->toolbar->contentViewController(), stack);
    EXPECT_EQ(clicksNamed(QDXItemSearchIconViewController::kBackClickName), 1u);

    // Without a main screen the root stays as it is.
    QDXVozContainerHelper::setMainViewController(nullptr);
    column->backButtonClicked(nullptr);
    advance(1);
    EXPECT_EQ(mainScreen->toolbar->contentViewController(), stack);
}

TEST_F(ShopSearchColumns, TappedIconsAreRecordedOnTheSplitScreen) {
    auto column = showSearch<QDXItemSearchIconViewController>();
    const char* names[] = {QDXItemSearchIconViewController::kCategoryClickName,
                           QDXItemSearchIconViewController::kLocationClickName,
                           QDXItemSearchIconViewController::kFilterClickName};
    // The first three icon rows correspond, in order, to the category, location and filter clicks.
    for (int64_t row = 0; row < 3; ++row) {
        auto cell = column->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        advance(1);
    }
    for (const char* name : names) EXPECT_EQ(clicksNamed(name), 1u) << name;
    size_t all = 0;
    for (const auto& record : trackedRecords(home.path())) {
        auto f = trace_test::fields(record);
        if (f.size() >= 5 && f[3] == "2101") ++all;
    }
    // No other clicks are recorded besides those three.
    EXPECT_EQ(all, 3u) << "one click per tap";
}

TEST_F(ShopSearchColumns, TheShopSearchsBackActionAtTheRootReturnsToTheContentBefore) {
    serveInTurn(kShopSearchMethod, {shopSearchPage(0, 3, 3)});
    auto split = QDShopListSplitViewController::init();
    // The keyword is set before the stack exists, as the main screen does.
    split->setKeyword(std::string("茶"));
    // The split screen itself keeps the content to return to.
    split->setPreContentViewController(before);
    EXPECT_EQ(split->preContentViewController(), before);
    stack = QDNavigationController::initWithRootViewController(split);
    stack->setDelegate(stackDelegate);
    mainScreen->toolbar->setContentViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
    window->layoutIfNeeded();
    advance(1);
    auto model = split->shopListViewController()->shopSearchModel();
    // Waits until all three shops are loaded and the request is done, so the table exists and the
    // swipe can attach.
    ASSERT_TRUE(runUntil([&] { return model->shopList().size() == 3 && !model->searchRequest()->isRunning(); }));
    advance(1);
    window->layoutIfNeeded();
    // The split screen's back swipe recognizer is attached to the results table.
    ASSERT_TRUE(split->backSwipe());
    EXPECT_EQ(split->backSwipe()->view(), split->shopListViewController()->tableView());
    const CGPoint early = backToBefore([&] {
        // The back action is invoked by its selector name.
        split->performSelector("backAction:", {});
    });
    EXPECT_EQ(mainScreen->toolbar->contentViewController(), before);

    // The swipe to the right on the results does the same, beside the stack's own swipe.
    mainScreen->toolbar->setContentViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
    window->layoutIfNeeded();
    advance(1);
    // A 200-point swipe to the right on the results goes back the same way as the back action.
    ASSERT_TRUE(UITouchInjector::swipe(split->shopListViewController()->tableView(), CGSizeMake(200, 0)));
    advance(1);
    EXPECT_EQ(mainScreen->toolbar->contentViewController(), before);
    // Checked on the position sampled during the first back.
    EXPECT_EQ(early.x, 0) << "slides down: it comes from above";
    EXPECT_LT(early.y, 0);
    EXPECT_TRUE(stackDelegate->styles.empty()) << "no pop";
}
