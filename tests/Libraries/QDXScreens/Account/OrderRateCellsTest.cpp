// The star and segment controls and the two rating cells in a key window: geometry,
// taps, the text fields' input rules, the values read back for the submission, and
// what stays put when the table widens.
#include "AccountTestSupport.h"
#include "OrderRateTestSupport.h"

#include "Libraries/QDUI/Views/QDTextIconButton.h"
#include "Libraries/QDXScreens/Account/QDMainOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDSubOrderRateInfo.h"
#include "Libraries/QDXScreens/Account/QDXMainOrderRateInfoCell.h"
#include "Libraries/QDXScreens/Account/QDXRateScoreStarControl.h"
#include "Libraries/QDXScreens/Account/QDXRateSelectSegmentControl.h"
#include "Libraries/QDXScreens/Account/QDXSubOrderRateInfoCell.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace account_test;
using namespace order_rate_test;

namespace {

// Each test puts its controls on a white stage inside the test window, so taps land and rendering
// works. Teardown resets the shared keyboard before taking the stage down.
class OrderRateCellsTest : public AccountScreenTest {
protected:
    // The stage is the parent of every placed control and cell. Frames checked in the tests are
    // relative to it, or to the cell itself when the cell sits at origin 0,0.
    std::shared_ptr<UIView> stage = std::make_shared<UIView>(CGRectMake(0, 0, 1024, 748));

    void SetUp() override {
        AccountScreenTest::SetUp();
        stage->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(stage);
    }
    void TearDown() override {
        // Pasting makes a field first responder on the shared keyboard. Resetting the keyboard
        // here keeps that state from carrying into the next test.
        UIKeyboard::sharedKeyboard()->resetForTesting();
        stage->removeFromSuperview();
        AccountScreenTest::TearDown();
    }
    // A control or cell placed on the window's stage.
    template <class V>
    std::shared_ptr<V> placed(std::shared_ptr<V> view, CGPoint origin = CGPointMake(40, 40)) {
        // Only the origin moves; the size the control or cell gave itself is kept. A star control
        // of five stays 150 by 30.
        CGRect frame = view->frame();
        frame.origin = origin;
        view->setFrame(frame);
        stage->addSubview(view);
        // Settling lets layout run, so frames read right after placing are the laid-out ones.
        settle();
        return view;
    }
    static std::shared_ptr<QDSubOrderRateInfo> subPart(const std::string& text) {
        return QDModel::modelWithJSON<QDSubOrderRateInfo>(json(text));
    }
    static std::shared_ptr<QDMainOrderRateInfo> mainPartOf(const std::string& text) {
        return QDModel::modelWithJSON<QDMainOrderRateInfo>(json(text));
    }
    // A sub-order cell built as the screen builds it, then given the table's width.
    std::shared_ptr<QDXSubOrderRateInfoCell> subCell(const std::string& text, double width = 700) {
        // The height comes from the cell's own class method, the value a table would ask for. A
        // full sub-order gives 82 for the item block plus 90 for the result band, so 172.
        auto cell = std::make_shared<QDXSubOrderRateInfoCell>(UITableViewCellStyleDefault, "SubOrderRateCell");
        auto part = subPart(text);
        cell->setSubOrderRateInfo(part);
        // The width is set before placing, and the right-hand controls are laid out against it.
        // Changing it later, as the widening test does, needs another settle.
        cell->setFrame(CGRectMake(0, 0, width, QDXSubOrderRateInfoCell::cellHeightWithSubOrderRateInfo(part)));
        return placed(cell, CGPointMake(0, 0));
    }
    std::shared_ptr<QDXMainOrderRateInfoCell> mainCell(const std::string& text, double width = 700) {
        auto cell = std::make_shared<QDXMainOrderRateInfoCell>(UITableViewCellStyleDefault, "MainOrderRateCell");
        auto part = mainPartOf(text);
        cell->setMainOrderRateInfo(part);
        cell->setFrame(CGRectMake(0, 0, width, QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(part)));
        return placed(cell, CGPointMake(0, 0));
    }
    // Makes the field the first responder and pastes the text as one change.
    static void paste(const std::shared_ptr<UITextField>& field, const std::string& text) {
        // The whole text arrives as one change. The field's input rules therefore judge it at
        // once: "1a" is refused as a whole rather than keeping the "1".
        field->becomeFirstResponder();
        UIKeyboard::sharedKeyboard()->pasteText(text);
    }
};

}  // namespace

