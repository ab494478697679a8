// The colour button and the segmented control, driven by synthetic touches.
#include "Libraries/QDTrip/Page/Controller/QDColorButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSegmentControl.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Counts delegate callbacks and keeps the selected index read during the most recent one, so a
// test can tell whether a selection change was reported and which index the control held at that
// moment.
class SegmentChangeCounter : public NSObject, public QDFlightSegmentControlDelegate {
public:
    int changes = 0;
    // A value of -1 means the callback has not run yet, because every real segment index is zero
    // or more.
    int lastIndex = -1;
    void segmentContolStateChanged(QDFlightSegmentControl* control) override {
        ++changes;
        lastIndex = control->selectedIndex();
    }
};

class FlightControlsTest : public QDUITest {
protected:
    std::shared_ptr<UIColor> red = UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    std::shared_ptr<UIColor> blue = UIColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1);

    // Builds a four-title control at y 100, 320 wide and 40 tall, adds it to the window, and lays
    // the window out so that segment, separator and pointer frames exist before a test reads them.
    std::shared_ptr<QDFlightSegmentControl> segmentsInWindow() {
        auto control = QDFlightSegmentControl::initWithItemsItems(CGRectMake(0, 100, 320, 40), {"价格", "时间", "航空公司", "起飞"});
        window->addSubview(control);
        window->layoutIfNeeded();
        return control;
    }
    // Segment buttons are tagged kSegmentButtonBaseTag plus their index. The cast yields null if
    // no view has that tag or the view is not a UIButton, which the callers check with
    // ASSERT_TRUE.
    static std::shared_ptr<UIButton> segment(QDFlightSegmentControl& control, int index) {
        return std::dynamic_pointer_cast<UIButton>(control.viewWithTag(QDFlightSegmentControl::kSegmentButtonBaseTag + index));
    }
    // Every title carries the same kSegmentTitleTag, so the lookup is scoped to that segment's own
    // button rather than the whole control.
    static std::shared_ptr<UILabel> titleOf(QDFlightSegmentControl& control, int index) {
        return std::dynamic_pointer_cast<UILabel>(segment(control, index)->viewWithTag(QDFlightSegmentControl::kSegmentTitleTag));
    }
};

TEST_F(FlightControlsTest, AColourButtonShowsItsSelectColourWhilePressedAndSwapsThemWhenSelected) {
    // The button rests in red, and blue is the colour it shows while pressed.
    auto button = std::make_shared<QDColorButton>(CGRectMake(10, 10, 100, 40), red, blue);
    window->addSubview(button);
    // The point (60, 30) is in window coordinates and lies inside the frame, which spans x 10 to
    // 110 and y 10 to 50.
    const CGPoint inside = CGPointMake(60, 30);
    // Full-intensity channels with opaque alpha, matching the two test colours.
    const CGPixel redPixel{255, 0, 0, 255}, bluePixel{0, 0, 255, 255};

    EXPECT_EQ(button->backgroundColor(), red);
    auto touch = UITouchInjector::touchDown(window, inside);
    EXPECT_EQ(button->backgroundColor(), blue);
    // at(50, 20) is in the button's own coordinates, which is the centre of its 100 by 40 bounds.
    EXPECT_TRUE(pixelNear(RenderedView(*button).at(50, 20), bluePixel));
    EXPECT_FALSE(button->isHighlighted());  // not passed on to the platform button
    UITouchInjector::touchUp(touch, inside);
    EXPECT_EQ(button->backgroundColor(), red);

    // Marked once (as the calendar marks a day): rests in the former select colour.
    button->setSelected(true);
    // The flag stays off even though the colours change, so the setter exchanges the two colours
    // instead of recording selection.
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->backgroundColor(), blue);
    EXPECT_TRUE(pixelNear(RenderedView(*button).at(50, 20), bluePixel));
    // After the exchange, pressing shows red, which is now the select colour.
    touch = UITouchInjector::touchDown(window, inside);
    EXPECT_EQ(button->backgroundColor(), red);
    EXPECT_TRUE(pixelNear(RenderedView(*button).at(50, 20), redPixel));
    UITouchInjector::touchUp(touch, inside);
    EXPECT_EQ(button->backgroundColor(), blue);
    // The argument is not read: NO exchanges them again.
    button->setSelected(false);
    EXPECT_EQ(button->backgroundColor(), red);
}

