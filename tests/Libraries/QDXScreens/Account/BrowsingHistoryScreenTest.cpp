// The browsing history screen in a window: its header, table and clear button, the rows
// for each kind of store (as a table of stores), tile rows rebuilt by a rotation, the
// empty display following the store, and clearing through the confirm panel in virtual
// time (confirm, cancel, a tap on the dimmed rest).
#include "BrowsingHistoryScreenTestSupport.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryDataSource.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace browsing_history_test;

namespace {

// Adds readings of the screen's table to the shared fixture, so that a whole layout can be
// compared in one expectation.
class BrowsingHistoryScreen : public BrowsingHistoryScreenTest {
protected:
    // What the table shows: per section, its type row's text and its tile counts.
    struct Section {
        std::string type;
        std::vector<size_t> tiles;
        bool operator==(const Section&) const = default;
    };
    // Reads every section of the table as it stands. Row 0 is taken as the type row, and each
    // later row is counted by its tiles. Seven items in landscape read as {"  宝贝", {6, 1}}. A
    // table with no sections gives an empty vector, which is what the empty cases expect.
    std::vector<Section> shownSections() {
        std::vector<Section> sections;
        for (int64_t s = 0; s < table()->numberOfSections(); ++s) {
            Section section{typeRowText(s), {}};
            // Starts at row 1 because row 0 is the type row. A row that is not a tile cell counts
            // as 0 tiles, since tilesAt returns nothing for it.
            for (int64_t r = 1; r < table()->numberOfRowsInSection(s); ++r) section.tiles.push_back(tilesAt(s, r).size());
            sections.push_back(section);
        }
        return sections;
    }
    // Prints the type text and only the number of tile rows, e.g. {"  宝贝", 2 rows}; the tile
    // counts themselves are not shown.
    static void PrintTo(const Section& s, std::ostream* os) { *os << "{\"" << s.type << "\", " << s.tiles.size() << " rows}"; }
    // The point is given in the view's own coordinates and converted into the window's, the space
    // in which it is handed to tapAt.
    void tapWindowAt(const std::shared_ptr<UIView>& view, CGPoint point) {
        UITouchInjector::tapAt(window, view->convertPointToView(point, window.get()));
    }
};

using Sections = std::vector<std::vector<size_t>>;

}  // namespace

// showHistory leaves the screen at 1024 by 768, so every frame below follows from those bounds and
// the 70-point header.
TEST_F(BrowsingHistoryScreen, HeaderTableAndClearButtonAreLaidOutFromTheBounds) {
    addItems(1);
    showHistory();
    auto header = screen->headerView();
    EXPECT_EQ(header->superview(), screen->view());
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 1024, 70));
    EXPECT_EQ(header->text(), "  浏览历史");
    EXPECT_TRUE(header->isUserInteractionEnabled());
    ASSERT_EQ(header->subviews().size(), 1u);
    auto separator = std::dynamic_pointer_cast<UIImageView>(header->subviews().front());
    ASSERT_TRUE(separator);
    // The separator takes its height from its image and sits on the header's bottom edge: y = 70 −
    // height.
    const double separatorHeight = UIImage::imageNamed("BrowsingHistory_seperator")->size().height;
    EXPECT_EQ(separator->frame(), CGRectMake(0, 70 - separatorHeight, 1024, separatorHeight));
    // 698 = 768 − 70, the rest of the screen below the header.
    EXPECT_EQ(table()->frame(), CGRectMake(0, 70, 1024, 698)) << "the table sits under the header";
    EXPECT_EQ(table()->separatorStyle(), UITableViewCellSeparatorStyleNone);

    auto button = screen->clearButton();
    const CGSize image = UIImage::imageNamed("BrowsingHistory_clear")->size();
    // Sized by its image and inset 20 from the right and bottom edges: x = 1024 − width − 20, y =
    // 768 − height − 20.
    EXPECT_EQ(button->frame(), CGRectMake(1024 - image.width - 20, 768 - image.height - 20, image.width, image.height));
    EXPECT_EQ(screen->view()->subviews().back(), button) << "in front of the other views";
    EXPECT_FALSE(button->isHidden());
    // Exactly one action, clearAllHistory:, is wired to touch up inside with the screen as target.
    EXPECT_EQ(button->actionsForTargetForControlEvent(screen.get(), UIControlEventTouchUpInside),
              std::vector<std::string>{"clearAllHistory:"});

    RenderedView shot(*screen->view());
    shot.save("BrowsingHistoryScreen_oneItem");
    const CGPixel background{22, 22, 22, 255};
    // (600, 400) lies below the only tile row, which ends at 70 + 63 + 183 = 316, so it shows the
    // bare table.
    EXPECT_TRUE(pixelNear(shot.at(600, 400), background)) << "the dark table";
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 300, 60), background), 200) << "the header";
    // The region covers the 63-point type row just under the header.
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 70, 200, 63), background), 30) << "the type row's text";
    EXPECT_GT(shot.countDiffering(button->frame(), background), 200) << "the clear button";
}

