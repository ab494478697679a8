#include "Libraries/QDTrip/EasyCore/TimingThread.h"

#include <algorithm>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/EasyCore/TimingTask.h"
#include "Platform/RunLoop/Clock.h"

QD_IMPLEMENT_CLASS(TimingThread)

void TimingThread::onThreadUpdate(const std::shared_ptr<NSTimer>&) {
    auto core = core_.lock();
    if (!core) return;
    const double now = Clock::currentTimeIntervalSince1970();
    auto& tasks = core->getTaskArray();
    // The list only changes through calls queued on this thread, never during a tick;
    // a copy keeps the pass safe all the same.
    const std::vector<std::shared_ptr<TimingTask>> pass = tasks;
    std::vector<std::shared_ptr<TimingTask>> finished;
    for (auto& task : pass) {
        if (!task->checking(now)) continue;
        task->running();
        if (task->isFinish()) finished.push_back(task);
    }
    for (auto& task : finished) std::erase(tasks, task);
}
