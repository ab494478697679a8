// A row of page dots. A tap on the left or right half moves one page back or
// forward and sends value-changed.
#pragma once

#include "Platform/UIKit/UIControl.h"

class UIPageControl : public UIControl {
    QD_CLASS(UIPageControl, UIControl)
public:
    static constexpr double kDotSize = 7, kDotSpacing = 9, kHeight = 36;
    UIPageControl() = default;
    explicit UIPageControl(const CGRect& frame) : UIControl(frame) {}

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    // Clamped to the pages.
    int currentPage() const { return current_; }
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool h) { hidesForSinglePage_ = h; setNeedsDisplay(); }
    bool defersCurrentPageDisplay() const { return defers_; }
    void setDefersCurrentPageDisplay(bool d) { defers_ = d; }
    // With deferred display, the page the dots show until updateCurrentPageDisplay.
    int displayedPage() const { return displayed_; }
    void updateCurrentPageDisplay() { displayed_ = current_; setNeedsDisplay(); }
    // Dots are drawn unless there is one page (or none) and it hides for a single page.
    bool showsDots() const { return pages_ > (hidesForSinglePage_ ? 1 : 0); }
    CGSize sizeForNumberOfPages(int pages) const;
    CGSize sizeThatFits(CGSize) const override { return sizeForNumberOfPages(pages_); }
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

private:
    int pages_ = 0, current_ = 0, displayed_ = 0;
    bool hidesForSinglePage_ = false, defers_ = false;
};
