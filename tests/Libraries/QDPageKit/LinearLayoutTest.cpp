// Linear layouts (measuring in the room predecessors leave, stacking, gravity) and the
// image layout's picture, title and subtitle.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDImageLayout.h"
#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "PageKitViewTestSupport.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

// A view item of a plain view: the size is its outer size, with the margins (t, l, b, r).
std::string linearBox(const std::string& width, const std::string& height, const std::string& margins = "0, 0, 0, 0") {
    // Margins arrive as "top, left, bottom, right". The top value is written to _marginVoz.
    double t, l, b, r;
    std::sscanf(margins.c_str(), "%lf, %lf, %lf, %lf", &t, &l, &b, &r);
    char text[256];
    // Width and height are inserted verbatim, so a caller can pass a number or a quoted JSON
    // string such as "\"fill_parent\"". Margins are printed with %g.
    std::snprintf(text, sizeof text,
                  R"({"QDViewItem": {"_viewClass": "UIView", "_width": %s, "_height": %s, "_marginVoz": %g,
                      "_marginLeft": %g, "_marginBottom": %g, "_marginRight": %g, "backgroundColor": "blue"}})",
                  width.c_str(), height.c_str(), t, l, b, r);
    return text;
}

// members is followed by a comma, so it must hold at least one member. Children are joined with ",
// " into the _viewItems array.
std::shared_ptr<QDLinerLayout> linearLayout(const std::string& members, const std::vector<std::string>& children) {
    std::string items;
    for (auto& child : children) items += (items.empty() ? "" : ", ") + child;
    return pagekit_test::makeAs<QDLinerLayout>(R"({"QDLinerLayout": {)" + members + R"(, "_viewItems": [)" + items + "]}}");
}

// Children for which elementOf gives null are skipped, so the result can be shorter than
// viewItems().
std::vector<CGRect> linearChildFrames(QDLayout& layout) {
    std::vector<CGRect> frames;
    for (auto& child : layout.viewItems())
        if (auto* element = QDLayoutElement::elementOf(child)) frames.push_back(element->view()->frame());
    return frames;
}

}  // namespace

using LinearLayoutTest = PageKitViewTest;

TEST_F(LinearLayoutTest, AnUndeclaredHeightTakesBothSizesFromTheContent) {
    auto layout = linearLayout(R"("_width": 300, "_marginVoz": 1, "_marginLeft": 2, "_marginBottom": 3, "_marginRight": 4)",
                               {linearBox("100", "40"), linearBox("80", "30")});
    layout->setContextSize({500, 500});
    layout->sizeToFit();
    // Declaring only a width is not enough: both sizes come from the content. Width is 2 + 100 +
    // 80 + 4 = 186 and height is 1 + 40 + 3 = 44, using the tallest child and the layout's
    // margins.
    EXPECT_EQ(layout->size(), CGSizeMake(2 + 180 + 4, 1 + 40 + 3)) << "the declared 300 is not kept";

    auto vertical = linearLayout(R"("_orientation": 1, "_height": 200)", {linearBox("100", "40"), linearBox("80", "30")});
    vertical->sizeToFit();
    // Vertical, with only a height declared: the widest child gives 100 and the stacked heights
    // give 40 + 30 = 70.
    EXPECT_EQ(vertical->size(), CGSizeMake(100, 70));

    auto declared = linearLayout(R"("_width": 300, "_height": 90)", {linearBox("100", "40")});
    declared->sizeToFit();
    // With both sizes declared, the content is ignored.
    EXPECT_EQ(declared->size(), CGSizeMake(300, 90));
}

