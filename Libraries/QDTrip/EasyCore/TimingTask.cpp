/*
 * Keeps the timing state of one periodic task: when it last ran, how often it has run, and when it
 * is done.
 */
#include "Libraries/QDTrip/EasyCore/TimingTask.h"

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

QD_IMPLEMENT_CLASS(TimingTask)

TimingTask::TimingTask(double interval, double delay, uint32_t repeat) : interval_(interval), repeat_(repeat) {
    const double now = Clock::currentTimeIntervalSince1970();
    // With interval 10 and delay 3, lastTime_ is now − 7, so the first run falls due 3 s later.
    lastTime_ = delay == 0 ? now : now - interval + delay;
}

bool TimingTask::checking(double now) {
    if (!(interval_ <= now - lastTime_)) return false;
    lastTime_ = now;
    ++count_;
    return true;
}

void TimingTask::running() {}

bool TimingTask::isFinish() {
    if (repeat_ == 0 || count_ < repeat_) return false;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kEndNotification, Value(self()));
    return true;
}
