/*
 * Draws a page indicator as a row of dots, circles when type_ is 0 and rectangles otherwise,
 * centred in the view, with the current page in a darker grey. A touch left or right of the
 * current dot moves one page that way and sends a value-changed event. Every property setter
 * requests a redraw.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDColorPageControl.h"

#include <cmath>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UITouch.h"

QD_REGISTER_CLASS(QDColorPageControl, b) {
    b.property("numberOfPages", &QDColorPageControl::numberOfPages, &QDColorPageControl::setNumberOfPages);
    b.property("currentPage", &QDColorPageControl::currentPage, &QDColorPageControl::setCurrentPage);
    b.property("hidesForSinglePage", &QDColorPageControl::hidesForSinglePage,
               &QDColorPageControl::setHidesForSinglePage);
}

QDColorPageControl::QDColorPageControl(const CGRect& frame) : UIControl(frame) {
    normalPageColor_ = UIColor::colorWithWhiteAlpha(185 / 255.0, 1);
    currentPageColor_ = UIColor::colorWithWhiteAlpha(133 / 255.0, 1);
    setBackgroundColor(UIColor::clearColor());
}

void QDColorPageControl::setNumberOfPages(int pages) {
    numberOfPages_ = pages;
    setNeedsDisplay();
}

void QDColorPageControl::setCurrentPage(int page) {
    currentPage_ = page;
    setNeedsDisplay();
}

void QDColorPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

double QDColorPageControl::firstDotLeft(double width) const {
    // Centres the row: dot widths plus the gaps between them, with the rest split evenly and
    // rounded up. With width 100, 3 pages, width_ 6 and gap_ 10: (100 - 18 - 20) / 2 = 31.
    return std::ceil((width - numberOfPages_ * width_ - (numberOfPages_ - 1) * gap_) / 2);
}

void QDColorPageControl::drawRect(const CGRect& rect) {
    // Draws nothing when there are no pages, or only one page while hidesForSinglePage is set.
    if ((hidesForSinglePage_ && numberOfPages_ < 2) || numberOfPages_ <= 0) return;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!context) return;
    double top = std::ceil((rect.size.height - height_) / 2);
    double left = firstDotLeft(rect.size.width);
    for (int page = 0; page < numberOfPages_; ++page) {
        // A currentPage outside 0 to numberOfPages - 1 leaves every dot in the normal colour.
        const auto& colour = page == currentPage_ ? currentPageColor_ : normalPageColor_;
        if (colour) context->setFillColor(colour->CGColor());
        CGRect dot = CGRectMake(rect.origin.x + left, rect.origin.y + top, width_, height_);
        if (type_ == 0)
            context->fillEllipseInRect(dot);
        else
            context->fillRect(dot);
        left += width_ + gap_;
    }
}

void QDColorPageControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty() || !isEnabled()) return;
    // Keeps the control alive to the end of this handler, even if the base handler or the actions
    // sent drop every other reference.
    auto keep = weak_from_this().lock();
    UIControl::touchesBegan(touches, event);
    CGPoint point = touches.front()->locationInView(this);
    // Uses the same layout as drawRect. With 31 from above and currentPage 1: 31 + 16 = 47, so x >
    // 53 moves right, x < 47 moves left, and a touch on the dot itself does nothing.
    double dotLeft = firstDotLeft(bounds().size.width) + (width_ + gap_) * currentPage_;
    int page = currentPage_;
    if (point.x > dotLeft + width_)
        ++page;
    else if (point.x < dotLeft)
        --page;
    else
        return;
    // Stops at either end without a change or an event.
    if (page < 0 || page > numberOfPages_ - 1) return;
    setCurrentPage(page);
    sendActionsForControlEvents(UIControlEventValueChanged);
}