// ---- the controls

TEST_F(OrderRateCellsTest, StarsLightUpToATapAndGoOutFromATappedLitStar) {
    // Five stars of 30 points each, side by side, give 150 by 30, which puts the fifth star at x
    // 120.
    auto stars = placed(std::make_shared<QDXRateScoreStarControl>(5));
    EXPECT_EQ(stars->frame().size, CGSizeMake(150, 30));
    ASSERT_EQ(stars->starButtonArray().size(), 5u);
    EXPECT_EQ(stars->starButtonArray()[4]->frame(), CGRectMake(120, 0, 30, 30));
    // An index of -1 means no star is lit.
    EXPECT_EQ(stars->staredIndex(), -1);

    auto lit = [&] {
        std::string out;
        for (auto& star : stars->starButtonArray()) out += star->isSelected() ? '*' : '.';
        return out;
    };
    struct Step {
        int tapped;
        int staredIndex;
        const char* lit;
    };
    // The steps chain, each starting from the state the previous one left. From none lit, star 2
    // lights 0 to 2. Star 2 again goes out and leaves index 1. Star 4 lights all five. Star 0,
    // while lit, clears everything to -1. Star 0 then lights it alone, and star 0 once more clears
    // again.
    const Step steps[] = {{2, 2, "***.."}, {2, 1, "**..."}, {4, 4, "*****"},
                          {0, -1, "....."}, {0, 0, "*...."}, {0, -1, "....."}};
    for (const auto& step : steps) {
        // ASSERT stops the test at the first tap that does not land, because every later step
        // depends on the state before it.
        ASSERT_TRUE(UITouchInjector::tap(stars->starButtonArray()[size_t(step.tapped)]));
        EXPECT_EQ(stars->staredIndex(), step.staredIndex) << "after star " << step.tapped;
        EXPECT_EQ(lit(), step.lit) << "after star " << step.tapped;
    }
    // A button of another control changes nothing.
    auto other = std::make_shared<QDXRateScoreStarControl>(2);
    // The button belongs to another control, so the index stays at the -1 the last step left.
    stars->starAction(other->starButtonArray()[0]);
    EXPECT_EQ(stars->staredIndex(), -1);

    // After star 3, stars 0 to 3 are lit. x 105 falls in star 3 (90 to 120) and x 135 in the unlit
    // star 4 (120 to 150).
    ASSERT_TRUE(UITouchInjector::tap(stars->starButtonArray()[3]));
    RenderedView shot(*stars);
    shot.save("OrderRate_stars");
    EXPECT_FALSE(pixelNear(shot.at(105, 15), shot.at(135, 15), 20)) << "a lit star is drawn unlike an unlit one";
}

TEST_F(OrderRateCellsTest, SegmentsOfTheThreeResultsAndOfASingleName) {
    auto segments = placed(std::make_shared<QDXRateSelectSegmentControl>(std::vector<std::string>{"好评", "中评", "差评"}));
    // Three segments are 69, 69 and 70 wide. The last takes what is left of 208 after 138.
    EXPECT_EQ(segments->frame().size, CGSizeMake(208, 30));
    const auto& buttons = segments->segmentButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->frame(), CGRectMake(0, 0, 69, 30));
    EXPECT_EQ(buttons[1]->frame(), CGRectMake(69, 0, 69, 30));
    EXPECT_EQ(buttons[2]->frame(), CGRectMake(138, 0, 70, 30));
    // Icons go by position: plus for the first, normal for the middle, minus for the last.
    const char* icons[] = {"bundle://rate_plus.png", "bundle://rate_normal.png", "bundle://rate_minus.png"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(buttons[i]->iconImage()) << i;
        EXPECT_EQ(buttons[i]->iconImage(), URLImageResponse::cachedImageForURL(icons[i])) << i;
    }
    EXPECT_EQ(buttons[1]->text(), "中评");
    // The first segment starts chosen, before any tap.
    EXPECT_EQ(segments->selectedIndex(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());

    ASSERT_TRUE(UITouchInjector::tap(buttons[2]));
    EXPECT_EQ(segments->selectedIndex(), 2);
    // Choosing one segment deselects the others.
    EXPECT_EQ(std::vector<bool>({buttons[0]->isSelected(), buttons[1]->isSelected(), buttons[2]->isSelected()}),
              std::vector<bool>({false, false, true}));
    RenderedView shot(*segments);
    shot.save("OrderRate_segments");
    // x 3 lies in segment 0, now unchosen, and x 205 in the chosen segment 2.
    EXPECT_FALSE(pixelNear(shot.at(3, 15), shot.at(205, 15), 20)) << "the chosen segment is drawn unlike the others";

    // Four names: the middle ones share the middle picture; names without icon have none.
    QDXRateSelectSegmentControl four({"a", "b", "c", "d"});
    // Three names give 208 and four give 277, which is 69 more for each added name.
    EXPECT_EQ(four.frame().size, CGSizeMake(277, 30));
    EXPECT_FALSE(four.segmentButtons()[1]->iconImage());

    QDXRateSelectSegmentControl single({"好评"});
    // A single name builds no buttons and a zero-size control, yet its selected index still reads
    // 0.
    EXPECT_TRUE(single.segmentButtons().empty());
    EXPECT_EQ(single.frame().size, CGSizeMake(0, 0));
    EXPECT_EQ(single.selectedIndex(), 0);
}

