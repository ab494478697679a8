/*
 * A segmented control whose static factory passes every argument to the inherited SegmentedControl
 * constructor, and whose other-touches handler leaves no segment lit.
 */
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"

QD_IMPLEMENT_CLASS(QDSegmentActionControl)

std::shared_ptr<QDSegmentActionControl> QDSegmentActionControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
    int segmentCount, CGSize segmentSize, std::shared_ptr<UIImage> dividerImage, int64_t tag,
    WeakDelegate<SegmentedControlDelegate> delegate) {
    return std::make_shared<QDSegmentActionControl>(segmentCount, segmentSize, std::move(dividerImage), tag,
                                                    std::move(delegate));
}

// The sender is ignored, and nullptr is passed as the button to except.
void QDSegmentActionControl::otherTouchesAction(UIButton*) { dimAllButtonsExcept(nullptr); }
