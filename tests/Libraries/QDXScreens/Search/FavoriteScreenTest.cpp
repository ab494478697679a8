// The favourites screen on a navigation stack against the loopback gateway: paging with
// the loading row, the item and shop rows, deleting in edit mode (queued deletions, a
// failed one brought back), the overlays and edit mode, the badge notification, opening
// an entry and coming back to its row.
#include "Libraries/QDSDK/Classes/Models/QDUserCredit.h"
#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDataSource.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDeleteItemModel.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXFavoriteCell.h"
#include "Libraries/QDXScreens/Search/QDXFavoriteViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopViewController.h"
#include "Libraries/QDXScreens/Search/QDXFavoriteDelegate.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SearchScreenTestSupport.h"
#include "Support/QDUI/ItemDetailHomeStandIn.h"

using namespace search_test;

namespace {

// The gateway method names carried in the "api" query item. sent() filters requests by these
// names.
constexpr const char* kFavListMethod = "com.quenda.favorite.api.getCollects";
constexpr const char* kFavDeleteMethod = "com.quenda.favorite.api.deleteCollect";

class FavoritesScreen : public SearchScreenTest {
protected:
    // fav and stack are held by the fixture so TearDown can release them in a set order.
    std::shared_ptr<QDXFavoriteViewController> fav;
    std::shared_ptr<QDNavigationController> stack;
    // Records the transition style the navigation controller reports for each push, in order.
    std::shared_ptr<TransitionStyleRecorder> styles = std::make_shared<TransitionStyleRecorder>();

    // Every test starts logged in, so the list requests go out with a session.
    void SetUp() override {
        SearchScreenTest::SetUp();
        logIn();
    }
    // Clears the orientation root first, then drops the screen and its stack, and only then runs
    // the base teardown.
    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        fav.reset();
        stack.reset();
        SearchScreenTest::TearDown();
    }

