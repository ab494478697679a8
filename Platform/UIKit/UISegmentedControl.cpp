/*
 * Implements a segmented control as a vector of segments, each shown by its own custom button that
 * is added as a subview. The buttons have user interaction turned off, so the control itself
 * receives the touches. Every edit changes a Segment and then goes through refresh(), which copies
 * title, image, enabled and selected state to the buttons and asks for layout. layoutSubviews()
 * places the buttons left to right, and touchesEnded() finds the tapped segment from those frames.
 * selected_ follows the same segment across inserts and removals, or becomes
 * UISegmentedControlNoSegment when that segment is removed.
 */
#include "Platform/UIKit/UISegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouch.h"

// Exposes the selected index as a registered property through its getter and setter.
QD_REGISTER_CLASS(UISegmentedControl, b) {
    b.property("selectedSegmentIndex", &UISegmentedControl::selectedSegmentIndex,
               &UISegmentedControl::setSelectedSegmentIndex);
}

UISegmentedControl::UISegmentedControl() : UIControl(CGRectZero) {}

UISegmentedControl::UISegmentedControl(const std::vector<std::string>& titles) : UIControl(CGRectZero) {
    // Each title is appended at the end, and the frame gets 60 points per title, so three titles
    // give 180x44.
    for (auto& t : titles) insertSegmentWithTitleAtIndexAnimated(t, numberOfSegments(), false);
    setFrame(CGRectMake(0, 0, 60.0 * double(titles.size()), 44));
}

void UISegmentedControl::insert(Segment s, int64_t index) {
    // An index out of range is clamped, so a segment inserted at -5 goes first and one at 99 goes
    // last.
    index = std::clamp<int64_t>(index, 0, numberOfSegments());
    s.view = UIButton::buttonWithType(UIButtonTypeCustom);
    s.view->setUserInteractionEnabled(false);
    addSubview(s.view);
    segments_.insert(segments_.begin() + index, std::move(s));
    // Keeps the same segment selected: with 1 selected, an insert at 1 moves the selection to 2.
    // With no selection (-1) the index stays unchanged, because the clamped index is never
    // negative.
    if (selected_ >= index) ++selected_;
    refresh();
}

void UISegmentedControl::insertSegmentWithTitleAtIndexAnimated(const std::string& title, int64_t index, bool) {
    Segment s;
    s.title = title;
    insert(std::move(s), index);
}

void UISegmentedControl::insertSegmentWithImageAtIndexAnimated(std::shared_ptr<UIImage> image, int64_t index, bool) {
    Segment s;
    s.image = std::move(image);
    insert(std::move(s), index);
}

void UISegmentedControl::removeSegmentAtIndexAnimated(int64_t index, bool) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].view->removeFromSuperview();
    segments_.erase(segments_.begin() + index);
    // With 3 selected, removing 1 leaves 2 selected; removing the selected segment leaves none.
    if (selected_ == index) selected_ = UISegmentedControlNoSegment;
    else if (selected_ > index) --selected_;
    refresh();
}

void UISegmentedControl::removeAllSegments() {
    for (auto& s : segments_) s.view->removeFromSuperview();
    segments_.clear();
    selected_ = UISegmentedControlNoSegment;
}

void UISegmentedControl::setTitleForSegmentAtIndex(const std::string& title, int64_t index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].title = title;
    // A segment shows either a title or an image, so setting one clears the other.
    segments_[size_t(index)].image.reset();
    refresh();
}

std::string UISegmentedControl::titleForSegmentAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].title : std::string();
}

void UISegmentedControl::setImageForSegmentAtIndex(std::shared_ptr<UIImage> image, int64_t index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].image = std::move(image);
    segments_[size_t(index)].title.clear();
    refresh();
}

std::shared_ptr<UIImage> UISegmentedControl::imageForSegmentAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].image : nullptr;
}

void UISegmentedControl::setWidthForSegmentAtIndex(double width, int64_t index) {
    // Negative and non-finite widths are ignored, and 0 gives the segment a share of the free
    // width.
    if (index < 0 || index >= numberOfSegments() || !std::isfinite(width) || width < 0) return;
    segments_[size_t(index)].width = width;
    setNeedsLayout();
}