// Landscape rows hold six tiles and portrait rows five. So seven items split 6 + 1 and then 5 + 2,
// and twelve shops split 6 + 6 and then 5 + 5 + 2.
TEST_F(BrowsingHistoryScreen, RowsFollowTheStore) {
    struct Case {
        const char* name;
        int items, shops;
        std::vector<Section> landscape, portrait;
    };
    const Case cases[] = {
        {"no history", 0, 0, {}, {}},
        {"only shops", 0, 2, {{"  店铺", {2}}}, {{"  店铺", {2}}}},
        {"seven items", 7, 0, {{"  宝贝", {6, 1}}}, {{"  宝贝", {5, 2}}}},
        {"items and shops", 3, 12, {{"  宝贝", {3}}, {"  店铺", {6, 6}}}, {{"  宝贝", {3}}, {"  店铺", {5, 5, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives each case in the same home, so it is emptied before the next case
        // records its own.
        QDXBrowsingHistoryHelper::clearBrowsingHistory();
        addItems(c.items);
        addShops(c.shops);
        auto app = UIApplication::sharedApplication();
        // The previous case ended in portrait, and showHistory asserts landscape bounds of 1024 by
        // 768.
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        showHistory();
        // The data source's own count has to agree with the table, including zero sections for an
        // empty store.
        EXPECT_EQ(screen->browsingHistoryDataSource()->numberOfSectionsInTableView(table().get()),
                  int64_t(c.landscape.size()));
        EXPECT_EQ(shownSections(), c.landscape);
        EXPECT_EQ(emptyShown(), c.landscape.empty());
        EXPECT_EQ(screen->clearButton()->isHidden(), c.landscape.empty());
        // A rotation rebuilds the rows for five tiles.
        ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
        // Lets the rotation run its course in virtual time before the rows are read.
        advance(0.4);
        ASSERT_EQ(screen->view()->bounds().size, CGSizeMake(768, 1024));
        EXPECT_EQ(shownSections(), c.portrait);
        EXPECT_EQ(emptyShown(), c.portrait.empty());
    }
}

// Seven items give both a full tile row and a partial one.
TEST_F(BrowsingHistoryScreen, TypeAndTileRowsHaveTheirHeightsAndSpacing) {
    addItems(7);
    showHistory();
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 63);
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 1)).size.height, 183);
    EXPECT_EQ(table()->rectForRowAtIndexPath(NSIndexPath(0, 2)).size.height, 183);
    auto typeCell = std::dynamic_pointer_cast<QDXBrowsingHistoryTypeCell>(cellAt(0, 0));
    ASSERT_TRUE(typeCell);
    EXPECT_EQ(typeCell->titleLabel()->frame(), CGRectMake(0, 0, 1024, 63));
    EXPECT_EQ(typeCell->selectionStyle(), UITableViewCellSelectionStyleNone);

    auto tileCell = std::dynamic_pointer_cast<QDXBrowsingHistoryTableViewCell>(cellAt(0, 1));
    ASSERT_TRUE(tileCell);
    // The tile area starts 20 in from the left yet keeps the full table width.
    EXPECT_EQ(tileCell->contentItemView()->frame(), CGRectMake(20, 0, 1024, 183));
    EXPECT_EQ(tileCell->contentItemView()->viewSpace(), 36);
    std::vector<double> xs;
    for (const auto& tile : tilesAt(0, 1)) xs.push_back(tile->frame().origin.x);
    // Origins step by 170 here and by 151 in portrait. Minus the spacing, each step leaves 134
    // (170 − 36 and 151 − 17), so the rotation changes only the gap.
    EXPECT_EQ(xs, (std::vector<double>{0, 170, 340, 510, 680, 850}));
    // Item 7 was recorded last, so it leads the first tile row.
    EXPECT_EQ(tilesAt(0, 1).front()->infoDictionary()["numId"], Value("7")) << "newest first";
    const Array stored = *QDXBrowsingHistoryHelper::auctionArray().arrayPtr();
    auto dataSource = screen->browsingHistoryDataSource();
    // Row indexes here count tile rows from 0. With six per row, row 1 holds only the seventh
    // stored entry, stored[6]. Row 2 would start past the end of seven entries, giving nullopt.
    EXPECT_EQ(dataSource->subItemArrayAtRowInArray(1, stored), Array{stored[6]});
    EXPECT_EQ(dataSource->subItemArrayAtRowInArray(2, stored), std::nullopt) << "beyond the list";

    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    tileCell = std::dynamic_pointer_cast<QDXBrowsingHistoryTableViewCell>(cellAt(0, 1));
    ASSERT_TRUE(tileCell);
    EXPECT_EQ(tileCell->contentItemView()->frame(), CGRectMake(20, 0, 768, 183));
    EXPECT_EQ(tileCell->contentItemView()->viewSpace(), 17);
    xs.clear();
    for (const auto& tile : tilesAt(0, 1)) xs.push_back(tile->frame().origin.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 151, 302, 453, 604}));
    RenderedView shot(*screen->view());
    shot.save("BrowsingHistoryScreen_sevenItemsPortrait");
}