TEST_F(LinearLayoutTest, EachChildIsOfferedTheRoomItsPredecessorsLeft) {
    struct Case {
        const char* name;
        const char* members;
        std::vector<std::string> children;
        CGSize lastContext;
        CGSize lastSize;
    };
    // The last child's offer is the declared size less the layout's margins and the outer sizes
    // before it: 320 - 200 = 120, 320 - 20 - 100 = 200, 300 - 120 = 180, and 320 - 400 = -80,
    // which is kept negative. fill_parent takes the offer as its size.
    const Case cases[] = {
        {"fill_parent after 100 and 100 in 320", R"("_width": 320, "_height": 50)",
         {linearBox("100", "50"), linearBox("100", "50"), linearBox(R"("fill_parent")", "50")}, {120, 50}, {120, 50}},
        {"the layout's margins first", R"("_width": 320, "_height": 50, "_marginLeft": 10, "_marginRight": 10)",
         {linearBox("100", "50"), linearBox(R"("fill_parent")", "50")}, {200, 50}, {200, 50}},
        {"vertical: the rest of the height", R"("_orientation": 1, "_width": 100, "_height": 300)",
         {linearBox("100", "120"), linearBox("100", R"("fill_parent")")}, {100, 180}, {100, 180}},
        {"no room left: a negative offer", R"("_width": 320, "_height": 50)",
         {linearBox("200", "50"), linearBox("200", "50"), linearBox(R"("fill_parent")", "50")}, {-80, 50}, {-80, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = linearLayout(c.members, c.children);
        layout->sizeToFit();
        auto* last = QDLayoutElement::elementOf(layout->viewItems().back());
        EXPECT_EQ(last->contextSize(), c.lastContext);
        EXPECT_EQ(last->size(), c.lastSize);
    }
}

TEST_F(LinearLayoutTest, CentredChildrenOfAHorizontalLine) {
    auto layout = linearLayout(R"("_gravity": 2, "_width": 300, "_height": 100)", {linearBox("100", "40"), linearBox("100", "40")});
    auto view = layout->view();
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 300, 100));
    // Gravity 2 centres both ways. There are 300 - 200 = 100 spare points across, so the first
    // child starts at 50. Vertically, (100 - 40) / 2 = 30.
    EXPECT_EQ(linearChildFrames(*layout), (std::vector<CGRect>{{{50, 30}, {100, 40}}, {{150, 30}, {100, 40}}}));

    auto area = stage({300, 100});
    area->addSubview(view);
    RenderedView shot(*area);
    shot.save("LinearLayoutTest_centred");
    // Sampled points: inside each child, the gap left of the first child, and above the children.
    const CGPixel blue{0, 0, 255, 255};
    EXPECT_TRUE(pixelNear(shot.at(60, 50), blue));
    EXPECT_TRUE(pixelNear(shot.at(240, 50), blue));
    EXPECT_TRUE(pixelNear(shot.at(40, 50), kPageWhite));
    EXPECT_TRUE(pixelNear(shot.at(150, 20), kPageWhite));
}

TEST_F(LinearLayoutTest, CrossAlignmentUsesTheViewsSizeAndThenTheLeadingMargin) {
    auto layout = linearLayout(R"("_orientation": 1, "_gravity": 2, "_width": 300, "_height": 100)",
                               {linearBox("106", "20", "0, 5, 0, 0")});
    layout->view();
    // The box's outer 106 less the left margin of 5 gives a 101-wide view. Half the layout's width
    // less half the view is 150 - 50.5, floored to 99, plus the leading margin of 5, giving 104.
    EXPECT_EQ(linearChildFrames(*layout)[0].origin.x, 104) << "floor(150 - 50.5) + 5";
}

TEST_F(LinearLayoutTest, EveryGravityInBothOrientations) {
    // One child whose view is 50 × 20 with margins voz 2, left 3, bottom 4, right 5, in a 200 × 100 view.
    struct Case {
        int gravity;
        CGPoint horizontal, vertical;
    };
    // Along the line: a start edge gives the leading margin (3 or 2). The end edge is the size
    // less the outer box plus the leading margin, e.g. 200 - 58 + 3 = 145. The centre is (size -
    // outer) / 2 plus that margin: 71 + 3 = 74. Across the line the view's size is used: 200 - 50
    // + 3 = 153, and floor(100 - 25) + 3 = 78. Read from the table, the gravity values map to
    // positions: 0 top left, 1 top right, 2 centre, 3 left middle, 4 right middle, 5 top centre, 6
    // bottom centre, 7 bottom left, 8 bottom right.
    const Case cases[] = {
        {0, {3, 2}, {3, 2}},     {1, {145, 2}, {153, 2}},  {2, {74, 42}, {78, 39}},
        {3, {3, 42}, {3, 39}},   {4, {145, 42}, {153, 39}}, {5, {74, 2}, {78, 2}},
        {6, {74, 82}, {78, 76}}, {7, {3, 82}, {3, 76}},    {8, {145, 82}, {153, 76}},
    };
    for (const Case& c : cases) {
        for (int orientation : {0, 1}) {
            SCOPED_TRACE("gravity " + std::to_string(c.gravity) + " orientation " + std::to_string(orientation));
            auto layout = linearLayout(R"("_width": 200, "_height": 100, "_orientation": )" + std::to_string(orientation) +
                                           R"(, "_gravity": )" + std::to_string(c.gravity),
                                       {linearBox("58", "26", "2, 3, 4, 5")});
            layout->view();
            const CGPoint expected = orientation == 0 ? c.horizontal : c.vertical;
            EXPECT_EQ(linearChildFrames(*layout)[0], CGRectMake(expected.x, expected.y, 50, 20));
        }
    }
}

