// The views around the item-detail home's pages, on real views in a key window: the
// list progress bar, the load-more sign, the column scroller with its recycling and
// tap selection, the strip's two cells (thumbnail from the loopback picture server)
// and the floating button panel with its notifications. Pictures are saved to look at.
#include <cmath>
#include <numbers>
#include <set>

#include "ItemSummaryTestSupport.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDXFloatingButtonView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXHorizontalScrollView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailListProgressBar.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailLoadMoreIndicator.h"
#include "Libraries/QDXScreens/ItemDetail/QDXMoreItemListCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXMoreItemListLoadingCell.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace item_summary_test;

namespace {

// Drives each paging widget of the item-detail screen through its public setters, the fixture's
// virtual clock (advance), injected touches and rendered pixels, and checks frames, texts and
// colours against fixed numbers. The column scroller is fed by PagingWidgetsStrip, which serves as
// both its data source and its delegate. It counts the cells it had to make and records every
// selected index, so a test can tell reused cells from new ones. stripOver wires that source into
// a new scroller, puts it in the fixture's window and reloads it. Columns exist only after that
// reload and a layout pass.
class PagingWidgetsStrip;

// Adds only stripOver to ItemSummaryViewsTest, whose window, advance, runUntil, picture server and
// pixel helpers the tests use.
class PagingWidgets : public ItemSummaryViewsTest {
protected:
    // A strip in the window over the source, loaded.
    std::shared_ptr<QDXHorizontalScrollView> stripOver(const std::shared_ptr<PagingWidgetsStrip>& source, CGRect frame);
};

// A strip's data source and delegate: columns of one identifier, made or reused.
class PagingWidgetsStrip : public QDXHorizontalScrollViewDataSource, public QDXHorizontalScrollViewDelegate {
public:
    // The column count the scroller reads; the tests change it before calling reloadData so that
    // the new count is asked for.
    unsigned count = 0;
    // Every column gets this width; 108 points in a 984-point strip makes a little over nine
    // columns a screen, as traced in the recycling test.
    double width = 108;
    // Incremented only when the pool returns nothing, so it counts cells created, not cells handed
    // out.
    int made = 0;
    // Every index the delegate was told of, in order, so a test can see that a drag added none.
    std::vector<unsigned> selected;
    unsigned numberOfColumnsInHorizontalScrollView(QDXHorizontalScrollView*) override { return count; }
    std::shared_ptr<UITableViewCell> horizontalScrollViewViewForColumnAtIndex(QDXHorizontalScrollView* strip,
                                                                              unsigned) override {
        // Reuse comes first: a pooled cell under "Cell" is handed back as it is, without any
        // reset, and only an empty pool leads to a new cell.
        if (auto reused = strip->dequeueReusableCellWithIdentifier("Cell")) return reused;
        ++made;
        // The new cell carries the same "Cell" identifier that the dequeue above asks the pool
        // for.
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "Cell");
    }
    double horizontalScrollViewWidthForColumnAtIndex(QDXHorizontalScrollView*, unsigned) override { return width; }
    // Records the index only; the scroller's own selection state is checked separately through
    // selectedIndex and isSelected.
    void horizontalScrollViewDidSelectColumnAtIndex(QDXHorizontalScrollView*, unsigned index) override {
        selected.push_back(index);
    }
};

std::shared_ptr<QDXHorizontalScrollView> PagingWidgets::stripOver(const std::shared_ptr<PagingWidgetsStrip>& source,
                                                                  CGRect frame) {
    auto strip = std::make_shared<QDXHorizontalScrollView>(frame);
    strip->setViewDataSource(source);
    strip->setViewDelegate(source);
    window->addSubview(strip);
    // Source and delegate are set before the strip enters the window, and reloadData runs last, so
    // the first reload already reads the count and widths from the source.
    strip->reloadData();
    return strip;
}

// A data source that answers none of the messages.
class PagingWidgetsSilentSource : public QDXHorizontalScrollViewDataSource {};

