// The text-icon button's layout, the struck-through label's line and the segment
// control that deselects after touches leaving a segment.
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDUI/Views/QDTextIconButton.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

constexpr CGPixel kSmallControlsWhite{255, 255, 255, 255};
constexpr CGPixel kSmallControlsRed{255, 0, 0, 255};
constexpr CGPixel kSmallControlsGreen{0, 160, 0, 255};

class SmallControlsTest : public QDUITest {};

// Counts the segments' touches.
class SegmentTouches : public NSObject, public SegmentedControlDelegate {
    QD_CLASS(SegmentTouches, NSObject)
public:
    // Titles cycle by index modulo 3. A title is grey normally and red when selected, which is
    // what redTextPixels counts.
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl*, int index) override {
        static const char* const titles[] = {"全部", "好评", "差评"};
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitleForState(titles[index % 3], UIControlStateNormal);
        button->setTitleColorForState(UIColor::grayColor(), UIControlStateNormal);
        button->setTitleColorForState(UIColor::redColor(), UIControlStateSelected);
        return button;
    }
    // Records every touch-down index and every touch-up-inside index, in order.
    void touchDownAtSegmentIndex(int index) override { downs.push_back(index); }
    void touchUpInsideSegmentIndex(int index) override { ups.push_back(index); }
    std::vector<int> downs, ups;
};

}  // namespace

QD_IMPLEMENT_CLASS(SegmentTouches)

TEST_F(SmallControlsTest, TextIconButtonCentresTextAndIconAsOneGroup) {
    auto button = std::make_shared<QDTextIconButton>(CGRectMake(0, 0, 100, 30));
    button->textLabel()->setFont(UIFont::systemFontOfSize(20));  // "abcd": 4 narrow characters, 40 wide
    button->setText("abcd");
    button->setIconImage(UIImage::imageWithCGImage(CGImage::createFilled(16, 16, kSmallControlsGreen)));
    EXPECT_EQ(button->textLabel()->superview(), button);
    EXPECT_EQ(button->iconView()->superview(), button);
    EXPECT_FALSE(button->textLabel()->isUserInteractionEnabled());
    button->layoutIfNeeded();
    // The text is 40 wide, the icon 16, with a 4-point gap: a 60-wide group centred in 100 starts
    // at x 20, so the icon starts at 20 + 40 + 4 = 64. The heights are centred in 30: text (30 -
    // 24) / 2 = 3, icon (30 - 16) / 2 = 7.
    EXPECT_EQ(button->textLabel()->frame(), CGRectMake(20, 3, 40, 24));
    EXPECT_EQ(button->iconView()->frame(), CGRectMake(64, 7, 16, 16));

    button->setBackgroundColor(UIColor::whiteColor());
    RenderedView shot(*button);
    shot.save("SmallControlsTest_textIcon");
    // To the right of the text, only the icon's own 16 x 16 differs from white.
    EXPECT_EQ(shot.boundsOfDiffering(CGRectMake(60, 0, 40, 30), kSmallControlsWhite), CGRectMake(64, 7, 16, 16));
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 3, 40, 24), kSmallControlsWhite), 20) << "the text is drawn";

    const struct {
        const char* name;
        std::string text;
        bool icon;
        CGRect label, iconFrame;
    } rows[] = {
        {"icon only", "", true, CGRectZero, CGRectMake(42, 7, 16, 16)},
        {"text only", "abcd", false, CGRectMake(30, 3, 40, 24), CGRectZero},
        {"a shorter text", "abc", true, CGRectMake(25, 3, 30, 24), CGRectMake(59, 7, 16, 16)},
    };
    // Icon alone: (100 - 16) / 2 = 42. Text alone: (100 - 40) / 2 = 30. "abc" is 30 wide, so the
    // group is 30 + 4 + 16 = 50, starting at 25 with the icon at 25 + 30 + 4 = 59. A missing part
    // gets a zero frame.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        button->setText(row.text);
        button->setIconImage(row.icon ? UIImage::imageWithCGImage(CGImage::createFilled(16, 16, kSmallControlsGreen)) : nullptr);
        button->layoutIfNeeded();
        EXPECT_EQ(button->textLabel()->frame(), row.label);
        EXPECT_EQ(button->iconView()->frame(), row.iconFrame);
    }
}

