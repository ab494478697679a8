/*
 * Runs a worker's run loop with a repeating timer attached, so that the loop always has a source
 * and keeps running.
 */
#include "Libraries/QDTrip/EasyCore/EasyCoreThread.h"

#include "Platform/RunLoop/NSTimer.h"

QD_IMPLEMENT_CLASS(EasyCoreThread)

EasyCoreThread::~EasyCoreThread() {
    std::lock_guard lock(timerMutex_);
    if (timer_) timer_->invalidate();
}

void EasyCoreThread::main() {
    // The timer block holds the thread weakly, so the repeating timer keeps no strong reference to
    // it.
    std::weak_ptr<EasyCoreThread> weak = weakSelf<EasyCoreThread>();
    auto timer = NSTimer::timerWithTimeInterval(updateInterval(), true, [weak](const std::shared_ptr<NSTimer>& t) {
        if (auto thread = weak.lock()) thread->onThreadUpdate(t);
    });
    {
        std::lock_guard lock(timerMutex_);
        timer_ = timer;
    }
    runLoop()->addTimer(timer);
    runLoop()->run();
}

void EasyCoreThread::onThreadUpdate(const std::shared_ptr<NSTimer>&) {}
