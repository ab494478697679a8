#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardTipinfo.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountControl.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountLabelElement.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Badges 60 x 30 (the "discount" picture's size) and offer lines 336 wide.
class SPDiscountWidgetsTest : public KitViewTest {
protected:
    static std::tuple<int, int, int> rgbOf(const std::shared_ptr<UIColor>& colour) {
        double r = 0, g = 0, b = 0, a = 0;
        if (!colour || !colour->getRedGreenBlueAlpha(&r, &g, &b, &a)) return {-1, -1, -1};
        return {int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5)};
    }
    // A label's text and frame, or "-" for none.
    static std::string line(const std::shared_ptr<UILabel>& label) {
        if (!label) return "-";
        CGRect f = label->frame();
        return label->text() + " @" + std::to_string(int(f.origin.x)) + "," + std::to_string(int(f.origin.y)) + " " +
               std::to_string(int(f.size.width)) + "x" + std::to_string(int(f.size.height));
    }
};

TEST_F(SPDiscountWidgetsTest, BadgesByType) {
    struct Row {
        const char* what;
        unsigned type;
        std::optional<std::string> title, content;
        std::string background, title_, content_;
    };
    const Row rows[] = {
        {"type 2, content only: one line at y 19", 2, std::nullopt, "10", "discount", "-", "减10 @5,19 60x14"},
        {"type 2, both lines", 2, "100", "10", "discount", "满100 @5,5 60x14", "减10 @5,24 60x14"},
        {"type 2, neither: the picture alone", 2, std::nullopt, std::nullopt, "discount", "-", "-"},
        {"type 2, title only", 2, "100", std::nullopt, "discount", "满100 @5,5 60x14", "-"},
        {"type 1: the title over the whole badge", 1, "九五折", std::nullopt, "discount", "九五折 @0,0 60x30", "-"},
        {"type 0: only the picture", 0, "100", "10", "discountimg", "-", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto badge = std::make_shared<SPDiscountControl>(CGRectMake(200, 0, 60, 30), row.type, row.title, row.content);
        ASSERT_TRUE(badge->backgroundView());
        EXPECT_EQ(pictureName(badge->backgroundView()->image()), row.background);
        EXPECT_EQ(badge->backgroundView()->frame(), CGRectMake(0, 0, 60, 30));
        EXPECT_EQ(line(badge->titleLabel()), row.title_);
        EXPECT_EQ(line(badge->contentLabel()), row.content_);
        for (const auto& label : {badge->titleLabel(), badge->contentLabel()}) {
            if (!label) continue;
            EXPECT_EQ(rgbOf(label->textColor()), std::make_tuple(255, 255, 255));
            EXPECT_EQ(label->font()->pointSize(), 12);
        }
        EXPECT_EQ(badge->subviews().size(), 1u + bool(badge->titleLabel()) + bool(badge->contentLabel()));
    }
    EXPECT_EQ(std::make_shared<SPDiscountControl>(CGRectMake(0, 0, 60, 30), 1, "x", std::nullopt)
                  ->titleLabel()
                  ->textAlignment(),
              UITextAlignmentCenter);
    // Any other type shows nothing.
    EXPECT_TRUE(std::make_shared<SPDiscountControl>(CGRectMake(0, 0, 60, 30), 3, "100", "10")->subviews().empty());
}

TEST_F(SPDiscountWidgetsTest, OfferLinesDrawTheirPiecesAsOneCentredLine) {
    auto label = std::make_shared<SPDiscountLabel>(CGRectMake(0, 0, 336, 16));
    window->addSubview(label);
    // Empty: nothing is drawn.
    EXPECT_TRUE(label->pieceRectsInRect(label->bounds()).empty());
    RenderedView empty(*label);
    EXPECT_EQ(empty.countDiffering(label->bounds(), {0, 0, 0, 0}), 0);

    // A pair: the text in grey, the base text in orange-red; a text alone in grey.
    label->addDiscountTextSetBaseText("该行仅支持储蓄卡", "满100减10");
    label->addDiscountTextSetBaseText(",请仔细", std::nullopt);
    EXPECT_EQ(label->texts(), (std::vector<std::string>{"该行仅支持储蓄卡", "满100减10", ",请仔细"}));
    ASSERT_EQ(label->arrayList().size(), 3u);
    EXPECT_EQ(rgbOf(label->arrayList()[0]->color()), std::make_tuple(102, 102, 102));
    EXPECT_EQ(rgbOf(label->arrayList()[1]->color()), std::make_tuple(255, 71, 4));
    EXPECT_EQ(rgbOf(label->arrayList()[2]->color()), std::make_tuple(102, 102, 102));
    // 14-point pieces: 112, 63 and 49 wide, 224 in all, centred in 336.
    auto rects = label->pieceRectsInRect(label->bounds());
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], CGRectMake(56, 0, 112, 16));
    EXPECT_EQ(rects[1], CGRectMake(168, 0, 63, 16));
    EXPECT_EQ(rects[2], CGRectMake(231, 0, 49, 16));

    label->reSetArray();
    label->addDiscountTextSetBaseText("该行仅支持储蓄卡", "满100减10");
    label->setNeedsDisplay();
    RenderedView shot(*label);
    shot.save("SPDiscountLabel_pair");
    rects = label->pieceRectsInRect(label->bounds());
    // Grey ink in the first piece, orange-red in the second, nothing well outside
    // them (the renderer's glyphs are not quite as wide as the measurer's).
    auto countNear = [&](const CGRect& rect, CGPixel colour) {
        CGRect r = CGRectIntegral(rect);
        return r.size.width * r.size.height - shot.countDiffering(r, colour, 40);
    };
    EXPECT_GT(countNear(rects[0], {102, 102, 102, 255}), 20);
    EXPECT_EQ(countNear(rects[0], {255, 71, 4, 255}), 0);
    EXPECT_GT(countNear(rects[1], {255, 71, 4, 255}), 10);
    EXPECT_EQ(shot.countDiffering(CGRectMake(0, 0, rects[0].origin.x - 2, 16), {0, 0, 0, 0}), 0);
    EXPECT_EQ(shot.countDiffering(CGRectMake(CGRectGetMaxX(rects[1]) + 20, 0, 60, 16), {0, 0, 0, 0}), 0);

    // Pieces keep whole points as they are added (12-point digits are 6 wide,
    // a narrow 14-point one 7; a 13-point label would not be: the font is fixed).
    label->reSetArray();
    label->addDiscountTextSetBaseText("1", std::nullopt);
    EXPECT_EQ(label->pieceRectsInRect(CGRectMake(10, 4, 100, 16))[0], CGRectMake(56.5, 4, 7, 16));
}