TEST_F(PagingWidgets, ProgressBarPlacesItsMarkerByIndexAndTotal) {
    // A bar built without a frame is 200 by 4 with a total of 1, so a fresh bar never starts from
    // a zero total.
    QDXItemDetailListProgressBar fresh;
    EXPECT_EQ(fresh.frame(), CGRectMake(0, 0, 200, 4));
    EXPECT_EQ(fresh.totalCount(), 1);
    EXPECT_EQ(fresh.currentIndex(), 0);
    // Each marker is 200 / total wide and starts at index × width: 10 items give 20 points at 3 ×
    // 20 = 60; 100 items would give 2 points, but the marker keeps at least 4 while its origin
    // stays 3 × 2 = 6; 3 items give 66.67 points, and the origin is expected in whole points, 66.
    struct Case {
        int total, index;
        CGRect marker;
        bool shown;
    } cases[] = {
        {10, 3, CGRectMake(60, 0, 20, 4), true},
        {100, 3, CGRectMake(6, 0, 4, 4), true},  // the marker keeps 4 points
        {3, 1, CGRectMake(66, 0, 200.0 / 3, 4), true},
        {0, 3, CGRectMake(0, 0, 0, 4), false},  // an empty list: no marker, no division by zero
    };
    for (const auto& c : cases) {
        // A new bar for each case, so no earlier marker position or running animation carries
        // over.
        auto bar = std::make_shared<QDXItemDetailListProgressBar>();
        window->addSubview(bar);
        bar->setTotalCount(c.total);
        bar->setCurrentIndex(c.index);
        bar->layoutIfNeeded();
        // Lets the marker's move run out on the virtual clock before its frame and hidden state
        // are read.
        advance(QDXItemDetailListProgressBar::kMarkerDuration);
        const CGRect marker = bar->currentItemIndicator()->frame();
        EXPECT_EQ(marker.origin.x, c.marker.origin.x) << c.total;
        // Compared with a tolerance because 200 / 3 has no exact double value.
        EXPECT_NEAR(marker.size.width, c.marker.size.width, 1e-9) << c.total;
        EXPECT_EQ(marker.size.height, 4);
        EXPECT_EQ(!bar->currentItemIndicator()->isHidden(), c.shown) << c.total;
        bar->removeFromSuperview();
    }

    // The marker slides: halfway through the 0.3 s it is between the two places.
    auto bar = std::make_shared<QDXItemDetailListProgressBar>();
    // The bar is placed at (20, 40) so that the expected 100 shows the marker is laid out in the
    // bar's own bounds, not in window points.
    bar->setFrame(CGRectMake(20, 40, 200, 4));
    window->addSubview(bar);
    bar->setTotalCount(10);
    bar->setCurrentIndex(0);
    bar->layoutIfNeeded();
    // Finishes the move to index 0, so the next change starts from x 0.
    advance(0.3);
    bar->setCurrentIndex(5);
    bar->layoutIfNeeded();
    // The model frame jumps at once to index 5 of 10, that is 5 × 20 = 100; only the presentation
    // layer moves gradually.
    EXPECT_EQ(bar->currentItemIndicator()->frame().origin.x, 100) << "the model value at once";
    advance(0.15);
    // The presentation layer holds the in-flight position, which at 0.15 s into the 0.3 s move
    // must lie strictly between 0 and 100.
    const double shownX = bar->currentItemIndicator()->layer()->presentationLayer()->frame().origin.x;
    EXPECT_GT(shownX, 0);
    EXPECT_LT(shownX, 100);
    // With 0.15 + 0.2 past the 0.3 s move, the render shows the marker at rest.
    advance(0.2);
    bar->setBackgroundColor(UIColor::blackColor());
    RenderedView shot(*bar);
    shot.save("ItemDetailHome_progress_bar");
    // x 110 lies inside the marker, which spans 100 to 120; x 50 lies in the black background to
    // its left.
    EXPECT_TRUE(pixelNear(shot.at(110, 2), {136, 136, 136, 255}, 8)) << "the marker in text136Color";
    EXPECT_TRUE(pixelNear(shot.at(50, 2), {0, 0, 0, 255}, 8));
}

