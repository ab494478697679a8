// The icon split screens: the 92-point icon column in both orientations, tapping icons
// (the panel unfolding at the left edge, the selected icon's shift and turning loading
// picture, taps ignored meanwhile, the cross-fade to another icon's panel, folding it
// away by the icon or by the pushed-aside content), delegates that answer no panel,
// icons that only act, replacing items, the subclass's own column and container, the
// cell mapping and the teardown.
#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDIconTableDataSource.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"
#include "Libraries/QDUI/Views/QDTitleTableItem.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

using Strings = std::vector<std::string>;

const CGPixel kIconTestIconA{220, 60, 40, 255};
const CGPixel kIconTestIconB{40, 110, 220, 255};
const CGPixel kIconTestContent{245, 240, 230, 255};
const CGPixel kIconTestPanel{90, 170, 120, 255};
const CGPixel kIconTestMarker{228, 228, 228, 255};
const CGPixel kIconTestColumn{252, 252, 252, 255};

// Converts 0…255 channel bytes to the 0…1 range, so 220 becomes about 0.863. Alpha is always
// passed as 1, whatever p.a holds.
std::shared_ptr<UIColor> iconTestColor(CGPixel p) {
    return UIColor::colorWithRedGreenBlueAlpha(p.r / 255.0, p.g / 255.0, p.b / 255.0, 1);
}

// Gives a plain square of the given colour. The 40-point squares are the icons and the 20-point
// ones their loading pictures, which lets the renders tell which image covers which point.
std::shared_ptr<UIImage> iconTestImage(CGPixel colour, double side) {
    return UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(nullptr, iconTestColor(colour),
                                                                        CGSizeMake(side, side));
}

// A column that logs the side panel container's messages it hears.
class IconTestColumn : public QDIconTableViewController {
public:
    // The log is shared with the screen, so container messages heard here interleave in one record
    // with the screen's "panel?" and "action" entries and the LoggingScreen appearance calls.
    IconTestColumn(Items items, std::shared_ptr<ContainerLog> log)
        : QDIconTableViewController(std::move(items)), log_(std::move(log)) {}
    // Each override logs before calling the base handler, so the entry comes before whatever the
    // base does in response, such as deselecting the icon on will-dismiss.
    void extraViewContainerControllerWillPresentViewController(QDExtraViewContainerController* c,
                                                               const std::shared_ptr<UIViewController>& v) override {
        log_->add("will-present " + screenName(v));
        QDIconTableViewController::extraViewContainerControllerWillPresentViewController(c, v);
    }
    void extraViewContainerControllerDidPresentViewController(QDExtraViewContainerController* c,
                                                              const std::shared_ptr<UIViewController>& v) override {
        log_->add("did-present " + screenName(v));
        QDIconTableViewController::extraViewContainerControllerDidPresentViewController(c, v);
    }
    void extraViewContainerControllerWillDismissViewController(QDExtraViewContainerController* c,
                                                               const std::shared_ptr<UIViewController>& v) override {
        log_->add("will-dismiss " + screenName(v));
        QDIconTableViewController::extraViewContainerControllerWillDismissViewController(c, v);
    }
    void extraViewContainerControllerDidDismissViewController(QDExtraViewContainerController* c,
                                                              const std::shared_ptr<UIViewController>& v) override {
        log_->add("did-dismiss " + screenName(v));
        QDIconTableViewController::extraViewContainerControllerDidDismissViewController(c, v);
    }

private:
    std::shared_ptr<ContainerLog> log_;
};

// An icon item of the screen's own (the column's mapping takes subclasses).
class IconTestFilterItem : public QDIconTableItem {
    QD_CLASS(IconTestFilterItem, QDIconTableItem)
public:
    IconTestFilterItem() = default;
};

// The screen of the tests: icons A and B with panels, C animatable without a panel, D
// that only acts; its content screen inside the container.
class IconTestScreen : public QDIconSplitViewController {
    QD_CLASS(IconTestScreen, QDIconSplitViewController)
public:
    std::shared_ptr<ContainerLog> log;
    // These fields are public so tests can compare the container's extra and main controllers
    // against the exact objects given here.
    std::shared_ptr<LoggingScreen> content, panelA, panelB;

    IconTestScreen() = default;
    IconTestScreen(std::shared_ptr<ContainerLog> log, std::shared_ptr<LoggingScreen> content,
                   std::shared_ptr<LoggingScreen> panelA, std::shared_ptr<LoggingScreen> panelB)
        : log(std::move(log)), content(std::move(content)), panelA(std::move(panelA)), panelB(std::move(panelB)) {}

