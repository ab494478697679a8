// The offset slide of the toolbar container's embedded modal, the split view and the
// root container: every view of the list moves by the offset in one 0.4 s animation
// with the platform's default (ease-in-out) curve, run as a sequence
// (QDAnimationSquence, so touches are ignored meanwhile). It is the step slide
// (QDStepNavigationAnimation) without an extra block.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIOffset.h"

class UIView;

class QDOffsetAnimations : public NSObject {
    QD_CLASS(QDOffsetAnimations, NSObject)
public:
    static void animateForViewsWithOffsetCompletion(const std::vector<std::shared_ptr<UIView>>& views, UIOffset offset,
                                                    std::function<void(bool finished)> completion);
};