TEST_F(PagingWidgets, LoadMoreSignSwapsItsTextAndTurnsItsArrow) {
    auto sign = std::make_shared<QDXItemDetailLoadMoreIndicator>();
    window->addSubview(sign);
    // Without a frame the sign is 100 by 100, with the arrow 10 points in from the left edge.
    EXPECT_EQ(sign->frame(), CGRectMake(0, 0, 100, 100));
    const CGRect arrow = sign->arrowView()->frame();
    EXPECT_EQ(arrow.origin, CGPointMake(10, 0));
    ASSERT_GT(arrow.size.height, 0) << "the arrow picture is there";
    // The label sits under the arrow with a 10-point gap, across the full 100-point width and 30
    // points tall.
    EXPECT_EQ(sign->textLabel()->frame(), CGRectMake(0, arrow.size.height + 10, 100, 30));
    EXPECT_EQ(sign->textLabel()->text(), "向左拉刷新...");
    EXPECT_FALSE(sign->loadMoreTriggered());

    // Arming swaps the text at once; the arrow's turn is animated and so is checked only after the
    // clock moves.
    sign->setLoadMoreTriggered(true);
    EXPECT_EQ(sign->textLabel()->text(), "松开加载更多...");
    EXPECT_TRUE(sign->loadMoreTriggered());
    advance(0.1);
    const CGAffineTransform turned = sign->arrowView()->transform();
    // atan2(b, a) of the transform is its rotation angle; π means the arrow has turned half round.
    EXPECT_NEAR(std::atan2(turned.b, turned.a), std::numbers::pi, 1e-6);
    // The double negation asks for an empty animation list on the arrow's layer.
    EXPECT_FALSE(!sign->arrowView()->layer()->animations().empty()) << "turned within 0.1 s";

    sign->setBackgroundColor(UIColor::darkGrayColor());
    RenderedView armed(*sign);
    armed.save("ItemDetailHome_load_more_armed");

    // Disarming puts back the first text, and after 0.1 s the arrow's transform is back to
    // identity.
    sign->setLoadMoreTriggered(false);
    EXPECT_EQ(sign->textLabel()->text(), "向左拉刷新...");
    advance(0.1);
    EXPECT_EQ(sign->arrowView()->transform(), CGAffineTransformIdentity);
}

TEST_F(PagingWidgets, ScrollerWithoutACountShowsNothing) {
    auto strip = std::make_shared<QDXHorizontalScrollView>(CGRectMake(0, 0, 984, 100));
    // This source implements none of the optional methods, so the scroller has to fall back on its
    // defaults.
    auto silent = std::make_shared<PagingWidgetsSilentSource>();
    strip->setViewDataSource(silent);
    window->addSubview(strip);
    EXPECT_FALSE(strip->showsHorizontalScrollIndicator());
    EXPECT_EQ(strip->selectedIndex(), -1);
    // A missing count means zero columns: no content width, no column views and no subviews at all
    // after reload and layout.
    strip->reloadData();
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->contentSize().width, 0);
    EXPECT_TRUE(strip->onScreenViews().empty());
    EXPECT_TRUE(strip->subviews().empty());
    // Without a delegate every column is 100 points wide.
    EXPECT_EQ(strip->columnWidthAtIndex(3), 100);
}

TEST_F(PagingWidgets, ScrollerRecyclesTheColumnsThatLeaveTheScreen) {
    auto source = std::make_shared<PagingWidgetsStrip>();
    source->count = 40;
    auto strip = stripOver(source, CGRectMake(0, 0, 984, 100));
    strip->layoutIfNeeded();
    // Content width is the sum of the column widths: 40 × 108 = 4320.
    EXPECT_EQ(strip->contentSize(), CGSizeMake(40 * 108, 100));
    ASSERT_EQ(strip->originPointList().size(), 40u);
    // Each entry is a column's left edge, the running sum of the widths before it: column 39
    // starts at 39 × 108 = 4212.
    EXPECT_EQ(strip->originPointList()[39], 39 * 108);
    // 984 points show columns 0 to 9 (the tenth in part).
    EXPECT_EQ(strip->startIndex(), 0u);
    // 984 / 108 ≈ 9.11, so column 9, which spans 972 to 1080, overlaps the right edge and counts
    // as shown.
    EXPECT_EQ(strip->endIndex(), 9u);
    ASSERT_EQ(strip->onScreenViews().size(), 10u);
    EXPECT_EQ(strip->cellAtIndex(3)->frame(), CGRectMake(324, 0, 108, 100));
    // Ten columns are shown and all ten were made, because the pool starts empty.
    EXPECT_EQ(source->made, 10);
    std::set<UITableViewCell*> leaving;
    // Cells 0 to 8 are kept by raw pointer so that their identity can be compared after the
    // scroll.
    for (unsigned i = 0; i <= 8; ++i) leaving.insert(strip->cellAtIndex(int(i)).get());
    auto stays = strip->cellAtIndex(9);

    // One screen to the right: columns 0 to 8 leave into the pool, 10 to 18 enter.
    strip->setContentOffset(CGPointMake(984, 0));
    strip->layoutIfNeeded();
    // The window now spans 984 to 1968: 984 / 108 ≈ 9.1 gives start 9, and 1968 / 108 ≈ 18.2 gives
    // end 18.
    EXPECT_EQ(strip->startIndex(), 9u);
    EXPECT_EQ(strip->endIndex(), 18u);
    // Column 9 (972 to 1080) still overlaps the window, so it keeps the very same cell object.
    EXPECT_EQ(strip->cellAtIndex(9), stays);
    EXPECT_EQ(strip->cellAtIndex(0), nullptr);
    std::set<UITableViewCell*> entered;
    for (unsigned i = 10; i <= 18; ++i) {
        ASSERT_TRUE(strip->cellAtIndex(int(i))) << i;
        entered.insert(strip->cellAtIndex(int(i)).get());
        EXPECT_EQ(strip->cellAtIndex(int(i))->superview().get(), strip.get());
        EXPECT_EQ(strip->cellAtIndex(int(i))->frame().origin.x, i * 108.0);
    }
    // Nine columns leave and nine enter, so the pool supplies every entering cell and none is left
    // over.
    EXPECT_EQ(entered, leaving) << "the entering columns are the pooled ones";
    EXPECT_EQ(source->made, 10) << "nothing new made";
    EXPECT_TRUE(strip->offScreenViewsWithIdentifier("Cell").empty()) << "all taken back out of the pool";

    // Another screen: what leaves now waits in the pool until asked for.
    source->count = 40;
    // Offset 2952 shows columns 27 to 36 (2952 / 108 ≈ 27.3 and 3936 / 108 ≈ 36.4), which is again
    // ten columns.
    strip->setContentOffset(CGPointMake(984 * 3, 0));
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->onScreenViews().size(), 10u);

    // A reload drops every column view and both dictionaries.
    source->count = 2;
    // With two columns the content is 2 × 108 = 216 wide, and reloadData alone empties the shown
    // views, with no layout pass needed.
    strip->reloadData();
    EXPECT_TRUE(strip->onScreenViews().empty());
    EXPECT_EQ(strip->contentSize().width, 216);
}

