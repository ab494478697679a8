/*
 * Waits on a flag that Signal sets under the mutex and never clears; each wait rechecks it, so an
 * early Signal or a spurious wakeup is handled.
 */
#include "XQMessengerKit/inet/inetcore/WaitObject.h"

#include "Platform/RunLoop/Clock.h"

int WaitObject::TimedWait(int64_t milliseconds) {
    if (milliseconds <= 0) {
        MutexLock lock(mutex_);
        while (!signalled_) condition_.Wait(lock, 0);
        return 0;
    }
    return TimedWaitUntil(Clock::currentTime() + double(milliseconds) / 1000.0);
}

int WaitObject::TimedWaitUntil(double deadline) {
    MutexLock lock(mutex_);
    while (!signalled_) {
        // A wait that times out just as Signal sets the flag still answers 0.
        if (!condition_.WaitUntil(lock, deadline)) return signalled_ ? 0 : kTimedOut;
    }
    return 0;
}

void WaitObject::Signal() {
    MutexLock lock(mutex_);
    signalled_ = true;
    condition_.Broadcast();
}