    // A page of count entries numbered from first; shops when type is "0".
    std::string page(size_t first, size_t count, const std::string& type = "1") {
        // Each entry numbered n gets the price "9." + n (entry 0 gives "9.0"), a picture path on
        // the loopback server, the owner nick with n appended, and the owner id "70" + n (entry 1
        // gives "701"). sellerSum is 300. The total is always "99", so the entry count alone
        // decides whether a page is short.
        std::string entries;
        for (size_t i = 0; i < count; ++i) {
            const std::string n = std::to_string(first + i);
            entries += (i ? "," : "") + std::string(R"({"collectInfoId":"c)") + n + R"(","itemNumId":")" + n +
                       R"(","itemType":")" + type + R"(","title":"收藏)" + n + R"(","price":"9.)" + n +
                       R"(","pic_url":")" + server.url("/pic/p" + n) + R"(","ownernick":"店主)" + n +
                       R"(","ownerNumid":"70)" + n + R"(","sellerSum":"300"})";
        }
        return gatewayAnswer(R"({"total_results":"99","collects":[)" + entries + "]}");
    }

    // Builds the controller by class name through its init selector, then puts it in a navigation
    // stack that becomes both the orientation root and the window's root. It lays out and waits
    // for the first list load.
    void open(int64_t type = 1) {
        // As the main screen makes it: by name.
        Value args[] = {Value(type)};
        // The favourite type goes in as an int64 Value. If the created object is not a
        // QDXFavoriteViewController, the cast yields null and the ASSERT stops the test.
        fav = std::dynamic_pointer_cast<QDXFavoriteViewController>(NSObjectCreateByNameWithInitializer(
            "QDXFavoriteViewController", "initWithFavoriteType:", args, UIViewController::staticClass()));
        ASSERT_TRUE(fav);
        stack = QDNavigationController::initWithRootViewController(fav);
        stack->setDelegate(styles);
        QDOrientation::setRootViewController(stack);
        window->setRootViewController(stack);
        window->layoutIfNeeded();
        loaded();
    }
    // Waits for the list's load to end and lets the screen settle.
    void loaded() {
        // Waits on the list model that the screen's data source holds: it must have loaded once
        // and not be loading again.
        auto model = fav->favDataSource()->favListModel();
        runUntil([&] { return model->isLoaded() && !model->isLoading(); });
        idle();
    }
    // Lets the requests end and the screen settle.
    void idle() {
        // Waits until no HTTP transfer is active, advances the clock by one step, drains the main
        // loop, and lays out the window. The table is laid out too, but only once the view exists.
        runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        advance(1);
        main->runUntilIdle();
        window->layoutIfNeeded();
        if (fav && fav->isViewLoaded()) fav->tableView()->layoutIfNeeded();
    }
    // Decodes the "data" query item of every request whose api matches, in the order the server
    // received them.
    std::vector<Value> sent(const std::string& method) {
        std::vector<Value> out;
        for (const auto& r : server.requests())
            if (r.queryItem("api") == method) out.push_back(json(r.queryItem("data")));
        return out;
    }
    // Counts the rows of section 0, which includes the loading row when one is shown.
    int64_t rows() { return fav->tableView()->numberOfRowsInSection(0); }
    std::shared_ptr<UITableViewCell> cell(int64_t row) {
        return fav->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
    }
    // Scrolls without animation and then lays out and drains the loop, so any work started by the
    // row's display (such as asking for the next page) gets going.
    void showRow(int64_t row) {
        fav->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, row), UITableViewScrollPositionBottom,
                                                                         false);
        fav->tableView()->layoutIfNeeded();
        main->runUntilIdle();
    }
    // Deletes a row as the user does in edit mode: the minus control, then the delete button.
    void deleteRow(int64_t row) {
        // Each control is asserted before it is tapped. The layout between the two taps is what
        // brings up the delete confirmation button.
        auto c = cell(row);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->editingControl());
        ASSERT_TRUE(UITouchInjector::tap(c->editingControl()));
        main->runUntilIdle();
        fav->tableView()->layoutIfNeeded();
        ASSERT_TRUE(c->deleteConfirmationButton());
        ASSERT_TRUE(UITouchInjector::tap(c->deleteConfirmationButton()));
        main->runUntilIdle();
        fav->tableView()->layoutIfNeeded();
    }
    // Saves a picture of the screen drawn with the real fonts.
    void saveFavLook(const std::string& name) {
        // Switches to the real font measurer, marks the whole view tree for layout, reloads, and
        // saves the picture. It then restores the fixed-metric measurer and lays out again, so
        // later checks measure with the same metrics as before.
        TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
        relayOutFav(*fav->view());
        fav->tableView()->reloadData();
        idle();
        RenderedView(*fav->view()).save(name);
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        relayOutFav(*fav->view());
        fav->tableView()->reloadData();
        idle();
    }
    // Marks every view in the subtree as needing layout, so the next layout pass measures text
    // again with the current measurer.
    static void relayOutFav(UIView& view) {
        view.setNeedsLayout();
        for (const auto& sub : view.subviews()) relayOutFav(*sub);
    }
    std::string entryTitle(int64_t row) {
        // Returns an empty string when the row is not a favourite cell, such as the loading row.
        auto c = std::dynamic_pointer_cast<QDXFavoriteCell>(cell(row));
        return c ? c->titleLabel()->text() : std::string();
    }
};

}  // namespace

// With 21 entries, a full page, a loading row follows at index 21; 5 entries bring none. Showing
// row 21 asks for page 2. It is held so the loading cell can be seen first, and its 3 entries end
// the list at 24 rows.
TEST_F(FavoritesScreen, PagesOfTwentyOneShowTheLoadingRowWhoseDisplayAsksTheNextPage) {
    struct Case {
        size_t first;
        bool loadingRow;
    };
    for (const Case& c : {Case{21, true}, Case{5, false}}) {
        SCOPED_TRACE(c.first);
        // Clearing the requests lets sent() count from 0 in each pass of the loop.
        server.clearRequests();
        serveInTurn(kFavListMethod, {page(0, c.first)});
        open();
        auto asked = sent(kFavListMethod);
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0]["pageSize"].stringValue(), "21");
        EXPECT_EQ(asked[0]["page"].stringValue(), "1");
        EXPECT_EQ(asked[0]["type"].stringValue(), "1");
        EXPECT_EQ(rows(), int64_t(c.first) + (c.loadingRow ? 1 : 0));
        if (c.loadingRow) {
            // The held answer keeps page 2 pending while the loading cell is on screen.
            auto next = serveHeld(kFavListMethod, page(21, 3));
            showRow(21);
            ASSERT_TRUE(cell(21));
            EXPECT_TRUE(std::dynamic_pointer_cast<LoadingPromptTableViewCell>(cell(21))) << cell(21)->className();
            next->open();
            loaded();
            asked = sent(kFavListMethod);
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[1]["page"].stringValue(), "2");
            EXPECT_EQ(rows(), 24) << "a short page ends the list";
        } else {
            EXPECT_EQ(sent(kFavListMethod).size(), 1u);
        }
        // The window drops the screen before the next pass opens a new one.
        window->setRootViewController(nullptr);
        idle();
    }
}

