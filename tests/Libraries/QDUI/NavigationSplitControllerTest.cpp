// The account areas: choosing rows shows their detail controllers (made once), the
// current row announced again whenever the list comes back, the list's geometry and
// header, rows without a generator, the generators compared block by block, the row
// badges and the chosen row's look; the grey section header.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDXNavigationSplitController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListCell.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListSectionHeaderView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kSplitTestWaitToBuy = "waittobuy_notification_QDNotificationCountView";

// Builds a 16x16 placeholder filled with grey at the given level out of 255. Level 120 is used for
// every plain icon and 255 for the highlighted ones, so the rendered check on row 0's icon can
// expect exactly 120 grey.
std::shared_ptr<UIImage> splitTestImage(int grey) {
    return UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
        nullptr, UIColor::colorWithWhiteAlpha(grey / 255.0, 1), CGSizeMake(16, 16));
}

// Compares by isEqual rather than by pointer, because the cell's color and the style sheet's color
// are separate objects. A null on either side yields false, so a missing color fails the check
// instead of passing.
bool splitTestSameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    return a && b && a->isEqual(b);
}

// Logs every row the list announces.
class SplitTestArea : public QDXNavigationSplitController {
public:
    // Set to the fixture's log in SetUp, so row announcements land in the same sequence as the
    // screens' appear and enter events.
    std::shared_ptr<ContainerLog> log;
    // Logs the row before calling the base, so "row N" comes ahead of the will-appear, enter and
    // did-appear entries that the base's choice of detail causes; the first test expects that
    // order.
    void didSelectMasterAtIndex(const NSIndexPath& indexPath) override {
        log->add("row " + std::to_string(indexPath.row()));
        QDXNavigationSplitController::didSelectMasterAtIndex(indexPath);
    }
};

class NavigationSplitControllerTest : public ContainerTest {
protected:
    // Clears the process-wide badge counts before the area is built, so a count left by another
    // test cannot show on row 0's badge.
    void SetUp() override {
        ContainerTest::SetUp();
        QDNotificationCountView::forgetAllCountsForTesting();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        // Status bar and orientation are fixed before the area is made, so its layout is done for
        // landscape without a bar.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        area = QDXNavigationSplitController::init<SplitTestArea>();
        area->log = log;
        // The area is made the orientation root and the window root, which brings the list on
        // screen and makes it announce row 0.
        QDOrientation::setRootViewController(area);
        window->setRootViewController(area);
        // Four rows: only the first has a badge channel, the first two have distinct highlighted
        // images, and the last two reuse the plain image as their only image.
        items = {QDXMyQuendaListItem::itemWithImageHighlightedImageTitleBadgeNotificationName(
                     splitTestImage(120), splitTestImage(255), "等待付款", kSplitTestWaitToBuy),
                 QDXMyQuendaListItem::itemWithImageHighlightedImageTitle(splitTestImage(120), splitTestImage(255),
                                                                         "等待发货"),
                 QDXMyQuendaListItem::itemWithImageTitle(splitTestImage(120), "等待确认收货"),
                 QDXMyQuendaListItem::itemWithImageTitle(splitTestImage(120), "三个月内成功的订单")};
        area->setMasterCellItems(items);
        area->setMasterTitle("交易管理");
        log->take();  // the list came on screen and announced row 0, which had no generator yet
    }
    void TearDown() override {
        ContainerTest::TearDown();
        QDNotificationCountView::forgetAllCountsForTesting();
    }
    // Three generators (the fourth row has none); each counts what it made.
    QDXNavigationSplitController::ControllerGenerators generators() {
        QDXNavigationSplitController::ControllerGenerators blocks;
        for (int i = 0; i < 3; ++i)
            blocks.push_back(NSBlock::blockWithFunction([this, i] {
                ++made[i];
                // Each block builds a fresh screen named D0, D1 or D2; the tests tell the details
                // apart through these names and through object identity.
                return std::static_pointer_cast<UIViewController>(screen("D" + std::to_string(i)));
            }));
        return blocks;
    }
    // Null until some generator has produced a controller for a chosen row.
    std::shared_ptr<UIViewController> detail() const { return area->spliteViewController()->detailViewController(); }
    UITableView& list() { return *area->masterController()->tableView(); }
    // Goes through the table view, so it yields null for a row that is not on screen; the cast
    // also yields null if the cell is not a QDXMyQuendaListCell.
    std::shared_ptr<QDXMyQuendaListCell> cell(int64_t row) {
        return std::dynamic_pointer_cast<QDXMyQuendaListCell>(
            list().cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
    }
    // ASSERT inside a void helper only returns from the helper, but the failure is still recorded
    // for the test.
    void tapRow(int64_t row) { ASSERT_TRUE(UITouchInjector::tap(cell(row))); }

    std::shared_ptr<SplitTestArea> area;
    std::vector<std::shared_ptr<QDXMyQuendaListItem>> items;
    int made[3] = {0, 0, 0};
};

}  // namespace

