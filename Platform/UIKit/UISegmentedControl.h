// A row of segments (titles or images), one of them selected. A tap on an enabled
// segment selects it and sends value-changed when the selection changes (every
// time for a momentary control, which shows no lasting selection). Widths: the
// ones given, the rest of the width shared equally. Selecting from code sends
// nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"

class UIImage;
class UIButton;

inline constexpr int64_t UISegmentedControlNoSegment = -1;

enum UISegmentedControlStyle {
    UISegmentedControlStylePlain = 0,
    UISegmentedControlStyleBordered = 1,
    UISegmentedControlStyleBar = 2,
    UISegmentedControlStyleBezeled = 3,
};

class UISegmentedControl : public UIControl {
    QD_CLASS(UISegmentedControl, UIControl)
public:
    UISegmentedControl();
    explicit UISegmentedControl(const std::vector<std::string>& titles);

    UISegmentedControlStyle segmentedControlStyle() const { return style_; }
    void setSegmentedControlStyle(UISegmentedControlStyle s) { style_ = s; setNeedsLayout(); }
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool m) { momentary_ = m; }
    const std::shared_ptr<UIColor>& tintColor() const { return tintColor_; }
    void setTintColor(std::shared_ptr<UIColor> c) { tintColor_ = std::move(c); setNeedsDisplay(); }

    int64_t numberOfSegments() const { return int64_t(segments_.size()); }
    void insertSegmentWithTitleAtIndexAnimated(const std::string& title, int64_t index, bool animated);
    void insertSegmentWithImageAtIndexAnimated(std::shared_ptr<UIImage> image, int64_t index, bool animated);
    void removeSegmentAtIndexAnimated(int64_t index, bool animated);
    void removeAllSegments();
    void setTitleForSegmentAtIndex(const std::string& title, int64_t index);
    std::string titleForSegmentAtIndex(int64_t index) const;
    void setImageForSegmentAtIndex(std::shared_ptr<UIImage> image, int64_t index);
    std::shared_ptr<UIImage> imageForSegmentAtIndex(int64_t index) const;
    // 0: an equal share of what the fixed widths leave.
    void setWidthForSegmentAtIndex(double width, int64_t index);
    double widthForSegmentAtIndex(int64_t index) const;
    void setContentOffsetForSegmentAtIndex(CGSize offset, int64_t index);
    CGSize contentOffsetForSegmentAtIndex(int64_t index) const;
    void setEnabledForSegmentAtIndex(bool enabled, int64_t index);
    bool isEnabledForSegmentAtIndex(int64_t index) const;
    int64_t selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int64_t index);
    // The view that shows a segment (its frame is the segment's rectangle).
    std::shared_ptr<UIButton> segmentViewAtIndex(int64_t index) const;

    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    struct Segment {
        std::string title;
        std::shared_ptr<UIImage> image;
        double width = 0;
        CGSize offset{};
        bool enabled = true;
        std::shared_ptr<UIButton> view;
    };
    void insert(Segment s, int64_t index);
    void refresh();

    std::vector<Segment> segments_;
    int64_t selected_ = UISegmentedControlNoSegment;
    UISegmentedControlStyle style_ = UISegmentedControlStylePlain;
    bool momentary_ = false;
    std::shared_ptr<UIColor> tintColor_;
};