TEST_F(FavoritesScreen, ItemAndShopRows) {
    serveInTurn(kFavListMethod, {page(0, 2)});
    open(1);
    // Type 1 reports "item_favorite" for user tracking, and type 0 below reports "shop_favorite".
    EXPECT_EQ(fav->dataForUserTrack(), Value(Dictionary{{"favorite_type", Value("item_favorite")}}));
    auto item = std::dynamic_pointer_cast<QDXFavoriteCell>(cell(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(fav->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 160);
    EXPECT_EQ(item->titleLabel()->text(), "收藏0");
    // The price "9.0" from entry 0 is shown with a currency sign in front.
    EXPECT_EQ(item->moreLabel()->text(), "￥9.0");
    // The picture is asked for with "_100x100.jpg" appended to the entry's pic_url.
    EXPECT_EQ(item->imageView()->urlPath(), server.url("/pic/p0") + "_100x100.jpg");
    RenderedView items(*fav->view());
    const CGRect price = item->moreLabel()->convertRectToView(item->moreLabel()->bounds(), fav->view().get());
    // Pixels differing from orange by more than 60 are counted. More than none but fewer than the
    // label's area means the label holds both orange ink and other pixels.
    EXPECT_GT(items.countDiffering(price, CGPixel{255, 71, 4, 255}, 60), 0);
    EXPECT_LT(items.countDiffering(price, CGPixel{255, 71, 4, 255}, 60),
              int(price.size.width * price.size.height)) << "the price is drawn in orange";
    saveFavLook("Favorites_items");
    window->setRootViewController(nullptr);
    idle();

    serveInTurn(kFavListMethod, {page(0, 2, "0")});
    open(0);
    EXPECT_EQ(fav->dataForUserTrack(), Value(Dictionary{{"favorite_type", Value("shop_favorite")}}));
    auto shop = std::dynamic_pointer_cast<QDXFavoriteCell>(cell(1));
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->titleLabel()->text(), "收藏1");
    EXPECT_EQ(shop->moreLabel()->text(), "店主1");
    const CGRect title = shop->titleLabel()->frame();
    EXPECT_FALSE(shop->shopCredit()->isHidden());
    // The credit view sits 15 points right of the title's end and 3 points below its top.
    EXPECT_EQ(shop->shopCredit()->frame().origin, CGPointMake(title.origin.x + title.size.width + 15, title.origin.y + 3));
    EXPECT_EQ(int64_t(shop->shopCredit()->subviews().size()),
              (QDUserCredit::gradeOfScore(300) - 1) % 5 + 1);
    saveFavLook("Favorites_shops");
}

TEST_F(FavoritesScreen, HeaderEmptyStateAndEditMode) {
    // An answer with no entries makes the screen show its QDErrorView with a title, a subtitle and
    // a picture, and turns off the edit button.
    serveInTurn(kFavListMethod, {gatewayAnswer(R"({"total_results":"0","collects":[]})")});
    open(0);
    auto empty = std::dynamic_pointer_cast<QDErrorView>(fav->emptyView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), "没有店铺");
    EXPECT_EQ(empty->subtitleLabel()->text(), "您的收藏夹还是空的，先去随便逛逛吧");
    EXPECT_TRUE(empty->imageView()->image());
    EXPECT_FALSE(fav->editButton()->isEnabled());
    saveFavLook("Favorites_empty");
    window->setRootViewController(nullptr);
    idle();

    // A list in edit mode: the loading overlay of a reload ends edit mode.
    serveInTurn(kFavListMethod, {page(0, 3)});
    // The table starts 64 points down and fills the rest of the view's height.
    open(1);
    EXPECT_EQ(fav->tableView()->frame().origin.y, 64);
    EXPECT_EQ(fav->tableView()->frame().size.height, fav->view()->bounds().size.height - 64);
    EXPECT_TRUE(fav->editButton()->isEnabled());
    EXPECT_EQ(fav->editButton()->titleForState(UIControlStateNormal), "编 辑");
    // Tapping edit puts the table into editing and switches the button's title.
    ASSERT_TRUE(UITouchInjector::tap(fav->editButton()));
    main->runUntilIdle();
    EXPECT_TRUE(fav->tableView()->isEditing());
    EXPECT_EQ(fav->editButton()->titleForState(UIControlStateNormal), "完 成");
    // The reload's answer is held. While it is pending, the table has left edit mode and the edit
    // button stays disabled; it comes back only after the load ends.
    auto gate = serveHeld(kFavListMethod, page(0, 3));
    ASSERT_TRUE(UITouchInjector::tap(fav->refreshButton()));
    main->runUntilIdle();
    EXPECT_FALSE(fav->tableView()->isEditing());
    EXPECT_EQ(fav->editButton()->titleForState(UIControlStateNormal), "编 辑");
    EXPECT_FALSE(fav->editButton()->isEnabled());
    gate->open();
    loaded();
    EXPECT_TRUE(fav->editButton()->isEnabled());
    EXPECT_EQ(rows(), 3);
}