// ---- the main cell

TEST_F(OrderRateCellsTest, MainCellRowsHeightAndUnknownExtensions) {
    const std::string twoScores = R"({"serviceQualityScore":)" + fiveStars("服务") + R"(,"logisticsServiceScore":)" +
                                  fiveStars("物流") + "}";
    // 128 = 20 + 54 × 2: a base of 20 plus one 54-point row for each score present.
    EXPECT_EQ(QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(mainPartOf(twoScores)), 128);
    auto cell = mainCell(twoScores, 700);
    // Scores missing from the part get no control at all.
    EXPECT_FALSE(cell->orderMerchandiseScoreStarControl());
    EXPECT_FALSE(cell->saleConsignmentScoreStarControl());
    ASSERT_TRUE(cell->serviceQualityScoreStarControl() && cell->logisticsServiceScoreStarControl());
    // Rows at y 10 and 64: stars centred in each, 28 points from the right edge.
    EXPECT_EQ(cell->serviceQualityScoreStarControl()->frame().origin.y, 22);
    EXPECT_EQ(cell->logisticsServiceScoreStarControl()->frame().origin.y, 76);
    EXPECT_EQ(700 - CGRectGetMaxX(cell->logisticsServiceScoreStarControl()->frame()), 28);

    // An extension of an unknown kind shows nothing but counts 54 points.
    const std::string withUnknown = R"({"serviceQualityScore":)" + fiveStars("服务") +
                                    R"(,"extendsRateOptions":{"odd":{"type":"slider","showName":"滑块"}}})";
    // The unknown extension still counts a full row: 20 + 54 for the score + 54 for the slider =
    // 128.
    EXPECT_EQ(QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(mainPartOf(withUnknown)), 128);
    auto odd = mainCell(withUnknown);
    EXPECT_TRUE(odd->extendsRateOptionControlMap().empty());
    EXPECT_EQ(odd->contentView()->subviews().size(), 2u);  // the score's label and stars only
    // An untapped score sends nothing, and the unknown extension adds no "extendsRateOptions" key,
    // so the result is empty.
    EXPECT_EQ(odd->rateResultDictionary(), json("{}"));
    // A null part leaves only the base of 20.
    EXPECT_EQ(QDXMainOrderRateInfoCell::cellHeightWithMainOrderRateInfo(nullptr), 20);
}