TEST_F(LinearLayoutTest, RightAndBottomAlignmentUseTheExactDifference) {
    auto layout = linearLayout(R"("_gravity": 8, "_width": 300.5, "_height": 100.25)",
                               {linearBox("100.25", "40.5"), linearBox("50.5", "20")});
    layout->view();
    // Gravity 8 keeps fractions. The children span 150.75, so the line starts at 300.5 - 150.75 =
    // 149.75. Each child's y is 100.25 less its own height: 59.75 and 80.25.
    EXPECT_EQ(linearChildFrames(*layout),
              (std::vector<CGRect>{{{149.75, 59.75}, {100.25, 40.5}}, {{250, 80.25}, {50.5, 20}}}));

    auto centred = linearLayout(R"("_gravity": 2, "_width": 300.5, "_height": 100.25)", {linearBox("100.25", "40.5")});
    centred->view();
    // (300.5 - 100.25) / 2 = 100.125 becomes 100, and (100.25 - 40.5) / 2 = 29.875 becomes 29.
    EXPECT_EQ(linearChildFrames(*centred)[0], CGRectMake(100, 29, 100.25, 40.5)) << "centring takes the floor";
}

TEST_F(LinearLayoutTest, NestedLayoutsArePlacedAgainWithTheirParent) {
    auto outer = linearLayout(R"("_orientation": 1, "_width": 200, "_height": 100)",
                              {linearBox("200", "30"), R"({"QDLinerLayout": {"_width": 200, "_height": 40, "_gravity": 4,
                                   "_viewItems": [)" + linearBox("20", "20") + "]}}"});
    outer->view();
    auto inner = std::dynamic_pointer_cast<QDLayout>(outer->viewItems()[1]);
    // The inner layout follows the 30-high first box. Its gravity 4 puts the child right and
    // vertically centred: x = 200 - 20 = 180 and y = (40 - 20) / 2 = 10.
    EXPECT_EQ(inner->loadedView()->frame(), CGRectMake(0, 30, 200, 40));
    EXPECT_EQ(linearChildFrames(*inner)[0], CGRectMake(180, 10, 20, 20));
    EXPECT_FALSE(inner->needLayout());
}

