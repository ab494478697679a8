// The item summary widgets on real views: the label with insets, the property grid's
// deferred-text layout, the labelled-row column, and the service icons (group buy, mall,
// guarantees loaded from the loopback picture server, promotion tags), with pictures.
#include "ItemSummaryTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDXScreens/ItemDetail/QDInsetsLabel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemServiceIconView.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSummaryView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSpuListView.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"

using namespace item_summary_test;

namespace {

// An empty fixture: all state comes from ItemSummaryViewsTest.
class SummaryWidgets : public ItemSummaryViewsTest {};

// An inset label's fitting size is the plain label's plus left+right and top+bottom. Insets {1, 3,
// 5, 7} in UIEdgeInsets order (top, left, bottom, right) add 3 + 7 = 10 wide and 1 + 5 = 6 high.
TEST_F(SummaryWidgets, InsetsLabelGrowsByItsInsetsAndDrawsInsideThem) {
    struct Case {
        UIEdgeInsets insets;
        double wider, higher;
    } cases[] = {{{2, 2, 2, 2}, 4, 4}, {{1, 3, 5, 7}, 10, 6}, {{0, 0, 0, 0}, 0, 0}};
    for (const auto& c : cases) {
        UILabel plain;
        QDInsetsLabel inset(CGRectZero, c.insets);
        // Both labels get the same font and text, so only the insets differ.
        for (UILabel* label : {static_cast<UILabel*>(&plain), static_cast<UILabel*>(&inset)}) {
            label->setFont(UIFont::systemFontOfSize(11));
            label->setText("满100减10");
        }
        CGSize a = plain.sizeThatFits({0, 0}), b = inset.sizeThatFits({0, 0});
        EXPECT_DOUBLE_EQ(b.width - a.width, c.wider);
        EXPECT_DOUBLE_EQ(b.height - a.height, c.higher);
    }
    // The insets-only constructor keeps the insets it was given.
    QDInsetsLabel byInit(UIEdgeInsetsMake(2, 2, 2, 2));
    EXPECT_EQ(byInit.insets(), UIEdgeInsetsMake(2, 2, 2, 2));

    // The text is drawn inside the insets: nothing in the 12-point margin.
    auto label = std::make_shared<QDInsetsLabel>(CGRectMake(0, 0, 120, 40), UIEdgeInsetsMake(12, 12, 12, 12));
    label->setBackgroundColor(UIColor::whiteColor());
    label->setTextColor(UIColor::blackColor());
    label->setFont(UIFont::systemFontOfSize(14));
    label->setText("满100减10");
    RenderedView shot(*label);
    shot.save("ItemSummary_insets_label");
    // boundsOfDiffering gives the smallest rect of non-white pixels. An empty rect would mean
    // nothing was drawn.
    CGRect ink = shot.boundsOfDiffering(label->bounds(), {255, 255, 255, 255});
    ASSERT_FALSE(CGRectIsEmpty(ink));
    EXPECT_GE(ink.origin.x, 12);
    EXPECT_GE(ink.origin.y, 12);
    EXPECT_LE(CGRectGetMaxX(ink), 108);
    EXPECT_LE(CGRectGetMaxY(ink), 28);
}

// Fixed metrics: a narrow character of the 20-point system font is 10 points wide and
// a line is 24 points high.
std::string spuText(int width) { return std::string(size_t(width / 10), 'a'); }

// In a 300-wide grid with gap 10, a column is (300 - 2 * 10) / 3 = 93.333. Two columns with their
// gap make 196.667, and three make the full 300.
TEST_F(SummaryWidgets, PropertyGridSpansColumnsAndDefersWhatDoesNotFit) {
    auto grid = std::make_shared<QDXItemSpuListView>(CGRectMake(0, 0, 300, 40));
    grid->setFont(UIFont::systemFontOfSize(20));
    EXPECT_EQ(grid->columnsCount(), 3u);
    EXPECT_EQ(grid->columnGap(), 10);
    EXPECT_EQ(grid->lineGap(), 0);
    // With no texts the result has the grid's width and zero height.
    EXPECT_EQ(grid->drawContent(false), CGSizeMake(300, 0));  // nothing to lay out

    struct Placed {
        std::string text;
        double x, y, span;
    };
    // A text takes as many columns as its width needs: 100 needs two, 250 three, and 350 wraps
    // within 300 into two 24-point lines. A text that does not fit the rest of its row waits and
    // opens a later row in order. After 100, only 93.3 is free, so 50 fills it and 150 starts row
    // two at y 24. Column x positions step by 93.333 + 10: 0, 103, 206.
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        double lineGap;
        std::vector<Placed> placed;
        double height;
    } cases[] = {
        {"100 wide spans two columns", {spuText(100)}, 0, {{spuText(100), 0, 0, 196.6667}}, 24},
        {"250 wide spans three", {spuText(250)}, 0, {{spuText(250), 0, 0, 300}}, 24},
        {"wider than 300 wraps within 300", {spuText(350)}, 0, {{spuText(350), 0, 0, 300}}, 48},
        {"three one-column texts a row",
         {"a1", "a2", "a3", "a4", "a5", "a6", "a7"},
         6,
         {{"a1", 0, 0, 93.3333}, {"a2", 103, 0, 93.3333}, {"a3", 206, 0, 93.3333}, {"a4", 0, 30, 93.3333},
          {"a5", 103, 30, 93.3333}, {"a6", 206, 30, 93.3333}, {"a7", 0, 60, 93.3333}},
         3 * (24 + 6) - 6},
        {"a text that does not fit the rest of the row waits for the next",
         {spuText(100), spuText(150), spuText(50)},
         0,
         {{spuText(100), 0, 0, 196.6667}, {spuText(50), 206, 0, 93.3333}, {spuText(150), 0, 24, 196.6667}},
         48},
        {"waiting texts open the following rows in order",
         {spuText(200), spuText(120), spuText(110)},
         0,
         {{spuText(200), 0, 0, 300}, {spuText(120), 0, 24, 196.6667}, {spuText(110), 0, 48, 196.6667}},
         72},
    };
    for (const auto& c : cases) {
        // The line gap is set before the list, so the layout it triggers uses the case's gap.
        grid->setLineGap(c.lineGap);
        grid->setSpuList(c.texts);
        EXPECT_NEAR(grid->contentHeight(), c.height, 1e-6) << c.name;
        const auto& placed = grid->placedTexts();
        ASSERT_EQ(placed.size(), c.placed.size()) << c.name;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].text, c.placed[i].text) << c.name << " " << i;
            EXPECT_EQ(placed[i].box.origin, CGPointMake(c.placed[i].x, c.placed[i].y)) << c.name << " " << i;
            EXPECT_NEAR(placed[i].box.size.width, c.placed[i].span, 1e-3) << c.name << " " << i;
        }
    }

    // Drawn: the texts' ink lies inside their boxes, in the text colour.
    grid->setLineGap(6);
    // A red text colour on white makes the ink easy to count inside each placed box, 24 high.
    grid->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.8, 0, 0, 1));
    grid->setSpuList({"品牌:某牌", "颜色:红", "尺码:XL", "材质:纯棉面料混纺", "产地:浙江"});
    // The grid is sized to its content height and placed on a white backdrop, so its ink shows
    // against white.
    grid->setFrame(CGRectMake(0, 0, 300, grid->contentHeight()));
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, 300, grid->frame().size.height));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    backdrop->addSubview(grid);
    RenderedView shot(*backdrop);
    shot.save("ItemSummary_property_grid");
    const CGPixel white{255, 255, 255, 255};
    for (const auto& placed : grid->placedTexts())
        EXPECT_GT(shot.countDiffering(CGRectMake(placed.box.origin.x, placed.box.origin.y, placed.box.size.width, 24), white), 10)
            << placed.text;
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, grid->contentHeight() + 1, 300, 0), white), 0);
}

