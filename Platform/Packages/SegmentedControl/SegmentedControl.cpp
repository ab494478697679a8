/*
 * Builds a row of equal-size button segments, with a divider image view between each pair when an
 * image is given, and sizes the frame to fit them. Each button's touch events reach the control
 * through a weak reference. The touch-down and touch-up-inside handlers find the button's index,
 * mark only that button selected and then tell the delegate. The selected segment is read back
 * from the buttons' selected state, so the order of buttons_ is the segment order.
 */
#include "Platform/Packages/SegmentedControl/SegmentedControl.h"

#include <algorithm>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(SegmentedControl)

SegmentedControl::SegmentedControl(int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
                                   WeakDelegate<SegmentedControlDelegate> delegate)
    : segmentSize_(segmentSize), delegate_(std::move(delegate)) {
    setTag(tag);
    // Without an image the dividers are zero wide and none are made.
    dividerWidth_ = dividerImage ? dividerImage->size().width : 0;
    // The count is clamped to 0..256; a negative count gives an empty control of zero width.
    const int count = std::clamp(segmentCount, 0, 256);
    WeakRef<SegmentedControl> weak(this);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        // Dividers go only between segments: 3 segments get 2 dividers.
        if (i > 0 && dividerImage) {
            auto divider = std::make_shared<UIImageView>(dividerImage);
            divider->setFrame(CGRectMake(x, 0, dividerWidth_, segmentSize.height));
            dividers_.push_back(divider);
            addSubview(divider);
            x += dividerWidth_;
        }
        std::shared_ptr<UIButton> button;
        // The delegate may supply each button; with no delegate, or a null button, a plain custom
        // button is made.
        if (auto* d = delegate_.get()) button = d->buttonForAtIndex(this, i);
        if (!button) button = UIButton::buttonWithType(UIButtonTypeCustom);
        // The frame replaces any frame a supplied button had.
        button->setFrame(CGRectMake(x, 0, segmentSize.width, segmentSize.height));
        button->addActionForControlEvents(
            [weak](UIControl* sender, UIEvent*) {
                if (auto* c = weak.get()) c->touchDownAction(static_cast<UIButton*>(sender));
            },
            UIControlEventTouchDown);
        button->addActionForControlEvents(
            [weak](UIControl* sender, UIEvent*) {
                if (auto* c = weak.get()) c->touchUpInsideAction(static_cast<UIButton*>(sender));
            },
            UIControlEventTouchUpInside);
        button->addActionForControlEvents(
            [weak](UIControl* sender, UIEvent*) {
                if (auto* c = weak.get()) c->otherTouchesAction(static_cast<UIButton*>(sender));
            },
            UIControlEventTouchDragInside | UIControlEventTouchDragOutside | UIControlEventTouchUpOutside);
        buttons_.push_back(button);
        addSubview(button);
        x += segmentSize.width;
    }
    // Example: 3 segments 60 wide with 2-point dividers give 60 + 2 + 60 + 2 + 60 = 184.
    setFrame(CGRectMake(0, 0, x, segmentSize.height));
}

std::shared_ptr<SegmentedControl> SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
    int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
    WeakDelegate<SegmentedControlDelegate> delegate) {
    return std::make_shared<SegmentedControl>(segmentCount, segmentSize, std::move(dividerImage), tag, std::move(delegate));
}

// -1 for a button that isn't one of this control's buttons; the handlers ignore those.
int SegmentedControl::indexOf(const UIButton* button) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].get() == button) return int(i);
    return -1;
}

// The first selected button, or -1 when no button is selected.
int SegmentedControl::selectedSegmentIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isSelected()) return int(i);
    return -1;
}

void SegmentedControl::dimAllButtonsExcept(const UIButton* selected) {
    for (const auto& b : buttons_) {
        if (b.get() == selected) {
            b->setSelected(true);
        } else {
            b->setSelected(false);
            // The other buttons are also unhighlighted, so a segment pressed earlier doesn't stay
            // lit.
            b->setHighlighted(false);
        }
    }
}

void SegmentedControl::touchDownAction(UIButton* sender) {
    const int index = indexOf(sender);
    if (index < 0) return;
    dimAllButtonsExcept(sender);
    // The delegate hears of the touch after the selection changed, so selectedSegmentIndex already
    // reports the new segment.
    if (auto d = delegate_.lock()) d->touchDownAtSegmentIndex(index);
}

void SegmentedControl::touchUpInsideAction(UIButton* sender) {
    const int index = indexOf(sender);
    if (index < 0) return;
    dimAllButtonsExcept(sender);
    if (auto d = delegate_.lock()) d->touchUpInsideSegmentIndex(index);
}

CGSize SegmentedControl::sizeThatFits(CGSize) const {
    const double n = double(buttons_.size());
    // Matches the constructor's frame: n segments and n - 1 dividers, where max stops 0 buttons
    // from counting -1 dividers.
    return CGSizeMake(n * segmentSize_.width + std::max(0.0, n - 1) * dividerWidth_, segmentSize_.height);
}
