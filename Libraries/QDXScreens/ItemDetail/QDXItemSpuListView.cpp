/*
 * Lays out and draws the descriptive texts. drawContent does the layout pass and draws only when
 * called from drawRect; contentHeight runs the same pass without drawing, to measure. Each pass
 * rebuilds placedTexts_ and contentHeight_ from the current bounds width, so a measurement
 * reflects the width set before it. setSpuList and layoutSubviews ask for a redraw.
 */
#include "QDXItemSpuListView.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDXItemSpuListView)

QDXItemSpuListView::QDXItemSpuListView(const CGRect& frame)
    : UIView(frame), font_(UIFont::systemFontOfSize(kDefaultFontSize)), textColor_(UIColor::blackColor()) {
    setBackgroundColor(UIColor::clearColor());
}

void QDXItemSpuListView::setSpuList(std::vector<std::string> spuList) {
    // An equal list is ignored and causes no redraw.
    if (spuList == spuList_) return;
    spuList_ = std::move(spuList);
    setNeedsDisplay();
}

void QDXItemSpuListView::layoutSubviews() {
    UIView::layoutSubviews();
    setNeedsDisplay();
}

void QDXItemSpuListView::drawRect(const CGRect&) {
    if (textColor_) textColor_->set();
    drawContent(true);
}

double QDXItemSpuListView::contentHeight() { return drawContent(false).height; }

CGSize QDXItemSpuListView::drawContent(bool draw) {
    const double width = bounds().size.width;
    placedTexts_.clear();
    // With no texts or no font, the height is 0 and nothing is placed.
    if (spuList_.empty() || !font_) return {width, 0};
    // A column count of zero is treated as one.
    const unsigned columns = std::max(1u, columnsCount_);
    // A width of 640 with 3 columns and a gap of 10 gives columns of (640 - 20) / 3 ≈ 206.7.
    const double column = (width - (columns - 1) * columnGap_) / columns;

    std::deque<std::string> pending(spuList_.begin(), spuList_.end()), deferred;
    double x = 0, y = 0, rowHeight = 0;
    while (!pending.empty() || !deferred.empty()) {
        std::string text;
        // A deferred text takes priority only at the start of a row. Mid-row, pending texts are
        // tried first, and deferred ones are used once no pending text is left.
        if ((!deferred.empty() && x == 0) || pending.empty()) {
            text = std::move(deferred.front());
            deferred.pop_front();
        } else {
            text = std::move(pending.front());
            pending.pop_front();
        }
        const double textWidth = sizeWithFont(text, *font_).width;
        // At the start of a row a text is always placed, even one wider than the whole width.
        if (textWidth < width - x || x == 0) {
            // With column 206.7 and gap 10, a text 250 wide spans ceil(260 / 206.7) = 2 columns, a
            // box of 2 × 216.7 - 10 = 423.3 wide; a text 190 wide spans one column.
            const double spanned = column > 0 ? std::ceil((textWidth + columnGap_) / column) : 1;
            const double span = std::min((column + columnGap_) * spanned - columnGap_, width);
            const CGRect box = CGRectMake(std::floor(x), std::floor(y), span, kTextBoxHeight);
            CGSize used = draw ? drawInRectWithFontLineBreakModeAlignment(text, box, *font_, UILineBreakModeWordWrap,
                                                                            UITextAlignmentLeft)
                               : sizeWithFontConstrainedToSizeLineBreakMode(text, *font_, box.size,
                                                                            UILineBreakModeWordWrap);
            placedTexts_.push_back({text, box});
            // The row height is the last placed text's height plus lineGap, not the height of the
            // row's tallest text.
            rowHeight = used.height + lineGap_;
            x += span + columnGap_;
            // Three one-column texts push x to 3 × 216.7 = 650, which is at least 640, so the row
            // closes.
            if (x >= width) {
                y += rowHeight;
                x = 0;
            }
        } else {
            deferred.push_back(std::move(text));
            // With nothing pending, the row is closed so the deferred text can open the next one
            // at x 0; otherwise the same text would be deferred again without end.
            if (pending.empty()) {
                y += rowHeight;
                x = 0;
            }
        }
    }
    // A partly filled last row still counts toward the height.
    if (x > 0) y += rowHeight;
    // The lineGap below the last row is left out of the height.
    contentHeight_ = y - lineGap_;
    return {width, contentHeight_};
}
