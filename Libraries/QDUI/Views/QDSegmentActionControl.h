// The segmented control of the item detail header: a touch dragged inside or outside a
// segment, or ending outside it, leaves no segment selected.
#pragma once

#include "Platform/Packages/SegmentedControl/SegmentedControl.h"

class QDSegmentActionControl : public SegmentedControl {
    QD_CLASS(QDSegmentActionControl, SegmentedControl)
public:
    using SegmentedControl::SegmentedControl;
    static std::shared_ptr<QDSegmentActionControl> controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
        WeakDelegate<SegmentedControlDelegate> delegate);

    // Deselects and un-highlights every segment.
    void otherTouchesAction(UIButton* sender) override;
};
