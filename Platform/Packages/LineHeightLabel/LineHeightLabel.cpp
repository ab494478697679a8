/*
 * Lays out and draws a label's text in bands of one fixed height. setLineHeight stores the band,
 * and effectiveLineHeight falls back to the font's line height when none is set. linesInWidth
 * breaks the text using the label's own line count and break mode. sizeThatFits and the text rect
 * both measure in whole bands, and drawing reuses that rect, placing each line's font-high box in
 * the middle of its band.
 */
#include "Platform/Packages/LineHeightLabel/LineHeightLabel.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"

QD_REGISTER_CLASS(LineHeightLabel, b) { b.property("lineHeight", &LineHeightLabel::lineHeight, &LineHeightLabel::setLineHeight); }

void LineHeightLabel::setLineHeight(double height) {
    // NaN, infinities, zero and negative heights all become 0, which means "use the font's line
    // height".
    lineHeight_ = std::isfinite(height) && height > 0 ? height : 0;
    setNeedsDisplay();
}

double LineHeightLabel::effectiveLineHeight() const { return lineHeight_ > 0 ? lineHeight_ : font()->lineHeight(); }

std::vector<UITextLayoutLine> LineHeightLabel::linesInWidth(double width) const {
    // No height limit: the number of lines decides (0: all of them).
    return layoutTextInSize(text(), *font(), CGSizeMake(width, 0), lineBreakMode(), numberOfLines());
}

CGSize LineHeightLabel::sizeThatFits(CGSize size) const {
    if (text().empty()) return CGSizeZero;
    // A width of 0 or less means no limit, and 1e7 points is used as that unbounded width.
    const double width = size.width > 0 ? size.width : 1e7;
    const auto lines = linesInWidth(width);
    double w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    // Example: 3 lines at most 120.4 points wide with a 20-point band give 121 x 60; both sides
    // are rounded up to whole points.
    return CGSizeMake(std::ceil(w), std::ceil(double(lines.size()) * effectiveLineHeight()));
}

CGRect LineHeightLabel::textRectForBoundsLimitedToNumberOfLines(const CGRect& b, int) const {
    if (text().empty()) return CGRect{b.origin, {0, 0}};
    const double h = std::ceil(double(linesInWidth(b.size.width).size()) * effectiveLineHeight());
    // Example: bounds 100 high and 3 lines of 20 give h = 60, so the rect moves down floor(40 / 2)
    // = 20. Text taller than the bounds gives a negative offset, and the rect then reaches above
    // them.
    return CGRectMake(b.origin.x, b.origin.y + std::floor((b.size.height - h) / 2), b.size.width, h);
}

void LineHeightLabel::drawTextInRect(const CGRect& bounds) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || text().empty()) return;
    const CGRect rect = textRectForBoundsLimitedToNumberOfLines(bounds, numberOfLines());
    const auto lines = linesInWidth(rect.size.width);
    const double band = effectiveLineHeight();
    const double fontLine = font()->lineHeight();
    ctx->saveGState();
    // The highlighted colour is used only while highlighted and only if one is set; a null text
    // colour falls back to black.
    auto color = isHighlighted() && highlightedTextColor() ? highlightedTextColor() : textColor();
    ctx->setFillColor((color ? color : UIColor::blackColor())->CGColor());
    for (size_t i = 0; i < lines.size(); ++i) {
        const double y = rect.origin.y + double(i) * band + std::floor((band - fontLine) / 2);
        // Drawing stops at the first line whose top is at or below the rect's bottom.
        if (y >= rect.origin.y + rect.size.height) break;
        // Breaking was already done by linesInWidth, so each line is drawn clipped in its own box
        // and never wrapped again.
        drawInRectWithFontLineBreakModeAlignment(lines[i].text, CGRectMake(rect.origin.x, y, rect.size.width, fontLine), *font(),
                                                 UILineBreakModeClip, textAlignment());
    }
    // Pairs with saveGState, so the fill colour set here doesn't reach later drawing.
    ctx->restoreGState();
}
