// The platform's own looks: spinners on the clock, switches, page dots, button
// glyphs, table cell accessories and table separators, and animations drawn at
// their presentation values.
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "RendererTestSupport.h"

using ControlsTest = RendererTest;

// A stopped spinner is hidden, draws nothing over the white box and does not mark the drawing as
// time-dependent. Once it is animating, the renderer reports the drawing as changing with time, so
// another frame is needed.
TEST_F(ControlsTest, SpinningIndicatorTurnsWithTheClockAndAsksToBeDrawnAgain) {
    auto root = box(CGRectMake(0, 0, 40, 40), UIColor::whiteColor());
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    spinner->setCenter({20, 20});
    root->addSubview(spinner);
    RenderedView stopped(*root);
    EXPECT_EQ(stopped.countDiffering(root->bounds(), kWhite, 0), 0);  // hidden while stopped
    EXPECT_FALSE(LayerRenderer::lastDrawingChangesWithTime());

    spinner->startAnimating();
    RenderedView first(*root);
    EXPECT_TRUE(LayerRenderer::lastDrawingChangesWithTime());
    EXPECT_GT(first.countDiffering(root->bounds(), kWhite, 30), 20);
    advance(1.0 / 12);
    RenderedView next(*root);
    // A twelfth of a second later the spokes have moved.
    EXPECT_FALSE(first.image()->equalPixels(*next.image()));
    advance(11.0 / 12);
    RenderedView turned(*root);
    // After one full second in total (1/12 + 11/12), the frame matches the first again, so the
    // spin repeats within one second.
    EXPECT_TRUE(first.image()->equalPixels(*turned.image()));

    spinner->stopAnimating();
    RenderedView again(*root);
    // Stopping clears the time-dependence flag again.
    EXPECT_FALSE(LayerRenderer::lastDrawingChangesWithTime());
}

TEST_F(ControlsTest, SwitchPageDotsAndRoundButtons) {
    auto root = box(CGRectMake(0, 0, 200, 120), UIColor::blackColor());
    // The switch is given a zero size and keeps the default size it sets for itself.
    auto toggle = std::make_shared<UISwitch>(CGRectMake(10, 10, 0, 0));
    root->addSubview(toggle);
    auto dots = std::make_shared<UIPageControl>(CGRectMake(0, 50, 200, 36));
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    root->addSubview(dots);
    auto add = UIButton::buttonWithType(UIButtonTypeContactAdd);
    add->setFrame(CGRectMake(150, 90, 29, 29));
    root->addSubview(add);

    RenderedView off(*root);
    toggle->setOn(true);
    RenderedView on(*root);
    on.save(shotName());
    // Off the track is light, on it is blue; the knob moves from left to right.
    EXPECT_GT(off.at(70, 23).r, 200);
    EXPECT_GT(on.at(40, 23).b, 150);
    EXPECT_LT(on.at(40, 23).r, 100);
    EXPECT_GT(off.at(22, 23).r, 200);
    EXPECT_GT(on.at(92, 23).r, 200);
    // The current dot is brighter than the others.
    double middle = 100, step = UIPageControl::kDotSize + UIPageControl::kDotSpacing;
    EXPECT_GT(on.at(middle, 68).r, 240);
    EXPECT_LT(on.at(middle - step, 68).r, 120);
    EXPECT_GT(on.at(middle - step, 68).r, 30);
    // A blue disc with a white cross.
    EXPECT_GT(on.at(164.5, 104.5).r, 240);
    EXPECT_GT(on.at(157, 97).b, 150);
}

namespace {

// Two rows: a disclosure chevron on row 0 and a check mark on row 1. Every row is editable, so
// editing mode shows a delete control on each.
class Rows : public NSObject, public UITableViewDataSource {
    QD_CLASS(Rows, NSObject)
public:
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return 2; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView*, const NSIndexPath& path) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "row");
        cell->textLabel()->setText(path.row() == 0 ? "收货地址" : "已选择");
        cell->setAccessoryType(path.row() == 0 ? UITableViewCellAccessoryDisclosureIndicator
                                               : UITableViewCellAccessoryCheckmark);
        return cell;
    }
    bool tableViewCanEditRowAtIndexPath(UITableView*, const NSIndexPath&) override { return true; }
};
QD_IMPLEMENT_CLASS(Rows)

}  // namespace

