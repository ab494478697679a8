// The flow layout's passes and the SKU tags built on it.
#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Empty fixture, so these tests share whatever setup QDUITest provides.
class FlowLayoutTest : public QDUITest {};

}  // namespace

TEST_F(FlowLayoutTest, PlacesSubviewsAndDropsThoseThatDoNotFit) {
    struct Box {
        double w, h;
    };
    // Each row is one layout pass: the layout's size and line mode, the subviews' sizes, each
    // subview's expected frame, and the expected total size, with the default spacings of 6
    // between views and 4 between lines.
    const struct {
        const char* name;
        CGSize size;
        bool multipleLines;
        std::vector<Box> boxes;
        std::vector<CGRect> placed;  // nil-size rectangle: removed
        // Width is the x cursor after the last line's last view, trailing space included (112 = 50
        // + 6 + 50 + 6); height is the last line's y plus the tallest view of the whole pass (row
        // three: 68 + 30 = 98).
        CGSize total;
    } rows[] = {
        {"one line: the third passes 120", {120, 50}, false, {{50, 20}, {50, 20}, {50, 20}},
         {CGRectMake(0, 0, 50, 20), CGRectMake(56, 0, 50, 20), CGRectNull}, {112, 20}},
        {"several lines: the third on a second line", {120, 100}, true, {{50, 20}, {50, 30}, {50, 10}},
         {CGRectMake(0, 0, 50, 20), CGRectMake(56, 0, 50, 30), CGRectMake(0, 34, 50, 10)}, {56, 64}},
        {"the line advance is the tallest of the whole pass", {120, 100}, true,
         {{50, 30}, {50, 10}, {50, 10}, {50, 10}, {50, 10}},
         {CGRectMake(0, 0, 50, 30), CGRectMake(56, 0, 50, 10), CGRectMake(0, 34, 50, 10), CGRectMake(56, 34, 50, 10),
          CGRectMake(0, 68, 50, 10)},
         {56, 98}},
        {"a view passing the height is removed", {120, 40}, true, {{50, 20}, {50, 20}, {50, 20}, {10, 10}},
         // The removed view had started a new line: the next one goes there.
         {CGRectMake(0, 0, 50, 20), CGRectMake(56, 0, 50, 20), CGRectNull, CGRectMake(0, 24, 10, 10)}, {16, 44}},
        {"a view too tall even for the first line", {120, 40}, false, {{30, 50}, {30, 20}},
         {CGRectNull, CGRectMake(0, 0, 30, 20)}, {36, 20}},
        {"a view wider than the layout leaves an empty first line", {100, 100}, true, {{150, 20}, {30, 20}},
         {CGRectMake(0, 4, 150, 20), CGRectMake(0, 28, 30, 20)}, {36, 48}},
        {"no subviews", {100, 100}, true, {}, {}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto layout = std::make_shared<QDViewsLayout>(CGRect{{0, 0}, row.size});
        layout->setMultableLinesEnabled(row.multipleLines);
        std::vector<std::shared_ptr<UIView>> views;
        for (const auto& box : row.boxes) {
            // Every view starts at origin (7, 7), so a matching expected frame proves the pass
            // moved it.
            views.push_back(std::make_shared<UIView>(CGRectMake(7, 7, box.w, box.h)));
            layout->addSubview(views.back());
        }
        layout->layoutIfNeeded();
        for (size_t i = 0; i < views.size(); ++i) {
            // CGRectNull marks a view the pass had to detach from the layout altogether, not
            // merely leave unplaced.
            if (CGRectIsNull(row.placed[i])) {
                EXPECT_EQ(views[i]->superview(), nullptr) << "view " << i;
            } else {
                EXPECT_EQ(views[i]->superview(), layout) << "view " << i;
                EXPECT_EQ(views[i]->frame(), row.placed[i]) << "view " << i;
            }
        }
        // In the wide-view row the 150 view opens at y 4 (0 + 4), the 30 view at 28 (4 + 20 + 4),
        // and the total is 30 + 6 by 28 + 20.
        EXPECT_EQ(layout->totalSize(), row.total);
    }
}

TEST_F(FlowLayoutTest, SettingsChangeNothingUntilTheNextPassAndRemovedViewsStayGone) {
    auto layout = std::make_shared<QDViewsLayout>(CGRectMake(0, 0, 120, 50));
    EXPECT_FALSE(layout->multableLinesEnabled());
    EXPECT_EQ(layout->lineSpace(), 4);
    EXPECT_EQ(layout->viewSpace(), 6);
    std::vector<std::shared_ptr<UIView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(std::make_shared<UIView>(CGRectMake(0, 0, 50, 20)));
        layout->addSubview(views.back());
    }
    layout->layoutIfNeeded();
    // 50 + 6 + 50 + 6 + 50 = 162 exceeds 120, so the third view is gone after the first pass.
    ASSERT_EQ(views[2]->superview(), nullptr);

    layout->setViewSpace(0);
    // The setter only stores the spacing, so view 1 keeps its x of 56 (50 + 6) until a pass runs.
    EXPECT_EQ(views[1]->frame().origin.x, 56) << "no new pass by itself";
    layout->setFrame(CGRectMake(0, 0, 300, 50));
    layout->setNeedsLayout();
    layout->layoutIfNeeded();
    EXPECT_EQ(views[1]->frame().origin.x, 50);
    // A pass only walks the current subviews, and view 2 was detached, so even 300 points of width
    // cannot bring it back.
    EXPECT_EQ(views[2]->superview(), nullptr) << "a wider pass does not bring it back";
    // With zero spacing, 100 = 50 + 50 and no trailing gap is left.
    EXPECT_EQ(layout->totalSize(), CGSizeMake(100, 20));
}