    // Builds the column once and caches it, so every later call returns the same object; tests
    // compare pointers. Row 0 is an IconTestFilterItem and rows 0 and 1 carry loading pictures
    // with swapped colours. Row 2 is animatable but gets no panel from the delegate, and row 3 is
    // not animatable.
    std::shared_ptr<QDIconTableViewController> iconMasterController() override {
        if (!iconMasterController_) {
            auto withoutPanel = QDIconTableItem::itemWithIconImage(iconTestImage(kIconTestIconA, 40));
            auto actionOnly = QDIconTableItem::itemWithIconImage(iconTestImage(kIconTestIconB, 40));
            // Because this item is not animatable, a tap on row 3 runs only the action and the
            // delegate is never asked for a panel, as the test of row 3 shows.
            actionOnly->setAnimatable(false);
            iconMasterController_ = std::make_shared<IconTestColumn>(
                QDIconTableViewController::Items{
                    QDIconTableItem::itemWithIconImageLoadingImage<IconTestFilterItem>(iconTestImage(kIconTestIconA, 40),
                                                                                      iconTestImage(kIconTestIconB, 20)),
                    QDIconTableItem::itemWithIconImageLoadingImage(iconTestImage(kIconTestIconB, 40),
                                                                   iconTestImage(kIconTestIconA, 20)),
                    withoutPanel, actionOnly},
                log);
        }
        return iconMasterController_;
    }
    std::shared_ptr<QDExtraViewContainerController> iconDetailController() override {
        // Created lazily with content as its main screen, so content must already be set; the
        // four-argument constructor sets it.
        if (!iconDetailController_)
            iconDetailController_ = QDExtraViewContainerController::initWithMainViewController(content);
        return iconDetailController_;
    }
    // Logs the row asked for, so tests see that the action runs before the panel question. Rows 0
    // and 1 get their panels; every other row gets nullptr, which means no panel.
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>&,
                                                                     const NSIndexPath& indexPath) override {
        log->add("panel? " + std::to_string(indexPath.row()));
        if (indexPath.row() == 0) return panelA;
        if (indexPath.row() == 1) return panelB;
        return nullptr;
    }
    void performActionForObjectAtIndexPath(const std::shared_ptr<NSObject>&, const NSIndexPath& indexPath) override {
        log->add("action " + std::to_string(indexPath.row()));
    }
};

class IconSplitViewControllerTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        // With the status bar hidden, the split fills the whole 1024×768 landscape screen from y
        // 0, which is what the frame checks expect.
        UIApplication::sharedApplication()->setStatusBarHidden(true);
    }
    // The orientation is set before the screen is built, so the first layout already uses it. The
    // final take discards the entries from loading and appearing, so each test's first take sees
    // only what its own taps cause.
    void showScreen(UIInterfaceOrientation orientation = UIInterfaceOrientationLandscapeLeft) {
        UIApplication::sharedApplication()->setStatusBarOrientation(orientation);
        auto content = screen("content");
        content->view()->setBackgroundColor(iconTestColor(kIconTestContent));
        auto panelA = screen("A");
        panelA->view()->setBackgroundColor(iconTestColor(kIconTestPanel));
        auto panelB = screen("B");
        // Panel B is painted in icon B's colour, so it stands apart from panel A's green in
        // renders.
        panelB->view()->setBackgroundColor(iconTestColor(kIconTestIconB));
        split = QDIconSplitViewController::init<IconTestScreen>(log, content, panelA, panelB);
        QDOrientation::setRootViewController(split);
        window->setRootViewController(split);
        window->layoutIfNeeded();
        log->take();
    }
    QDIconTableViewController& column() { return *split->iconMasterController(); }
    QDExtraViewContainerController& container() { return *split->iconDetailController(); }
    // Fetches the visible cell of a row in section 0. The cast yields null if the row is backed by
    // some other cell class, and ASSERT_TRUE(first) catches that.
    std::shared_ptr<QDIconTableViewCell> cell(int64_t row) {
        return std::dynamic_pointer_cast<QDIconTableViewCell>(
            column().tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)));
    }
    // On failure the ASSERT returns only from this helper; the test itself goes on.
    void tapIcon(int64_t row) { ASSERT_TRUE(UITouchInjector::tap(cell(row))); }
    // Where the icon's view is (the value it animates to).
    double iconX(int64_t row) { return cell(row)->iconImageView()->frame().origin.x; }
    // A point of the detail area in window coordinates.
    CGPoint detailPoint(double x, double y) {
        // Tap injection works in window coordinates, so a point in the detail container is
        // converted first.
        return window->convertPointFromView(CGPointMake(x, y), split->detailContainerView().get());
    }

    std::shared_ptr<IconTestScreen> split;
};

}  // namespace

