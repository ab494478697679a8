// A view that places its subviews one after another from its top-left corner, left to
// right, each at its own size with viewSpace after it; with several lines enabled a
// subview that does not fit the width starts a new line (lineSpace below the tallest
// subview placed so far), otherwise it is removed. A subview that would reach below
// the bottom is removed as well. Removed subviews are gone for good: a later, wider
// layout does not bring them back. Changing the settings does not lay out again.
#pragma once

#include "Platform/UIKit/UIView.h"

class QDViewsLayout : public UIView {
    QD_CLASS(QDViewsLayout, UIView)
public:
    static constexpr double kDefaultLineSpace = 4, kDefaultViewSpace = 6;

    QDViewsLayout() : QDViewsLayout(CGRectZero) {}
    explicit QDViewsLayout(const CGRect& frame);

    // The defaults: one line, lineSpace 4, viewSpace 6.
    void setUp();

    bool multableLinesEnabled() const { return multableLinesEnabled_; }
    void setMultableLinesEnabled(bool enabled) { multableLinesEnabled_ = enabled; }
    double lineSpace() const { return lineSpace_; }
    void setLineSpace(double space) { lineSpace_ = space; }
    double viewSpace() const { return viewSpace_; }
    void setViewSpace(double space) { viewSpace_ = space; }
    // What the last layout pass covered: the x reached on the last line (its trailing
    // viewSpace included) by the bottom of the tallest subview.
    CGSize totalSize() const { return totalSize_; }

    void layoutSubviews() override;

private:
    bool multableLinesEnabled_ = false;
    double lineSpace_ = kDefaultLineSpace;
    double viewSpace_ = kDefaultViewSpace;
    CGSize totalSize_{};
};