TEST_F(LinearLayoutTest, AnImageLayoutShowsItsPictureThenItsTitleBlock) {
    const std::string picture = server.url("/picture.png");
    auto layout = pagekit_test::makeAs<QDImageLayout>(R"({"QDImageLayout": {"_width": 400, "_height": 80,
        "_imageWidth": 60, "_imageHeight": 60, "_imageMarginLeft": 10, "_imageMarginRight": 10, "_imageURL": ")" +
                                                       picture + R"(", "_title": "新品上架", "_subtitle": "每日十点更新"}})");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->gravity(), 3);
    EXPECT_EQ(layout->orientation(), 0);
    ASSERT_EQ(layout->viewItems().size(), 2u);
    EXPECT_EQ(layout->viewItems()[0], layout->imageViewItem());
    EXPECT_EQ(layout->viewItems()[1], layout->titleLayout());
    // The image item's outer width adds both image margins to the 60: 10 + 60 + 10 = 80. Its
    // height stays 60, and the picture URL becomes urlPath.
    EXPECT_EQ(layout->imageViewItem()->viewAttributes(),
              test_support::json(R"({"_width": 80.0, "_height": 60.0, "_marginVoz": 0.0, "_marginLeft": 10.0,
                  "_marginBottom": 0.0, "_marginRight": 10.0, "backgroundColor": "clear", "urlPath": ")" + picture + "\"}"));
    EXPECT_EQ(layout->titleViewItem()->viewAttributes(),
              test_support::json(R"({"backgroundColor": "clear", "font": "bold_17", "textColor": "black",
                  "highlightedColor": "white", "miniumFontSize": 17.0, "numberOfLines": 1, "textAlignment": 0,
                  "text": "新品上架"})"));
    EXPECT_EQ(layout->subtitleViewItem()->viewAttributes(),
              test_support::json(R"({"backgroundColor": "clear", "font": "13", "textColor": "gray",
                  "highlightedColor": "white", "miniumFontSize": 13.0, "numberOfLines": 2, "textAlignment": 0,
                  "text": "每日十点更新"})"));
    EXPECT_EQ(layout->titleLayout()->viewItems(),
              (std::vector<std::shared_ptr<NSObject>>{layout->titleViewItem(), layout->subtitleViewItem()}));
    EXPECT_EQ(layout->titleLayout()->orientation(), 1);
    EXPECT_EQ(layout->titleLayout()->gravity(), 3);

    auto area = stage({400, 80});
    area->addSubview(layout->view());
    auto image = std::dynamic_pointer_cast<RemoteImageView>(layout->imageViewItem()->loadedView());
    ASSERT_TRUE(image);
    // (80 - 60) / 2 = 10 centres the picture vertically. The left image margin of 10 gives x.
    EXPECT_EQ(image->frame(), CGRectMake(10, 10, 60, 60)) << "centred vertically";
    EXPECT_EQ(layout->titleLayout()->loadedView()->frame(), CGRectMake(80, 0, 290, 80))
        << "the rest of the line less 30";
    auto title = std::dynamic_pointer_cast<UILabel>(layout->titleViewItem()->loadedView());
    auto subtitle = std::dynamic_pointer_cast<UILabel>(layout->subtitleViewItem()->loadedView());
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->text(), "新品上架");
    EXPECT_EQ(title->font()->pointSize(), 17);
    EXPECT_EQ(subtitle->numberOfLines(), 2);
    // Title 21 high (17 × 1.2 rounded up), subtitle one line of 13 × 1.2 = 16: the block is centred.
    EXPECT_EQ(title->frame(), CGRectMake(0, 21, 68, 21));
    // Block height 21 + 16 = 37. (80 - 37) / 2 = 21.5 is floored to 21, and the subtitle starts
    // right below the title at 21 + 21 = 42.
    EXPECT_EQ(subtitle->frame(), CGRectMake(0, 42, 78, 16));
    EXPECT_FALSE(image->layer()->masksToBounds()) << "no radius, no clipping";
    EXPECT_EQ(image->layer()->cornerRadius(), 0);

    ASSERT_TRUE(runUntil([&] { return image->isLoaded(); }));
    RenderedView shot(*area);
    shot.save("LinearLayoutTest_image_layout");
    // A pixel just inside the picture's corner shows the picture colour, because the corner is not
    // rounded.
    EXPECT_TRUE(pixelNear(shot.at(11, 11), kPagePictureColour, 6)) << "a square corner";
    EXPECT_TRUE(pixelNear(shot.at(40, 40), kPagePictureColour, 6));
    EXPECT_GT(shot.countDiffering(CGRectMake(80, 21, 68, 21), kPageWhite), 30) << "the title";
    EXPECT_GT(shot.countDiffering(CGRectMake(80, 42, 78, 16), kPageWhite), 20) << "the subtitle";
    // 60 points at the right edge must stay white.
    EXPECT_EQ(shot.countDiffering(CGRectMake(340, 0, 60, 80), kPageWhite), 0) << "the 30 points and the rest";
}