QD_IMPLEMENT_CLASS(IconTestFilterItem)
QD_IMPLEMENT_CLASS(IconTestScreen)

TEST_F(IconSplitViewControllerTest, TheColumnIs92PointsWideInBothOrientations) {
    showScreen();
    EXPECT_EQ(split->splitPosition(), 92);
    EXPECT_TRUE(split->showMasterInPortrait());
    EXPECT_TRUE(split->showMasterInLandscape());
    // The landscape width of 1024 minus the 92-point column leaves 932 for the detail area.
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 92, 768));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(92, 0, 932, 768));
    auto table = column().tableView();
    // Framed from the column's view when it loaded; the table keeps its height after.
    EXPECT_EQ(table->frame().origin, CGPointMake(0, 10));
    EXPECT_EQ(table->frame().size.width, 92);
    EXPECT_EQ(table->autoresizingMask(), UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleNone);
    // Rows are 72 points tall and stacked without gaps, so row r starts at 72·r; row 3, for
    // example, starts at 216.
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    for (int64_t row = 0; row < 4; ++row)
        EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0)),
                  CGRectMake(0, 72 * row, 92, 72));
    // The icon in the middle of its row, the marker under its left edge.
    auto first = cell(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    // The 40-point icon is centred in its 92×72 row: x = (92−40)/2 = 26 and y = (72−40)/2 = 16.
    // The marker starts at the same x 26, so in the normal state the icon hides it.
    EXPECT_EQ(first->iconImageView()->frame(), CGRectMake(26, 16, 40, 40));
    EXPECT_EQ(first->leftLineView()->frame(), CGRectMake(26, 35, 8, 3));
    EXPECT_TRUE(first->loadingImageView()->isHidden());
    // The 20-point loading picture is centred on the icon: 26 + (40−20)/2 = 36 and 16 + 10 = 26.
    EXPECT_EQ(first->loadingImageView()->frame(), CGRectMake(36, 26, 20, 20));

    // The rotation is animated; advance(1) lets it finish before frames are read. In portrait, 768
    // − 92 = 676 is left for the detail area.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    advance(1);
    EXPECT_EQ(split->masterContainerView()->frame(), CGRectMake(0, 0, 92, 1024));
    EXPECT_EQ(split->detailContainerView()->frame(), CGRectMake(92, 0, 676, 1024));
    EXPECT_FALSE(split->isToggleButtonVisible());
    EXPECT_EQ(table->frame().size.width, 92);
}