TEST_F(PagingWidgets, ATapSelectsItsColumnAndADragDoesNot) {
    auto source = std::make_shared<PagingWidgetsStrip>();
    source->count = 20;
    // The strip sits at (20, 14), so window points and strip points differ; the tap injector aims
    // at the cell view itself.
    auto strip = stripOver(source, CGRectMake(20, 14, 984, 100));
    // Selecting before the first layout still marks the cell once it is laid out.
    strip->selectCellAtIndex(1);
    strip->layoutIfNeeded();
    EXPECT_TRUE(strip->cellAtIndex(1)->isSelected()) << "a column shown as selected";

    // A tap reports its index to the delegate and moves the selection: column 4 becomes selected
    // and column 1 is cleared.
    ASSERT_TRUE(UITouchInjector::tap(strip->cellAtIndex(4)));
    EXPECT_EQ(source->selected, std::vector<unsigned>{4});
    EXPECT_EQ(strip->selectedIndex(), 4);
    EXPECT_TRUE(strip->cellAtIndex(4)->isSelected());
    EXPECT_FALSE(strip->cellAtIndex(1)->isSelected());

    // A drag in window points from x 600 to x 300 over the strip; advance(2) lets the scroll
    // settle before the offset is read.
    UITouchInjector::drag(window, CGPointMake(600, 60), CGPointMake(300, 60), 6);
    advance(2);
    EXPECT_GT(strip->contentOffset().x, 0) << "the strip scrolled";
    EXPECT_EQ(source->selected.size(), 1u) << "a drag selects nothing";
}