// The kit's own pictures under the white words the kit puts on them: each line lies on its ground.
class SPKitPicturesUnderWordsTest : public SPDiscountWidgetsTest {
protected:
    static bool isRibbonRed(CGPixel p) { return p.r > 170 && p.g < 110 && p.b < 110; }
    // WCAG contrast of white over the pixel.
    static double contrastWithWhite(CGPixel p) {
        auto channel = [](int c) {
            double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        double luminance = 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
        return 1.05 / (luminance + 0.05);
    }
};

TEST_F(SPKitPicturesUnderWordsTest, TheSpendAndSaveRibbonHoldsBothItsLines) {
    addProjectPicture("discount.png");
    // As a saved card's face places it: the picture's size, at the face's top right, over the pink face.
    auto picture = SPUIToolsFunction::loadimage("discount");
    ASSERT_TRUE(picture);
    auto face = std::make_shared<UIView>(CGRectMake(0, 0, 336, 209));
    face->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(250 / 255.0, 214 / 255.0, 208 / 255.0, 1));
    CGSize size = picture->size();
    auto ribbon = std::make_shared<SPDiscountControl>(CGRectMake(336 - 10 - size.width, 0, size.width, size.height), 2,
                                                      std::string("100.00"), std::string("5.00"));
    face->addSubview(ribbon);
    window->addSubview(face);
    RenderedView shot(*face);
    shot.save("SPDiscountControl_ribbon");
    for (const auto& label : {ribbon->titleLabel(), ribbon->contentLabel()}) {
        ASSERT_TRUE(label);
        SCOPED_TRACE(label->text());
        CGRect line = ribbon->convertRectToView(label->frame(), face.get());
        EXPECT_LE(CGRectGetMaxY(label->frame()), size.height) << "the line ends on the ribbon";
        // The ribbon's red on both sides of the words, over the whole line's height.
        for (double y = line.origin.y + 1; y < CGRectGetMaxY(line) - 1; y += 3) {
            EXPECT_TRUE(isRibbonRed(shot.at(ribbon->frame().origin.x + 2, y))) << "left of the words at y " << y;
            EXPECT_TRUE(isRibbonRed(shot.at(CGRectGetMaxX(ribbon->frame()) - 2, y))) << "right of the words at y " << y;
        }
        EXPECT_GT(shot.countDiffering(line, {255, 255, 255, 255}, 60), 0) << "white words";
    }
}

TEST_F(SPKitPicturesUnderWordsTest, TheSavedCardCountReadsWhiteOnItsBadge) {
    addProjectPicture("backnumber.png");
    auto bar = std::make_shared<SPScrollCardTipinfo>(CGRectMake(0, 0, 718, SPScrollCardTipinfo::kHeight));
    bar->reloadWithTypeCount(1, 2);
    ASSERT_TRUE(bar->imageView() && bar->countLabel());
    EXPECT_EQ(bar->countLabel()->text(), "2");
    window->addSubview(bar);
    RenderedView shot(*bar);
    shot.save("SPScrollCardTipinfo_count");
    CGRect badge = bar->imageView()->frame();
    // The plate beside the digit (its left part) takes white words at a readable contrast.
    CGPixel plate = shot.at(badge.origin.x + 4, CGRectGetMidY(badge));
    EXPECT_GE(contrastWithWhite(plate), 3.0) << int(plate.r) << "," << int(plate.g) << "," << int(plate.b);
    EXPECT_GT(shot.countDiffering(badge, plate, 60), 0) << "the count drawn over it";
}

}  // namespace
