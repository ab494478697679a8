/*
 * Keeps an animating flag and a hides-when-stopped flag and turns them into hidden state and
 * redraw requests. The size depends only on the style.
 */
#include "Platform/UIKit/UIActivityIndicatorView.h"

QD_IMPLEMENT_CLASS(UIActivityIndicatorView)

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style) : UIView(CGRectZero), style_(style) {
    // The frame is sized from the style: 37x37 for white-large, otherwise 20x20.
    setFrame(CGRect{{0, 0}, sizeThatFits({})});
    setUserInteractionEnabled(false);
    // Starts hidden because it is not animating yet. It calls UIView's setHidden directly.
    UIView::setHidden(true);
}

UIActivityIndicatorView::UIActivityIndicatorView(const CGRect& frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    UIView::setHidden(true);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s) {
    style_ = s;
    setNeedsDisplay();
}

CGSize UIActivityIndicatorView::sizeThatFits(CGSize) const {
    return style_ == UIActivityIndicatorViewStyleWhiteLarge ? CGSize{37, 37} : CGSize{20, 20};
}

void UIActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // While animating, the new flag only takes effect at the next stopAnimating.
    if (!animating_) setHidden(h);
}

void UIActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void UIActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}