TEST_F(SmallControlsTest, StruckThroughLabelDrawsItsLineAcrossTheWholeTextRectangle) {
    auto label = std::make_shared<UIDeleteLineLabel>(CGRectMake(0, 0, 120, 21));
    label->setFont(UIFont::systemFontOfSize(12));
    label->setText("¥128.00");
    label->setDeleteLineColor(UIColor::redColor());
    RenderedView shot(*label);
    shot.save("SmallControlsTest_deleteLine");
    // Red at row 11 at x 0, 60 and 119 shows the line runs across the full 120-point width, not
    // only under the glyphs.
    for (double x : {0.0, 60.0, 119.0}) EXPECT_TRUE(pixelNear(shot.at(x, 11), kSmallControlsRed)) << x;
    // At the right edge, rows 10 and 12 are not red, so the line there is a single row.
    EXPECT_FALSE(pixelNear(shot.at(119, 10), kSmallControlsRed));
    EXPECT_FALSE(pixelNear(shot.at(119, 12), kSmallControlsRed));
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 60, 10), kSmallControlsWhite), 5) << "the text is drawn too";

    // Without a colour of its own, the line takes the text's colour.
    label->setDeleteLineColor(nullptr);
    // The text colour is set to the green constant's values so the colourless line can be compared
    // against that constant.
    label->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0, 160 / 255.0, 0, 1));
    RenderedView plain(*label);
    EXPECT_TRUE(pixelNear(plain.at(119, 11), kSmallControlsGreen));
    EXPECT_TRUE(pixelNear(plain.at(119, 10), kSmallControlsWhite));
}

TEST_F(SmallControlsTest, SegmentControlLeavesNothingSelectedAfterATouchLeavesASegment) {
    auto touches = std::make_shared<SegmentTouches>();
    // Three segments of 60 x 30, no divider image, tag 7, with touches reported to the recorder.
    auto control = QDSegmentActionControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        3, CGSizeMake(60, 30), nullptr, 7, touches);
    // 180 wide is exactly the three 60-point segments.
    control->setFrame(CGRectMake(100, 100, 180, 30));
    window->addSubview(control);
    EXPECT_EQ(control->tag(), 7);

    // x 190 is 90 points into the control, inside the second segment (60 to 120), so index 1.
    UITouchInjector::tapAt(window, CGPointMake(190, 115));
    EXPECT_EQ(control->selectedSegmentIndex(), 1) << "a tap selects";
    EXPECT_EQ(touches->ups, std::vector<int>{1});
    control->setBackgroundColor(UIColor::whiteColor());
    // Counts pixels within 60 of red; only a selected segment's title is drawn red.
    auto redTextPixels = [&] {
        RenderedView shot(*control);
        int red = 0;
        for (double y = 0; y < 30; ++y)
            for (double x = 0; x < 180; ++x)
                if (pixelNear(shot.at(x, y), kSmallControlsRed, 60)) ++red;
        return red;
    };
    RenderedView selected(*control);
    selected.save("SmallControlsTest_segmentSelected");
    EXPECT_GT(redTextPixels(), 10) << "the selected segment's title is red";

    const struct {
        const char* name;
        CGPoint down, move, up;
        int selectedAfter;  // a touch ending inside its segment selects it again
    } rows[] = {
        {"dragged outside and released there", {130, 115}, {130, 300}, {130, 300}, -1},
        {"dragged inside its segment", {250, 115}, {255, 118}, {255, 118}, 2},
        {"released outside without a move", {130, 115}, {130, 115}, {400, 400}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UITouchInjector::tapAt(window, CGPointMake(190, 115));
        ASSERT_EQ(control->selectedSegmentIndex(), 1);
        // x 130 is 30 points in, segment 0; x 250 is 150 in, segment 2.
        auto touch = UITouchInjector::touchDown(window, row.down);
        EXPECT_NE(control->selectedSegmentIndex(), -1) << "a touch down selects its segment";
        // Any move away from the down point deselects every segment, even a small one inside the
        // segment; a touch that ends inside its segment selects it again (row two ends at 2).
        if (row.move != row.down) {
            UITouchInjector::touchMove(touch, row.move);
            EXPECT_EQ(control->selectedSegmentIndex(), -1) << "a drag deselects every segment";
        }
        UITouchInjector::touchUp(touch, row.up);
        EXPECT_EQ(control->selectedSegmentIndex(), row.selectedAfter);
        // Whatever the outcome, no button is left highlighted.
        for (const auto& button : control->buttons()) EXPECT_FALSE(button->isHighlighted());
    }
    RenderedView none(*control);
    none.save("SmallControlsTest_segmentNoneSelected");
    // A drag from segment 0 out below the control leaves nothing selected, so no title is drawn
    // red.
    UITouchInjector::drag(window, CGPointMake(130, 115), CGPointMake(130, 300));
    EXPECT_EQ(redTextPixels(), 0) << "no title is red after a drag out";
}
