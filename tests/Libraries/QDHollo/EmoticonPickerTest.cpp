// The emoticon picker: default emoticons, pages and their dots, the grid's taps and
// long presses, and the page kept across rotations.
#include <gtest/gtest.h>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/EmoticonPicker/QDColorPageControl.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonGridView.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonHelper.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonPreviewView.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonSelectionViewController.h"
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonView.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Notes every emoticon chosen.
class ChosenEmoticons : public NSObject,
                        public QDEmoticonGridViewDelegate,
                        public QDEmoticonSelectionViewControllerDelegate {
public:
    // Both delegate paths record into the one list, so a choice is seen whether it arrives from a
    // bare grid or through the picker.
    void emoticonGridViewDidSelectEmoticon(QDEmoticonGridView*, const std::shared_ptr<QDEmoticon>& e) override {
        codes.push_back(e->code());
    }
    void emoticonSelectionViewControllerDidSelectEmoticon(QDEmoticonSelectionViewController*,
                                                          const std::shared_ptr<QDEmoticon>& e) override {
        codes.push_back(e->code());
    }
    // The codes are kept in the order chosen; tests clear the list between cases.
    std::vector<std::string> codes;
};

class EmoticonPickerTest : public HolloTest {
protected:
    // Each emoticon has type 0, title t<i> and code c<i>, with a 32-point image whose red channel
    // is 10 + 4i so that the images differ. For example, i = 5 gives red 30, and 48 emoticons top
    // out at 198.
    static QDEmoticonArray someEmoticons(int count) {
        QDEmoticonArray list;
        for (int i = 0; i < count; ++i)
            list.push_back(QDEmoticon::emoticonWithTypeTitleCodeImage(
                0, "t" + std::to_string(i), "c" + std::to_string(i),
                UIImage::imageWithCGImage(CGImage::createFilled(32, 32, {uint8_t(10 + 4 * i), 0, 0, 255}))));
        return list;
    }
    // A grid of the emoticons at (0, 100) of the window.
    std::shared_ptr<QDEmoticonGridView> gridInWindow(int count) {
        // The grid is 320 by 180 and reports choices to the fixture's chosen.
        auto grid = std::make_shared<QDEmoticonGridView>(someEmoticons(count));
        grid->setFrame(CGRectMake(0, kGridTop, 320, 180));
        grid->setDelegate(chosen);
        window->addSubview(grid);
        grid->layoutIfNeeded();
        return grid;
    }
    // The picker's view in the window at (0, 100), as wide as given and 216 high.
    std::shared_ptr<QDEmoticonSelectionViewController> pickerInWindow(int count, int columns, double width) {
        // The 3 gives three rows, so a page holds 3 * columns emoticons: 21 with 7 columns, 30
        // with 10. viewWillAppear lays out the pages, and the rotation test calls it again after a
        // resize.
        auto picker = std::make_shared<QDEmoticonSelectionViewController>(someEmoticons(count), 3, columns);
        picker->setDelegate(chosen);
        picker->view()->setFrame(CGRectMake(0, kGridTop, width, 216));
        window->addSubview(picker->view());
        picker->viewWillAppear(false);
        return picker;
    }
    // The grid sits at x 0, so only y shifts, by kGridTop.
    static CGPoint inWindow(CGPoint gridPoint) { return {gridPoint.x, gridPoint.y + kGridTop}; }

    static constexpr double kGridTop = 100;
    // Held as a shared pointer so that it can be given to both grids and pickers as their
    // delegate.
    std::shared_ptr<ChosenEmoticons> chosen = std::make_shared<ChosenEmoticons>();
};

}  // namespace

// Keys are written out of order. "c_short" lacks a symbol and is dropped, while the extra element
// of "d_four" is ignored, so key order gives one, two, four.
TEST_F(EmoticonPickerTest, DefaultEmoticonsComeFromTheTableInKeyOrder) {
    Dictionary table;
    table.set("b_two", Value::array({"二", "/:two"}));
    table.set("a_one", Value::array({"一", "/:one"}));
    table.set("c_short", Value::array({"短"}));
    table.set("d_four", Value::array({"四", "/:four", "more"}));
    ASSERT_TRUE(
        NSPropertyListSerialization::writePropertyListToFile(Value(table), (bundle / "EmoticonInfo.plist").string())
            .ok());
    // Only a_one gets a picture; the others are listed with a null image, as list[1] shows.
    addEmoticonPicture("a_one", {0, 0, 255, 255});

    auto list = QDEmoticonHelper::defaultEmoticons();
    ASSERT_EQ(list.size(), 3u);
    std::vector<std::string> titles, codes;
    for (const auto& e : list) {
        titles.push_back(e->title());
        codes.push_back(e->code());
        EXPECT_EQ(e->type(), 0);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"一", "二", "四"}));
    EXPECT_EQ(codes, (std::vector<std::string>{"/:one", "/:two", "/:four"}));
    ASSERT_NE(list[0]->image(), nullptr);
    EXPECT_EQ(list[0]->image()->CGImage()->pixelAt(1, 1), (CGPixel{0, 0, 255, 255}));
    EXPECT_EQ(list[1]->image(), nullptr);
}

