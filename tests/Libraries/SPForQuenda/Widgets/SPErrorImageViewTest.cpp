/*
 * Checks the error tip that SPErrorImageView builds beside a text field. The tests look at the
 * tip's frame relative to the field, and at the bubble, message label and icon it holds. They also
 * check the error background the tip gives the field, and how the tip follows the field when it is
 * told the field's new frame. Each test gets a fresh form and field, then either reads the tip's
 * parts or renders the form to pixels.
 */
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPTextField.h"
#include "Platform/UIKit/UIFont.h"
#include "Support/Renderer/RenderedView.h"
#include "WidgetTestSupport.h"

namespace {

class SPErrorImageViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        form = std::make_shared<UIView>(CGRectMake(0, 0, 400, 200));
        form->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(form);
        // The field's right end is at 280 (100 + 180) and its top at 50; every tip frame below is
        // measured from these two numbers.
        field = std::make_shared<SPTextField>(CGRectMake(100, 50, 180, 40));
        form->addSubview(field);
    }
    std::shared_ptr<UIView> form;
    std::shared_ptr<SPTextField> field;
    // Ten narrow characters of 12 points: 60 points wide.
    const std::string message = "0123456789";
};

TEST_F(SPErrorImageViewTest, TheTipHangsBelowOrAboveTheRightEndOfTheField) {
    struct Case {
        int style;
        CGRect frame, background;
        const char* bubble;
        CGPoint label, icon;
    };
    // Style 0 starts at the field's top and puts the 26-high bubble under the 40-high field, so
    // the height is 40 + 26 = 66. Style 1 starts 26 higher (50 - 26 = 24) and ends at the field's
    // bottom. In both styles, x 210 plus width 70 lands on 280. The 16-point icon sits in the
    // field's band: in style 0, 12 + 8 = 20, half of 40; in style 1 it is moved down by the
    // bubble, 26 + 12 = 38.
    const Case cases[] = {
        {0, CGRectMake(210, 50, 70, 66), CGRectMake(0, 40, 70, 26), "error_popup.png", {3, 49}, {44, 12}},
        {1, CGRectMake(210, 24, 70, 66), CGRectMake(0, 0, 70, 26), "error_popdown.png", {3, 3}, {44, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Clearing the background first makes the check below prove that this pass's tip set it,
        // not the previous one.
        field->setBackground(nullptr);
        SPErrorImageView tip(field, c.style, message, "bank_input_error.png");
        EXPECT_EQ(tip.frame(), c.frame);
        EXPECT_EQ(tip.autoresizingMask(), UIViewAutoresizingFlexibleLeftMargin);
        ASSERT_TRUE(tip.backgroundView() && tip.messageLabel() && tip.iconView());
        EXPECT_EQ(tip.backgroundView()->frame(), c.background);
        EXPECT_EQ(pictureName(tip.backgroundView()->image()), c.bubble);
        EXPECT_EQ(tip.backgroundView()->image()->topCapHeight(), 15);
        EXPECT_EQ(tip.messageLabel()->frame(), CGRectMake(c.label.x, c.label.y, 60, 15));
        EXPECT_EQ(tip.messageLabel()->text(), message);
        EXPECT_DOUBLE_EQ(tip.messageLabel()->font()->pointSize(), 12);
        EXPECT_EQ(rgba(tip.messageLabel()->textColor()), rgb(255, 255, 255));
        EXPECT_EQ(tip.iconView()->frame(), CGRectMake(c.icon.x, c.icon.y, 16, 16));
        EXPECT_EQ(pictureName(tip.iconView()->image()), "error_icon.png");
        // The field shows the error background it was given, stretched both ways.
        EXPECT_EQ(pictureName(field->background()), "bank_input_error.png");
        EXPECT_EQ(field->background()->capInsets().left, 10);
    }
}

TEST_F(SPErrorImageViewTest, AMovedFieldTakesTheTipAlong) {
    for (int style : {0, 1}) {
        // Each pass starts from the original frame, since the previous pass left the field moved.
        field->setFrame(CGRectMake(100, 50, 180, 40));
        SPErrorImageView tip(field, style, message, "bank_input_error.png");
        field->setFrame(CGRectMake(20, 120, 300, 40));
        tip.setLayoutSubviews(field->frame());
        // The new right end is 20 + 300 = 320, so x = 320 - 70 = 250; style 1 rises 26 above the
        // new top, 120 - 26 = 94.
        EXPECT_EQ(tip.frame(), CGRectMake(250, style == 0 ? 120 : 94, 70, 66)) << style;
    }
    // A style outside the two stays where it is.
    SPErrorImageView other(field, 2, message, "bank_input_error.png");
    CGRect before = other.frame();
    other.setLayoutSubviews(CGRectMake(0, 0, 100, 40));
    EXPECT_EQ(other.frame(), before);
}

TEST_F(SPErrorImageViewTest, TheTipIsDrawnOverTheField) {
    auto tip = std::make_shared<SPErrorImageView>(field, 0, "卡号有误", "bank_input_error.png");
    form->addSubview(tip);
    RenderedView shot(*form);
    shot.save("SPErrorImageView_below");
    CGRect frame = tip->frame();
    // Bubble below the field, icon inside the field's right end, the field in its error background.
    EXPECT_TRUE(pixelNear(shot.at(frame.origin.x + 1, frame.origin.y + 40 + 24), colourOf("error_popup.png")));
    EXPECT_GT(shot.countDiffering(CGRectOffset(tip->messageLabel()->frame(), frame.origin.x, frame.origin.y),
                                  colourOf("error_popup.png")),
              10);
    CGRect icon = tip->iconView()->frame();
    EXPECT_TRUE(pixelNear(shot.at(frame.origin.x + icon.origin.x + 8, frame.origin.y + icon.origin.y + 8),
                          colourOf("error_icon.png")));
    // (110, 60) is inside the field's left part, away from the tip, which starts at x 210.
    EXPECT_TRUE(pixelNear(shot.at(110, 60), colourOf("bank_input_error.png")));
}

}  // namespace