// With nothing recorded, the table has no sections and the screen shows its own label instead.
TEST_F(BrowsingHistoryScreen, AnEmptyHistoryShowsTheCentredMessage) {
    showHistory();
    EXPECT_EQ(table()->numberOfSections(), 0);
    ASSERT_TRUE(emptyShown());
    auto label = screen->emptyLabel();
    EXPECT_EQ(label->text(), "无浏览历史");
    // The centre of the 1024 by 768 view.
    EXPECT_EQ(label->center(), CGPointMake(512, 384));
    EXPECT_EQ(label->textAlignment(), UITextAlignmentCenter);
    EXPECT_GT(label->frame().size.width, 0);
    EXPECT_TRUE(screen->clearButton()->isHidden());
    EXPECT_EQ(screen->emptyView(), nullptr) << "no framework empty view";
    RenderedView shot(*screen->view());
    shot.save("BrowsingHistoryScreen_empty");
    const CGPixel background{22, 22, 22, 255};
    // The low threshold of 10 catches any drawing at all; the next check raises it to tell
    // readable strokes from faint ones.
    EXPECT_GT(shot.countDiffering(label->frame(), background, 10), 30) << "the message is drawn";
    // Readable on the dark ground: its strokes reach the header's grey 102, not a dim 62.
    EXPECT_GT(shot.countDiffering(label->frame(), background, 70), 30) << "the message stands off the ground";
    // Not a single pixel differs where the hidden button would be drawn.
    EXPECT_EQ(shot.countDiffering(screen->clearButton()->frame(), background), 0) << "no clear button";

    // Turned, the message is centred again.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(0.4);
    // The centre of the turned 768 by 1024 view.
    EXPECT_EQ(label->center(), CGPointMake(384, 512));

    // History recorded elsewhere shows when the screen appears again.
    addItems(2);
    // Calling viewWillAppear directly stands for the screen coming back; it has to read the store
    // again to leave the empty display.
    screen->viewWillAppear(false);
    EXPECT_FALSE(emptyShown());
    EXPECT_FALSE(screen->clearButton()->isHidden());
    EXPECT_EQ(shownSections(), (std::vector<Section>{{"  宝贝", {2}}}));
}