// The empty list's picture is a heart's outline: its edge is drawn, and nothing inside it
// (no lobes' inner arcs crossing in the middle or below them).
TEST_F(FavoritesScreen, TheEmptyPictureIsTheOutlineOfAHeart) {
    // The list answer has no entries, so the empty view is what the screen shows.
    serveInTurn(kFavListMethod, {gatewayAnswer(R"({"total_results":"0","collects":[]})")});
    open(1);
    auto empty = std::dynamic_pointer_cast<QDErrorView>(fav->emptyView());
    ASSERT_TRUE(empty);
    auto picture = empty->imageView();
    ASSERT_TRUE(picture->image());
    // The picture is 140 by 140 both as an image and on screen, so the spot offsets below are in
    // the picture's own points.
    ASSERT_EQ(picture->image()->size(), CGSizeMake(140, 140));
    const CGRect frame = picture->convertRectToView(picture->bounds(), fav->view().get());
    ASSERT_EQ(frame.size, CGSizeMake(140, 140));
    RenderedView shot(*fav->view());
    shot.save("Favorites_empty_heart");
    // Reads a pixel at an offset from the picture's top left on the rendered screen.
    auto at = [&](double x, double y) { return shot.at(frame.origin.x + x, frame.origin.y + y); };
    // The colour at (4, 4), near the picture's corner, is taken as the background.
    const CGPixel ground = at(4, 4);
    const CGPixel grey{170, 170, 170, 255};
    struct Spot {
        double x, y;
        bool drawn;
        const char* where;
    } spots[] = {{50, 34, true, "the left lobe's top"},    {90, 34, true, "the right lobe's top"},
                 {28, 55, true, "the left lobe's side"},   {112, 55, true, "the right lobe's side"},
                 {70, 44, true, "the notch"},              {70, 108, true, "the tip"},
                 {70, 55, false, "the middle"},            {50, 77, false, "below the left lobe"},
                 {90, 77, false, "below the right lobe"},  {70, 90, false, "above the tip"}};
    // Drawn spots must come within 40 of the grey, while blank spots must stay within 8 of the
    // background.
    for (const auto& spot : spots)
        EXPECT_TRUE(pixelNear(at(spot.x, spot.y), spot.drawn ? grey : ground, spot.drawn ? 40 : 8))
            << spot.where << " " << testing::PrintToString(at(spot.x, spot.y));
}