TEST_F(IconSplitViewControllerTest, TappingIconsUnfoldsReplacesAndFoldsTheirPanels) {
    showScreen();
    // Icon A: its panel unfolds at the left edge of the detail, the icon shifts right.
    tapIcon(0);
    // The order is action, then the panel question, then the container's will-present as heard by
    // the column, then the panel's own appearance.
    EXPECT_EQ(log->take(), (Strings{"action 0", "panel? 0", "will-present A", "will-appear A"}));
    EXPECT_FALSE(column().canSelectIcon());
    EXPECT_EQ(column().preSelectedCell(), cell(0));
    EXPECT_EQ(cell(0)->cellStatus(), QDIconTableViewCell::kCellStatusSelected);
    // The selected icon moves right by the marker's width, from 26 to 34, which uncovers the
    // marker at x 26…34; the render below checks this.
    EXPECT_EQ(iconX(0), 34);
    auto loading = cell(0)->loadingImageView();
    EXPECT_FALSE(loading->isHidden());
    // An affine rotation by θ has a = cos θ and b = sin θ, so this checks that the loading picture
    // has turned by 3.14 radians at this moment.
    EXPECT_NEAR(loading->transform().a, std::cos(3.14), 1e-6);
    EXPECT_NEAR(loading->transform().b, std::sin(3.14), 1e-6);
    EXPECT_EQ(container().extraViewController(), split->panelA);
    EXPECT_EQ(container().position(), QDExtraViewPositionLeft);
    EXPECT_EQ(container().distance(), 305);
    EXPECT_TRUE(container().isModal());
    EXPECT_EQ(container().animationStyle(), QDExtraViewAnimationStyleUnfold);

    // Taps during the presentation are ignored.
    advance(0.1);
    tapIcon(1);
    tapIcon(0);
    EXPECT_EQ(log->take(), Strings{});
    EXPECT_EQ(cell(1)->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    // Timeline: the loading picture hides at 0.3 s, and the presentation completes by 0.4 s, when
    // taps are accepted again.
    advance(0.2);
    EXPECT_TRUE(loading->isHidden());  // after the 0.3 s turn
    advance(0.1);
    EXPECT_EQ(log->take(), (Strings{"enter A", "did-appear A", "did-present A"}));
    EXPECT_TRUE(column().canSelectIcon());
    // The panel is 305 points wide. The content keeps its 932 width and moves right by 305, so it
    // runs past the detail area's right edge.
    EXPECT_EQ(split->panelA->view()->frame(), CGRectMake(0, 0, 305, 768));
    EXPECT_EQ(split->content->view()->frame(), CGRectMake(305, 0, 932, 768));

    RenderedView shown(*split->view());
    shown.save("IconSplitViewControllerTest_panel_A");
    // Column points: the table starts at y 10, a row's marker lies at x 26...34, y 35...38.
    EXPECT_TRUE(pixelNear(shown.at(30, 10 + 36), kIconTestMarker));       // A's marker uncovered
    EXPECT_TRUE(pixelNear(shown.at(30, 72 + 10 + 36), kIconTestIconB));  // B's icon covers its own
    // x 72 = 34 + 38 lies inside the shifted icon's span of 34…74.
    EXPECT_TRUE(pixelNear(shown.at(34 + 38, 10 + 36), kIconTestIconA));
    EXPECT_TRUE(pixelNear(shown.at(4, 400), kIconTestColumn));
    // The detail area starts at 92: x 242 is inside the 305-point panel, and x 497 is past 92 +
    // 305, on the moved content.
    EXPECT_TRUE(pixelNear(shown.at(92 + 150, 400), kIconTestPanel));
    EXPECT_TRUE(pixelNear(shown.at(92 + 305 + 100, 400), kIconTestContent));

    // Icon B: the panels cross-fade in 0.3 s, the mark moves, the container tells nothing.
    tapIcon(1);
    // Switching panels produces appearance calls only. The column hears no present or dismiss
    // message, because the container swaps its extra screen in place.
    EXPECT_EQ(log->take(), (Strings{"action 1", "panel? 1", "will-disappear A", "will-appear B"}));
    EXPECT_EQ(cell(0)->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    EXPECT_EQ(cell(1)->cellStatus(), QDIconTableViewCell::kCellStatusSelected);
    EXPECT_EQ(column().preSelectedCell(), cell(1));
    EXPECT_FALSE(column().canSelectIcon());
    advance(0.3);
    EXPECT_EQ(log->take(), (Strings{"did-disappear A", "did-appear B"}));
    EXPECT_TRUE(column().canSelectIcon());
    EXPECT_EQ(container().extraViewController(), split->panelB);
    EXPECT_EQ(iconX(0), 26);
    EXPECT_EQ(iconX(1), 34);
    // The icon that loses the selection is fully restored: its loading picture is no longer
    // rotated and is back at x 36.
    EXPECT_EQ(cell(0)->loadingImageView()->transform(), CGAffineTransformIdentity);
    EXPECT_EQ(cell(0)->loadingImageView()->frame().origin.x, 36);
    RenderedView moved(*split->view());
    EXPECT_TRUE(pixelNear(moved.at(30, 10 + 36), kIconTestIconA));  // A covers its marker again
    EXPECT_TRUE(pixelNear(moved.at(30, 72 + 10 + 36), kIconTestMarker));
    moved.save("IconSplitViewControllerTest_panel_B");

    // B again: its panel folds away and the icon goes back to the middle.
    tapIcon(1);
    // The selection clears at once, on will-dismiss, while the fold-away is still running and taps
    // are still blocked.
    EXPECT_EQ(log->take(), (Strings{"will-dismiss B", "will-disappear B"}));
    EXPECT_FALSE(column().canSelectIcon());
    EXPECT_FALSE(column().preSelectedCell());
    EXPECT_EQ(cell(1)->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"did-disappear B (still)", "did-dismiss B", "leave B"}));
    EXPECT_TRUE(column().canSelectIcon());
    EXPECT_FALSE(container().extraViewController());
    EXPECT_EQ(iconX(1), 26);
    // Once the panel has folded away, the content is back at x 0 of the detail area.
    EXPECT_EQ(split->content->view()->frame(), CGRectMake(0, 0, 932, 768));

    // A again, then a tap on the pushed-aside content: the panel folds away and the icon
    // is deselected through will-dismiss.
    tapIcon(0);
    advance(0.4);
    log->take();
    // x 700 of the detail area lies right of the 305-point panel, on the pushed-aside content.
    UITouchInjector::tapAt(window, detailPoint(700, 300));
    EXPECT_EQ(log->take(), (Strings{"will-dismiss A", "will-disappear A"}));
    EXPECT_EQ(cell(0)->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    EXPECT_FALSE(column().preSelectedCell());
    EXPECT_FALSE(column().canSelectIcon());
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"did-disappear A (still)", "did-dismiss A", "leave A"}));
    EXPECT_TRUE(column().canSelectIcon());
    EXPECT_EQ(iconX(0), 26);
}

