// The text field with insets and a coloured placeholder, and the text view with a
// placeholder label.
#include "Libraries/QDUI/Views/QDTextField.h"
#include "Libraries/QDUI/Views/QDTextView.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

class TextInputsTest : public QDUITest {};

// White is the field's background in the shots. The placeholder colour matches the field's
// default, 167, 161, 155.
constexpr CGPixel kTextInputsWhite{255, 255, 255, 255};
constexpr CGPixel kTextInputsPlaceholder{167, 161, 155, 255};

}  // namespace

// The field's text and editing rectangles are its bounds less the insets, and its placeholder is
// drawn in its own colour inside them.
TEST_F(TextInputsTest, FieldPutsItsTextInsideTheInsetsAndItsPlaceholderInItsOwnColour) {
    auto field = std::make_shared<QDTextField>(CGRectMake(0, 0, 200, 30));
    EXPECT_TRUE(field->placeholderColor()->isEqual(UIColor::colorWithRedGreenBlueAlpha(167 / 255.0, 161 / 255.0, 155 / 255.0, 1)));
    EXPECT_EQ(field->textRectInsets(), UIEdgeInsetsMake(0, 0, 0, 0));
    EXPECT_EQ(field->contentType(), 0);
    EXPECT_EQ(field->maxLength(), 0);

    field->setTextRectInsets(UIEdgeInsetsMake(2, 10, 4, 10));
    // Insets 2, 10, 4, 10 on 200 by 30 bounds give x 10, y 2, width 200 − 20 = 180 and height 30 −
    // 6 = 24.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), CGRectMake(10, 2, 180, 24));
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), CGRectMake(10, 2, 180, 24));
    // The origin of the given bounds is kept: 5 + 10 = 15 and 5 + 2 = 7, with size 80 by 34.
    EXPECT_EQ(field->textRectForBounds(CGRectMake(5, 5, 100, 40)), CGRectMake(15, 7, 80, 34));

    // The field keeps its limits for its delegate; it enforces neither.
    field->setContentType(QDTextField::kContentTypeDigits);
    field->setMaxLength(2);
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // Three letters reach a two-character, digits-only field unchanged.
    UIKeyboard::sharedKeyboard()->typeText("abc");
    EXPECT_EQ(field->text(), "abc");
    field->resignFirstResponder();

    field->setBackgroundColor(UIColor::whiteColor());
    field->setFont(UIFont::systemFontOfSize(16));
    field->setText("");
    field->setPlaceholder("");
    RenderedView bare(*field);
    // With empty text and an empty placeholder, every pixel stays white.
    EXPECT_EQ(bare.countDiffering(field->bounds(), kTextInputsWhite), 0) << "no placeholder text, nothing drawn";

    field->setPlaceholder("请输入宝贝名称");
    RenderedView placeholder(*field);
    placeholder.save("TextInputsTest_fieldPlaceholder");
    // The placeholder's drawn pixels stay between the insets, from x 10 to x 190.
    const CGRect drawn = placeholder.boundsOfDiffering(field->bounds(), kTextInputsWhite);
    EXPECT_GE(drawn.origin.x, 10);
    EXPECT_LE(CGRectGetMaxX(drawn), 190);
    EXPECT_GT(placeholder.countDiffering(field->bounds(), kTextInputsPlaceholder, 40), 0) << "its own colour";
    // Counts pixels within 12 of the placeholder colour, which means the glyph cores and not only
    // their blended edges.
    int darkPixels = 0;
    for (double y = 0; y < 30; ++y)
        for (double x = 0; x < 200; ++x)
            if (pixelNear(placeholder.at(x, y), kTextInputsPlaceholder, 12)) ++darkPixels;
    EXPECT_GT(darkPixels, 20) << "glyph cores in the placeholder colour";

    field->setPlaceholderColor(UIColor::redColor());
    RenderedView red(*field);
    int redPixels = 0;
    for (double y = 0; y < 30; ++y)
        for (double x = 0; x < 200; ++x)
            if (pixelNear(red.at(x, y), {255, 0, 0, 255}, 12)) ++redPixels;
    // Changing the colour takes effect at the next drawing.
    EXPECT_GT(redPixels, 20);

    field->setText("手机");
    RenderedView text(*field);
    const CGRect typed = text.boundsOfDiffering(field->bounds(), kTextInputsWhite);
    EXPECT_GE(typed.origin.x, 10) << "the text starts inside the left inset";
    // The typed text starts at the left inset, less than 2 points in.
    EXPECT_LT(typed.origin.x, 12);
}