TEST_F(FavoritesScreen, DeletionsGoOneAfterTheOtherAndAFailedOneComesBack) {
    // Four entries, then edit mode. The first deletion's answer is held so the second can be seen
    // waiting.
    serveInTurn(kFavListMethod, {page(0, 4)});
    open(1);
    ASSERT_TRUE(UITouchInjector::tap(fav->editButton()));
    main->runUntilIdle();
    fav->tableView()->layoutIfNeeded();

    auto first = serveHeld(kFavDeleteMethod, gatewayAnswer("{}"));
    deleteRow(0);
    // The row leaves the table before the server answers; the next entry moves up to row 0.
    EXPECT_EQ(rows(), 3) << "the row goes at once";
    EXPECT_EQ(entryTitle(0), "收藏1");
    ASSERT_TRUE(runUntil([&] { return sent(kFavDeleteMethod).size() == 1; }));
    deleteRow(0);
    EXPECT_EQ(rows(), 2);
    advance(1);
    main->runUntilIdle();
    // With the first deletion still unanswered, only one delete has been sent, and the second is
    // counted as pending.
    EXPECT_EQ(sent(kFavDeleteMethod).size(), 1u) << "the second waits for the first";
    EXPECT_EQ(fav->pendingDeletionCount(), 1u);
    first->open();
    ASSERT_TRUE(runUntil([&] { return sent(kFavDeleteMethod).size() == 2; }));
    idle();
    auto deletions = sent(kFavDeleteMethod);
    // The deletions go out in the order the rows were deleted, carrying each entry's collectInfoId
    // and the list's type.
    EXPECT_EQ(deletions[0]["infoId"].stringValue(), "c0");
    EXPECT_EQ(deletions[0]["type"].stringValue(), "1");
    EXPECT_EQ(deletions[1]["infoId"].stringValue(), "c1");

    // A refused deletion reloads the list: the entry is back.
    auto refusal = serveHeld(kFavDeleteMethod, gatewayAnswer("{}", "FAIL_BIZ::删除失败"));
    serveInTurn(kFavListMethod, {page(2, 2)});
    // The list requests are counted first, so the wait below sees exactly the reload that the
    // refusal starts.
    const size_t listsBefore = sent(kFavListMethod).size();
    deleteRow(0);
    EXPECT_EQ(rows(), 1);
    refusal->open();
    ASSERT_TRUE(runUntil([&] { return sent(kFavListMethod).size() == listsBefore + 1; }));
    loaded();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(entryTitle(0), "收藏2");
}

TEST_F(FavoritesScreen, TheLoadingRowCannotBeDeleted) {
    serveInTurn(kFavListMethod, {page(0, 21)});
    open(1);
    auto source = fav->favDataSource();
    auto table = fav->tableView().get();
    // Row 20 is the last entry and can be edited; row 21 is the loading row.
    EXPECT_TRUE(source->tableViewCanEditRowAtIndexPath(table, NSIndexPath(0, 20)));
    EXPECT_FALSE(source->tableViewCanEditRowAtIndexPath(table, NSIndexPath(0, 21)));
    EXPECT_EQ(fav->favDelegate()->tableViewEditingStyleForRowAtIndexPath(table, NSIndexPath(0, 21)),
              UITableViewCellEditingStyleNone);
    // A delete committed on the loading row changes neither the model's 21 entries nor the
    // server's requests.
    source->tableViewCommitEditingStyleForRowAtIndexPath(table, UITableViewCellEditingStyleDelete, NSIndexPath(0, 21));
    main->runUntilIdle();
    EXPECT_EQ(source->favListModel()->favoriteItemList().size(), 21u);
    EXPECT_TRUE(sent(kFavDeleteMethod).empty());
}

TEST_F(FavoritesScreen, TheBadgeReloadsAtTheNextAppearance) {
    serveInTurn(kFavListMethod, {page(0, 3), page(0, 5)});
    open(1);
    // The badge notification does not reload at once. It only sets the flag, and the reload waits
    // for viewWillAppear.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("fav_notification_QDNotificationCountView");
    idle();
    EXPECT_EQ(sent(kFavListMethod).size(), 1u);
    EXPECT_TRUE(fav->isNeedReloadForUpdate());
    fav->viewWillAppear(false);
    loaded();
    EXPECT_EQ(sent(kFavListMethod).size(), 2u);
    EXPECT_EQ(rows(), 5);
}