TEST_F(IconSplitViewControllerTest, IconsWithoutAPanelOnlyAct) {
    showScreen();
    tapIcon(0);
    advance(0.4);
    log->take();
    // A delegate answering no panel: its action has run, selection and panel stay.
    tapIcon(2);
    // Row 2's delegate answered nullptr, so there is no will-present and the current selection and
    // panel stay as they are.
    EXPECT_EQ(log->take(), (Strings{"action 2", "panel? 2"}));
    EXPECT_EQ(column().preSelectedCell(), cell(0));
    EXPECT_EQ(cell(2)->cellStatus(), QDIconTableViewCell::kCellStatusNormal);
    EXPECT_EQ(container().extraViewController(), split->panelA);
    // Nothing was animated, so taps stay possible straight away.
    EXPECT_TRUE(column().canSelectIcon());
    // An icon that is not animatable is not asked for a panel.
    tapIcon(3);
    EXPECT_EQ(log->take(), (Strings{"action 3"}));
    EXPECT_EQ(column().preSelectedCell(), cell(0));
    EXPECT_EQ(container().extraViewController(), split->panelA);

    // The split view alone answers no panel, so its column only acts.
    auto plain = QDIconSplitViewController::init();
    // A bare split view answers no panel for any row.
    EXPECT_FALSE(plain->controllerForObjectAtIndexPath(nullptr, NSIndexPath::indexPathForRowInSection(0, 0)));
}

TEST_F(IconSplitViewControllerTest, ReplacingItemsRefreshesTheColumn) {
    showScreen();
    auto& icons = column();
    auto table = icons.tableView();
    auto replacement = QDIconTableItem::itemWithIconImage(iconTestImage(kIconTestPanel, 30));
    // `auto` drops any reference, so this is a copy of the item list taken before the changes
    // below.
    const auto before = icons.iconDataSource()->items();

    // Out of range or nil: nothing replaced, but the table shows what the data source has.
    icons.iconDataSource()->items().push_back(QDIconTableItem::itemWithIconImage(iconTestImage(kIconTestIconA, 40)));
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // With 5 items the valid indices are 0…4, so index 5 replaces nothing. The table still reloads
    // and now shows the fifth item.
    icons.updateIconItemWithIndexNewItem(5, replacement);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    icons.updateIconItemWithIndexNewItem(1, nullptr);
    ASSERT_EQ(icons.iconDataSource()->items().size(), 5u);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(icons.iconDataSource()->items()[i], before[i]);

    icons.updateIconItemWithIndexNewItem(1, replacement);
    EXPECT_EQ(icons.iconDataSource()->items()[1], replacement);
    EXPECT_EQ(cell(1)->iconItem(), replacement);
    // The 30-point replacement is centred the same way as the icons: (92−30)/2 = 31 and (72−30)/2
    // = 21.
    EXPECT_EQ(cell(1)->iconImageView()->frame(), CGRectMake(31, 21, 30, 30));

    // setItems replaces the whole list and refreshes the table.
    icons.setItems({replacement});
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(cell(0)->iconItem(), replacement);
}

