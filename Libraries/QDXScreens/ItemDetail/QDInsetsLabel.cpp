/*
 * Applies the stored insets in two places: drawTextInRect draws the text in the rect shrunk by
 * them, and sizeThatFits adds left plus right to the width and top plus bottom to the height.
 */
#include "QDInsetsLabel.h"

QD_IMPLEMENT_CLASS(QDInsetsLabel)

void QDInsetsLabel::setInsets(const UIEdgeInsets& insets) {
    insets_ = insets;
    setNeedsDisplay();
}

void QDInsetsLabel::drawTextInRect(const CGRect& rect) { UILabel::drawTextInRect(UIEdgeInsetsInsetRect(rect, insets_)); }

CGSize QDInsetsLabel::sizeThatFits(CGSize size) const {
    CGSize fitted = UILabel::sizeThatFits(size);
    return {fitted.width + insets_.left + insets_.right, fitted.height + insets_.top + insets_.bottom};
}