TEST_F(FavoritesScreen, OpeningAnEntryAndComingBackToItsRow) {
    ItemDetailHomeInstalled detailHome;

    serveInTurn(kFavListMethod, {page(0, 21), page(21, 21), page(42, 21)});
    open(1);
    // Showing the loading row loads page 2. This gives 42 entries plus the loading row, 43 rows in
    // all.
    showRow(21);
    loaded();
    ASSERT_EQ(rows(), 43);
    showRow(40);
    ASSERT_TRUE(UITouchInjector::tap(cell(40)));
    idle();
    auto home = std::dynamic_pointer_cast<ItemDetailHomeStandIn>(stack->viewControllers().back());
    ASSERT_TRUE(home);
    // The detail screen gets the list model itself and the tapped row's index.
    EXPECT_EQ(home->model, fav->favDataSource()->favListModel());
    EXPECT_EQ(home->index, 40);
    ASSERT_FALSE(styles->styles.empty());
    EXPECT_EQ(styles->styles.back(), QDTransitionStyleSlideLeft);

    // A reload while the item is open; back on the list, pages load until row 40 is there.
    server.clearRequests();
    // The same three pages are served again for the reload that the notification starts while the
    // item is open.
    serveInTurn(kFavListMethod, {page(0, 21), page(21, 21), page(42, 21)});
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("fav_notification_QDNotificationCountView");
    stack->popViewController();
    loaded();
    // Runs up to five more loads while the screen still has a selection, which it keeps until
    // enough pages have come back to hold row 40.
    for (int i = 0; i < 5 && fav->selectedIndexPath(); ++i) loaded();
    EXPECT_GE(sent(kFavListMethod).size(), 2u);
    EXPECT_FALSE(fav->selectedIndexPath());
    const CGRect row40 = fav->tableView()->rectForRowAtIndexPath(NSIndexPath(0, 40));
    const double offset = fav->tableView()->contentOffset().y;
    const double height = fav->tableView()->bounds().size.height;
    // Once loaded, row 40 is scrolled to the middle of the table's visible height, within one
    // point.
    EXPECT_NEAR(CGRectGetMidY(row40) - offset, height / 2, 1) << "row 40 in the middle";
}

TEST_F(FavoritesScreen, AShopOpensTheShopScreen) {
    serveInTurn(kFavListMethod, {page(0, 2, "0")});
    open(0);
    // Row 1 is entry 1: the owner nick ends in 1, the seller id is "70" + "1", and the shop id is
    // its itemNumId "1".
    ASSERT_TRUE(UITouchInjector::tap(cell(1)));
    idle();
    auto shop = std::dynamic_pointer_cast<QDShopSplitViewController>(stack->viewControllers().back());
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->sellerNick(), "店主1");
    EXPECT_EQ(shop->sellerId(), "701");
    EXPECT_EQ(shop->shopId(), "1");
    EXPECT_EQ(styles->styles.back(), QDTransitionStyleSlideLeft);
}

// Deleting the last favourite leaves the list empty: the empty view shows at once, without ↻,
// and the deletion still goes to the server.
TEST_F(FavoritesScreen, DeletingTheLastEntryShowsTheEmptyView) {
    // A single entry, so one deletion empties the list.
    serveInTurn(kFavListMethod, {page(0, 1)});
    open(1);
    ASSERT_TRUE(UITouchInjector::tap(fav->editButton()));
    main->runUntilIdle();
    fav->tableView()->layoutIfNeeded();
    serveInTurn(kFavDeleteMethod, {gatewayAnswer("{}")});
    deleteRow(0);
    main->runUntilIdle();
    auto empty = std::dynamic_pointer_cast<QDErrorView>(fav->emptyView());
    ASSERT_TRUE(empty) << "the empty view";
    // The empty view is already in the window right after the deletion, before any reload.
    EXPECT_TRUE(empty->window());
    EXPECT_EQ(empty->titleLabel()->text(), "没有宝贝");
    EXPECT_FALSE(fav->editButton()->isEnabled());
    EXPECT_FALSE(fav->tableView()->isEditing());
    // The deletion still goes to the server after the list is empty, with entry 0's collectInfoId.
    ASSERT_TRUE(runUntil([&] { return sent(kFavDeleteMethod).size() == 1; }));
    EXPECT_EQ(sent(kFavDeleteMethod)[0]["infoId"].stringValue(), "c0");
}