TEST_F(PagingWidgets, ThumbnailCellLoadsTheEightyPointPictureAndShowsThePrice) {
    auto cell = std::make_shared<QDXMoreItemListCell>(UITableViewCellStyleDefault, "Cell");
    cell->setFrame(CGRectMake(0, 0, 108, 100));
    window->addSubview(cell);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    // The image is 80 points square at y 2, and the 16-point price line sits under it at y 84,
    // both 80 wide in a 108-wide cell.
    EXPECT_EQ(cell->itemImageView()->frame(), CGRectMake(0, 2, 80, 80));
    EXPECT_TRUE(cell->itemImageView()->clipsToBounds());
    EXPECT_EQ(cell->priceLabel()->frame(), CGRectMake(0, 84, 80, 16));

    // Each picture address gets the size tag of an 80-point thumbnail: an existing "_WxH.jpg" tail
    // is replaced, for example "pic/a.jpg_310x310.jpg" asks for "/pic/a.jpg_80x80.jpg", and an
    // address without one, such as "pic/c.jpg", gets the tail appended.
    struct Case {
        std::string picture, asked;
    } cases[] = {
        {"pic/a.jpg_310x310.jpg", "/pic/a.jpg_80x80.jpg"},
        {"pic/b.png_160x160.jpg", "/pic/b.png_80x80.jpg"},
        {"pic/c.jpg", "/pic/c.jpg_80x80.jpg"},
    };
    for (const auto& c : cases) {
        auto item = std::make_shared<QDWapItem>();
        item->setPic_url(pictureURL(c.picture));
        item->setPrice(std::string("12.50"));
        cell->setWapItem(item);
        EXPECT_EQ(cell->itemImageView()->urlPath(), server.origin() + c.asked);
        // Waits for the real download from the loopback server; requested() then confirms that the
        // server saw exactly the rewritten path.
        ASSERT_TRUE(runUntil([&] { return cell->itemImageView()->isLoaded(); })) << c.asked;
        EXPECT_TRUE(requested(c.asked));
        // The price is shown after a ¥ sign, as given, without any reformatting.
        EXPECT_EQ(cell->priceLabel()->text(), "¥12.50");
    }
    // An item without a picture asks for none.
    auto bare = std::make_shared<QDWapItem>();
    // An item with no picture or price leaves an empty image path and a price label holding only
    // the sign.
    cell->setWapItem(bare);
    EXPECT_EQ(cell->itemImageView()->urlPath(), "");
    EXPECT_EQ(cell->priceLabel()->text(), "¥");

    auto item = std::make_shared<QDWapItem>();
    item->setPic_url(pictureURL("pic/d.jpg_310x310.jpg"));
    item->setPrice(std::string("99.00"));
    cell->setWapItem(item);
    ASSERT_TRUE(runUntil([&] { return cell->itemImageView()->isLoaded(); }));
    // Selecting adds an indicator over the image's frame inside the content view, and the pixel
    // checks below read its frame.
    cell->setSelectedAnimated(true, true);
    ASSERT_TRUE(cell->selectedIndicator());
    EXPECT_EQ(cell->selectedIndicator()->superview(), cell->contentView());
    EXPECT_EQ(cell->selectedIndicator()->frame(), CGRectMake(0, 2, 80, 80));
    cell->setBackgroundColor(UIColor::whiteColor());
    RenderedView selected(*cell);
    selected.save("ItemDetailHome_strip_cell_selected");
    // (40, 40) lies inside the thumbnail, x 1 on the selection frame's left edge, and the price
    // rectangle must differ from white in more than 10 pixels, which shows that the text was
    // drawn.
    EXPECT_TRUE(pixelNear(selected.at(40, 40), kSummaryPictureBlue, 8)) << "the thumbnail";
    EXPECT_TRUE(pixelNear(selected.at(1, 40), {255, 102, 0, 255}, 8)) << "the selection frame";
    EXPECT_GT(selected.countDiffering(CGRectMake(0, 84, 80, 16), {255, 255, 255, 255}), 10) << "the price";
    // Deselecting takes the indicator out of the view tree, though the cell still holds it.
    cell->setSelectedAnimated(false, true);
    EXPECT_EQ(cell->selectedIndicator()->superview(), nullptr);
}

TEST_F(PagingWidgets, LoadingCellSpinsInAWhiteSquare) {
    auto cell = std::make_shared<QDXMoreItemListLoadingCell>(UITableViewCellStyleDefault, "LoadingCell");
    cell->setFrame(CGRectMake(0, 0, 108, 100));
    cell->setBackgroundColor(UIColor::blackColor());
    window->addSubview(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "LoadingCell");
    // The white square is 80 points at (10, 2), and the spinner's centre is (40, 40).
    EXPECT_EQ(cell->bacgroundView()->frame(), CGRectMake(10, 2, 80, 80));
    EXPECT_EQ(cell->loadingIndicatorView()->center(), CGPointMake(40, 40));
    EXPECT_EQ(cell->loadingIndicatorView()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleGray);
    EXPECT_TRUE(cell->loadingIndicatorView()->isAnimating());
    RenderedView shot(*cell);
    shot.save("ItemDetailHome_strip_loading_cell");
    // (12, 4) lies just inside the white square; (5, 50) lies left of it on the cell's black
    // background.
    EXPECT_TRUE(pixelNear(shot.at(12, 4), {255, 255, 255, 255}));
    EXPECT_TRUE(pixelNear(shot.at(5, 50), {0, 0, 0, 255}));
}

