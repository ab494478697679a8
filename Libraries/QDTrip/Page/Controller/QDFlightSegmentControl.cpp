/*
 * Builds a row of tagged segment buttons, a separator line and image after each inner segment, and
 * a pointer image, then restyles all of them on every layout pass. initWithItemsItems makes the
 * view and calls doInitializeItems, which adds the parts through addSegmentTextTag and selects
 * segment 0. updateLayout finds every part again by tag, so the tags set when building and those
 * read when styling must agree. A tap reaches segmentClicked, which changes selectedIndex_, lays
 * out and then tells the delegate; setSelectedIndex does the same without telling anyone.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSegmentControl.h"

#include <cmath>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDFlightSegmentControl)

namespace {

// Segments ending before this x get a separator after them.
constexpr double kSegmentSeparatorLimitX = 320;
constexpr double kSegmentSeparatorWidth = 0.5;
constexpr double kSegmentSeparatorImageWidth = 1;
constexpr double kSegmentPointerWidth = 15;
constexpr double kSegmentPointerHeight = 11;
// The arrow as shown under the selected segment: 15 x 8, its left edge 8 points left of
// the segment's middle.
constexpr double kSegmentArrowHeight = 8;
constexpr double kSegmentArrowOffset = 8;

template <class T>
std::shared_ptr<T> segmentPart(UIView& container, int64_t tag) {
    // dynamic_pointer_cast yields null when no subview has the tag or the view has another type,
    // so every caller checks the result.
    return std::dynamic_pointer_cast<T>(container.viewWithTag(tag));
}

}  // namespace

std::shared_ptr<QDFlightSegmentControl> QDFlightSegmentControl::initWithItemsItems(
    const CGRect& frame, const std::vector<std::string>& items) {
    auto control = std::make_shared<QDFlightSegmentControl>(frame);
    control->doInitializeItems(frame, items);
    return control;
}

void QDFlightSegmentControl::doInitializeItems(const CGRect& frame, const std::vector<std::string>& items) {
    segCount_ = uint32_t(items.size());
    if (segCount_ > 0) {
        // Each segment is one point wider than an even share; with 320 points and 3 titles the
        // width is about 107.67.
        const double segmentWidth = frame.size.width / segCount_ + 1;
        double x = 0;
        for (uint32_t i = 0; i < segCount_; ++i) {
            addSegmentTextTag(CGRectMake(x, 0, segmentWidth, frame.size.height), items[i], i);
            // The next start is the floor of this start plus the width, so 320 points with 3
            // titles give starts 0, 107 and 214.
            x = std::floor(x + segmentWidth);
        }
    }
    auto pointer = std::make_shared<UIImageView>(CGRectMake(0, 0, kSegmentPointerWidth, kSegmentPointerHeight));
    pointer->setBackgroundColor(UIColor::clearColor());
    pointer->setTag(kPointerTag);
    addSubview(pointer);
    // Resetting to -1 keeps setSelectedIndex(0) from returning early on its equal-value check, so
    // the layout below always runs; no delegate is told.
    selectedIndex_ = -1;
    setSelectedIndex(0);
}

void QDFlightSegmentControl::addSegmentTextTag(const CGRect& frame, const std::string& text, int64_t index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(frame);
    button->setBackgroundColor(UIColor::clearColor());
    // No highlighted image yet; updateLayout sets one once normalIcon_ is set.
    button->setBackgroundImageForState(nullptr, UIControlStateHighlighted);
    // segmentClicked turns this tag back into the index by subtracting the base.
    button->setTag(kSegmentButtonBaseTag + index);

    // Every title label carries the same tag, but it is looked up inside its own button, so the
    // labels never clash.
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, frame.size.width, frame.size.height + 1));
    label->setText(text);
    label->setTextAlignment(UITextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    label->setShadowColor(UIColor::whiteColor());
    label->setShadowOffset(CGSizeMake(0, 1));
    label->setTag(kSegmentTitleTag);
    button->addSubview(label);
    button->addActionForControlEvents(
        [weak = weakSelf<QDFlightSegmentControl>()](UIControl* sender, UIEvent*) {
            if (auto self = weak.lock()) self->segmentClicked(static_cast<UIButton*>(sender));
        },
        UIControlEventTouchUpInside);
    addSubview(button);

    const double right = frame.origin.x + frame.size.width;
    // Only inner segments pass this test: with 320 points and 4 titles the ends are 81, 162, 243
    // and 324, so the last segment gets no separator.
    if (right < kSegmentSeparatorLimitX) {
        auto line = std::make_shared<UIView>(
            CGRectMake(right - 1, 0, kSegmentSeparatorWidth, frame.size.height));
        line->setBackgroundColor(UIColor::blackColor());
        addSubview(line);
        auto separator = std::make_shared<UIImageView>(
            CGRectMake(right - 1, 0, kSegmentSeparatorImageWidth, frame.size.height));
        separator->setHidden(true);
        separator->setTag(kSeparatorBaseTag + index);
        addSubview(separator);
    }
}

void QDFlightSegmentControl::updateLayout() {
    if (normalBgColor_) setBackgroundColor(normalBgColor_);
    for (uint32_t i = 0; i < segCount_; ++i) {
        auto button = segmentPart<UIButton>(*this, kSegmentButtonBaseTag + i);
        if (!button) continue;
        auto label = segmentPart<UILabel>(*button, kSegmentTitleTag);
        // With no lineImage_ the separators stay hidden; the last segment finds no separator and
        // is skipped.
        if (lineImage_)
            if (auto separator = segmentPart<UIImageView>(*this, kSeparatorBaseTag + i)) {
                separator->setImage(lineImage_);
                separator->setHidden(false);
            }
        if (textFont_ && label) label->setFont(textFont_);
        if (normalIcon_) {
            // The selected segment then overwrites its normal-state image with selectedIcon_
            // below.
            button->setBackgroundImageForState(normalIcon_, UIControlStateNormal);
            button->setBackgroundImageForState(selectedIcon_, UIControlStateHighlighted);
        }
        if (int32_t(i) == selectedIndex_) {
            if (selectedTextColor_ && label) label->setTextColor(selectedTextColor_);
            if (selectedBgColor_) button->setBackgroundColor(selectedBgColor_);
            if (selectedIcon_) button->setBackgroundImageForState(selectedIcon_, UIControlStateNormal);
            if (arrow_)
                if (auto pointer = segmentPart<UIImageView>(*this, kPointerTag)) {
                    // The pointer uses an even share of the bounds, not the built segment width:
                    // 320 wide, 4 segments, index 1 gives w = 80 and x = 40 + 80 - 8 = 112.
                    const double w = bounds().size.width / segCount_;
                    pointer->setImage(arrow_);
                    pointer->setFrame(CGRectMake(w / 2 + i * w - kSegmentArrowOffset, 0, kSegmentPointerWidth,
                                                 kSegmentArrowHeight));
                    // Keeps the arrow above the buttons and lines.
                    bringSubviewToFront(pointer);
                }
        } else {
            // Clears any selected background left from an earlier selection.
            button->setBackgroundColor(UIColor::clearColor());
            if (normalTextColor_ && label) label->setTextColor(normalTextColor_);
        }
    }
}

void QDFlightSegmentControl::segmentClicked(UIButton* sender) {
    if (!sender) return;
    const auto index = int32_t(sender->tag() - kSegmentButtonBaseTag);
    // Tapping the segment already selected changes nothing and tells no delegate.
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    updateLayout();
    // The delegate is told after the layout, so it reads the new selectedIndex.
    if (auto* delegate = delegate_.get()) delegate->segmentContolStateChanged(this);
}

void QDFlightSegmentControl::setSelectedIndex(int32_t index) {
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    updateLayout();
}