TEST_F(ControlsTest, TableCellsShowAccessoriesAndSeparators) {
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 200), UITableViewStylePlain);
    table->setDataSource(rows);
    table->reloadData();
    table->layoutIfNeeded();
    auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    RenderedView shot(*table);
    shot.save(shotName());
    for (auto& cell : cells) {
        auto accessory = cell->currentAccessoryView();
        ASSERT_TRUE(accessory);
        CGRect place = accessory->convertRectToView(accessory->bounds(), table.get());
        EXPECT_GT(shot.countDiffering(place, kWhite, 40), 8) << cell->textLabel()->text();
        CGRect label = cell->textLabel()->convertRectToView(cell->textLabel()->bounds(), table.get());
        EXPECT_GT(shot.countDiffering(label, kWhite, 60), 30) << cell->textLabel()->text();
        // The separator along the bottom of the row.
        CGRect f = cell->frame();
        // The separator is sampled half a point above each cell's bottom edge, at mid-width. It
        // should be light grey, within 2 of 224.
        EXPECT_PRED3(pixelNear, shot.at(CGRectGetMidX(f), CGRectGetMaxY(f) - 0.5), (CGPixel{224, 224, 224, 255}), 2);
    }
    // The check mark is blue, the chevron grey.
    CGRect check = cells[1]->currentAccessoryView()->convertRectToView(cells[1]->currentAccessoryView()->bounds(), table.get());
    CGRect ink = shot.boundsOfDiffering(check, kWhite, 40);
    bool blue = false;
    for (double x = ink.origin.x; x < CGRectGetMaxX(ink); ++x)
        for (double y = ink.origin.y; y < CGRectGetMaxY(ink); ++y) blue |= shot.at(x, y).b > shot.at(x, y).r + 40;
    EXPECT_TRUE(blue);

    // Editing: each row shows its delete control, a red disc with a white bar, at the left.
    table->setEditingAnimated(true, false);
    table->layoutIfNeeded();
    RenderedView editing(*table);
    editing.save(shotName() + "-editing");
    for (auto& cell : table->visibleCells()) {
        auto control = cell->editingControl();
        ASSERT_TRUE(control && control->superview()) << cell->textLabel()->text();
        CGRect place = control->convertRectToView(control->bounds(), table.get());
        const double cx = CGRectGetMidX(place), cy = CGRectGetMidY(place);
        // The disc is sampled 8 points above the control's centre, and the bar at the centre
        // itself. A high green value at the bar means white rather than red.
        CGPixel disc = editing.at(cx, cy - 8), bar = editing.at(cx, cy);
        EXPECT_GT(disc.r, 180) << cell->textLabel()->text();
        EXPECT_LT(disc.g, 90) << cell->textLabel()->text();
        EXPECT_GT(bar.g, 230) << cell->textLabel()->text();
    }
}

namespace {

// Five sections of plain rows and an index of their letters.
class IndexedRows : public NSObject, public UITableViewDataSource {
    QD_CLASS(IndexedRows, NSObject)
public:
    std::vector<std::string> titles{"A", "B", "C", "D", "E"};
    int64_t numberOfSectionsInTableView(UITableView*) override { return int64_t(titles.size()); }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return 3; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView*, const NSIndexPath&) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "row");
    }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView*) override { return titles; }
};
QD_IMPLEMENT_CLASS(IndexedRows)

}  // namespace

TEST_F(ControlsTest, SectionIndexTitlesRunDownTheRightEdgeInTheIndexColour) {
    auto rows = std::make_shared<IndexedRows>();
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 300), UITableViewStylePlain);
    // Turning separators off leaves the index strip as the only ink.
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setDataSource(rows);
    table->setSectionIndexColor(UIColor::redColor());
    table->reloadData();
    RenderedView shot(*table);
    shot.save(shotName());

    const CGRect strip = CGRectMake(320 - UITableView::kIndexWidth, 0, UITableView::kIndexWidth, 300);
    const CGRect column = shot.boundsOfDiffering(strip, kWhite, 60);
    // Left of the strip nothing is drawn; in it, one column of red letters in the middle.
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, strip.origin.x, 300), kWhite, 60), 0);
    EXPECT_NEAR(CGRectGetMidX(column), CGRectGetMidX(strip), 2);
    EXPECT_NEAR(CGRectGetMidY(column), 150, 3);
    // Five titles at about 16 points each: the column must be taller than four titles and no
    // taller than five.
    EXPECT_LT(column.size.height, 5 * 16.0 + 1);
    EXPECT_GT(column.size.height, 4 * 16.0);
    for (size_t i = 0; i < rows->titles.size(); ++i) {
        // Each title's own rect must hold ink centred on it, with at least one strongly red pixel.
        CGRect line = table->rectForSectionIndexTitleAtIndex(int64_t(i));
        CGRect ink = shot.boundsOfDiffering(line, kWhite, 60);
        EXPECT_GT(ink.size.height, 6) << rows->titles[i];
        EXPECT_NEAR(CGRectGetMidY(ink), CGRectGetMidY(line), 2) << rows->titles[i];
        bool red = false;
        for (double x = ink.origin.x; x < CGRectGetMaxX(ink); ++x)
            for (double y = ink.origin.y; y < CGRectGetMaxY(ink); ++y) {
                CGPixel p = shot.at(x, y);
                red |= p.r > 200 && p.g < 80 && p.b < 80;
            }
        EXPECT_TRUE(red) << rows->titles[i];
    }
}

TEST_F(ControlsTest, AnimationsAreDrawnAtTheirPresentationValues) {
    auto root = box(CGRectMake(0, 0, 200, 20), UIColor::whiteColor());
    auto block = box(CGRectMake(0, 0, 20, 20), UIColor::blackColor());
    root->addSubview(block);
    // A linear one-second move of a 20-point block from x 0 to x 180.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, UIViewAnimationOptionCurveLinear, [&] { block->setFrame(CGRectMake(180, 0, 20, 20)); }, nullptr);
    advance(0.5);
    RenderedView half(*root);
    EXPECT_TRUE(LayerRenderer::lastDrawingChangesWithTime());
    // At 0.5 s the block covers x 90 to 110, so x 100 is black and x 190 is still white, and the
    // frame is marked time-dependent.
    EXPECT_PRED3(pixelNear, half.at(100, 10), (CGPixel{0, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, half.at(190, 10), kWhite, 0);
    // 1.1 s in total ends the animation: the block covers x 180 to 200 and the drawing no longer
    // changes with time.
    advance(0.6);
    RenderedView done(*root);
    EXPECT_FALSE(LayerRenderer::lastDrawingChangesWithTime());
    EXPECT_PRED3(pixelNear, done.at(190, 10), (CGPixel{0, 0, 0, 255}), 0);
    EXPECT_PRED3(pixelNear, done.at(100, 10), kWhite, 0);
}
