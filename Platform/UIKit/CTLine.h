// One laid-out line: its string range, its runs, its typographic metrics (the
// largest ascent, descent and leading of its characters) and width, and the
// mapping between positions on it and string indexes.
#pragma once

#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/CTRun.h"

class CTLine : public NSObject {
    QD_CLASS(CTLine, NSObject)
public:
    // One character (a UTF-16 unit or a surrogate pair) on the line.
    struct Glyph {
        size_t index = 0, length = 1;
        double x = 0, advance = 0;
        bool lineBreak = false;
    };

    CTLine() = default;
    CTLine(NSRange range, std::vector<Glyph> glyphs, std::vector<std::shared_ptr<CTRun>> runs, double ascent,
           double descent, double leading, double trailingWhitespace);

    NSRange stringRange() const { return range_; }
    const std::vector<std::shared_ptr<CTRun>>& glyphRuns() const { return runs_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    // The width (trailing blanks included); the other metrics through the pointers given.
    double typographicBounds(double* ascent, double* descent, double* leading) const;
    double trailingWhitespaceWidth() const { return trailing_; }
    // The string index nearest a position (x from the line's origin): the index of
    // the character whose left half holds it, else the end of the line's text.
    size_t stringIndexForPosition(CGPoint position) const;
    // How far from the line's origin the character at the index starts.
    double offsetForStringIndex(size_t index) const;
    // Where a line of this width starts in the flush width (0 left, 0.5 centre, 1 right).
    double penOffsetForFlush(double flushFactor, double flushWidth) const;

private:
    NSRange range_{};
    std::vector<Glyph> glyphs_;
    std::vector<std::shared_ptr<CTRun>> runs_;
    double ascent_ = 0, descent_ = 0, leading_ = 0, width_ = 0, trailing_ = 0;
};