TEST_F(SummaryWidgets, SummaryRowsStackTitlesValuesAndCustomViews) {
    // A zero-height custom view counts as no value: it is not added, and no value view is made for
    // it.
    auto empty = std::make_shared<UIView>(CGRectMake(0, 0, 80, 0));
    auto custom = std::make_shared<UIView>(CGRectMake(7, 9, 80, 20));
    std::vector<std::shared_ptr<QDKapiItemSummaryItem>> items = {
        std::make_shared<QDKapiItemSummaryItem>("运费", "至全国 卖家承担运费"),
        std::make_shared<QDKapiItemSummaryItem>("服务", std::nullopt),
        std::make_shared<QDKapiItemSummaryItem>("卖家信用", std::nullopt),
        std::make_shared<QDKapiItemSummaryItem>("所在地区", "一段很长很长的地区文字需要折成好几行才放得下"),
    };
    items[1]->setCustomValueView(empty);
    items[2]->setCustomValueView(custom);
    // Titles default to a red component of 102/255.
    EXPECT_DOUBLE_EQ(items[0]->titleColor()->CGColor().red, 102.0 / 255);
    auto summary = std::make_shared<QDKapiItemSummaryView>(CGRectMake(0, 0, 280, 200), items);

    const auto& titles = summary->titleViews();
    const auto& values = summary->valueViews();
    ASSERT_EQ(titles.size(), 4u);
    ASSERT_EQ(values.size(), 3u);  // the empty custom view adds nothing
    auto titleLabel = [&](size_t i) { return std::static_pointer_cast<UILabel>(titles[i]); };
    EXPECT_EQ(titleLabel(0)->text(), "运费: ");
    EXPECT_EQ(titleLabel(3)->text(), "所在地区: ");
    EXPECT_EQ(empty->superview(), nullptr);
    // Row 1 follows the value of row 0; row 2 follows the title of the empty row.
    EXPECT_EQ(titles[1]->frame().origin.y, CGRectGetMaxY(values[0]->frame()) + 5);
    EXPECT_EQ(titles[2]->frame().origin.y, CGRectGetMaxY(titles[1]->frame()) + 5);
    // The custom view sits 5 points after its title, keeping its size.
    EXPECT_EQ(custom->frame(), CGRectMake(titles[2]->frame().size.width + 5, titles[2]->frame().origin.y, 80, 20));
    EXPECT_EQ(titles[3]->frame().origin.y, CGRectGetMaxY(custom->frame()) + 5);
    // A long value wraps within the column (right edge 262).
    const CGRect last = values[2]->frame();
    // Values start 5 points after their title's width. The column's right edge is 262, 18 inside
    // the 280 width.
    EXPECT_EQ(last.origin.x, titles[3]->frame().size.width + 5);
    EXPECT_LE(CGRectGetMaxX(last), 262);
    EXPECT_GT(last.size.height, titles[3]->frame().size.height);
    // The fitting size keeps the given width and takes the last view's bottom as its height. With
    // no items the height is 0.
    EXPECT_EQ(summary->sizeThatFits({280, 200}), CGSizeMake(280, CGRectGetMaxY(last)));
    EXPECT_EQ(QDKapiItemSummaryView(CGRectMake(0, 0, 280, 200), {}).sizeThatFits({280, 200}), CGSizeMake(280, 0));
}

