/*
 * Builds a horizontal control split into equal sections, each with a centred title label over a
 * stretched background image, plus a thumb button that marks the selected section. UIControl
 * tracking drives it: beginTracking records where the touch and the thumb started,
 * continueTracking drags the thumb once the finger has moved more than 3 points, and endTracking
 * or cancelTracking picks a section and calls slideTo. selected_ holds the chosen index. slides_
 * counts thumb moves, so only the completion of the latest slide sends the value-changed action
 * and tells the delegate.
 */
#include "Platform/Packages/SegmentedControl/SlidingSegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(SlidingSegmentedControl)

SlidingSegmentedControl::SlidingSegmentedControl(const CGRect& frame, std::vector<std::string> sectionTitles)
    : UIControl(frame), titles_(std::move(sectionTitles)) {
    // At least one section keeps sectionWidth from dividing by zero and keeps the upper bound of
    // the clamp in indexForX at 0 or more.
    if (titles_.empty()) titles_.emplace_back();
    if (titles_.size() > 64) titles_.resize(64);
    background_ = std::make_shared<UIImageView>(bounds());
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(background_);
    for (const auto& title : titles_) {
        auto label = std::make_shared<UILabel>();
        label->setText(title);
        label->setTextAlignment(UITextAlignmentCenter);
        label->setBackgroundColor(UIColor::clearColor());
        label->setFont(UIFont::boldSystemFontOfSize(14));
        labels_.push_back(label);
        addSubview(label);
    }
    thumb_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // With interaction off, touches on the thumb reach this control's tracking methods instead of
    // being taken by the button.
    thumb_->setUserInteractionEnabled(false);  // the control tracks the touches
    addSubview(thumb_);
    setClipsToBounds(true);
    setNeedsLayout();
    // Lays out now so the labels and the thumb have frames as soon as the constructor returns.
    layoutIfNeeded();
}

void SlidingSegmentedControl::setBackgroundImage(std::shared_ptr<UIImage> image) { background_->setImage(std::move(image)); }

void SlidingSegmentedControl::setThumbEdgeInset(double inset) {
    thumbInset_ = std::max(0.0, inset);
    setNeedsLayout();
}

void SlidingSegmentedControl::setCornerRadius(double radius) { layer()->setCornerRadius(radius); }

double SlidingSegmentedControl::sectionWidth() const { return bounds().size.width / double(titles_.size()); }

// Example: bounds 200x40, two sections, inset 3; index 1 gives x 103, y 3, width 94, height 34. A
// negative width or height is floored to 0.
CGRect SlidingSegmentedControl::thumbFrameForIndex(int index) const {
    const double w = sectionWidth();
    return CGRectMake(index * w + thumbInset_, thumbInset_, std::max(0.0, w - 2 * thumbInset_),
                      std::max(0.0, bounds().size.height - 2 * thumbInset_));
}

int SlidingSegmentedControl::indexForX(double x) const {
    const double w = sectionWidth();
    // A zero or NaN width (empty bounds) maps every x to section 0.
    if (!(w > 0)) return 0;
    // Example: width 200 with two sections gives w 100; x 150 floors to 1, and x -5 floors to -1,
    // which is clamped to 0.
    return std::clamp(int(std::floor(x / w)), 0, numberOfSections() - 1);
}

void SlidingSegmentedControl::layoutSubviews() {
    const double w = sectionWidth();
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setFrame(CGRectMake(double(i) * w, 0, w, bounds().size.height));
    // While tracking, the thumb follows the finger, so a layout pass must not snap it back to its
    // resting frame.
    if (!isTracking()) thumb_->setFrame(thumbFrameForIndex(selected_));
}

void SlidingSegmentedControl::moveThumbToIndexAnimate(int index, bool animated) {
    if (index < 0 || index >= numberOfSections()) return;
    selected_ = index;
    // Bumping the counter makes any pending slideTo completion see a newer slide, so an earlier
    // animation ends without notifying anyone.
    ++slides_;
    if (animated) UIView::animateWithDurationAnimations(kSlideDuration, [&] { thumb_->setFrame(thumbFrameForIndex(index)); });
    else thumb_->setFrame(thumbFrameForIndex(index));
}

void SlidingSegmentedControl::slideTo(int index, bool tell) {
    const bool changed = index != selected_;
    selected_ = index;
    // Example: a tap on section 1 and then, within 0.2 s, a tap on 2 give slides 1 and 2. The
    // first completion sees slides_ == 2 and returns, so only the move to 2 is reported.
    const uint64_t slide = ++slides_;
    WeakRef<SlidingSegmentedControl> weak(this);
    UIView::animateWithDurationAnimationsCompletion(
        kSlideDuration, [&] { thumb_->setFrame(thumbFrameForIndex(index)); },
        [weak, slide, index, changed, tell](bool) {
            auto* c = weak.get();
            if (!c || c->slides_ != slide || !changed || !tell) return;
            // Holds the control for as long as the action targets and the delegate run, in case
            // one of them releases it.
            auto keep = c->weak_from_this().lock();
            c->sendActionsForControlEvents(UIControlEventValueChanged);
            if (auto d = c->delegate_.lock()) d->slidingSegmentedControlDidSelectIndex(c, index);
        });
}

bool SlidingSegmentedControl::beginTrackingWithTouch(UITouch* touch, UIEvent*) {
    touchStartX_ = touch->locationInView(this).x;
    thumbStartX_ = thumb_->frame().origin.x;
    dragged_ = false;
    thumb_->setHighlighted(true);
    return true;
}

bool SlidingSegmentedControl::continueTrackingWithTouch(UITouch* touch, UIEvent*) {
    const double dx = touch->locationInView(this).x - touchStartX_;
    // Once the finger has moved more than 3 points the touch counts as a drag for the rest of the
    // gesture, even if the finger returns.
    if (std::abs(dx) > 3) dragged_ = true;
    if (dragged_) {
        CGRect f = thumb_->frame();
        // Keeps the thumb inside the control, with the inset on both ends.
        f.origin.x = std::clamp(thumbStartX_ + dx, thumbInset_, bounds().size.width - f.size.width - thumbInset_);
        thumb_->setFrame(f);
    }
    return true;
}

void SlidingSegmentedControl::endTrackingWithTouch(UITouch* touch, UIEvent*) {
    thumb_->setHighlighted(false);
    // After a drag, the section under the thumb's centre wins. After a tap, the section under the
    // finger wins.
    const int index = dragged_ ? indexForX(thumb_->frame().origin.x + thumb_->frame().size.width / 2)
                               : indexForX(touch->locationInView(this).x);
    slideTo(index, true);
}

void SlidingSegmentedControl::cancelTrackingWithEvent(UIEvent*) {
    thumb_->setHighlighted(false);
    // Slides the thumb back to the current section and reports nothing.
    slideTo(selected_, false);
}