TEST_F(IconSplitViewControllerTest, ASubclassGetsItsOwnColumnAndContainer) {
    showScreen();
    auto icons = split->iconMasterController();
    auto detail = split->iconDetailController();
    EXPECT_TRUE(std::dynamic_pointer_cast<IconTestColumn>(icons));
    EXPECT_EQ(split->masterViewController(), icons);
    EXPECT_EQ(split->detailViewController(), detail);
    EXPECT_EQ(detail->mainViewController(), split->content);
    // The split answers the column's icon questions, and the column hears the container's
    // messages; that is how IconTestColumn gets its log entries.
    EXPECT_EQ(icons->iconDelegate(), static_cast<QDIconTableDelegate*>(split.get()));
    EXPECT_EQ(detail->delegate(), static_cast<QDExtraViewContainerControllerDelegate*>(icons.get()));
    EXPECT_TRUE(icons->canSelectIcon());
    EXPECT_EQ(icons->dataSource(), icons->iconDataSource());

    // Without overrides: an empty column that takes no taps, an empty container.
    auto plain = QDIconSplitViewController::init();
    auto plainColumn = plain->iconMasterController();
    EXPECT_EQ(plain->masterViewController(), plainColumn);
    EXPECT_EQ(plain->detailViewController(), plain->iconDetailController());
    EXPECT_FALSE(plain->iconDetailController()->mainViewController());
    // Without overrides the column has no data source and refuses taps, yet the delegate wiring is
    // the same as for the subclass.
    EXPECT_FALSE(plainColumn->iconDataSource());
    EXPECT_FALSE(plainColumn->canSelectIcon());
    EXPECT_EQ(plain->iconDetailController()->delegate(),
              static_cast<QDExtraViewContainerControllerDelegate*>(plainColumn.get()));
    EXPECT_EQ(plainColumn->iconDelegate(), static_cast<QDIconTableDelegate*>(plain.get()));
}

TEST_F(IconSplitViewControllerTest, IconItemsAndTheirSubclassesMapToTheIconCell) {
    auto icon = QDIconTableItem::itemWithIconImage(iconTestImage(kIconTestIconA, 40));
    // Even with a null image the factory builds the requested subclass, which must still map to
    // the icon cell.
    auto own = QDIconTableItem::itemWithIconImage<IconTestFilterItem>(nullptr);
    auto title = QDTitleTableItem::itemWithText("t");
    EXPECT_TRUE(icon->animatable());
    EXPECT_FALSE(icon->loadingImage());
    // A default-constructed item is not animatable, while one from the factory is.
    EXPECT_FALSE(QDIconTableItem().animatable());
    EXPECT_EQ(NSClassFromString("QDIconTableItem"), QDIconTableItem::staticClass());
    EXPECT_EQ(NSClassFromString("QDIconTableViewCell"), QDIconTableViewCell::staticClass());
    QDListDataSource list;
    QDIconTableDataSource iconList;
    for (TableViewDataSource* source : std::initializer_list<TableViewDataSource*>{&list, &iconList}) {
        EXPECT_EQ(source->tableViewCellClassForObject(nullptr, icon), QDIconTableViewCell::staticClass());
        EXPECT_EQ(source->tableViewCellClassForObject(nullptr, own), QDIconTableViewCell::staticClass());
    }
    // Items that are not icons fall back to the plain list data source's cell mapping.
    EXPECT_EQ(iconList.tableViewCellClassForObject(nullptr, title),
              ListDataSource().tableViewCellClassForObject(nullptr, title));
    // The icon cell's height of 72 matches the row rectangles checked in the first test.
    EXPECT_EQ(QDIconTableViewCell().tableViewRowHeightForObject(nullptr, icon), 72);
}

TEST_F(IconSplitViewControllerTest, ReleasingTheScreenFoldsAwayItsPanelAtOnce) {
    showScreen();
    tapIcon(0);
    advance(0.4);
    auto detail = split->iconDetailController();
    auto panel = split->panelA;
    // The window and orientation roots are cleared first, so the screen leaves the window; the
    // second take drops the entries that removal logs.
    log->take();
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    log->take();
    // With the fixture's reference dropped after the roots let go, the container ends up with no
    // extra screen and no delegate, and the panel is detached without any animation.
    split.reset();
    EXPECT_FALSE(detail->extraViewController());
    EXPECT_FALSE(detail->delegate());
    EXPECT_FALSE(panel->parentViewController());
    EXPECT_EQ(log->take(), (Strings{"leave A"}));  // out of the window: no appearance calls
}