TEST_F(PagingWidgets, FloatingPanelStacksItsButtonsAndAnnouncesTaps) {
    // A type mask of 0 and an empty button list both yield no panel.
    EXPECT_EQ(QDXFloatingButtonView::initWithButtonType(0), nullptr);
    EXPECT_EQ(QDXFloatingButtonView::initWithButtons({}), nullptr);
    // One button gives a 50-point square panel.
    auto single = QDXFloatingButtonView::initWithButtonType(QDXFloatingButtonView::kHistoryButton);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->frame().size, CGSizeMake(50, 50));

    // Button types combine as bit flags; both flags give a panel with two buttons.
    auto panel = QDXFloatingButtonView::initWithButtonType(QDXFloatingButtonView::kMoreItemButton |
                                                           QDXFloatingButtonView::kHistoryButton);
    ASSERT_TRUE(panel);
    // The height of 101 holds two 50-point buttons and a 1-point separator between them.
    panel->setFrame(CGRectMake(100, 100, 50, 101));
    EXPECT_EQ(panel->bounds().size, CGSizeMake(50, 101));
    window->addSubview(panel);
    EXPECT_EQ(panel->moreItemButton()->frame(), CGRectMake(0, 0, 50, 50));
    // The history button starts at y 51, just below the separator.
    EXPECT_EQ(panel->historyButton()->frame(), CGRectMake(0, 51, 50, 50));
    int separators = 0;
    for (const auto& view : panel->subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) {
            ++separators;
            // The separator is 1 point tall at y 50, inset 3 points on each side: 50 − 2 × 3 = 44
            // wide.
            EXPECT_EQ(image->frame(), CGRectMake(3, 50, 44, 1));
        }
    // Exactly one image view is among the panel's subviews, which is what makes it the separator.
    EXPECT_EQ(separators, 1);
    // The backing plate is the first subview, so it is drawn beneath the buttons.
    auto plate = panel->subviews().front();
    EXPECT_EQ(plate->frame(), CGRectMake(0, 0, 50, 101));
    EXPECT_NEAR(plate->alpha(), 0.6, 1e-6);
    EXPECT_EQ(plate->layer()->cornerRadius(), 3);
    EXPECT_TRUE(plate->clipsToBounds());

    // Captured by reference in the observer blocks, so the blocks must not outlive this test.
    std::vector<std::pair<std::string, Value>> heard;
    auto center = NSNotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<NSObject>> tokens;
    for (const char* name :
         {QDXFloatingButtonView::kMoreItemActionNotification, QDXFloatingButtonView::kHistoryActionNotification})
        tokens.push_back(center->addObserverForNameObjectUsingBlock(
            name, {}, [&heard](const std::shared_ptr<NSNotification>& n) { heard.emplace_back(n->name(), n->object()); }));
    // Taps toggle the more button: selected after the first tap, then the history tap, then
    // unselected after the second tap on it; each tap posts one notification.
    ASSERT_TRUE(UITouchInjector::tap(panel->moreItemButton()));
    EXPECT_TRUE(panel->moreItemButton()->isSelected());
    ASSERT_TRUE(UITouchInjector::tap(panel->historyButton()));
    ASSERT_TRUE(UITouchInjector::tap(panel->moreItemButton()));
    EXPECT_FALSE(panel->moreItemButton()->isSelected());
    // Observers are removed before the assertions, so that no later post can call a block that
    // writes into the local vector after the test returns.
    for (auto& token : tokens) center->removeObserver(token);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, "QDXFloatingButtonViewMoreItemActionNotification");
    EXPECT_EQ(heard[1].first, "QDXFloatingButtonViewHistoryActionNotification");
    // Each notification carries the panel itself as its object.
    for (const auto& [name, object] : heard) EXPECT_EQ(object.object().get(), panel.get()) << name;

    auto ground = std::make_shared<UIView>(CGRectMake(0, 0, 70, 121));
    ground->setBackgroundColor(UIColor::whiteColor());
    // Moving the panel into a white 70 by 121 ground at (10, 10) leaves a white margin around it
    // in the render.
    panel->setFrame(CGRectMake(10, 10, 50, 101));
    ground->addSubview(panel);
    RenderedView shot(*ground);
    shot.save("ItemDetailHome_floating_panel");
    // The expected 102 is 255 × (1 − 0.6), the white ground seen through the plate at alpha 0.6.
    EXPECT_TRUE(pixelNear(shot.at(12, 30), {102, 102, 102, 255}, 12)) << "the dark plate at 0.6";
}

}  // namespace
