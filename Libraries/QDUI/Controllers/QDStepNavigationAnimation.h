// The step panels' slide: every view of the list moves by the offset in one 0.4 s
// animation with the platform's default (ease-in-out) curve, run as a sequence
// (QDAnimationSquence, so touches are ignored meanwhile); the extra block runs inside
// the same animation after the views were moved, so the caller's own property changes
// (the panels fade their masks this way) take the same 0.4 s.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIOffset.h"

class UIView;

class QDStepNavigationAnimation : public NSObject {
    QD_CLASS(QDStepNavigationAnimation, NSObject)
public:
    static constexpr double kSlideDuration = 0.4;

    // An empty extra block or completion does nothing.
    static void animateForViewsWithOffsetExtraAnimationsCompletion(const std::vector<std::shared_ptr<UIView>>& views,
                                                                   UIOffset offset, std::function<void()> extraAnimations,
                                                                   std::function<void(bool finished)> completion);
};
