/*
 * A single pass in layoutSubviews walks the subviews in order with a running x, y and tallest
 * height, and either moves each subview or removes it. It then records totalSize from where the
 * pass ended. setUp holds the default settings.
 */
#include "Libraries/QDUI/Views/QDViewsLayout.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(QDViewsLayout)

QDViewsLayout::QDViewsLayout(const CGRect& frame) : UIView(frame) { setUp(); }

void QDViewsLayout::setUp() {
    multableLinesEnabled_ = false;
    lineSpace_ = kDefaultLineSpace;
    viewSpace_ = kDefaultViewSpace;
}

void QDViewsLayout::layoutSubviews() {
    const CGSize size = bounds().size;
    double x = 0, y = 0, tallest = 0;
    // A copy: subviews that do not fit leave the view during the pass.
    const auto views = subviews();
    for (const auto& view : views) {
        const CGSize own = view->frame().size;
        // In one-line mode x does not advance past a removed subview, so a later, narrower one can
        // take the space. Example: width 100, widths 40, 70, 30, viewSpace 6: 40 goes at x 0, 70
        // is removed (46 + 70 > 100), and 30 goes at x 46.
        if (x + own.width > size.width) {
            if (!multableLinesEnabled_) {
                view->removeFromSuperview();
                continue;
            }
            // tallest is never reset. Each new line therefore starts lineSpace below the tallest
            // subview of all earlier lines, not just the previous line.
            y += tallest + lineSpace_;
            x = 0;
        }
        if (y + own.height > size.height) {
            view->removeFromSuperview();
            continue;
        }
        view->setFrame(CGRectMake(x, y, own.width, own.height));
        x += own.width + viewSpace_;
        tallest = std::max(tallest, own.height);
    }
    totalSize_ = CGSizeMake(x, y + tallest);
}
