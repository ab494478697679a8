/*
 * Builds a single QDAnimation step that moves each non-null view by the offset and then runs the
 * caller's extra block, and hands that one step with the completion to QDAnimationSquence.
 */
#include "Libraries/QDUI/Controllers/QDStepNavigationAnimation.h"

#include "Libraries/QDUI/Controllers/QDAnimationSquence.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDStepNavigationAnimation)

void QDStepNavigationAnimation::animateForViewsWithOffsetExtraAnimationsCompletion(
    const std::vector<std::shared_ptr<UIView>>& views, UIOffset offset, std::function<void()> extraAnimations,
    std::function<void(bool finished)> completion) {
    // The block holds its own copies of the view list and the offset; null entries in the list are
    // skipped.
    auto shift = [views, offset, extra = std::move(extraAnimations)] {
        for (const auto& view : views) {
            if (!view) continue;
            view->setFrame(CGRectOffset(view->frame(), offset.horizontal, offset.vertical));
        }
        if (extra) extra();
    };
    // Options 0: the platform's default curve.
    auto step = QDAnimation::animationWithDurationDelayOptionsAnimationsCompletion(kSlideDuration, 0, 0,
                                                                                   std::move(shift), nullptr);
    QDAnimationSquence::animateWithAnimationsCompletion({step}, std::move(completion));
}
