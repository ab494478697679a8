// The paper fold of the extra side panel (style 3 of QDExtraViewContainerController):
// a LUFoldableView made of snapshots of the panel (folded in two pleats) and of the
// main view (the tail that follows the folding edge), laid over the container at its
// origin on a dark grey (RGB 38, 39, 40) background, unfolds (type kUnfold) or folds
// (any other type) in 0.4 s and is removed again; then the completion gets YES.
//
// One fold runs at a time in the whole app. When one is under way, or the container
// has no panel view or no main view (or a snapshot is empty), nothing is shown and the
// completion gets NO at once, inside the call: the container then finishes without the
// fold, so it never waits for a completion that would not come.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Runtime/NSObject.h"

class QDExtraViewContainerController;
class UIColor;

class QDExtraViewUnfoldAnimation : public NSObject {
    QD_CLASS(QDExtraViewUnfoldAnimation, NSObject)
public:
    static constexpr int32_t kUnfold = 0;
    static constexpr int32_t kFold = 1;
    static constexpr double kDuration = 0.4;
    static std::shared_ptr<UIColor> backgroundColor();

    // A nil completion is skipped.
    static void animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
        const std::shared_ptr<QDExtraViewContainerController>& container, int32_t type,
        std::function<void(bool finished)> completion);
    // A fold is under way somewhere in the app.
    static bool isRunning();
};