double UISegmentedControl::widthForSegmentAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].width : 0;
}

void UISegmentedControl::setContentOffsetForSegmentAtIndex(CGSize offset, int64_t index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].offset = offset;
    setNeedsLayout();
}

CGSize UISegmentedControl::contentOffsetForSegmentAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].offset : CGSizeZero;
}

void UISegmentedControl::setEnabledForSegmentAtIndex(bool enabled, int64_t index) {
    if (index < 0 || index >= numberOfSegments()) return;
    segments_[size_t(index)].enabled = enabled;
    refresh();
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() && segments_[size_t(index)].enabled;
}

void UISegmentedControl::setSelectedSegmentIndex(int64_t index) {
    // Accepts UISegmentedControlNoSegment to clear the selection. Like the other setters it sends
    // no value-changed action.
    if (index < UISegmentedControlNoSegment || index >= numberOfSegments()) return;
    selected_ = index;
    refresh();
}

std::shared_ptr<UIButton> UISegmentedControl::segmentViewAtIndex(int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? segments_[size_t(index)].view : nullptr;
}

void UISegmentedControl::refresh() {
    for (size_t i = 0; i < segments_.size(); ++i) {
        auto& s = segments_[i];
        s.view->setTitleForState(s.title, UIControlStateNormal);
        s.view->setImageForState(s.image, UIControlStateNormal);
        s.view->setEnabled(s.enabled);
        // A momentary control never shows a button as selected.
        s.view->setSelected(!momentary_ && int64_t(i) == selected_);
    }
    setNeedsLayout();
}

void UISegmentedControl::layoutSubviews() {
    CGRect b = bounds();
    double fixed = 0;
    int shared = 0;
    for (auto& s : segments_) {
        if (s.width > 0) fixed += s.width;
        else ++shared;
    }
    // For example, a width of 300 with widths [100, 0, 0] leaves 200 for 2 shared segments, so
    // they get 100 each, at x 0, 100 and 200. Fixed widths that exceed the bounds give the shared
    // segments 0.
    double share = shared > 0 ? std::max(0.0, (b.size.width - fixed) / shared) : 0;
    double x = 0;
    for (auto& s : segments_) {
        double w = s.width > 0 ? s.width : share;
        s.view->setFrame(CGRectMake(x, 0, w, b.size.height));
        // The offset becomes opposite insets, for example (4,2) gives top 2, left 4, bottom -2 and
        // right -4, which moves the content without shrinking it.
        s.view->setContentEdgeInsets(UIEdgeInsetsMake(s.offset.height, s.offset.width, -s.offset.height, -s.offset.width));
        x += w;
    }
}

void UISegmentedControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Keeps this control alive while value-changed actions run, in case one of them releases it.
    auto keep = weak_from_this().lock();
    // Read before the touch is passed to UIControl, so the decision rests on the state during the
    // touch.
    bool tracked = isTracking() || isHighlighted();
    CGPoint p = touches.empty() ? CGPoint{} : touches.front()->locationInView(this);
    UIControl::touchesEnded(touches, event);
    if (!tracked || !isEnabled() || !CGRectContainsPoint(bounds(), p)) return;
    // Frames are brought up to date before they are used to find the tapped segment.
    layoutIfNeeded();
    for (size_t i = 0; i < segments_.size(); ++i) {
        if (!CGRectContainsPoint(segments_[i].view->frame(), p)) continue;
        // A tap on a disabled segment is dropped and no other segment is tried.
        if (!segments_[i].enabled) return;
        if (momentary_) {
            // The index of the tapped segment, shown only while it is pressed.
            selected_ = int64_t(i);
            sendActionsForControlEvents(UIControlEventValueChanged);
        } else if (selected_ != int64_t(i)) {
            selected_ = int64_t(i);
            refresh();
            sendActionsForControlEvents(UIControlEventValueChanged);
        }
        return;
    }
}