TEST_F(EmoticonPickerTest, EmoticonsArePagedAndTheDotsShowThePages) {
    auto picker = pickerInWindow(48, 7, 320);
    std::vector<size_t> perPage;
    for (const auto& grid : picker->emotionGridViews()) perPage.push_back(grid->emoticons().size());
    // 48 emoticons at 21 per page fill two pages and leave 6 for the third, which starts at c42.
    EXPECT_EQ(perPage, (std::vector<size_t>{21, 21, 6}));
    EXPECT_EQ(picker->emotionGridViews()[2]->emoticons().front()->code(), "c42");
    auto dots = picker->pageControl();
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(dots->frame(), CGRectMake(0, 186, 320, 20));
    // The three pages side by side give 3 * 320 = 960 of content, and page 1 starts at x 320.
    EXPECT_EQ(picker->scrollView()->contentSize(), CGSizeMake(960, 216));
    EXPECT_EQ(picker->emotionGridViews()[1]->frame(), CGRectMake(320, 0, 320, 216));
    // The picker was made as wide as the screen and narrowed to 320: the cells keep their places.
    for (const auto& grid : picker->emotionGridViews())
        EXPECT_EQ(grid->containerView()->frame(), CGRectMake(8, 8, 304, 164));

    // Three dots of 7 points, 10 apart, centred: the current one white.
    RenderedView three(*dots);
    three.save("EmoticonPicker_threeDots");
    // left = ceil((320 - 21 - 20) / 2) = ceil(139.5) = 140 and top = ceil(6.5) = 7; dots then
    // repeat every 17 = 7 + 10 points, and each sample hits a dot's centre.
    double left = std::ceil((320 - 3 * 7 - 2 * 10) / 2.0), top = std::ceil((20 - 7) / 2.0);
    EXPECT_TRUE(pixelNear(three.at(left + 3.5, top + 3.5), {255, 255, 255, 255}));
    EXPECT_TRUE(pixelNear(three.at(left + 17 + 3.5, top + 3.5), {128, 138, 151, 255}));
    EXPECT_TRUE(pixelNear(three.at(left + 34 + 3.5, top + 3.5), {128, 138, 151, 255}));
    // Nothing is drawn to the left of the first dot.
    EXPECT_EQ(three.countDiffering(CGRectMake(0, 0, left - 1, 20), {0, 0, 0, 0}), 0);

    // A single page of exactly 21 draws no dots at all.
    auto single = pickerInWindow(21, 7, 320);
    EXPECT_EQ(single->pageControl()->numberOfPages(), 1);
    RenderedView none(*single->pageControl());
    EXPECT_EQ(none.countDiffering(single->pageControl()->bounds(), {0, 0, 0, 0}), 0);
}

TEST_F(EmoticonPickerTest, TapsChooseTheEmoticonUnderTheFinger) {
    // Cells are 304 / 7 ≈ 43.43 wide and 164 / 3 ≈ 54.67 high. With six emoticons only the first
    // row is filled, and only its first six columns.
    auto grid = gridInWindow(6);  // 3 x 7 cells of 304 / 7 x 164 / 3 inside the 8-point inset
    double cellWidth = 304.0 / 7, cellHeight = 164.0 / 3;
    struct Case {
        CGPoint gridPoint;
        std::vector<std::string> chosen;
    } cases[] = {
        {{8 + cellWidth / 2, 8 + cellHeight / 2}, {"c0"}},
        {{8 + cellWidth - 3, 8 + cellHeight / 2}, {"c0"}},  // 3 points inside the right edge
        {{8 + cellWidth + 3, 8 + cellHeight / 2}, {"c1"}},
        {{8 + cellWidth / 2, 8 + cellHeight - 3}, {"c0"}},  // 3 points inside the bottom edge
        {{8 + 5 * cellWidth + 2, 8 + 2}, {"c5"}},
        {{8 + 6 * cellWidth + 2, 8 + 2}, {}},           // an empty cell of the last page
        {{8 + cellWidth / 2, 8 + cellHeight + 5}, {}},  // the next row is empty
        {{316, 8 + cellHeight / 2}, {}},                // beside the container
        {{4, 8 + cellHeight / 2}, {}},
    };
    for (const auto& c : cases) {
        chosen->codes.clear();
        UITouchInjector::tapAt(window, inWindow(c.gridPoint));
        EXPECT_EQ(chosen->codes, c.chosen) << c.gridPoint.x << ", " << c.gridPoint.y;
    }
    CGRect second = grid->emoticonViews()[1]->frame();
    // The cell's x is rounded down to 43 while its width stays unrounded.
    EXPECT_DOUBLE_EQ(second.origin.x, std::floor(cellWidth));
    EXPECT_DOUBLE_EQ(second.origin.y, 0);
    EXPECT_DOUBLE_EQ(second.size.width, cellWidth);
    EXPECT_DOUBLE_EQ(second.size.height, cellHeight);
    EXPECT_EQ(grid->emoticonViews()[1]->titleLabel()->text(), "t1");
}