class ServiceIcons : public ItemSummaryViewsTest {
protected:
    // Builds the view at (10, 30), 220 x 20 by default, so the frame checks show what setup keeps
    // and what it changes.
    std::shared_ptr<QDKapiItemServiceIconView> iconsFor(const std::shared_ptr<QDKapiItemDetailModel>& model,
                                                        double width = 220) {
        auto view = std::make_shared<QDKapiItemServiceIconView>(CGRectMake(10, 30, width, 20));
        view->setupIconsFromItemDetail(model);
        return view;
    }
    // Returns a tag label's text, or "(no tag)" for an image icon.
    static std::string tagText(const std::shared_ptr<UIView>& view) {
        auto label = std::dynamic_pointer_cast<QDInsetsLabel>(view);
        return label ? label->text() : "(no tag)";
    }
};

// Tag 4 with an external promotion, or with group-buy info, shows only the 蜂拼 tag. Guarantees and
// promotion names are left out, and the 20-point frame is kept.
TEST_F(ServiceIcons, GroupBuyShowsOneTagOnly) {
    auto joined = parsedItem(R"({"item":{"tag":{"value":"4"}},"guarantees":[{"icon":"x"}],"promotion":[{"name":"A"}]})");
    joined->setExternalPromotion(QDModel::model<QDItemPromotion>());
    auto swarm = parsedItem(R"({"item":{"tag":{"value":"4"}},"swarmItemInfo":{"activityPrice":"990"},"promotion":[{"name":"A"}]})");
    for (const auto& model : {joined, swarm}) {
        auto view = iconsFor(model);
        ASSERT_EQ(view->iconViews().size(), 1u);
        EXPECT_EQ(tagText(view->iconViews()[0]), "蜂拼");
        EXPECT_EQ(view->frame(), CGRectMake(10, 30, 220, 20));  // the frame is kept
    }
    // Tags are inset labels with 2-point insets, an 11-point font and corner radius 4, sized to
    // fit.
    auto tag = QDKapiItemServiceIconView::promotionIconViewWithName("蜂拼");
    EXPECT_EQ(tag->insets(), UIEdgeInsetsMake(2, 2, 2, 2));
    EXPECT_EQ(tag->font()->pointSize(), 11);
    EXPECT_EQ(tag->layer()->cornerRadius(), 4);
    EXPECT_EQ(tag->frame().size, tag->sizeThatFits({0, 0}));
}

