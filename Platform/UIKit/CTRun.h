// A stretch of a laid-out line whose characters share their attributes: its string
// range, where it starts on the line and how wide and high it is (its font's
// metrics, or its run delegate's).
#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"

class UIFont;
class CTRunDelegate;

class CTRun : public NSObject {
    QD_CLASS(CTRun, NSObject)
public:
    CTRun() = default;
    CTRun(NSRange range, Dictionary attributes, double x, double width, double ascent, double descent, double leading);

    NSRange stringRange() const { return range_; }
    const Dictionary& attributes() const { return attributes_; }
    // The width; the other metrics through the pointers given.
    double typographicBounds(double* ascent, double* descent, double* leading) const;
    double width() const { return width_; }
    // Where the run starts, from the line's origin.
    CGPoint position() const { return {x_, 0}; }
    std::shared_ptr<UIFont> font() const;
    std::shared_ptr<CTRunDelegate> runDelegate() const;

private:
    NSRange range_{};
    Dictionary attributes_;
    double x_ = 0, width_ = 0, ascent_ = 0, descent_ = 0, leading_ = 0;
};
