// Dispatch-style helpers over the run loops and operation queues:
//   dispatch_async(dispatch_get_main_queue(), block)     queued on the main run loop
//   dispatch_async(dispatch_get_global_queue(), block)   on the process-wide concurrent queue
//   dispatch_sync(queue, block)                          waits; inline on main when already there
//   dispatch_once(&flag, block)                          once-only initialisation
#pragma once

#include <functional>
#include <memory>
#include <mutex>

class NSOperationQueue;

class DispatchQueue {
public:
    virtual ~DispatchQueue() = default;
    virtual void async(std::function<void()> block) = 0;
    virtual void sync(std::function<void()> block) = 0;
};

using dispatch_queue_t = std::shared_ptr<DispatchQueue>;
using dispatch_once_t = std::once_flag;

inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

dispatch_queue_t dispatch_get_main_queue();
// One concurrent queue for every priority (the priorities are not told apart).
dispatch_queue_t dispatch_get_global_queue(long priority = DISPATCH_QUEUE_PRIORITY_DEFAULT, unsigned long flags = 0);
// The operation queue behind the global queue.
std::shared_ptr<NSOperationQueue> dispatchGlobalOperationQueue();

void dispatch_async(const dispatch_queue_t& queue, std::function<void()> block);
void dispatch_sync(const dispatch_queue_t& queue, std::function<void()> block);
void dispatch_once(dispatch_once_t* flag, const std::function<void()>& block);