TEST_F(FlightControlsTest, SegmentsSplitTheWidthWithSeparatorsBeforeX320) {
    auto control = segmentsInWindow();
    EXPECT_EQ(control->segCount(), 4u);
    EXPECT_EQ(control->selectedIndex(), 0);
    // Each segment is 81 wide and origins step by 81, so the last segment spans 243 to 324.
    const double xs[] = {0, 81, 162, 243};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto button = segment(*control, i);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), CGRectMake(xs[i], 0, 81, 40));
        auto title = titleOf(*control, i);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->frame(), CGRectMake(0, 0, 81, 41));
        EXPECT_EQ(title->textAlignment(), UITextAlignmentCenter);
        auto separator = std::dynamic_pointer_cast<UIImageView>(control->viewWithTag(QDFlightSegmentControl::kSeparatorBaseTag + i));
        // Four segments have only three separators, one per gap. Each stays hidden until a line
        // image is set.
        if (i < 3) {
            ASSERT_TRUE(separator);
            // For example, segment 1's separator sits at 81 + 81 - 1 = 161, the last column of
            // that segment.
            EXPECT_EQ(separator->frame(), CGRectMake(xs[i] + 81 - 1, 0, 1, 40));
            EXPECT_TRUE(separator->isHidden());
        } else {
            EXPECT_FALSE(separator);
        }
    }
    EXPECT_EQ(titleOf(*control, 2)->text(), "航空公司");
    auto pointer = control->viewWithTag(QDFlightSegmentControl::kPointerTag);
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->frame().size, CGSizeMake(15, 11));
    // The pointer is the last subview, so it is drawn above the segments.
    EXPECT_EQ(control->subviews().back(), pointer);

    window->layoutIfNeeded();
    RenderedView shot(*control);
    // Keeps the rendering on disk so the layout can be inspected by eye.
    shot.save("FlightControlsTest_segments");
    // Counts pixels in segment 1's area that differ from fully transparent black. More than ten
    // means glyphs were rendered.
    EXPECT_GT(shot.countDiffering(CGRectMake(81, 0, 81, 40), {0, 0, 0, 0}), 10);  // a title is drawn

    auto line = std::make_shared<UIImage>();
    control->setLineImage(line);
    for (int i = 0; i < 3; ++i) {
        auto separator = std::dynamic_pointer_cast<UIImageView>(control->viewWithTag(QDFlightSegmentControl::kSeparatorBaseTag + i));
        EXPECT_FALSE(separator->isHidden()) << i;
        EXPECT_EQ(separator->image(), line) << i;
    }
}

TEST_F(FlightControlsTest, OnlyAUsersTapThatChangesTheSelectionTellsTheDelegate) {
    auto control = segmentsInWindow();
    auto counter = std::make_shared<SegmentChangeCounter>();
    control->setDelegate(counter);

    ASSERT_TRUE(UITouchInjector::tap(segment(*control, 2)));
    EXPECT_EQ(control->selectedIndex(), 2);
    EXPECT_EQ(counter->changes, 1);
    EXPECT_EQ(counter->lastIndex, 2);
    // Tapping the segment that is already selected is not reported.
    ASSERT_TRUE(UITouchInjector::tap(segment(*control, 2)));
    EXPECT_EQ(counter->changes, 1);
    // Setting the index in code changes the selection without calling the delegate.
    control->setSelectedIndex(3);
    EXPECT_EQ(control->selectedIndex(), 3);
    EXPECT_EQ(counter->changes, 1);

    counter.reset();  // not retained: a tap after it is gone tells nobody
    ASSERT_TRUE(UITouchInjector::tap(segment(*control, 0)));
    EXPECT_EQ(control->selectedIndex(), 0);
}

TEST_F(FlightControlsTest, StylingMarksTheSelectedSegmentAndTheArrowShowsUnderIt) {
    auto control = segmentsInWindow();
    auto grey = UIColor::grayColor();
    auto white = UIColor::whiteColor();
    control->setNormalTextColor(grey);
    control->setSelectedTextColor(blue);
    control->setSelectedBgColor(red);
    control->setNormalBgColor(white);
    auto font = UIFont::boldSystemFontOfSize(15);
    control->setTextFont(font);
    auto arrow = std::make_shared<UIImage>();
    control->setArrow(arrow);
    auto pointer = std::dynamic_pointer_cast<UIImageView>(control->viewWithTag(QDFlightSegmentControl::kPointerTag));
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->image(), nullptr);  // stored only, shown from the next layout

    ASSERT_TRUE(UITouchInjector::tap(segment(*control, 2)));
    // Laying out after the tap moves the pointer into segment 2's span (162 to 243) and shrinks
    // its size from 15 by 11 to 15 by 8. That relayout also applies the stored arrow image.
    EXPECT_EQ(pointer->frame(), CGRectMake(192, 0, 15, 8));
    EXPECT_EQ(pointer->image(), arrow);
    EXPECT_EQ(control->subviews().back(), pointer);
    // The normal background colour goes on the control itself. Unselected buttons stay clear, and
    // only the selected button takes the selected background colour.
    EXPECT_EQ(control->backgroundColor(), white);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titleOf(*control, i)->textColor(), i == 2 ? blue : grey);
        if (i == 2)
            EXPECT_EQ(segment(*control, i)->backgroundColor(), red);
        else
            EXPECT_TRUE(segment(*control, i)->backgroundColor()->isEqual(UIColor::clearColor()));
        EXPECT_EQ(titleOf(*control, i)->font(), font);
    }

    auto normalIcon = std::make_shared<UIImage>();
    auto selectedIcon = std::make_shared<UIImage>();
    control->setSelectedIcon(selectedIcon);
    control->setNormalIcon(normalIcon);
    // Icons reach existing buttons at once. An unselected button shows the normal icon at rest and
    // the selected icon while highlighted, while the selected button rests on the selected icon.
    EXPECT_EQ(segment(*control, 0)->backgroundImageForState(UIControlStateNormal), normalIcon);
    EXPECT_EQ(segment(*control, 0)->backgroundImageForState(UIControlStateHighlighted), selectedIcon);
    EXPECT_EQ(segment(*control, 2)->backgroundImageForState(UIControlStateNormal), selectedIcon);
}

}  // namespace
