// Calling registered selectors later or on another thread, as the platform's
// performSelector family does. Selectors are looked up in the target's selector
// table when the call runs; one that is not registered runs nothing (and is logged).
// The argument may be nil; a selector without parameters ignores it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSThread;
class NSTimer;

// performSelector:withObject:afterDelay: on the calling thread's run loop.
std::shared_ptr<NSTimer> performSelectorWithObjectAfterDelay(const std::shared_ptr<NSObject>& target, std::string selector,
                                                             Value object, double delay);
// Cancels the calling thread's delayed calls of that target, selector and argument
// (arguments compare with isEqual).
void cancelPreviousPerformRequestsWithTargetSelectorObject(const NSObject* target, const std::string& selector,
                                                          const Value& object);
// Cancels all of the calling thread's delayed calls of that target.
void cancelPreviousPerformRequestsWithTarget(const NSObject* target);

// Runs on the main thread: inline when already there, otherwise queued (and, when asked,
// waited for).
void performSelectorOnMainThreadWithObjectWaitUntilDone(const std::shared_ptr<NSObject>& target, std::string selector,
                                                       Value object, bool wait);
void performSelectorOnThreadWithObjectWaitUntilDone(const std::shared_ptr<NSObject>& target, std::string selector,
                                                   const std::shared_ptr<NSThread>& thread, Value object, bool wait);
// Runs on a new detached thread.
void performSelectorInBackgroundWithObject(const std::shared_ptr<NSObject>& target, std::string selector, Value object);

// The same for blocks.
void performOnMainThread(std::function<void()> block, bool wait);
void performOnThread(const std::shared_ptr<NSThread>& thread, std::function<void()> block, bool wait);