TEST_F(NavigationSplitControllerTest, ChoosingRowsShowsTheirDetailsMadeOnce) {
    // The split view controller is the root of the area's own navigation stack, and the master
    // list is its master pane, 256 points wide.
    EXPECT_EQ(area->viewControllers().front(), area->spliteViewController());
    EXPECT_EQ(area->spliteViewController()->masterViewController(), area->masterController());
    EXPECT_EQ(area->spliteViewController()->splitPosition(), 256);
    EXPECT_EQ(area->masterCellItems(), items);
    // No generators were set, so the row 0 announcement from SetUp produced no detail.
    EXPECT_FALSE(detail());

    // The generators choose the first row at once.
    area->setControllerGenerators(generators());
    // Setting generators announces row 0 at once. The log shows the announcement first and then
    // D0's appearance, with no transition ("still").
    EXPECT_EQ(log->take(), (Strings{"row 0", "will-appear D0 (still)", "enter D0", "did-appear D0 (still)"}));
    auto first = detail();
    EXPECT_EQ(screenName(first), "D0");
    // The master controller's recorded selection and the table's own selection must agree.
    EXPECT_EQ(area->masterController()->selectedIndexPath(), NSIndexPath::indexPathForRowInSection(0, 0));
    EXPECT_EQ(list().indexPathForSelectedRow(), NSIndexPath::indexPathForRowInSection(0, 0));
    // The detail pane starts where the master ends, at x 256, and is 768 wide and 768 high.
    EXPECT_EQ(area->spliteViewController()->detailContainerView()->frame(), CGRectMake(256, 0, 768, 768));

    tapRow(1);
    EXPECT_EQ(screenName(detail()), "D1");
    EXPECT_EQ(area->masterController()->selectedIndexPath(), NSIndexPath::indexPathForRowInSection(1, 0));
    tapRow(0);
    // Returning to row 0 reuses the cached controller rather than calling generator 0 again.
    EXPECT_EQ(detail(), first);  // the same object, made once
    tapRow(0);                   // the shown row again: announced, nothing changes
    EXPECT_EQ(detail(), first);
    // Each generator ran once, even though row 0 was chosen three times and row 1 once.
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 1);
    // The cache is readable per index path.
    EXPECT_EQ(area->detailControllerAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)), first);

    // A row without a generator: the detail stays.
    log->take();
    // Row 3 has no generator, since only three were given. It is still announced, but no appear
    // events follow and the previous detail stays.
    tapRow(3);
    EXPECT_EQ(log->take(), (Strings{"row 3"}));
    EXPECT_EQ(detail(), first);
    EXPECT_FALSE(area->detailControllerAtIndexPath(NSIndexPath::indexPathForRowInSection(3, 0)));

    // A generator that answers nothing counts as none.
    auto blocks = area->controllerGenerators();
    // A fourth generator that returns null is treated the same as a missing one: the detail does
    // not change and nothing is cached.
    blocks.push_back(NSBlock::blockWithFunction([] { return std::shared_ptr<UIViewController>(); }));
    area->setControllerGenerators(blocks);
    tapRow(3);
    EXPECT_EQ(detail(), first);
}

TEST_F(NavigationSplitControllerTest, TheListAnnouncesItsRowWheneverItComesBack) {
    area->setControllerGenerators(generators());
    // Row 2 becomes the chosen row, and its detail is made once here.
    tapRow(2);
    auto chosen = detail();
    log->take();
    // Another screen covers the area, then goes again.
    area->pushViewControllerWithTransitionStyle(screen("X"), 0);
    log->take();
    area->popViewControllerWithTransitionStyle(0);
    const auto calls = log->take();
    // Exactly one announcement comes back, and it is for the still-chosen row 2, not for row 0.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "row 2"), 1);
    EXPECT_EQ(detail(), chosen);
    EXPECT_EQ(made[2], 1);
    // The table's selection is restored to row 2 as well, without generator 2 running again.
    EXPECT_EQ(list().indexPathForSelectedRow(), NSIndexPath::indexPathForRowInSection(2, 0));
}