TEST_F(OrderRateCellsTest, MainCellValuesAsATable) {
    // Values kept as sent: the second star of a score of three sends its entry as it is.
    struct Case {
        std::string values;
        int tapStar;  // -1: none
        const char* expected;
    };
    // A star's index picks the entry at that place in choiceValueEnum, number or string as sent.
    // An index with no entry sends nothing for that score.
    const Case cases[] = {
        {R"([10,20,30])", 1, R"({"serviceQualityScore":20})"},
        {R"(["a","b","c"])", 1, R"({"serviceQualityScore":"b"})"},
        {R"([10,20,30])", -1, "{}"},
        {R"([10,20])", 2, "{}"},  // more stars than values: out of range sends nothing
    };
    for (const auto& c : cases) {
        std::string part = R"({"serviceQualityScore":)" +
                           scoreOption("服务", c.values, R"(["1","2","3"])") + "}";
        auto cell = mainCell(part);
        auto stars = cell->serviceQualityScoreStarControl();
        ASSERT_TRUE(stars);
        if (c.tapStar >= 0) {
            // If the star index has no button to tap, it is set directly. Either way, index 2 has
            // no entry among the two values [10,20].
            if (size_t(c.tapStar) >= stars->starButtonArray().size()) stars->setStaredIndex(c.tapStar);
            else ASSERT_TRUE(UITouchInjector::tap(stars->starButtonArray()[size_t(c.tapStar)]));
        }
        EXPECT_EQ(cell->rateResultDictionary(), json(c.expected))
            << c.values << " star " << c.tapStar << ": " << JSON::write(cell->rateResultDictionary());
        // Each case places a new cell at 0,0. Removing the old one keeps cells from piling up on
        // the stage.
        cell->removeFromSuperview();
    }
}

TEST_F(OrderRateCellsTest, ExtensionOptionsByControlKind) {
    const std::string part =
        R"({"extendsRateOptions":{)"
        R"("speed":{"type":"score","showName":"速度","choiceValueEnum":["s1","s2","s3"],"choiceNameEnum":["1","2","3"]},)"
        R"("fit":{"type":"select","showName":"尺码","choiceValueEnum":[1,2,3],"choiceNameEnum":["小","正好","大"]},)"
        R"("weight":{"type":"text","showName":"体重","maxLength":"3","contentType":"number","unit":"kg"},)"
        R"("gift":{"type":"checkbox","showName":"有赠品","checked":"true","disabled":"false"},)"
        R"("locked":{"type":"checkbox","showName":"已验货","checked":"false","disabled":"true"},)"
        R"("odd":{"type":"slider"}}})";
    auto cell = mainCell(part);
    // 20 + 54 × 6: all six entries count a row, including the slider, which gets no control.
    EXPECT_EQ(cell->frame().size.height, 20 + 54 * 6);
    const auto& map = cell->extendsRateOptionControlMap();
    // Five controls: every entry except the slider.
    ASSERT_EQ(map.size(), 5u);
    // The map is an ordered list of name–control pairs, searched in order. A name that is absent
    // gives a null control.
    auto control = [&](const std::string& key) {
        for (auto& [name, view] : map)
            if (name == key) return view;
        return std::shared_ptr<UIView>();
    };
    auto speed = std::dynamic_pointer_cast<QDXRateScoreStarControl>(control("speed"));
    auto fit = std::dynamic_pointer_cast<QDXRateSelectSegmentControl>(control("fit"));
    auto weight = std::dynamic_pointer_cast<QDTextField>(control("weight"));
    auto gift = std::dynamic_pointer_cast<UISwitch>(control("gift"));
    auto locked = std::dynamic_pointer_cast<UISwitch>(control("locked"));
    ASSERT_TRUE(speed && fit && weight && gift && locked);
    // Rows in the entries' order from y 10; each control beside its label.
    EXPECT_EQ(speed->frame().origin.y, 10 + 12);
    EXPECT_EQ(fit->frame().origin.y, 64 + 12);
    EXPECT_EQ(weight->frame(), CGRectMake(weight->frame().origin.x, 118 + 4, 208, 46));
    EXPECT_EQ(gift->frame().origin.y, 172 + 12);
    // contentType "number" makes a digits field with the numbers-and-punctuation keyboard.
    EXPECT_EQ(weight->contentType(), QDTextField::kContentTypeDigits);
    EXPECT_EQ(weight->keyboardType(), UIKeyboardTypeNumbersAndPunctuation);
    EXPECT_TRUE(gift->isOn());
    EXPECT_FALSE(locked->isEnabled());

    // Nothing chosen: segments give their first value, a field "", switches as the server set them.
    EXPECT_EQ(cell->rateResultDictionary(),
              json(R"({"extendsRateOptions":{"fit":1,"weight":"","gift":"1","locked":"0"}})"));

    // Star 2 sends the third value, "s3", and segment 1 sends 2. The gift switch flips to "0". The
    // locked switch is disabled, so its tap changes nothing.
    ASSERT_TRUE(UITouchInjector::tap(speed->starButtonArray()[2]));
    ASSERT_TRUE(UITouchInjector::tap(fit->segmentButtons()[1]));
    ASSERT_TRUE(UITouchInjector::tap(gift));
    ASSERT_TRUE(UITouchInjector::tap(locked));  // locked: stays off
    paste(weight, "65");
    EXPECT_EQ(cell->rateResultDictionary(),
              json(R"({"extendsRateOptions":{"speed":"s3","fit":2,"weight":"65","gift":"0","locked":"0"}})"))
        << JSON::write(cell->rateResultDictionary());
}