// The store is emptied as soon as the panel's check button is tapped. The screen switches to its
// empty display only after the panel has slid out, between 0.2 and 0.4 seconds of virtual time
// later.
TEST_F(BrowsingHistoryScreen, ConfirmingClearsBothListsAndTheScreenTurnsEmptyOnceThePanelHasGone) {
    addItems(3);
    addShops(2);
    showHistory();
    ASSERT_TRUE(UITouchInjector::tap(screen->clearButton()));
    auto panel = screen->verifyViewController();
    // The panel is presented by the main screen, not by the history screen itself.
    EXPECT_EQ(main->qdSlidedModalViewController(), panel);
    EXPECT_EQ(panel->titleLabel()->text(), "是否确认清空浏览历史？");
    EXPECT_EQ(panel->view()->frame().size.height, 300);
    advance(0.4);
    // 468 = 768 − 300: the 300-point panel rests against the bottom edge.
    EXPECT_EQ(panel->view()->frame(), CGRectMake(0, 468, 1024, 300)) << "slid up from the bottom";
    RenderedView shot(*main->view());
    shot.save("BrowsingHistoryScreen_confirm");

    ASSERT_TRUE(UITouchInjector::tap(panel->checkButton()));
    EXPECT_FALSE(QDXBrowsingHistoryHelper::canShowBrowsingHistory()) << "cleared at once";
    EXPECT_TRUE(QDXBrowsingHistoryHelper::auctionArray().isNil());
    EXPECT_TRUE(QDXBrowsingHistoryHelper::shopArray().isNil());
    // The store is cleared but the old rows stay while the panel is still on screen.
    EXPECT_FALSE(emptyShown()) << "the screen changes once the panel has closed";
    advance(0.2);
    EXPECT_FALSE(emptyShown());
    advance(0.2);
    // By 0.4 seconds after the tap the panel is dismissed and removed, and only then does the
    // screen empty.
    EXPECT_EQ(main->qdSlidedModalViewController(), nullptr);
    EXPECT_EQ(panel->view()->superview(), nullptr);
    EXPECT_TRUE(emptyShown());
    EXPECT_TRUE(screen->clearButton()->isHidden());
    EXPECT_EQ(table()->numberOfSections(), 0);
}

// Runs both ways on the same screen, so the second pass also checks that the panel can be shown
// again after a dismissal.
TEST_F(BrowsingHistoryScreen, CancellingOrTappingTheDimmedRestKeepsTheHistory) {
    addItems(3);
    showHistory();
    for (const char* way : {"cancel", "dimmed rest"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(UITouchInjector::tap(screen->clearButton()));
        // Waits for the panel to finish sliding in before it is dismissed.
        advance(0.4);
        auto panel = screen->verifyViewController();
        ASSERT_EQ(main->qdSlidedModalViewController(), panel);
        if (std::string(way) == "cancel") {
            ASSERT_TRUE(UITouchInjector::tap(panel->crossButton()));
        } else {
            auto mask = main->modalBackgroundButton();
            ASSERT_TRUE(mask);
            // (512, 200) is meant to land on the dimmed area above the panel, whose top is at y
            // 468.
            tapWindowAt(mask, CGPointMake(512, 200));
        }
        advance(0.4);
        EXPECT_EQ(main->qdSlidedModalViewController(), nullptr);
        EXPECT_EQ(panel->view()->superview(), nullptr);
        // Neither way touches the store: all three items remain.
        EXPECT_EQ(QDXBrowsingHistoryHelper::auctionHistoryCount(), 3u);
        EXPECT_FALSE(emptyShown());
        EXPECT_EQ(shownSections(), (std::vector<Section>{{"  宝贝", {3}}}));
    }
    // The same panel serves every time.
    EXPECT_EQ(screen->verifyViewController(), screen->verifyViewController());
}
