// Lines of text laid out in a rectangle (the frame's path), top to bottom, as many
// as fit. Positions follow the text layout convention: line origins are baseline
// starts relative to the rectangle's lower-left corner with y growing upwards
// (a view that draws the frame flips its context). Drawing goes through the run
// drawer the renderer installs; without one nothing is drawn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/CTLine.h"

class CGContext;
class NSAttributedString;

class CTFrame : public NSObject {
    QD_CLASS(CTFrame, NSObject)
public:
    // Draws one run with its baseline starting at the point (frame coordinates, y up).
    using RunDrawer = std::function<void(CGContext& context, const NSAttributedString& text, const CTRun& run,
                                         CGPoint baselineOrigin)>;

    CTFrame() = default;
    CTFrame(std::shared_ptr<const NSAttributedString> text, CGRect path, NSRange range,
            std::vector<std::shared_ptr<CTLine>> lines, std::vector<CGPoint> origins);

    const CGRect& path() const { return path_; }
    NSRange stringRange() const { return range_; }
    // The range covered by the lines that fit.
    NSRange visibleStringRange() const;
    const std::vector<std::shared_ptr<CTLine>>& lines() const { return lines_; }
    const std::vector<CGPoint>& lineOrigins() const { return origins_; }
    // The character index under a point (frame coordinates, y up): found in the line
    // whose height holds the point; NSNotFound when no line does.
    size_t stringIndexForPosition(CGPoint point) const;
    // The line whose height holds the point, or -1.
    int64_t lineIndexForPosition(CGPoint point) const;

    void draw(CGContext& context) const;
    static void setRunDrawer(RunDrawer drawer);

private:
    std::shared_ptr<const NSAttributedString> text_;
    CGRect path_{};
    NSRange range_{};
    std::vector<std::shared_ptr<CTLine>> lines_;
    std::vector<CGPoint> origins_;
};