TEST_F(NavigationSplitControllerTest, GeneratorsCompareBlockByBlock) {
    auto blocks = generators();
    area->setControllerGenerators(blocks);
    tapRow(1);
    auto second = detail();
    // The same blocks in a new list: kept, row 0 chosen again, nothing made anew.
    area->setControllerGenerators(QDXNavigationSplitController::ControllerGenerators(blocks));
    EXPECT_EQ(area->controllerGenerators(), blocks);
    // Row 0 is shown again from the cache: D0 is back and made[0] is still 1.
    EXPECT_EQ(screenName(detail()), "D0");
    EXPECT_EQ(made[0], 1);
    // Other blocks replace the list; the details made so far stay.
    int madeByNew = 0;
    QDXNavigationSplitController::ControllerGenerators others{
        NSBlock::blockWithFunction([&] { ++madeByNew; return std::static_pointer_cast<UIViewController>(screen("N0")); }),
        NSBlock::blockWithFunction([&] { ++madeByNew; return std::static_pointer_cast<UIViewController>(screen("N1")); })};
    // Different blocks replace the list. The controllers already cached stay, so the new
    // generators are not consulted for rows 0 and 1.
    area->setControllerGenerators(others);
    EXPECT_EQ(area->controllerGenerators(), others);
    EXPECT_EQ(screenName(detail()), "D0");
    tapRow(1);
    EXPECT_EQ(detail(), second);
    // Row 1 gives back the detail made earlier by the old generator, and the new block was never
    // called.
    EXPECT_EQ(madeByNew, 0);
}