// Tag 5 puts a 12-point mall mark first, a plain image view. Each guarantee follows as a 16-point
// remote picture, 6 apart (x 18, 40). Then comes one tag per distinct non-empty promotion name,
// from 40 + 16 + 6 = 62.
TEST_F(ServiceIcons, MallGuaranteesAndPromotionNamesInOrder) {
    const std::string g1 = pictureURL("g1.png"), g2 = pictureURL("g2.png");
    auto model = parsedItem(R"({"item":{"tag":{"value":"5"}},"guarantees":[{"icon":")" + g1 + R"("},{"icon":")" + g2 +
                            R"("}],"promotion":[{"name":"满减"},{"name":"包邮"},{"name":"满减"},{"price":"1"},{"name":""}]})");
    auto view = iconsFor(model);
    const auto& icons = view->iconViews();
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(icons[0]) && !std::dynamic_pointer_cast<RemoteImageView>(icons[0]));
    EXPECT_EQ(icons[0]->frame(), CGRectMake(0, 0, 12, 12));
    auto guarantee = std::dynamic_pointer_cast<RemoteImageView>(icons[1]);
    ASSERT_TRUE(guarantee);
    EXPECT_EQ(icons[1]->frame(), CGRectMake(18, 0, 16, 16));
    EXPECT_EQ(icons[2]->frame(), CGRectMake(40, 0, 16, 16));
    EXPECT_TRUE(guarantee->defaultImage());
    EXPECT_EQ(tagText(icons[3]), "满减");
    EXPECT_EQ(tagText(icons[4]), "包邮");  // one tag per name
    EXPECT_EQ(icons[3]->frame().origin.x, 62);
    // As high as its icons: the last one, a tag, is the tallest.
    EXPECT_EQ(view->frame(), CGRectMake(10, 30, 220, CGRectGetMaxY(icons[4]->frame())));
    EXPECT_GT(icons[4]->frame().size.height, 16);

    // Not retina: the view asks for the small picture; the record keeps its address, so
    // setting up again gives the same address.
    EXPECT_EQ(guarantee->urlPath(), g1 + "_24x24.jpg");
    EXPECT_EQ((*model->guarantees)[0]->icon, QDText(g1));
    auto again = iconsFor(model);
    EXPECT_EQ(std::static_pointer_cast<RemoteImageView>(again->iconViews()[1])->urlPath(), g1 + "_24x24.jpg");
    ASSERT_TRUE(runUntil([&] { return requested("/g1.png_24x24.jpg") && requested("/g2.png_24x24.jpg"); }));
    // On retina the icon uses the bare address with no size suffix.
    UIDeviceHardware::setRetinaDisplayForTesting(true);
    EXPECT_EQ(std::static_pointer_cast<RemoteImageView>(iconsFor(model)->iconViews()[1])->urlPath(), g1);

    // A narrow view wraps the icons into rows 19 points apart.
    auto narrow = iconsFor(model, 40);
    EXPECT_EQ(narrow->iconViews()[1]->frame(), CGRectMake(18, 0, 16, 16));
    EXPECT_EQ(narrow->iconViews()[2]->frame(), CGRectMake(0, 19, 16, 16));
    EXPECT_EQ(narrow->frame().size.height, CGRectGetMaxY(narrow->iconViews().back()->frame()));

    // Drawn: the mall mark in red, the loaded guarantee picture, a tag on red-orange.
    ASSERT_TRUE(runUntil([&] { return guarantee->isLoaded(); }));
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, 240, 40));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    view->setFrame(CGRectMake(0, 0, 220, view->frame().size.height));
    backdrop->addSubview(view);
    RenderedView shot(*backdrop);
    shot.save("ItemSummary_service_icons");
    // Samples the mall mark at (2, 10), the first guarantee at (26, 8), and two points into the
    // first tag.
    EXPECT_TRUE(pixelNear(shot.at(2, 10), {200, 16, 46, 255}, 10));
    EXPECT_TRUE(pixelNear(shot.at(26, 8), kSummaryPictureBlue, 10));
    EXPECT_TRUE(pixelNear(shot.at(icons[3]->frame().origin.x + 2, 8), {235, 92, 60, 255}, 10));
}

TEST_F(ServiceIcons, NothingToShowMakesTheViewFlat) {
    // The inputs are an empty model, tag 64 with no guarantees and only a nameless promotion, and
    // a group-buy status without tag or price. Each gives no icons and a height of 0.
    for (const char* data : {R"({})", R"({"item":{"tag":{"value":"64"}},"guarantees":[],"promotion":[{"price":"5"}]})",
                             R"({"swarmItemInfo":{"swarmItemStatus":"AVAIL_BUY"}})"}) {
        auto view = iconsFor(parsedItem(data));
        EXPECT_TRUE(view->iconViews().empty()) << data;
        EXPECT_EQ(view->frame(), CGRectMake(10, 30, 220, 0)) << data;
    }
    // A null model also leaves the view with no icons.
    auto view = iconsFor(nullptr);
    EXPECT_TRUE(view->iconViews().empty());
}

}  // namespace
