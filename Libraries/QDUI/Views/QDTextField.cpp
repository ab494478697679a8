/*
 * Gives a text field a placeholder colour, zero insets, content type 0 and no length limit on
 * construction. The inset setter asks for layout and redraw. The text and editing rectangles both
 * come from the same inset arithmetic.
 */
#include "Libraries/QDUI/Views/QDTextField.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDTextField)

namespace {

constexpr double kTextFieldPlaceholderRed = 167, kTextFieldPlaceholderGreen = 161, kTextFieldPlaceholderBlue = 155;

}  // namespace

QDTextField::QDTextField(const CGRect& frame) : UITextField(frame) {
    // Each channel is divided by 255 in floating point, since the constants are doubles.
    setPlaceholderColor(UIColor::colorWithRedGreenBlueAlpha(kTextFieldPlaceholderRed / 255, kTextFieldPlaceholderGreen / 255,
                                                            kTextFieldPlaceholderBlue / 255, 1));
    setTextRectInsets(UIEdgeInsetsMake(0, 0, 0, 0));
    setContentType(0);
    setMaxLength(0);
}

void QDTextField::setPlaceholderColor(std::shared_ptr<UIColor> color) {
    placeholderColor_ = std::move(color);
    setNeedsDisplay();
}

void QDTextField::setTextRectInsets(const UIEdgeInsets& insets) {
    textRectInsets_ = insets;
    setNeedsLayout();
    setNeedsDisplay();
}

CGRect QDTextField::textRectForBounds(const CGRect& b) const {
    const UIEdgeInsets& i = textRectInsets_;
    // Example: bounds 0, 0, 200, 30 with insets 5, 10, 5, 10 give 10, 5, 180, 20; insets wider
    // than the bounds give negative sizes.
    return CGRectMake(b.origin.x + i.left, b.origin.y + i.top, b.size.width - i.left - i.right,
                      b.size.height - i.top - i.bottom);
}

CGRect QDTextField::editingRectForBounds(const CGRect& b) const { return textRectForBounds(b); }

void QDTextField::drawPlaceholderInRect(const CGRect& rect) {
    // The fill colour is set before the empty check, so the context's fill changes even when
    // nothing is drawn.
    if (placeholderColor_) placeholderColor_->setFill();
    if (placeholder().empty()) return;
    drawInRectWithFontLineBreakModeAlignment(placeholder(), rect, *font(), UILineBreakModeTailTruncation, textAlignment());
}