// The placeholder label is made at the first drawing, and only for a non-empty placeholder; its
// alpha follows whether the text is empty.
TEST_F(TextInputsTest, ViewShowsItsPlaceholderOnlyWhileEmpty) {
    auto plain = std::make_shared<QDTextView>(CGRectMake(0, 0, 300, 120));
    EXPECT_EQ(plain->placeholder(), "");
    EXPECT_TRUE(plain->placeholderColor()->isEqual(UIColor::lightGrayColor()));
    window->addSubview(plain);
    RenderedView plainShot(*plain);
    EXPECT_FALSE(plain->placeHolderLabel()) << "an empty placeholder never makes the label";
    EXPECT_FALSE(plain->viewWithTag(QDTextView::kPlaceHolderLabelTag));

    auto view = std::make_shared<QDTextView>(CGRectMake(0, 130, 300, 120));
    view->setBackgroundColor(UIColor::whiteColor());
    view->setFont(UIFont::systemFontOfSize(14));
    view->setPlaceholder("请输入您的意见和建议，我们会认真阅读");
    window->addSubview(view);
    view->setText("");
    EXPECT_FALSE(view->placeHolderLabel()) << "made when the view first draws";

    RenderedView empty(*view);
    empty.save("TextInputsTest_viewPlaceholder");
    auto label = view->placeHolderLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(view->viewWithTag(QDTextView::kPlaceHolderLabelTag), label);
    // The label sits at 8, 8, at most 300 − 16 = 284 wide, and wraps to as many lines as it needs.
    EXPECT_EQ(label->frame().origin, CGPointMake(8, 8));
    EXPECT_LE(label->frame().size.width, 284);
    EXPECT_GT(label->frame().size.height, 0);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->font()->pointSize(), 14);
    EXPECT_EQ(view->subviews().front(), label) << "behind every other subview";
    EXPECT_EQ(label->alpha(), 1);
    // Light grey is 2/3 white, which is 170 on each channel.
    const CGPixel grey{170, 170, 170, 255};
    EXPECT_GT(empty.countDiffering(label->frame(), kTextInputsWhite), 20);
    int greyPixels = 0;
    for (double y = 8; y < CGRectGetMaxY(label->frame()); ++y)
        for (double x = 8; x < CGRectGetMaxX(label->frame()); ++x)
            if (pixelNear(empty.at(x, y), grey, 14)) ++greyPixels;
    EXPECT_GT(greyPixels, 10) << "drawn in light grey";
    const uint64_t changes = CALayer::changeCount();
    RenderedView unchanged(*view);
    EXPECT_EQ(CALayer::changeCount(), changes) << "drawing an unchanged view changes nothing (no frame after frame)";

    const struct {
        const char* step;
        double alpha;
    } steps[] = {{"type", 0}, {"type more", 0}, {"delete one", 0}, {"delete the last", 1}, {"set text", 0}, {"set empty", 1}};
    ASSERT_TRUE(view->becomeFirstResponder());
    auto keyboard = UIKeyboard::sharedKeyboard();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const std::string step = s.step;
        if (step == "type") keyboard->typeText("好");
        else if (step == "type more") keyboard->typeText("的");
        else if (step.starts_with("delete")) keyboard->pressDeleteKey();
        else if (step == "set text") view->setText("不错");
        else view->setText("");
        EXPECT_EQ(label->alpha(), s.alpha);
    }
    view->resignFirstResponder();

    // The view hears every text view's changes and compares only its own text.
    view->setText("已有内容");
    ASSERT_EQ(label->alpha(), 0);
    ASSERT_TRUE(plain->becomeFirstResponder());
    keyboard->typeText("x");
    EXPECT_EQ(label->alpha(), 0);
    plain->resignFirstResponder();

    // A new placeholder text reaches the label at the next drawing.
    view->setText("");
    view->setPlaceholder("短");
    RenderedView again(*view);
    // The existing label is kept and only its text is updated.
    EXPECT_EQ(view->placeHolderLabel(), label);
    EXPECT_EQ(label->text(), "短");
}

// Each text view adds one observer and removes it when freed; the post after the reset must reach
// no freed view.
TEST_F(TextInputsTest, FreeingTheViewEndsItsObservation) {
    auto center = NSNotificationCenter::defaultCenter();
    const size_t before = center->observerCount();
    auto view = std::make_shared<QDTextView>(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(center->observerCount(), before + 1);
    view.reset();
    EXPECT_EQ(center->observerCount(), before);
    center->postNotificationNameObject(UITextViewTextDidChangeNotification);
}