// SKU tags are disabled buttons titled by their texts: 12-point white title over a background
// image, 20 high, as wide as the text plus 6 with a 40-point floor.
TEST_F(FlowLayoutTest, SkuTagsAreDisabledTagsSizedByTheirTexts) {
    const double width = 200;
    const std::vector<std::string> skus{"红", "颜色分类:深蓝色", "尺码:XXL", "这是一个很长很长很长很长很长的规格说明文字"};
    auto view = QDSkuView::initWithFrameSkus(CGRectMake(0, 0, width, 100), skus);
    EXPECT_TRUE(view->multableLinesEnabled());
    EXPECT_EQ(view->lineSpace(), 4);
    EXPECT_EQ(view->viewSpace(), 6);
    ASSERT_EQ(view->subviews().size(), skus.size());
    const auto font = UIFont::systemFontOfSize(12);
    for (size_t i = 0; i < skus.size(); ++i) {
        SCOPED_TRACE(skus[i]);
        auto tag = std::dynamic_pointer_cast<UIButton>(view->subviews()[i]);
        ASSERT_TRUE(tag);
        EXPECT_FALSE(tag->isEnabled());
        EXPECT_EQ(tag->titleForState(UIControlStateDisabled), skus[i]);
        EXPECT_TRUE(tag->backgroundImageForState(UIControlStateDisabled));
        EXPECT_TRUE(tag->titleColorForState(UIControlStateDisabled)->isEqual(UIColor::whiteColor()));
        EXPECT_EQ(tag->titleLabel()->font()->pointSize(), 12);
        const double expected = std::max(sizeWithFont(skus[i], *font).width + 6, 40.0);
        // A tag is clamped to the view's width once its width plus one view space would pass it,
        // so any width above 194 becomes 200.
        EXPECT_EQ(tag->frame().size,
                  CGSizeMake(expected + 6 > width ? width : expected, 20));
    }
    EXPECT_EQ(view->subviews()[0]->frame().size, CGSizeMake(40, 20)) << "one character: the minimum width";
    EXPECT_EQ(view->subviews()[3]->frame().size.width, width) << "too wide: exactly the view's width";

    // A white background lets the corner and gap pixels be compared with white.
    view->setBackgroundColor(UIColor::whiteColor());
    view->layoutIfNeeded();
    // 40 and 96 share the first line; the third (54) would reach 202 and starts a
    // second line, the one as wide as the view a third.
    EXPECT_EQ(view->subviews()[1]->frame().origin, CGPointMake(46, 0));
    // y 24 is the tag height 20 plus line space 4, and the third line follows at 48.
    EXPECT_EQ(view->subviews()[2]->frame().origin, CGPointMake(0, 24));
    EXPECT_EQ(view->subviews()[3]->frame().origin, CGPointMake(0, 48));
    RenderedView shot(*view);
    shot.save("FlowLayoutTest_skuTags");
    const CGPixel white{255, 255, 255, 255};
    // Each tag's orange plate fills its frame; the rounded corners stay white.
    for (const auto& tag : view->subviews()) {
        const CGRect f = tag->frame();
        // Samples sit 4 points in from the corners, inside the plate, clear of its rounding.
        EXPECT_TRUE(pixelNear(shot.at(f.origin.x + 4, f.origin.y + 1), {255, 122, 46, 255}, 6)) << f.origin.y;
        EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(f) - 4, f.origin.y + 18), {255, 122, 46, 255}, 6)) << f.origin.y;
        EXPECT_TRUE(pixelNear(shot.at(f.origin.x, f.origin.y), white, 40));
        // The inset rectangle avoids the rounded edges, so pixels that are not orange there can
        // only come from the title; more than 5 of them shows text was drawn.
        EXPECT_GT(shot.countDiffering(CGRectInset(f, 6, 3), {255, 122, 46, 255}, 40), 5) << "white text on the tag";
    }

    // With no SKUs there are no subviews, and a pass leaves the total size at zero.
    auto empty = QDSkuView::initWithFrameSkus(CGRectMake(0, 0, 200, 40), {});
    empty->layoutIfNeeded();
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_EQ(empty->totalSize(), CGSizeZero);
}