TEST_F(EmoticonPickerTest, ALongPressPreviewsFollowsTheFingerAndChoosesWhereItLifts) {
    auto grid = gridInWindow(6);
    auto centreOf = [&](size_t i) {
        CGPoint c = grid->emoticonViews()[i]->center();
        return CGPointMake(c.x + 8, c.y + 8);  // container to grid
    };
    auto touch = UITouchInjector::touchDown(window, inWindow(centreOf(0)));
    EXPECT_EQ(grid->previewView(), nullptr);
    // The preview only exists once the press has lasted 0.5 seconds.
    clock->advance(0.5);
    auto preview = grid->previewView();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isHidden());
    EXPECT_EQ(preview->superview(), grid);
    EXPECT_EQ(preview->frame().size, CGSizeMake(76, 110));
    CGPoint cell0 = grid->emoticonViews()[0]->center();
    // The 76 by 110 preview lies in the grid itself, centred 36 points above the pressed cell's
    // centre, with the cell's centre converted from container to grid by adding the 8-point inset.
    EXPECT_EQ(preview->center(), CGPointMake(cell0.x + 8, cell0.y - 36));
    EXPECT_EQ(preview->emoticonImageView()->image(), grid->emoticons()[0]->image());
    EXPECT_EQ(preview->emoticonImageView()->frame(), CGRectMake(18, 15, 42, 42));

    UITouchInjector::touchMove(touch, inWindow(centreOf(1)));
    CGPoint cell1 = grid->emoticonViews()[1]->center();
    EXPECT_EQ(preview->center(), CGPointMake(cell1.x + 8, cell1.y - 36));
    EXPECT_EQ(preview->emoticonImageView()->image(), grid->emoticons()[1]->image());
    // One cell height down lands in the empty second row, which hides the preview without ending
    // the press.
    UITouchInjector::touchMove(touch, inWindow({centreOf(1).x, centreOf(1).y + 164 / 3.0}));  // an empty cell
    EXPECT_TRUE(preview->isHidden());
    UITouchInjector::touchMove(touch, inWindow(centreOf(4)));
    EXPECT_FALSE(preview->isHidden());
    // Moving over emoticons chooses nothing; only lifting the finger does.
    EXPECT_TRUE(chosen->codes.empty());
    UITouchInjector::touchUp(touch, inWindow(centreOf(4)));
    EXPECT_TRUE(preview->isHidden());
    EXPECT_EQ(chosen->codes, std::vector<std::string>{"c4"});

    // A long press lifted over an empty cell chooses nothing.
    touch = UITouchInjector::touchDown(window, inWindow(centreOf(2)));
    clock->advance(0.5);
    UITouchInjector::touchMove(touch, inWindow({centreOf(2).x, centreOf(2).y + 164 / 3.0}));
    UITouchInjector::touchUp(touch, inWindow({centreOf(2).x, centreOf(2).y + 164 / 3.0}));
    EXPECT_EQ(chosen->codes.size(), 1u);
}

