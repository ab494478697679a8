/*
 * Draws a tiled divider. The view stays transparent, and drawRect repeats the pattern picture at
 * its own size from the top-left corner across the bounds, clipping the last tiles at the edges.
 */
#include "Libraries/QDTrip/Page/Controller/QDSplitLineView.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDSplitLineView)

QDSplitLineView::QDSplitLineView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

void QDSplitLineView::drawRect(const CGRect&) {
    auto image = UIImage::imageNamed(kPatternImage);
    if (!image) return;
    const CGSize tile = image->size();
    // A tile with zero or negative size would never advance the loops, so drawing stops here.
    if (tile.width <= 0 || tile.height <= 0) return;
    const CGRect area = bounds();
    for (double y = 0; y < area.size.height; y += tile.height)
        for (double x = 0; x < area.size.width; x += tile.width) image->drawInRect(CGRectMake(x, y, tile.width, tile.height));
}
