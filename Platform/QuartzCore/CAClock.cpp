/*
 * Maps animation time onto the main run loop's clock and hands timed or next-turn callbacks to
 * that loop.
 */
#include "Platform/QuartzCore/CAClock.h"

#include <algorithm>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"

double CACurrentMediaTime() { return Clock::currentTime(); }

void CAScheduleAtTime(double time, std::function<void()> fn) {
    // A time already past gets a delay of 0, so the callback runs as soon as the loop can.
    double delay = std::max(0.0, time - Clock::currentTime());
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(delay, std::move(fn));
}

void CAPostToMainLoop(std::function<void()> fn) { NSRunLoop::mainRunLoop()->post(std::move(fn)); }
