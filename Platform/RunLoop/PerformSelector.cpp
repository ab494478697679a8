/*
 * Turns a target, a registered selector name and one argument into a call, then hands it to a run
 * loop or a thread. Delayed calls and their cancellation go to the calling thread's run loop,
 * which keeps the requests. Other calls are posted to a given thread or the main thread, with or
 * without waiting, or run on a new detached thread. A selector the target does not answer is
 * reported on stderr.
 */
#include "Platform/RunLoop/PerformSelector.h"

#include <cstdio>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"

namespace {
// The argument goes as a one-element span; ok stays false when the target has no such selector,
// and then a message is printed.
void invoke(NSObject& target, const std::string& selector, const Value& object) {
    bool ok = false;
    target.performSelector(selector, std::span<const Value>(&object, 1), &ok);
    if (!ok) std::fprintf(stderr, "performSelector: %s does not answer \"%s\"\n", target.className().c_str(), selector.c_str());
}

// The block holds its own reference to the target, keeping it alive until the block is run or
// dropped.
std::function<void()> call(const std::shared_ptr<NSObject>& target, std::string selector, Value object) {
    return [target, selector = std::move(selector), object = std::move(object)] { invoke(*target, selector, object); };
}
}  // namespace

std::shared_ptr<NSTimer> performSelectorWithObjectAfterDelay(const std::shared_ptr<NSObject>& target, std::string selector,
                                                             Value object, double delay) {
    return NSRunLoop::currentRunLoop()->performSelectorAfterDelay(target, std::move(selector), std::move(object), delay);
}

void cancelPreviousPerformRequestsWithTargetSelectorObject(const NSObject* target, const std::string& selector,
                                                          const Value& object) {
    // Only requests on the calling thread's run loop are searched, so a delayed call scheduled
    // from another thread is not cancelled here.
    NSRunLoop::currentRunLoop()->cancelPerformRequests(target, &selector, &object);
}

void cancelPreviousPerformRequestsWithTarget(const NSObject* target) {
    NSRunLoop::currentRunLoop()->cancelPerformRequests(target);
}

void performOnThread(const std::shared_ptr<NSThread>& thread, std::function<void()> block, bool wait) {
    if (!thread || !block) return;
    // The answer of post and postAndWait is dropped, so a call to a thread that has ended is lost
    // without notice.
    if (wait) thread->postAndWait(std::move(block));
    else thread->post(std::move(block));
}

void performOnMainThread(std::function<void()> block, bool wait) {
    if (!block) return;
    // On the main thread the block runs at once, even when wait is false, ahead of calls already
    // queued on the main run loop.
    if (NSThread::isMainThread()) {
        block();
        return;
    }
    performOnThread(NSThread::mainThread(), std::move(block), wait);
}

void performSelectorOnMainThreadWithObjectWaitUntilDone(const std::shared_ptr<NSObject>& target, std::string selector,
                                                       Value object, bool wait) {
    if (!target) return;
    performOnMainThread(call(target, std::move(selector), std::move(object)), wait);
}

void performSelectorOnThreadWithObjectWaitUntilDone(const std::shared_ptr<NSObject>& target, std::string selector,
                                                   const std::shared_ptr<NSThread>& thread, Value object, bool wait) {
    if (!target) return;
    performOnThread(thread, call(target, std::move(selector), std::move(object)), wait);
}

void performSelectorInBackgroundWithObject(const std::shared_ptr<NSObject>& target, std::string selector, Value object) {
    if (!target) return;
    NSThread::detachNewThreadWithBlock(call(target, std::move(selector), std::move(object)));
}