TEST_F(OrderRateCellsTest, TextFieldsAdmitDigitsAndKeepTheirMaximumLength) {
    auto cell = mainCell(
        R"({"extendsRateOptions":{"n":{"type":"text","showName":"数","maxLength":"3","contentType":"number"},)"
        R"("t":{"type":"text","showName":"字","maxLength":"0"}}})");
    // Controls come in the entries' order: "n" first, then "t".
    auto number = std::dynamic_pointer_cast<QDTextField>(cell->extendsRateOptionControlMap()[0].second);
    auto plain = std::dynamic_pointer_cast<QDTextField>(cell->extendsRateOptionControlMap()[1].second);
    ASSERT_TRUE(number && plain);
    struct Case {
        std::shared_ptr<QDTextField> field;
        const char* pasted;
        const char* textAfter;
    };
    // The cases act in turn on the same fields. After "1a" is refused, "1.5" fills the field to
    // its 3-character limit, so a further "7" would make 4 and is refused. A maxLength of "0" sets
    // no limit.
    const Case cases[] = {
        {number, "1a", ""},      // a letter: refused as a whole
        {number, "1.5", "1.5"},  // digits and a point
        {number, "7", "1.5"},    // a fourth character
        {plain, "任意的文字abc", "任意的文字abc"},  // no limit, any character
    };
    for (const auto& c : cases) {
        paste(c.field, c.pasted);
        EXPECT_EQ(c.field->text(), c.textAfter) << c.pasted;
    }
    // Replacing a selection counts only what remains.
    EXPECT_TRUE(cell->textFieldShouldChangeCharactersInRangeReplacementString(number.get(), NSRange{0, 3}, "999"));
    EXPECT_FALSE(cell->textFieldShouldChangeCharactersInRangeReplacementString(number.get(), NSRange{0, 1}, "99"));
    // A plain field of the platform takes every change.
    UITextField platformField;
    // A plain UITextField, not a QDTextField, is not held to any rule here.
    EXPECT_TRUE(cell->textFieldShouldChangeCharactersInRangeReplacementString(&platformField, NSRange{0, 0}, "x"));
}

// ---- the sub-order cell

