// The transition styles of every container and the one routine that plays them.
//
// A style moves the outgoing view (from) and the incoming view (to), which the
// container has already placed at its final frame below the outgoing one:
//
//   0 none        nothing moves; the completion runs before the call returns
//   1 fade        from fades to 0 over to, to goes to alpha 1.0 (from whatever it had)
//   2 slide down  both move down by their own height (to comes from above)
//   3 slide up    both move up by their own height (to comes from below)
//   4 slide right both move right by their own width (to comes from the left; going back)
//   5 slide left  both move left by their own width (to comes from the right; the push)
//   other         nothing moves, but the transition still takes its 0.33 s
//
// Every style but 0 is one 0.33 s ease-out step of the animation runner
// (QDAnimationSquence), so the whole application ignores touches until just before
// the completion, which always gets YES. A faded-out view gets alpha 1.0 back at the
// end, so that it can be shown again. -1 is the URL actions' "take the style from the
// URL"; reaching a container it is just another value that moves nothing.
//
// Main thread only; no state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/Runtime/NSObject.h"

class UIView;

using QDTransitionStyle = int32_t;

inline constexpr QDTransitionStyle QDTransitionStyleNone = 0;
inline constexpr QDTransitionStyle QDTransitionStyleFade = 1;
inline constexpr QDTransitionStyle QDTransitionStyleSlideDown = 2;
inline constexpr QDTransitionStyle QDTransitionStyleSlideUp = 3;
inline constexpr QDTransitionStyle QDTransitionStyleSlideRight = 4;
inline constexpr QDTransitionStyle QDTransitionStyleSlideLeft = 5;

class QDTransitionAnimations : public NSObject {
    QD_CLASS(QDTransitionAnimations, NSObject)
public:
    static constexpr double kTransitionDuration = 0.33;

    // 2 <-> 3 and 4 <-> 5; every other value is its own reverse.
    static QDTransitionStyle reverseForTransitionStyle(QDTransitionStyle style);
    // Either view may be null (it reads as alpha 0 and a zero frame and is left alone).
    static void animateFromViewToViewWithTransitionStyleCompletion(const std::shared_ptr<UIView>& fromView,
                                                                   const std::shared_ptr<UIView>& toView,
                                                                   QDTransitionStyle style,
                                                                   std::function<void(bool finished)> completion);
};
