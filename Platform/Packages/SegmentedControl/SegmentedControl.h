// A row of segments made of buttons the host supplies: the control asks its
// delegate for the button of each segment (buttonForAtIndex), lays them out one
// segment size apart with a divider image between them, and tells the delegate
// when a segment is touched down and when a touch ends inside it.
//
// A touch down on a segment selects it and dims (deselects and un-highlights) all
// the others. A touch that is dragged inside or outside a segment, or ends outside
// it, goes to otherTouchesAction, which keeps the segment selected here; subclasses
// may deselect everything there (dimAllButtonsExcept(nullptr)).
//
// The delegate is not retained.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/WeakDelegate.h"

class SegmentedControl;
class UIButton;
class UIImage;
class UIImageView;

class SegmentedControlDelegate {
public:
    virtual ~SegmentedControlDelegate() = default;
    // The button of a segment; the control makes a plain one when there is none.
    virtual std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* segmentedControl, int index) { return nullptr; }
    virtual void touchDownAtSegmentIndex(int index) {}
    virtual void touchUpInsideSegmentIndex(int index) {}
};

class SegmentedControl : public UIControl {
    QD_CLASS(SegmentedControl, UIControl)
public:
    SegmentedControl(int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
                     WeakDelegate<SegmentedControlDelegate> delegate);
    static std::shared_ptr<SegmentedControl> controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
        WeakDelegate<SegmentedControlDelegate> delegate);

    int segmentCount() const { return int(buttons_.size()); }
    CGSize segmentSize() const { return segmentSize_; }
    // In segment order.
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<UIImageView>>& dividers() const { return dividers_; }
    SegmentedControlDelegate* delegate() const { return delegate_.get(); }
    // The selected segment, or -1.
    int selectedSegmentIndex() const;

    // Selects that button (when given and one of the control's) and deselects and
    // un-highlights every other.
    void dimAllButtonsExcept(const UIButton* selected);
    // A drag inside or outside a segment, or a touch ending outside it.
    virtual void otherTouchesAction(UIButton* sender) {}

    CGSize sizeThatFits(CGSize size) const override;

private:
    void touchDownAction(UIButton* sender);
    void touchUpInsideAction(UIButton* sender);
    int indexOf(const UIButton* button) const;

    CGSize segmentSize_{};
    double dividerWidth_ = 0;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIImageView>> dividers_;
    WeakDelegate<SegmentedControlDelegate> delegate_;
};