TEST_F(OrderRateCellsTest, SubCellShowsTheItemAndKeepsRightHandControlsOnWidening) {
    // The route answers the picture address the cell builds (checked below) with an 80 by 80 PNG
    // of kOrderPictureColour. The body is empty if encoding fails.
    server.route("/pic/itemk1_80x80.jpg", [](const TestHTTPRequest&) {
        auto png = CGImageEncodePNG(*CGImage::createFilled(80, 80, kOrderPictureColour));
        return TestHTTPResponse::bytes(png.ok() ? std::string(png->begin(), png->end()) : std::string(), "image/png");
    });
    auto cell = subCell(fullSubOrder("k1", "好看的裙子", server.url("/pic/item")), 700);
    ASSERT_TRUE(cell->pictureView() && cell->titleLabel() && cell->priceLabel() && cell->skuLabel());
    EXPECT_EQ(cell->pictureView()->urlPath(), server.url("/pic/itemk1_80x80.jpg"));
    // The fetched 80 by 80 picture is shown at 52 by 52.
    EXPECT_EQ(cell->pictureView()->frame(), CGRectMake(30, 30, 52, 52));
    EXPECT_EQ(cell->titleLabel()->text(), "好看的裙子");
    // The title starts at 92 = 30 + 52 + 10.
    EXPECT_EQ(cell->titleLabel()->frame().origin, CGPointMake(92, 30));
    EXPECT_EQ(cell->priceLabel()->text(), "价格:¥12.50");
    // The price follows the title column: 92, plus its width of 260, plus a 16 gap.
    EXPECT_EQ(cell->priceLabel()->frame().origin.x, 92 + 260 + 16);
    EXPECT_EQ(cell->priceLabel()->frame().size.width, 156);
    EXPECT_EQ(cell->skuLabel()->text(), "颜色:红");
    // The SKU line sits 2 below the title's bottom.
    EXPECT_EQ(cell->skuLabel()->frame().origin.y, CGRectGetMaxY(cell->titleLabel()->frame()) + 2);
    // 82 for the item block plus 90 for the result band.
    EXPECT_EQ(cell->frame().size.height, 82 + 90);

    // Result band from y 82: segments, the comment beside them, the anonymous switch on the right.
    ASSERT_TRUE(cell->rateResultSegmentControl() && cell->feedbackField() && cell->rateAnonySwitch());
    // The segments start 30 below the item block, at y 112. The comment field begins at 248 = 20 +
    // 208 + 20, and its 280 by 46 frame starts 22 below the block.
    EXPECT_EQ(cell->rateResultSegmentControl()->frame().origin, CGPointMake(20, 82 + 30));
    EXPECT_EQ(cell->feedbackField()->frame(), CGRectMake(20 + 208 + 20, 82 + 22, 280, 46));
    EXPECT_EQ(cell->feedbackField()->placeholder(), "亲,来说说买的东东如何～");

    // Gaps are measured from the content view's right edge: to the switch's left side and to the
    // stars' right side.
    auto rightGaps = [&] {
        double width = cell->contentView()->bounds().size.width;
        return std::pair{width - cell->rateAnonySwitch()->frame().origin.x,
                         width - CGRectGetMaxX(cell->scoreStarControl()->frame())};
    };
    EXPECT_EQ(rightGaps(), (std::pair<double, double>{100, 30}));
    CGRect separator = cell->customSeparator()->frame();
    EXPECT_EQ(separator.origin.x, 20);
    // The separator starts at the 20-point margin and ends on the cell's bottom edge.
    EXPECT_EQ(CGRectGetMaxY(separator), cell->bounds().size.height);

    // Widening from 700 to 1000 moves the right-hand controls with the edge. The picture stays
    // where it was.
    cell->setFrame(CGRectMake(0, 0, 1000, cell->frame().size.height));
    settle();
    EXPECT_EQ(rightGaps(), (std::pair<double, double>{100, 30}));
    // The separator stops 27 points short of the right edge.
    EXPECT_EQ(cell->bounds().size.width - CGRectGetMaxX(cell->customSeparator()->frame()), 27);
    EXPECT_EQ(cell->pictureView()->frame().origin, CGPointMake(30, 30));

    // Rendering waits for the picture to load. If it never loads, the test stops rather than
    // comparing an empty frame.
    ASSERT_TRUE(runUntil([&] { return cell->pictureView()->isLoaded(); }));
    RenderedView shot(*cell);
    shot.save("OrderRate_sub_cell");
    // (56,56) lies inside the picture's frame of 30 to 82.
    EXPECT_TRUE(pixelNear(shot.at(56, 56), kOrderPictureColour)) << "the item's picture";
    // More than 200 non-white pixels within the stars' frame show the stars are drawn.
    EXPECT_GT(shot.countDiffering(cell->scoreStarControl()->frame(), {255, 255, 255, 255}), 200) << "the stars";
}