TEST_F(NavigationSplitControllerTest, TheListLooksAndCountsAsSpecified) {
    area->setControllerGenerators(generators());
    // 60 points of header and 50 a row.
    EXPECT_EQ(list().contentSize().height, 60 + 4 * 50);
    EXPECT_EQ(list().rectForHeaderInSection(0), CGRectMake(0, 0, 256, 60));
    // Row 3 starts at y 60 + 3 * 50 = 210 and spans the full master width of 256.
    EXPECT_EQ(list().rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(3, 0)), CGRectMake(0, 210, 256, 50));
    EXPECT_EQ(list().separatorStyle(), UITableViewCellSeparatorStyleNone);
    // The header holds a single subview, the title label showing the master title from SetUp.
    auto header = list().headerViewForSection(0);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto title = std::dynamic_pointer_cast<UILabel>(header->subviews().front());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "交易管理");
    // The title sits 10 points in and 20 down, and is 26 high.
    EXPECT_EQ(title->frame(), CGRectMake(10, 20, 256, 26));
    EXPECT_TRUE(splitTestSameColor(title->textColor(), QDXStyleSheet::globalColor("light136GrayColor")));

    // The chosen row: white title, highlighted icon; the others grey, plain icon.
    EXPECT_TRUE(splitTestSameColor(cell(0)->listTitleLabel()->textColor(), UIColor::whiteColor()));
    // Row 0 is the chosen row after setControllerGenerators, so it shows its highlighted image.
    EXPECT_EQ(cell(0)->listImageView()->image(), items[0]->highlightedImage());
    EXPECT_TRUE(splitTestSameColor(cell(1)->listTitleLabel()->textColor(), QDXStyleSheet::globalColor("gray177Color")));
    EXPECT_EQ(cell(1)->listImageView()->image(), items[1]->image());
    // The icon sits at x 20, y 15 at its 16x16 size. The title starts at x 46, which is 20 + 16 +
    // 10.
    EXPECT_EQ(cell(1)->listImageView()->frame(), CGRectMake(20, 15, 16, 16));
    EXPECT_EQ(cell(1)->listTitleLabel()->frame().origin, CGPointMake(46, 15));
    // Tapping moves the chosen look to row 1, and row 0 returns to grey text and its plain icon.
    tapRow(1);
    EXPECT_TRUE(splitTestSameColor(cell(1)->listTitleLabel()->textColor(), UIColor::whiteColor()));
    EXPECT_EQ(cell(1)->listImageView()->image(), items[1]->highlightedImage());
    EXPECT_TRUE(splitTestSameColor(cell(0)->listTitleLabel()->textColor(), QDXStyleSheet::globalColor("gray177Color")));
    EXPECT_EQ(cell(0)->listImageView()->image(), items[0]->image());

    // The first row's badge follows its channel; the others have none.
    auto badge = cell(0)->badgeView();
    // Only row 0's item was built with a channel; row 1's badge has an empty name.
    EXPECT_EQ(badge->notifyName(), kSplitTestWaitToBuy);
    // Hidden because SetUp cleared all counts, so the channel starts at 0.
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(cell(1)->badgeView()->isHidden());
    EXPECT_EQ(cell(1)->badgeView()->notifyName(), "");
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kSplitTestWaitToBuy, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(3, 0, false));
    // The post sets the count to 3 absolutely and without animation, which makes the badge show.
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->currentCount(), 3u);
    EXPECT_EQ(badge->superview(), cell(0));
    // The badge stays inside row 0's cell, with its right edge 20 points from the cell's right
    // side and its top at y 17.
    EXPECT_EQ(CGRectGetMaxX(badge->frame()), cell(0)->bounds().size.width - 20);
    EXPECT_EQ(badge->frame().origin.y, 17);

    // Renders only the master view. List coordinates are header-relative, so row r's cell starts
    // at y 60 + 50 * r.
    RenderedView shot(*area->masterController()->view());
    shot.save("NavigationSplitControllerTest_list");
    const CGPixel listGrey{44, 44, 44, 255}, rowWhite{252, 252, 252, 255};
    // Point (250, 30) lies inside the 60-high header, to the right of the title.
    EXPECT_TRUE(pixelNear(shot.at(250, 30), listGrey));
    EXPECT_GT(shot.countDiffering(CGRectMake(10, 20, 120, 26), listGrey), 40);  // the header's text
    // Point (150, 105) is near the bottom of row 0. Row 0 is now unchosen after the tap, so it
    // shows the white row background.
    EXPECT_TRUE(pixelNear(shot.at(150, 60 + 45), rowWhite));
    // Row 0's icon spans x 20–36 and y 75–91, so (28, 83) is its centre.
    EXPECT_TRUE(pixelNear(shot.at(28, 60 + 23), {120, 120, 120, 255}));  // row 0's plain icon
    const CGRect plate = badge->frame();
    // The badge frame is in cell coordinates; shifting it by 60 places it over row 0 in the list
    // image.
    EXPECT_GT(shot.countDiffering(CGRectOffset(plate, 0, 60), rowWhite), 60);  // the red plate
    // y 280 lies below the 260 points of content, so the list background shows through.
    EXPECT_TRUE(pixelNear(shot.at(150, 60 + 200 + 20), listGrey));           // below the rows
}

TEST_F(NavigationSplitControllerTest, TheSectionHeaderIsGreyWithASmallTitle) {
    // Built with no image, so only the title and the background are drawn.
    QDXMyQuendaListSectionHeaderView header("价格区间", nullptr);
    header.setFrame(CGRectMake(0, 0, 256, 30));
    header.layoutIfNeeded();
    EXPECT_FALSE(header.image());
    EXPECT_EQ(header.titleLabel()->text(), "价格区间");
    // The title is placed at (10, 6) after layout and has a non-zero width.
    EXPECT_EQ(header.titleLabel()->frame().origin, CGPointMake(10, 6));
    EXPECT_GT(header.titleLabel()->frame().size.width, 0);
    EXPECT_TRUE(splitTestSameColor(header.titleLabel()->textColor(),
                                   UIColor::colorWithRedGreenBlueAlpha(139 / 255.0, 143 / 255.0, 157 / 255.0, 1)));
    RenderedView shot(header);
    // Point (200, 25) lies to the right of the short title, where only the light grey background
    // shows.
    EXPECT_TRUE(pixelNear(shot.at(200, 25), {244, 244, 244, 255}));
    auto picture = splitTestImage(200);
    // Setting a background image makes it readable through image().
    header.setBackgroundImage(picture);
    EXPECT_EQ(header.image(), picture);
}
