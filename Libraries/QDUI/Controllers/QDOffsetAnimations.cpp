/*
 * Implements the offset slide by handing every argument to the step slide, with no extra
 * animations.
 */
#include "Libraries/QDUI/Controllers/QDOffsetAnimations.h"

#include "Libraries/QDUI/Controllers/QDStepNavigationAnimation.h"

QD_IMPLEMENT_CLASS(QDOffsetAnimations)

void QDOffsetAnimations::animateForViewsWithOffsetCompletion(const std::vector<std::shared_ptr<UIView>>& views,
                                                             UIOffset offset,
                                                             std::function<void(bool finished)> completion) {
    // The nullptr extra block leaves only the views' move by the offset. The completion is passed
    // through unchanged.
    QDStepNavigationAnimation::animateForViewsWithOffsetExtraAnimationsCompletion(views, offset, nullptr,
                                                                                  std::move(completion));
}