TEST_F(OrderRateCellsTest, SubCellWithoutItemStartsAtTheTopYetCountsTheItemBlock) {
    // No auctionInfo, so no item block is drawn.
    const std::string part = R"({"key":"k9","rateResult":)" + resultOption() + R"(,"rateAnnoy":)" + anonymousOption() + "}";
    // The height still counts the 82-point item block.
    EXPECT_EQ(QDXSubOrderRateInfoCell::cellHeightWithSubOrderRateInfo(subPart(part)), 82 + 90);
    auto cell = subCell(part);
    EXPECT_FALSE(cell->pictureView());
    ASSERT_TRUE(cell->rateResultSegmentControl());
    // Without the item block the band starts at the top. The segments and switch move from y 112
    // to y 30.
    EXPECT_EQ(cell->rateResultSegmentControl()->frame().origin.y, 30);
    EXPECT_EQ(cell->rateAnonySwitch()->frame().origin.y, 30);
    // The part has no feedback option, so no field is built.
    EXPECT_FALSE(cell->feedbackField());

    // A comment without result segments takes the whole width from the left margin.
    auto wide = subCell(R"({"key":"w","feedback":)" + feedbackOption() + "}");
    ASSERT_TRUE(wide->feedbackField());
    // With no segments to sit beside, the field starts at the 20 margin, 500 wide.
    EXPECT_EQ(wide->feedbackField()->frame(), CGRectMake(20, 22, 500, 46));

    // Long texts make the item block taller; extension rows add 20 plus 54 each.
    const std::string tall = R"({"key":"t","auctionInfo":{"auctionTitle":")" + std::string(120, 'W') +
                             R"(","skuInfo":"S"},"extendsRateOptions":{"a":{"type":"text"},"b":{"type":"slider"}}})";
    auto tallPart = subPart(tall);
    double title = sizeWithFontConstrainedToSize(std::string(120, 'W'), *QDXStyleSheet::globalFont("smallFont"),
                                                 CGSizeMake(260, 900)).height;
    double sku = sizeWithFontConstrainedToSize("S", *QDXStyleSheet::globalFont("littleFont"), CGSizeMake(260, 900)).height;
    // When title + SKU + 32 exceeds 82, that sum replaces 82 as the item block height.
    ASSERT_GT(title + sku + 32, 82);
    // Both extensions count a row, the slider included: 20 + 54 × 2 = 20 + 108, then 90 for the
    // band.
    EXPECT_EQ(QDXSubOrderRateInfoCell::cellHeightWithSubOrderRateInfo(tallPart), title + sku + 32 + 20 + 108 + 90);
}

TEST_F(OrderRateCellsTest, SubCellValuesAsATable) {
    struct Case {
        const char* name;
        std::string part;
        std::function<void(QDXSubOrderRateInfoCell&)> act;
        const char* expected;
    };
    // Untouched: rateResult sends its first value, 1, feedback "", and rateAnnoy "0". The score is
    // left out until a star is lit. In "all chosen", star 3 sends 4 and the third segment -1. A
    // checked switch sends "1", and a disabled one keeps "1" through a tap. "key" is written even
    // when the part has none.
    const std::vector<Case> cases = {
        {"untouched", fullSubOrder("k1"), nullptr,
         R"({"key":"k1","rateResult":1,"feedback":"","rateAnnoy":"0"})"},
        {"all chosen", fullSubOrder("k1"),
         [&](QDXSubOrderRateInfoCell& cell) {
             UITouchInjector::tap(cell.scoreStarControl()->starButtonArray()[3]);
             UITouchInjector::tap(cell.rateResultSegmentControl()->segmentButtons()[2]);
             UITouchInjector::tap(cell.rateAnonySwitch());
             paste(cell.feedbackField(), "很好");
         },
         R"({"key":"k1","orderMerchandiseScore":4,"rateResult":-1,"feedback":"很好","rateAnnoy":"1"})"},
        {"checked anonymous", R"({"key":"k2","rateAnnoy":)" + anonymousOption("true") + "}", nullptr,
         R"({"key":"k2","rateAnnoy":"1"})"},
        {"locked anonymous", R"({"key":"k3","rateAnnoy":)" + anonymousOption("true", "true") + "}",
         [&](QDXSubOrderRateInfoCell& cell) { UITouchInjector::tap(cell.rateAnonySwitch()); },
         R"({"key":"k3","rateAnnoy":"1"})"},
        {"no key", R"({"feedback":)" + feedbackOption() + "}", nullptr, R"({"key":"","feedback":""})"},
        {"extension", R"({"key":"k4","extendsRateOptions":{"x":{"type":"checkbox","checked":"false"}}})", nullptr,
         R"({"key":"k4","extendsRateOptions":{"x":"0"}})"},
    };
    for (const auto& c : cases) {
        auto cell = subCell(c.part);
        if (c.act) c.act(*cell);
        EXPECT_EQ(cell->rateResultDictionary(), json(c.expected)) << c.name << ": " << JSON::write(cell->rateResultDictionary());
        // Only the locked case has its switch checked for being disabled.
        if (cell->rateAnonySwitch() && std::string(c.name) == "locked anonymous") {
            EXPECT_FALSE(cell->rateAnonySwitch()->isEnabled());
        }
        // Each cell is removed so the next case's cell is not stacked on top of it.
        cell->removeFromSuperview();
    }
}
