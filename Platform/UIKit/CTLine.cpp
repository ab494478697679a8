/*
 * Implements a laid-out line's queries over the glyphs it holds. The width is summed once at
 * construction and the metrics are handed back as given. String indexes and horizontal positions
 * map onto each other by walking the glyphs in order.
 */
#include "Platform/UIKit/CTLine.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(CTLine)

CTLine::CTLine(NSRange range, std::vector<Glyph> glyphs, std::vector<std::shared_ptr<CTRun>> runs, double ascent,
               double descent, double leading, double trailingWhitespace)
    : range_(range), glyphs_(std::move(glyphs)), runs_(std::move(runs)), ascent_(ascent), descent_(descent),
      leading_(leading), trailing_(trailingWhitespace) {
    // The width sums every advance, so blanks at the line's end count here; penOffsetForFlush
    // subtracts them.
    for (auto& g : glyphs_) width_ += g.advance;
}

double CTLine::typographicBounds(double* ascent, double* descent, double* leading) const {
    if (ascent) *ascent = ascent_;
    if (descent) *descent = descent_;
    if (leading) *leading = leading_;
    return width_;
}

size_t CTLine::stringIndexForPosition(CGPoint position) const {
    if (glyphs_.empty() || position.x <= 0) return range_.location;
    size_t end = range_.location;
    for (auto& g : glyphs_) {
        // The walk stops at a line-break glyph, so a position past the text maps to the end of the
        // text before it.
        if (g.lineBreak) break;
        // Example: a glyph at x 10 with advance 6 takes positions below 13; from 13 on, the next
        // glyph is tried.
        if (position.x < g.x + g.advance / 2) return g.index;
        end = g.index + g.length;
    }
    return end;
}

double CTLine::offsetForStringIndex(size_t index) const {
    for (auto& g : glyphs_)
        if (g.index >= index) return g.x;
    return width_;
}

double CTLine::penOffsetForFlush(double flushFactor, double flushWidth) const {
    double w = width_ - trailing_;
    // Example: width 50, trailing 10, flush width 100 and factor 0.5 give 30; a line wider than
    // the flush width starts at 0.
    return std::max(0.0, (flushWidth - w) * std::clamp(flushFactor, 0.0, 1.0));
}