TEST_F(EmoticonPickerTest, ChoicesReachTheDelegateAndOnlyScrollingTurnsThePage) {
    auto picker = pickerInWindow(48, 7, 320);
    auto scroll = picker->scrollView();
    auto dots = picker->pageControl();
    // The point (18, 118) is 10 points inside the first cell of page 0.
    UITouchInjector::tapAt(window, {8 + 10, kGridTop + 8 + 10});
    EXPECT_EQ(chosen->codes, std::vector<std::string>{"c0"});

    UITouchInjector::swipe(scroll, {-200, 0});
    clock->advance(1.0);
    // A 200-point swipe settles on a whole page after a second; the same tap now hits page 1's
    // first emoticon, c21.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(320, 0));
    EXPECT_EQ(dots->currentPage(), 1);
    chosen->codes.clear();
    UITouchInjector::tapAt(window, {8 + 10, kGridTop + 8 + 10});
    EXPECT_EQ(chosen->codes, std::vector<std::string>{"c21"});

    // A long press inside the scrolling pages moves the preview, not the page.
    chosen->codes.clear();
    auto touch = UITouchInjector::touchDown(window, {8 + 10, kGridTop + 8 + 10});
    clock->advance(0.5);
    // Three cell widths to the right is the fourth cell, so lifting there chooses c21 + 3 = c24
    // while the page stays put.
    UITouchInjector::touchMove(touch, {8 + 10 + 3 * 304 / 7.0, kGridTop + 8 + 10});
    UITouchInjector::touchUp(touch, {8 + 10 + 3 * 304 / 7.0, kGridTop + 8 + 10});
    clock->advance(1.0);
    EXPECT_EQ(chosen->codes, std::vector<std::string>{"c24"});
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(320, 0));

    // The dots move on, the pages do not.
    int changed = 0;
    dots->addActionForControlEvents([&](UIControl*, UIEvent*) { ++changed; }, UIControlEventValueChanged);
    // x 300 lies right of the current dot, so the control advances to page 2 and fires one value
    // change, yet the scroll view is not moved.
    UITouchInjector::tapAt(window, dots->superview()->convertPointToView({300, CGRectGetMidY(dots->frame())}, nullptr));
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(320, 0));
}

TEST_F(EmoticonPickerTest, ARotationKeepsThePageInView) {
    // Ten columns give 30 per page, so 48 emoticons fill two pages.
    auto picker = pickerInWindow(48, 10, 768);
    ASSERT_EQ(picker->emotionGridViews().size(), 2u);
    EXPECT_TRUE(picker->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    picker->scrollView()->setContentOffset({768, 0});
    ASSERT_EQ(picker->pageControl()->currentPage(), 1);

    picker->view()->setFrame(CGRectMake(0, kGridTop, 1024, 216));
    picker->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationLandscapeLeft, 0.3);
    // Widening to 1024 keeps page 1 in view: the offset becomes 1 * 1024 and the content becomes 2
    // * 1024.
    EXPECT_EQ(picker->scrollView()->contentOffset(), CGPointMake(1024, 0));
    EXPECT_EQ(picker->scrollView()->contentSize(), CGSizeMake(2048, 216));
    EXPECT_EQ(picker->emotionGridViews()[1]->frame(), CGRectMake(1024, 0, 1024, 216));
    EXPECT_EQ(picker->pageControl()->currentPage(), 1);

    picker->view()->setFrame(CGRectMake(0, kGridTop, 768, 216));
    picker->viewWillAppear(false);
    // Narrowing back and appearing again restores the offset to page 1 at 768.
    EXPECT_EQ(picker->scrollView()->contentOffset(), CGPointMake(768, 0));
}

TEST_F(EmoticonPickerTest, TouchingBesideTheCurrentDotTurnsOnePage) {
    auto dots = std::make_shared<QDColorPageControl>(CGRectMake(0, 300, 300, 20));
    window->addSubview(dots);
    dots->setNumberOfPages(4);
    int changed = 0;
    dots->addActionForControlEvents([&](UIControl*, UIEvent*) { ++changed; }, UIControlEventValueChanged);
    // Dots of 8 points, 6 apart: the first at ceil((300 - 32 - 18) / 2) = 125.
    auto dotLeft = [](int page) { return 125.0 + 14 * page; };
    struct Case {
        int from;
        double x;
        int to;
        int events;
    } cases[] = {
        {1, dotLeft(1) + 9, 2, 1},  {1, dotLeft(1) + 4, 1, 0}, {1, dotLeft(1) - 1, 0, 1}, {0, 10, 0, 0}, {3, 290, 3, 0},
        {3, dotLeft(3) - 30, 2, 1},
    };
    for (const auto& c : cases) {
        dots->setCurrentPage(c.from);
        changed = 0;
        UITouchInjector::tapAt(window, {c.x, 310});
        EXPECT_EQ(dots->currentPage(), c.to) << c.from << " at " << c.x;
        EXPECT_EQ(changed, c.events) << c.from << " at " << c.x;
    }
    // Square dots in the given colours.
    dots->setType(1);
    dots->setNormalPageColor(UIColor::redColor());
    dots->setCurrentPageColor(UIColor::blueColor());
    dots->setCurrentPage(0);
    RenderedView shot(*dots);
    // Dot tops sit at ceil((20 - 8) / 2) = 6, so (125.5, 6.5) is the current square's top-left
    // pixel and 139.5 is page 1's dot.
    EXPECT_TRUE(pixelNear(shot.at(125.5, 6.5), {0, 0, 255, 255}));  // a square's corner
    EXPECT_TRUE(pixelNear(shot.at(139.5, 6.5), {255, 0, 0, 255}));
}
