/*
 * Holds the page count, a current page clamped into it and the page the dots show; a tap steps one
 * page and sends value-changed.
 */
#include "Platform/UIKit/UIPageControl.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(UIPageControl)

void UIPageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Re-clamps the current page to the new count, e.g. page 4 becomes 2 when the count drops to
    // 3, and 0 with no pages.
    setCurrentPage(current_);
}

void UIPageControl::setCurrentPage(int p) {
    current_ = pages_ == 0 ? 0 : std::clamp(p, 0, pages_ - 1);
    displayed_ = current_;
    setNeedsDisplay();
}

CGSize UIPageControl::sizeForNumberOfPages(int pages) const {
    if (pages <= 0) return {0, kHeight};
    return {pages * kDotSize + (pages - 1) * kDotSpacing, kHeight};
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    CGPoint p = touch->locationInView(this);
    if (!CGRectContainsPoint(bounds(), p) || pages_ == 0) return;
    int next = p.x < CGRectGetMidX(bounds()) ? current_ - 1 : current_ + 1;
    if (next < 0 || next >= pages_) return;
    int shown = displayed_;
    setCurrentPage(next);
    // Deferring keeps the dots on the old page until updateCurrentPageDisplay is called.
    if (defers_) displayed_ = shown;
    sendEvents(UIControlEventValueChanged, event);
}
