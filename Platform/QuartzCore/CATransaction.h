// Groups layer changes and animations. Animations added to layers inside an
// explicit transaction (begin ... commit) take its duration and timing function
// when they have none of their own, and its completion block runs once every one
// of them has ended or been removed (at once, on the next run-loop turn, when
// there were none).
#pragma once

#include <functional>
#include <memory>

#include "Platform/QuartzCore/CAMediaTimingFunction.h"

// The animations of one transaction (or of one view animation) whose end one
// completion waits for. finished is false when any of them was removed before its end.
struct CACompletionGroup : std::enable_shared_from_this<CACompletionGroup> {
    std::function<void(bool finished)> completion;
    int pending = 0;
    bool sealed = false;
    bool allFinished = true;
    bool fired = false;

    void animationAdded() { ++pending; }
    void animationEnded(bool finished);
    // No more animations will join; fires (on the next run-loop turn) when none is pending.
    void seal();

private:
    void fire();
};

class CATransaction {
public:
    static void begin();
    static void commit();
    // Lays out every layer that asked for it. The main run loop calls it after each turn.
    static void flush();

    // 0.25 s unless set.
    static double animationDuration();
    static void setAnimationDuration(double d);
    static std::shared_ptr<CAMediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::shared_ptr<CAMediaTimingFunction> f);
    static std::function<void()> completionBlock();
    static void setCompletionBlock(std::function<void()> block);
    static bool disableActions();
    static void setDisableActions(bool flag);

    // The group that animations added now join: the innermost explicit transaction's, or nullptr.
    static std::shared_ptr<CACompletionGroup> currentGroup();
};