TEST_F(LinearLayoutTest, AnImageLayoutClipsItsPictureOnlyWithARadius) {
    auto layout = pagekit_test::makeAs<QDImageLayout>(R"({"QDImageLayout": {"_width": 100, "_height": 80,
        "_imageWidth": 60, "_imageHeight": 60, "_imageMarginLeft": 10, "_imageCornerRadius": 12, "_imageURL": ")" +
                                                       server.url("/picture.png") + R"("}})");
    EXPECT_EQ(layout->imageViewItem()->viewAttributes().dictionaryPtr()->get("urlPath"), Value(server.url("/picture.png")));
    EXPECT_FALSE(layout->titleViewItem()->viewAttributes().dictionaryPtr()->contains("text")) << "no title, no text";
    auto area = stage({100, 80});
    area->addSubview(layout->view());
    auto image = std::dynamic_pointer_cast<RemoteImageView>(layout->imageViewItem()->loadedView());
    // A corner radius of 12 turns on clipping, so the pixel at (11, 11) falls outside the rounded
    // corner and stays white.
    EXPECT_TRUE(image->layer()->masksToBounds());
    EXPECT_EQ(image->layer()->cornerRadius(), 12);
    ASSERT_TRUE(runUntil([&] { return image->isLoaded(); }));
    RenderedView shot(*area);
    shot.save("LinearLayoutTest_image_layout_rounded");
    EXPECT_TRUE(pixelNear(shot.at(11, 11), kPageWhite, 6)) << "outside the rounded corner";
    EXPECT_TRUE(pixelNear(shot.at(40, 40), kPagePictureColour, 6));

    // A layout with no _imageURL gets no urlPath attribute.
    auto bare = std::make_shared<QDImageLayout>();
    EXPECT_FALSE(bare->imageViewItem()->viewAttributes().dictionaryPtr()->contains("urlPath")) << "no picture, no path";
}

TEST_F(LinearLayoutTest, AnImageLayoutFromDataBuildsItsItemsFromTheLoadedDefinition) {
    server.route("/brand", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"name": "旗舰店"})"); });
    auto layout = pagekit_test::makeAs<QDImageLayout>(R"({"QDImageLayout": {"_dataURL": ")" + server.url("/brand") +
                                                       R"(", "_width": 300, "_height": 40, "_title": "{$name@view$}"}})");
    auto area = stage({300, 40});
    area->addSubview(layout->view());
    ASSERT_TRUE(runUntil([&] { return layout->isDataLoaded(); }));
    // The title template is filled from the loaded data. Both the layout's title and the built
    // label carry the value, and the real view replaces the placeholder in the area.
    EXPECT_EQ(layout->title(), "旗舰店");
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(layout->titleViewItem()->loadedView())->text(), "旗舰店");
    EXPECT_EQ(layout->loadedView()->superview(), area);
}

TEST_F(LinearLayoutTest, DeepNestingDoesNotMultiplyThePlacements) {
    struct PlacementCountingLayout : QDLinerLayout {
        int* placements = nullptr;
        // The counter is shared through a pointer, so all 40 levels add to one total.
        void layoutViewItems() override {
            ++*placements;
            QDLinerLayout::layoutViewItems();
        }
    };
    int placements = 0;
    std::shared_ptr<NSObject> inner = pagekit_test::make(linearBox("10", "10"));
    // Each pass wraps the previous result, so the last layout made is the outermost and the 10 ×
    // 10 box sits 40 levels down.
    for (int depth = 0; depth < 40; ++depth) {
        auto layout = std::make_shared<PlacementCountingLayout>();
        layout->placements = &placements;
        layout->setGravity(8);
        layout->setViewAttributes(test_support::json(R"({"_width": 100, "_height": 100})"));
        layout->setViewItems({inner});
        inner = layout;
    }
    // Only the outermost view is asked for, and its building reaches every level. The bound 40 ×
    // 41 / 2 = 820 = 1 + 2 + … + 40 allows the layout k levels down at most k placements.
    std::dynamic_pointer_cast<QDLayout>(inner)->view();
    // A layout places its children when its view is built and whenever its parent places it:
    // at most once per level above it, never twice per level.
    EXPECT_LE(placements, 40 * 41 / 2);
}
